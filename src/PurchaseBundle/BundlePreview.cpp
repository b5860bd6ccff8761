/*
 * Shows one of two bundle views with made-up data, chosen by name. Creation only adds a backdrop
 * and a listener; the balance bar and the view are built when the preview reaches the stage, after
 * the player model has been filled with the values they read.
 */
#include "PurchaseBundle/BundlePreview.h"

#include "GameDisplayHelpers.h"
#include "PurchaseBundle/PurchaseBundleScreen.h"
#include "SlotMachine/BalanceManager.h"
#include "UserInfo.h"
#include "dialogs/DialogPurchaseBundleComplete.h"
#include "engine/display/Quad.h"
#include "engine/events/Event.h"

namespace {

constexpr std::uint32_t kBackdrop = 0x2E5A8C;
constexpr float kBarY = 20.0f;
constexpr double kDemoBalance = 25000.0;
constexpr double kDemoDiscount = 0.4;

BundleInfo demoSale() {
    // BundleContentsRow sorts these to CREDITS, MULTIPLIER_X2, MULTIPLIER_X3. The sale runs for
    // 3725 seconds, or 1 hour, 2 minutes and 5 seconds.
    return BundleInfo("com.vantorra.tower.bundle.sale", BundlePreview::kSaleSeconds,
                      {{"MULTIPLIER_X3", 5}, {"CREDITS", 80000}, {"MULTIPLIER_X2", 10}}, kDemoDiscount,
                      "$4.99");
}

}  // namespace

BundlePreview::BundlePreview(std::string name) : name_(std::move(name)) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    addChild(engine::Quad::create(screen.width, screen.height, kBackdrop));
}

std::shared_ptr<BundlePreview> BundlePreview::create(const std::string& name) {
    auto preview = std::make_shared<BundlePreview>(name);
    // Built on the stage, where the bar takes its first tick as it is added.
    preview->shown_ =
        preview->addEventListener(engine::Event::ADDED_TO_STAGE, [raw = preview.get()](engine::Event&) {
            // Cancelled first, so being added to the stage again does not build a second bar and
            // view.
            raw->shown_.cancel();
            raw->build();
        });
    return preview;
}

void BundlePreview::build() {
    auto& user = UserInfo::getInstance();
    user.creditBalance = kDemoBalance;
    bar_ = BalanceManager::create();
    bar_->setPosition(GameDisplayHelpers::ScreenSize().width * 0.5f - 10.0f, kBarY);
    addChild(bar_);
    const BundleInfo sale = demoSale();
    if (name_ == "bundle-sale") {
        // Must be set before the screen is created, since its constructor takes the sale from the
        // player model.
        user.bundleSale = sale;
        addChild(PurchaseBundleScreen::create());
        return;
    }
    // The bar was created at 25000; the model now holds 105000, the balance after the purchase.
    // Every name but "bundle-sale" ends up here.
    user.creditBalance = kDemoBalance + 80000.0;
    addChild(DialogPurchaseBundleComplete::create(sale, bar_));
}

void BundlePreview::destroy() {
    shown_.cancel();
    // bar_ is still null when the preview never reached the stage.
    if (bar_) {
        bar_->destroy();
        bar_.reset();
    }
    engine::Sprite::destroy();
}
