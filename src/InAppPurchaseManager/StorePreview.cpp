/*
 * Shows one store or result dialog, picked by name, over a plain backdrop and a balance bar. The
 * constructor lays only the backdrop; the rest waits until the preview first reaches the stage.
 * Then build sets the balance, adds the bar and asks makeDialog for the dialog, in that order,
 * because the result dialogs are handed the bar and makeDialog may raise the balance after the bar
 * exists.
 */
#include "InAppPurchaseManager/StorePreview.h"

#include <array>
#include <cstdint>
#include <vector>

#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "InAppPurchaseManager/PurchasePowerupScreen.h"
#include "SlotMachine/BalanceManager.h"
#include "UserInfo.h"
#include "dialogs/DialogPurchaseComplete.h"
#include "dialogs/DialogPurchaseInitiated.h"
#include "engine/display/Quad.h"
#include "engine/events/Event.h"
#include "payments/PaymentHelper.h"

namespace {

constexpr std::uint32_t kBackdrop = 0x2E5A8C;
constexpr float kBarLeft = 55.0f;
constexpr float kBarAboveBottom = 26.0f;
constexpr double kDemoBalance = 25000.0;
constexpr std::int64_t kDemoCredits = 150000;

// Out of order on purpose: the store sorts them.
std::vector<ProductInformation> demoPackages(const std::string& type, std::size_t count) {
    // Only credits read this table, so a credits count must not exceed its 8 entries; other types
    // get 5, 10, 15 and so on.
    static constexpr std::array<std::int64_t, 8> kAmounts{60000,   10000, 400000,  150000,
                                                          1000000, 25000, 2500000, 5000};
    std::vector<ProductInformation> packages;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t amount = type == GameConstants::CREDITS ? kAmounts[i] : (i + 1) * 5;
        const std::string sku = "preview." + type + "." + std::to_string(amount);
        // The price is filed under the same sku that the package carries: the first gets "4,99 €",
        // the second "9,99 €".
        PaymentHelper::getInstance().AddEntry(sku, std::to_string(i * 5 + 4) + ",99 €");
        packages.emplace_back(sku, amount, type);
    }
    return packages;
}

}  // namespace

StorePreview::StorePreview(std::string name) : name_(std::move(name)) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    addChild(engine::Quad::create(screen.width, screen.height, kBackdrop));
}

std::shared_ptr<StorePreview> StorePreview::create(const std::string& name) {
    auto preview = std::make_shared<StorePreview>(name);
    // Built on the stage, where the bar takes its first tick as it is added.
    preview->shown_ =
        preview->addEventListener(engine::Event::ADDED_TO_STAGE, [raw = preview.get()](engine::Event&) {
            // Cancelled before building, so that adding the preview to the stage again does not
            // make a second bar and dialog.
            raw->shown_.cancel();
            raw->build();
        });
    return preview;
}

void StorePreview::build() {
    UserInfo::getInstance().creditBalance = kDemoBalance;
    bar_ = BalanceManager::create();
    const auto screen = GameDisplayHelpers::ScreenSize();
    bar_->setPosition(kBarLeft, screen.height - kBarAboveBottom);
    addChild(bar_);
    dialog_ = makeDialog();
    addChild(dialog_);
}

std::shared_ptr<ModalDialog> StorePreview::makeDialog() {
    const std::string credits(GameConstants::CREDITS);
    if (name_ == "store-credits" || name_ == "store-credits-8") {
        return PurchasePowerupScreen::create(credits,
                                             demoPackages(credits, name_ == "store-credits" ? 4 : 8));
    }
    if (name_ == "store-powerup") {
        return PurchasePowerupScreen::create("MULTIPLIER_X3", demoPackages("MULTIPLIER_X3", 4));
    }
    // Names not matched above end up here. One that does not start with "purchase-initiated" gets
    // the purchase-complete dialog, so an unknown name shows that one for credits.
    const bool powerup = name_.ends_with("-powerup");
    const std::string type = powerup ? "MULTIPLIER_X4" : credits;
    // Credits raise the balance to 25000 + 150000 = 175000; the 20 powerups are not credits, so
    // there it stays at 25000.
    const std::int64_t amount = powerup ? 20 : kDemoCredits;
    // The server's reply has raised the balance before the dialog shows.
    UserInfo::getInstance().creditBalance = kDemoBalance + static_cast<double>(powerup ? 0 : amount);
    if (name_.starts_with("purchase-initiated")) {
        return DialogPurchaseInitiated::create(type, amount, bar_);
    }
    return DialogPurchaseComplete::create(type, amount, bar_);
}

// The listener goes first, so a preview destroyed before it was ever shown does not build itself
// later.
void StorePreview::destroy() {
    shown_.cancel();
    dialog_.reset();
    bar_.reset();
    engine::Sprite::destroy();
}
