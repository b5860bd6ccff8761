/*
 * The constructor measures the panel picture, then hangs the title at a fixed height and the
 * button from the bottom edge. A subclass adds its content afterwards and may call flyCoins. The
 * weak bar pointer doubles as the switch for coins: once it is let go, by a press or by destroy,
 * flyCoins does nothing.
 */
#include "dialogs/PurchaseResultPanel.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "SlotMachine/BalanceManager.h"
#include "dialogs/DialogParts.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "widgets/CoinFlyOut.h"

namespace {

constexpr float kTitleWidth = 300.0f;
constexpr float kTitleHeight = 40.0f;
constexpr float kTitleSize = 28.0f;

}  // namespace

PurchaseResultPanel::PurchaseResultPanel(const std::string& title,
                                         const std::shared_ptr<BalanceManager>& balanceManager)
    : balanceManager_(balanceManager) {
    setModalBackgroundOpacity(kBackgroundOpacity);
    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_wide"));
    GameDisplayHelpers::SetPivotPointToCenter(*background);
    addChild(background);
    // Kept for subclasses, which place their content after the local picture pointer is gone.
    panelHalfWidth_ = background->width() / 2.0f;
    addTitle(title);
    addSweetButton(background->height());
}

// Defined here, where CoinFlyOut is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
PurchaseResultPanel::~PurchaseResultPanel() = default;

void PurchaseResultPanel::addTitle(const std::string& text) {
    title_ =
        DialogParts::centredText(kTitleWidth, kTitleHeight, text, GameConstants::FONT_CANDAL_SHADOW_STROKE,
                                 kTitleSize, GameConstants::COLOR_PLATINUM);
    title_->setTouchable(false);
    title_->setY(kTitleY);
    addChild(title_);
}

void PurchaseResultPanel::addSweetButton(float panelHeight) {
    sweet_ = DialogParts::button("Sweet!", GameConstants::COLOR_GREEN_BRIGHT);
    // The position is that of the button's centre: a panel 240 high and a button 40 high give 120
    // - 10 - 20 = 90, which leaves the lower edge 10 above the panel's.
    sweet_->setY(panelHeight / 2.0f - kButtonAboveBottom - sweet_->height() / 2.0f);
    addChild(sweet_);
    sweetPressed_ = sweet_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { onSweet(); });
}

void PurchaseResultPanel::flyCoins(const CoinFlyOutSettings& settings, std::int64_t amount) {
    const auto bar = balanceManager_.lock();
    // This also covers a destroyed panel, whose content layer, used below, no longer exists.
    if (!bar) {
        return;
    }
    // One fly-out is held at a time, so a second call replaces the first.
    flyOut_ = std::make_unique<CoinFlyOut>(std::weak_ptr<CoinTarget>(bar), settings);
    flyOut_->fly(*baseLayer(), amount);
}

void PurchaseResultPanel::onSweet() {
    // Keeps a repeated press, or one during another close, from rolling the bar up again.
    if (isClosing() || isFinished()) {
        return;
    }
    const auto self = shared_from_this();
    if (const auto bar = balanceManager_.lock()) {
        bar->balanceRollUp();
    }
    // The roll-up shows the whole purchase: coins still in the air tick nothing more.
    if (flyOut_) {
        flyOut_->release();
    }
    // Let go before the slide begins, so coins asked for while the panel leaves find no bar.
    balanceManager_.reset();
    dismissDialog(true);
}

void PurchaseResultPanel::destroy() {
    sweetPressed_.cancel();
    if (flyOut_) {
        // After "Sweet!" this is the second release of the same fly-out, so release has to bear
        // being called twice.
        flyOut_->release();
    }
    balanceManager_.reset();
    title_.reset();
    sweet_.reset();
    ModalDialog::destroy();
}
