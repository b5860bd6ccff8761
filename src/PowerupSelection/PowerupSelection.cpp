/*
 * Runs one choice from the tap to the end of the dialog. An item's tap arrives in powerupSelected,
 * which clears the active powerup, goes through choose to flyBadge, or opens a store. closing_
 * goes up as soon as a choice is made, before the base dialog starts to close, and turns away
 * further choices and close taps. A store answers through storeAnswers_ to purchaseCompleted,
 * whose success dialog leads on to popPurchasedItem. The callbacks given to items, stores and the
 * juggler are bound to alive_, which destroy invalidates before it releases anything.
 */
#include "PowerupSelection/PowerupSelection.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "InAppPurchaseManager/ProductInformation.h"
#include "InAppPurchaseManager/PurchasePowerupScreen.h"
#include "InAppPurchaseManager/StoreScreenDelegate.h"
#include "PowerupSelection/PowerupImage.h"
#include "PowerupSelection/PowerupSelectionItem.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "dialogs/DialogPurchaseComplete.h"
#include "dialogs/DialogPurchaseInitiated.h"
#include "engine/animation/BoundCallback.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kTitleWidth = 300.0f;
constexpr float kTitleHeight = 40.0f;
constexpr float kTitleSize = 28.0f;

}  // namespace

PowerupSelection::PowerupSelection(Owner owner) : owner_(std::move(owner)) {
    build();
}

std::shared_ptr<PowerupSelection> PowerupSelection::create(Owner owner) {
    auto selection = std::make_shared<PowerupSelection>(std::move(owner));
    // Only create sets up storeAnswers_; a selection made through the constructor alone would hand
    // its stores an empty delegate.
    selection->answerStoreScreens();
    return selection;
}

void PowerupSelection::build() {
    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_wide"));
    GameDisplayHelpers::SetPivotPointToCenter(*background);
    addChild(background);

    title_ = engine::TextField::create(kTitleWidth, kTitleHeight, "Choose Powerups",
                                       std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE), kTitleSize,
                                       GameConstants::COLOR_PLATINUM);
    title_->setAutoScale(true);
    title_->setTouchable(false);
    GameDisplayHelpers::SetPivotPointToCenter(*title_);
    title_->setY(kTitleY);
    addChild(title_);

    addItems();

    close_ = engine::Button::create(Assets::GetTexture("button_close"));
    GameDisplayHelpers::SetPivotPointToCenter(*close_);
    // The background is centred on the origin and the button on its own middle, so half of each is
    // taken into account. With a background 400 wide and a button 40 wide, x is 200 - 10 - 20 =
    // 170, which leaves the button's right edge 10 inside the background's.
    close_->setPosition(background->width() / 2.0f - kCloseInset - close_->width() / 2.0f,
                        -background->height() / 2.0f + kCloseInset + close_->height() / 2.0f);
    addChild(close_);
    closeTapped_ = close_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) {
        // While a badge is flying closing_ is already set, so a tap here cannot cut the flight
        // short; the flight closes the dialog itself.
        if (!closing_) {
            closeSelection();
        }
    });
}

void PowerupSelection::addItems() {
    // Centres the row on the dialog: four items 90 apart start at -90 * 3 / 2 = -135 and stand at
    // -135, -45, 45 and 135.
    const float firstX = -kItemSpacing * static_cast<float>(kPowerupTypes.size() - 1) / 2.0f;
    std::shared_ptr<PowerupSelectionItem> lastWithoutStock;
    for (std::size_t i = 0; i < kPowerupTypes.size(); ++i) {
        auto item = PowerupSelectionItem::create(
            kPowerupTypes[i],
            engine::boundTo(alive_.token(), [this](const std::string& type) { powerupSelected(type); }));
        item->setPosition(firstX + kItemSpacing * static_cast<float>(i), kItemsY);
        addChild(item);
        // Each item without stock replaces the one before, so at most one button gets the sheen:
        // that of the rightmost such item. With stocks 0, 3, 0, 5 it is the third.
        if (item->stock() <= 0) {
            lastWithoutStock = item;
        }
        items_[i] = std::move(item);
    }
    if (lastWithoutStock) {
        lastWithoutStock->addSheen();
    }
}

// The store screen and the purchase result shown here report to this dialog, not to the play state.
void PowerupSelection::answerStoreScreens() {
    storeAnswers_ = std::make_shared<StoreScreenDelegate>();
    storeAnswers_->purchaseCompleted = engine::boundTo(
        alive_.token(),
        [this](const ProductInformation& product, bool initiated) { purchaseCompleted(product, initiated); });
}

std::shared_ptr<PowerupSelectionItem> PowerupSelection::selectionItemFromProductType(
    const std::string& powerupType) const {
    for (const auto& item : items_) {
        if (item && item->powerupType() == powerupType) {
            return item;
        }
    }
    return nullptr;
}

void PowerupSelection::powerupSelected(const std::string& powerupType) {
    if (closing_) {
        return;
    }
    // An item sends this when its kind is already active. No item has this type, so it is handled
    // before the lookup, and the dialog stays open for another choice.
    if (powerupType == GameConstants::MULTIPLIER_NONE) {
        UserInfo::getInstance().setActivePowerup(GameConstants::MULTIPLIER_NONE);
        return;
    }
    const auto item = selectionItemFromProductType(powerupType);
    if (!item) {
        return;
    }
    // The stock the item shows decides, as the player saw it.
    if (item->stock() > 0) {
        choose(powerupType);
    } else {
        powerupAddButtonTouched(powerupType);
    }
}

void PowerupSelection::choose(const std::string& powerupType) {
    const auto item = selectionItemFromProductType(powerupType);
    // Raised before the player model is changed, so that a choice arriving during that call is
    // turned away by powerupSelected. A refusal lowers it again, or the dialog would ignore every
    // later tap.
    closing_ = true;
    // A spin may have used the stock up since the item was styled: then nothing flies and the
    // items show what is left.
    if (!UserInfo::getInstance().setActivePowerup(powerupType)) {
        closing_ = false;
        for (const auto& each : items_) {
            each->restyle();
        }
        return;
    }
    flyBadge(*item);
}

void PowerupSelection::flyBadge(const PowerupSelectionItem& item) {
    const auto& layer = baseLayer();
    // A second badge makes the flight, so the item keeps its own.
    flyingBadge_ = PowerupImage::imageFromPowerupType(item.powerupType());
    flyingBadge_->setTouchable(false);
    // The item's badge sits under other parents, so its centre goes through stage coordinates into
    // those of the layer, where the flight is measured.
    const engine::Point from = layer->globalToLocal(item.badge()->localToGlobal({0.0f, 0.0f}));
    flyingBadge_->setPosition(from.x, from.y);
    addChild(flyingBadge_);
    const engine::Point spot = owner_.getSpinButtonPoint ? owner_.getSpinButtonPoint() : from;
    const engine::Point to = layer->globalToLocal(spot);
    const float scale = owner_.getSpinButtonScale ? owner_.getSpinButtonScale() : 1.0f;
    GameServices::juggler()
        .tween(flyingBadge_, kFlightSeconds, engine::Ease::expoOut)
        .moveTo(to.x, to.y)
        .scaleTo(scale)
        .onComplete(alive_.token(), [this] {
            // Listeners to the event and the owner may let go of the dialog; this keeps it alive
            // until the callback ends. destroy may also have run by then, hence the test of
            // flyingBadge_.
            const auto self = shared_from_this();
            QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::POWERUP_ARRIVED);
            if (flyingBadge_) {
                flyingBadge_->removeFromParent(true);
                flyingBadge_.reset();
            }
            closeSelection();
        });
}

void PowerupSelection::closeSelection() {
    // Asks the base dialog's state and not closing_, because after a flight closing_ is already
    // true and the dialog still has to close.
    if (isClosing() || isFinished()) {
        return;
    }
    const auto self = shared_from_this();
    closing_ = true;
    // The owner drops its selection during this call, and destroy clears owner_. The copy keeps
    // the function intact while it runs, and self does the same for the dialog.
    if (auto closingNow = owner_.powerupSelectionIsClosing) {
        closingNow();
    }
    owner_ = {};
    dismissDialog(true);
}

void PowerupSelection::powerupAddButtonTouched(const std::string& powerupType) {
    // One store at a time: store_ stays set until the store has closed or has reported a purchase,
    // and further taps do nothing until then.
    if (closing_ || store_ || isFinished()) {
        return;
    }
    store_ = PurchasePowerupScreen::create(powerupType);
    store_->setDelegate(storeAnswers_);
    // The dialog base destroys the store at the end of its slide; this only lets go of it.
    store_->onCloseComplete = engine::boundTo(alive_.token(), [this] { store_.reset(); });
    openInside(store_);
}

void PowerupSelection::openInside(const std::shared_ptr<ModalDialog>& dialog) {
    // Finds where the stage's top left corner lies in the layer. With the layer's origin at (240,
    // 160) on stage and no scaling, that is (-240, -160), which makes the inner dialog cover the
    // screen.
    const engine::Point origin = baseLayer()->globalToLocal({0.0f, 0.0f});
    dialog->setPosition(origin.x, origin.y);
    addChild(dialog);
}

// Nothing follows an initiated payment's notice: the stock arrives with a later reply.
void PowerupSelection::purchaseCompleted(const ProductInformation& product, bool initiated) {
    store_.reset();  // it closes itself right after this answer, without onCloseComplete
    if (isFinished()) {
        return;
    }
    if (initiated) {
        purchaseResult_ = DialogPurchaseInitiated::create(product.productType, product.itemAmount);
        purchaseResult_->onCloseComplete =
            engine::boundTo(alive_.token(), [this] { purchaseResult_.reset(); });
    } else {
        purchaseResult_ = DialogPurchaseComplete::create(product.productType, product.itemAmount);
        purchaseResult_->onCloseComplete =
            engine::boundTo(alive_.token(), [this, type = product.productType] {
                purchaseResult_.reset();
                popPurchasedItem(type);
            });
    }
    openInside(purchaseResult_);
}

void PowerupSelection::popPurchasedItem(const std::string& powerupType) {
    const auto item = selectionItemFromProductType(powerupType);
    if (!item) {
        return;
    }
    // After a pause of 0.5 s the item grows for 0.5 s. Only at full size, 1 s in, is the purchase
    // announced, which makes the items read their stocks again; the item then takes 0.5 s to
    // return to its normal scale.
    GameServices::juggler()
        .tween(item, kPopGrowSeconds, engine::Ease::backOut)
        .delay(kPopPause)
        .scaleTo(kPopScale)
        .onComplete(alive_.token(), [this, weakItem = std::weak_ptr<PowerupSelectionItem>(item)] {
            QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::POWERUP_PURCHASED);
            if (const auto grown = weakItem.lock()) {
                GameServices::juggler()
                    .tween(grown, kPopShrinkSeconds, engine::Ease::elasticOut)
                    .scaleTo(1.0f);
            }
        });
}

void PowerupSelection::destroy() {
    // First of all, so that no bound callback runs on a half-released dialog. The tweens of the
    // badge and the items are removed before their targets are let go, and the base class comes
    // last.
    alive_.invalidate();
    closeTapped_.cancel();
    owner_ = {};
    storeAnswers_.reset();
    store_.reset();  // the two go with the content, destroyed by the base
    purchaseResult_.reset();
    auto& juggler = GameServices::juggler();
    if (flyingBadge_) {
        juggler.removeTweens(flyingBadge_);
        flyingBadge_.reset();
    }
    for (auto& item : items_) {
        if (item) {
            juggler.removeTweens(item);
            item->destroy();
            item.reset();
        }
    }
    close_.reset();
    title_.reset();
    ModalDialog::destroy();
}
