#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

class BalanceManager;

// A developer's look at the bundle sale, put on the modal layer by a headless script:
// "bundle-sale" opens the sale screen for a made-up sale (its price comes from the build's store,
// so a run against the development server shows the button), "bundle-complete" its purchase
// result over a balance bar, flying the credits in. It writes the made-up sale and balance into
// the player model, so it is for looking at, never for playing on.
class BundlePreview : public engine::Sprite {
public:
    static constexpr std::int64_t kSaleSeconds = 62 * 60 + 5;

    explicit BundlePreview(std::string name);
    // The names a headless script shows it by.
    static constexpr std::array<std::string_view, 2> kNames{"bundle-sale", "bundle-complete"};
    static std::shared_ptr<BundlePreview> create(const std::string& name);

    void destroy() override;

private:
    void build();

    std::string name_;
    std::shared_ptr<BalanceManager> bar_;
    engine::Subscription shown_;
};
