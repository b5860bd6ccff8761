#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/Sprite.h"

class DialogInviteFriends;

// A developer's look at the friend picker, put on the modal layer by a headless script over a
// plain backdrop, with made-up friends and no network: "invite-friends" (a list longer than the
// view, two of them chosen, the hint over it for its first moments), "invite-friends-error",
// "invite-friends-empty" and "invite-friends-permission".
class InviteFriendsPreview : public engine::Sprite {
public:
    explicit InviteFriendsPreview(const std::string& name);
    // The names a headless script shows it by.
    static constexpr std::array<std::string_view, 4> kNames{
        "invite-friends", "invite-friends-error", "invite-friends-empty", "invite-friends-permission"};
    static std::shared_ptr<InviteFriendsPreview> create(const std::string& name) {
        return std::make_shared<InviteFriendsPreview>(name);
    }

    void destroy() override;

private:
    void showOutcome(const std::string& name);

    std::shared_ptr<DialogInviteFriends> dialog_;
};
