#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DailyBonusInfo.h"
#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"
#include "engine/geom/Point.h"
#include "engine/runtime/Lifetime.h"

class BalanceManager;
class BonusWheel;
class CoinFlyOut;

namespace engine {
class Button;
class TextField;
}  // namespace engine

// The lobby's once-a-day spin: the bonus wheel in its daily mode, and once the server has paid
// the spin, the wheel's prize flying into the balance bar, then the returning-day bonus and the
// friend bonus beside the wheel, each with coins of its own. Close appears only after that.
//
// The lobby builds it with its bar and the day's offer and queues it at the daily priority. The
// dialog and its wheel share the one record the daily reply's figures are written into. The bar
// is held weakly and dropped by `destroy`, which also cancels whatever is still due.
class DialogDailyCredits : public ModalDialog {
public:
    static constexpr int kPriority = 5;
    static constexpr engine::Point kWheelCentre{-97.0f, -27.0f};
    static constexpr engine::Point kPrizeOrigin{-85.0f, -30.0f};
    static constexpr float kBackgroundInset = 12.0f;
    // The panel stays on the screen: a strip of the lobby shows above it, the bar below it.
    static constexpr float kBackgroundBelowTop = 4.0f;
    static constexpr float kBarRoom = 50.0f;
    static constexpr double kTitleDelay = 0.5;
    static constexpr float kPowerupPeakScale = 0.9f;

    DialogDailyCredits(std::weak_ptr<BalanceManager> balanceManager,
                       std::shared_ptr<DailyBonusInfo> dailyBonusInfo);
    ~DialogDailyCredits() override;
    static std::shared_ptr<DialogDailyCredits> create(std::weak_ptr<BalanceManager> balanceManager,
                                                      std::shared_ptr<DailyBonusInfo> dailyBonusInfo) {
        return std::make_shared<DialogDailyCredits>(std::move(balanceManager), std::move(dailyBonusInfo));
    }

    // Friends' credits: per friend times the friends, never more than per friend times the most
    // friends that count; in 64 bits.
    static std::int64_t friendBonus(const DailyBonusInfo& info);

    // The wheel's way back once the daily reply is stored (or the server refused the spin).
    void dailyBonusReturned();
    // Flies a prize in: the wheel's (with its sounds and end) or a bonus's small coins.
    void flyItemsOut(const std::string& rewardType, std::int64_t amount, engine::Point origin,
                     bool wheelResults);
    void coinFlyAnimationComplete();
    void showDayBonus();
    void showFriendBonus();

    const std::shared_ptr<BonusWheel>& bonusWheel() const { return bonusWheel_; }
    const std::shared_ptr<DailyBonusInfo>& dailyBonusInfo() const { return dailyBonusInfo_; }
    const std::shared_ptr<engine::Button>& closeButton() const { return close_; }
    // What the right column says until the bonuses take its place; null once they have.
    const std::shared_ptr<engine::TextField>& spinHint() const { return spinHint_; }
    const std::shared_ptr<engine::Sprite>& contentLayer() const { return content_; }
    const std::shared_ptr<engine::Sprite>& subLayerCoin() const { return subLayerCoin_; }
    const std::shared_ptr<engine::Sprite>& aboveCoinLayer() const { return aboveCoinLayer_; }
    // Every text the two bonus blocks show, in the order they were made.
    std::vector<std::string> bonusTexts() const;

    void destroy() override;

private:
    void buildBackground();
    void buildTitle();
    void buildClose();
    void buildWheel();
    void buildSpinHint();
    float columnX() const;
    float columnWidth() const;
    // A black line of the bonus blocks; `at` is its centre, or its left end's middle when not centred.
    std::shared_ptr<engine::TextField> addText(const std::string& text, float size, engine::Point at,
                                               bool centred);
    std::shared_ptr<engine::Sprite> addCreditsPicture(std::int64_t amount, engine::Point at);
    void onCloseTapped();

    std::weak_ptr<BalanceManager> balanceManager_;
    std::shared_ptr<DailyBonusInfo> dailyBonusInfo_;
    std::shared_ptr<engine::Sprite> content_;
    std::shared_ptr<engine::Sprite> subLayerCoin_;
    std::shared_ptr<engine::Sprite> aboveCoinLayer_;
    std::shared_ptr<BonusWheel> bonusWheel_;
    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::TextField> spinHint_;
    std::shared_ptr<engine::Button> close_;
    std::vector<std::shared_ptr<engine::TextField>> bonusLabels_;
    std::vector<std::unique_ptr<CoinFlyOut>> flyOuts_;
    engine::Subscription closePressed_;
    engine::Lifetime alive_;
    bool returned_ = false;
    bool gone_ = false;
};
