#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

class BalanceManager;
class DialogRequests;

// A developer's look at the gift center, put on the modal layer by a headless script
// ("show-dialog gift-center", or "gift-center-empty" for an empty mailbox): a balance bar over a
// plain backdrop and the dialog with a few sample requests, a gift, a plea and a gift of an
// unknown type. Tapping them talks to whatever server the run uses, so it is for looking at.
class GiftCenterPreview : public engine::Sprite {
public:
    explicit GiftCenterPreview(bool empty);
    // The names a headless script shows it by.
    static constexpr std::array<std::string_view, 2> kNames{"gift-center", "gift-center-empty"};
    static std::shared_ptr<GiftCenterPreview> create(const std::string& name);

    void destroy() override;

private:
    void build();

    bool empty_;
    std::shared_ptr<BalanceManager> bar_;
    std::shared_ptr<DialogRequests> dialog_;
    engine::Subscription shown_;
};
