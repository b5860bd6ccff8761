#pragma once

#include <memory>
#include <string>

#include "engine/display/Sprite.h"

class DialogInviteFriends;

// A developer's look at the friend picker, put on the modal layer by a headless script over a
// plain backdrop, with made-up friends and no network: "invite-friends" (a list longer than the
// view, two of them chosen, the hint over it for its first moments), "invite-friends-error",
// "invite-friends-empty" and "invite-friends-permission".
class InviteFriendsPreview : public engine::Sprite {
public:
    explicit InviteFriendsPreview(const std::string& name);
    static bool knows(const std::string& name);
    static std::shared_ptr<InviteFriendsPreview> create(const std::string& name) {
        return std::make_shared<InviteFriendsPreview>(name);
    }

    void destroy() override;

private:
    void showOutcome(const std::string& name);

    std::shared_ptr<DialogInviteFriends> dialog_;
};
