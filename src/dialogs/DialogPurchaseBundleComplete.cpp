#include "dialogs/DialogPurchaseBundleComplete.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "PurchaseBundle/BundleContentsRow.h"
#include "SlotMachine/BalanceManager.h"
#include "UserInfo.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "widgets/CoinFlyOut.h"

DialogPurchaseBundleComplete::DialogPurchaseBundleComplete(
    const BundleInfo& bundle, const std::shared_ptr<BalanceManager>& balanceManager)
    : balanceManager_(balanceManager) {
    // The sale is over the moment it is bought, however soon this dialog closes.
    UserInfo::getInstance().bundleSale.reset();
    setModalBackgroundOpacity(kBackgroundOpacity);
    build(bundle);
    if (const auto credits = contents_->creditsPoint(); credits && balanceManager) {
        flyOut_ =
            std::make_unique<CoinFlyOut>(std::weak_ptr<CoinTarget>(balanceManager),
                                         CoinFlyOutSettings::bundle({credits->x, credits->y + kContentsY}));
        flyOut_->fly(*baseLayer(), contents_->creditsAmount());
    }
}

DialogPurchaseBundleComplete::~DialogPurchaseBundleComplete() = default;

void DialogPurchaseBundleComplete::build(const BundleInfo& bundle) {
    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_wide"));
    GameDisplayHelpers::SetPivotPointToCenter(*background);
    addChild(background);

    auto title = engine::TextField::create(300.0f, 40.0f, "Success",
                                           std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE), 28.0f,
                                           GameConstants::COLOR_PLATINUM);
    title->setHorizontalAlign(engine::HorizontalAlign::Center);
    title->setAutoScale(true);
    title->setTouchable(false);
    GameDisplayHelpers::SetPivotPointToCenter(*title);
    title->setY(kTitleY);
    addChild(title);

    contents_ = BundleContentsRow::create(bundle.contents());
    contents_->setY(kContentsY);
    addChild(contents_);

    sweet_ = engine::Button::create(Assets::GetTexture("button_blank"), "Sweet!");
    sweet_->setColor(GameConstants::COLOR_GREEN_BRIGHT);
    sweet_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL));
    sweet_->setFontColor(GameConstants::COLOR_PLATINUM);
    GameDisplayHelpers::SetPivotPointToCenter(*sweet_);
    sweet_->setY(background->height() / 2.0f - kButtonAboveBottom - sweet_->height() / 2.0f);
    addChild(sweet_);
    sweetTapped_ = sweet_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { onSweet(); });
}

void DialogPurchaseBundleComplete::onSweet() {
    if (isClosing()) {
        return;
    }
    if (const auto bar = balanceManager_.lock()) {
        bar->balanceRollUp();
    }
    dismissDialog(true);
}

void DialogPurchaseBundleComplete::destroy() {
    sweetTapped_.cancel();
    balanceManager_.reset();
    if (flyOut_) {
        flyOut_->release();
    }
    contents_.reset();
    sweet_.reset();
    ModalDialog::destroy();
}
