#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "dialogs/CollectDialogSteps.h"
#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"
#include "engine/geom/Point.h"
#include "engine/runtime/Lifetime.h"

class BalanceManager;

namespace engine {
class Button;
class TextField;
}  // namespace engine

// The free credit bonus being collected: "Loading" while the balance bar asks the server (the
// dialog starts it when its opening slide ends), then the amount, the coins flying into the bar
// and, for the timed bonus, the time to the next one. The limited-time bonus of the lobby's chest
// uses it in limited mode.
//
// The owner of the bar (lobby or play state) creates it, adds it, calls `startLoading`, and
// answers the bar's completions with `showReward`; on an error it removes and releases it. The
// bar is held weakly and dropped by `destroy`: a dialog that has gone sends nothing, ticks
// nothing and ignores a late `showReward`.
class DialogCollectCredits : public ModalDialog {
public:
    static constexpr float kDefaultX = -110.0f;
    static constexpr double kDotSeconds = 0.24;
    static constexpr double kCountdownSeconds = 0.25;

    DialogCollectCredits(std::weak_ptr<BalanceManager> balanceManager, std::optional<engine::Point> position,
                         bool isLimitedTime = false);
    static std::shared_ptr<DialogCollectCredits> create(std::weak_ptr<BalanceManager> balanceManager,
                                                        std::optional<engine::Point> position = std::nullopt,
                                                        bool isLimitedTime = false) {
        return std::make_shared<DialogCollectCredits>(std::move(balanceManager), position, isLimitedTime);
    }

    void startLoading();
    void showReward(std::int64_t amount);

    bool isLimitedTime() const { return isLimitedTime_; }
    const std::shared_ptr<engine::Sprite>& contentLayer() const { return content_; }
    const std::shared_ptr<engine::TextField>& title() const { return title_; }
    const std::shared_ptr<engine::TextField>& description() const { return description_; }
    const std::shared_ptr<engine::Button>& closeButton() const { return close_; }

    void destroy() override;

private:
    void build();
    void collect();
    void tickCountdown();
    void onCloseTapped();
    static std::uint32_t closeColor();

    CollectDialogSteps steps_;
    bool isLimitedTime_;
    bool gone_ = false;
    std::shared_ptr<engine::Sprite> content_;
    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::TextField> description_;
    std::shared_ptr<engine::Button> close_;
    engine::Subscription closePressed_;
    engine::Lifetime countdown_;
};
