/*
 * Offers a social log-in and a guest road, both of which end in complete() and so in the owner's
 * callback. The social road runs from startSocialLogIn() through the network's token to the
 * account fetch; the guest road first opens a confirmation, whose answer can lead to either one.
 * indicator_ doubles as the busy flag of the social road, and confirmation_ as that of the guest
 * question. Both are added to the dialog's parent, not to the dialog, so destroy() has to remove
 * them itself.
 */
#include "dialogs/DialogLogIn.h"

#include "Assets.h"
#include "Database.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "PlayerAccount.h"
#include "UserInfo.h"
#include "common/DataStore.h"
#include "common/ErrorCodes.h"
#include "common/GameServices.h"
#include "dialogs/DialogConfirmation.h"
#include "dialogs/DialogConfirmationDelegate.h"
#include "dialogs/TokenRefusedNotice.h"
#include "engine/animation/BoundCallback.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/runtime/Log.h"
#include "engine/text/TextField.h"
#include "social/FacebookHelper.h"
#include "widgets/FBConnectingIndicator.h"

namespace {

constexpr std::string_view kLogPrefix = "DialogLogIn";
constexpr const char* kInvitation = "Create your account with facebook\nto save your progress";
constexpr float kFacebookButtonScale = 0.9f;
// The alpha the guest button starts with; the constructor's tween raises it to 1.
constexpr float kGuestMarker = 0.0f;

}  // namespace

DialogLogIn::DialogLogIn(std::function<void()> onLoginComplete)
    : onLoginComplete_(std::move(onLoginComplete)) {
    FacebookHelper::initSocialExtension();
    // The buttons must exist before the tween below can take hold of guestButton_. With a delay of
    // 2.5 s and a fade of 1 s the button is fully visible after 3.5 s.
    build();
    // The guest road shows itself a little later, so that the social road is seen first.
    GameServices::juggler()
        .tween(guestButton_, kGuestButtonFadeSeconds, engine::Ease::quadOut)
        .delay(kGuestButtonDelay)
        .fadeTo(1.0f);
    // weak_from_this() is still empty in a constructor, because make_shared has not yet set the
    // owner, so the delegate is made on arrival on the stage. The subscription ends itself there,
    // so a later re-adding does not replace the delegate that an open confirmation was given.
    arrival_ = addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) {
        arrival_.cancel();
        confirmationAnswers_ = std::make_shared<DialogConfirmationDelegate>();
        confirmationAnswers_->confirmReturnChooseFacebook = engine::boundTo(
            weak_from_this(), [this](bool useFacebook) { confirmReturnChooseFacebook(useFacebook); });
    });
}

void DialogLogIn::build() {
    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_wide"));
    GameDisplayHelpers::SetPivotPointToCenter(*background);
    addChild(background);
    const float width = background->width();
    const float height = background->height();

    // The parts are placed in fractions of the face, from its centre: on one 400 by 240 the text
    // box is 360 by 60 at y -60, the social button sits at y 12 and the guest button at y 85.
    auto invitation = engine::TextField::create(width - 40.0f, height / 4.0f, kInvitation,
                                                std::string(GameConstants::FONT_CANDAL_SHADOW), 20,
                                                GameConstants::COLOR_FACEBOOK_BLUE);
    invitation->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*invitation);
    invitation->setY(-height / 4.0f);
    addChild(invitation);
    addButtons(height);
}

void DialogLogIn::addButtons(float height) {
    facebookButton_ = engine::Button::create(Assets::GetTexture("fb_login"));
    facebookButton_->setScale(kFacebookButtonScale);
    GameDisplayHelpers::SetPivotPointToCenter(*facebookButton_);
    facebookButton_->setY(height / 20.0f);
    addChild(facebookButton_);
    facebookPress_ = facebookButton_->addEventListener(engine::Event::TRIGGERED,
                                                       [this](engine::Event&) { startSocialLogIn(); });

    guestButton_ = engine::Button::create(Assets::GetTexture("button_blank_wide"), "Play as Guest");
    guestButton_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW));
    guestButton_->setFontSize(16);
    guestButton_->setFontColor(GameConstants::COLOR_PLATINUM);
    guestButton_->setColor(GameConstants::COLOR_GREY);
    GameDisplayHelpers::SetPivotPointToCenter(*guestButton_);
    guestButton_->setY(height / 2.0f - 35.0f);
    guestButton_->setAlpha(kGuestMarker);
    addChild(guestButton_);
    guestPress_ = guestButton_->addEventListener(engine::Event::TRIGGERED,
                                                 [this](engine::Event&) { openGuestConfirmation(); });
}

void DialogLogIn::confirmReturnChooseFacebook(bool useFacebook) {
    if (useFacebook) {
        startSocialLogIn();
    } else {
        continueAsGuest();
    }
}

void DialogLogIn::startSocialLogIn() {
    if (indicator_) {
        return;  // one log-in at a time: the indicator's cover stands for it
    }
    // The indicator goes up before the request. Were the order reversed, an answer given at once
    // would find nothing to remove, and the indicator set afterwards would block further tries.
    showIndicator();
    FacebookHelper::login(
        engine::boundTo(weak_from_this(), [this](const std::string& token) { onLoggedIn(token); }));
}

void DialogLogIn::onLoggedIn(const std::string& accessToken) {
    if (accessToken.empty()) {
        // Backed out of the network's log-in, or it failed: there is nothing to ask the server.
        engine::Log::debug(kLogPrefix, "the social log-in ended without a token");
        removeIndicator();
        return;
    }
    // The indicator stays up across this second request too; either of its two outcomes takes it
    // down.
    Database::fetchAccount(
        weak_from_this(), accessToken, [this](AccountResult account) { onAccountFetched(account); },
        [this](const DatabaseError& error) { onFetchError(error); });
}

void DialogLogIn::onAccountFetched(const AccountResult& account) {
    removeIndicator();
    // The account is stored before complete(), so the owner's callback already finds the new
    // player's data.
    PlayerAccount::store(account);
    complete();
}

// The indicator comes down for every code, which lets the player try again. Codes other than the
// two handled here are only logged, and the dialog stays as it is.
void DialogLogIn::onFetchError(const DatabaseError& error) {
    removeIndicator();
    engine::Log::debug(kLogPrefix, "fetching the account failed with code " + std::to_string(error.errorID));
    if (error.errorID == ErrorCodes::ACCOUNT_NOT_FOUND) {
        complete();  // a social player without an account: the owner opens the name entry
    } else if (error.errorID == ErrorCodes::OAUTH_ERROR) {
        // The notice is laid over the dialog's parent, so it is skipped when the dialog is no
        // longer on one; the refused token is dropped in either case, so that the next try does
        // not start from it.
        if (const auto container = parent()) {
            TokenRefusedNotice::showOver(*container);
        }
        FacebookHelper::invalidateFacebookToken();
    }
}

void DialogLogIn::openGuestConfirmation() {
    const auto container = parent();
    // One confirmation at a time. It becomes a sibling of this dialog, drawn above it, so it
    // cannot open without a parent.
    if (confirmation_ || !container) {
        return;
    }
    confirmation_ = DialogConfirmation::create();
    confirmation_->initForLoginConfirmation();
    confirmation_->setDelegate(confirmationAnswers_);
    // Once closed, the confirmation is released and the pointer emptied; otherwise the guard above
    // would ignore later presses of the guest button.
    confirmation_->onCloseComplete = engine::boundTo(weak_from_this(), [this] {
        if (confirmation_) {
            confirmation_->destroy();
            confirmation_.reset();
        }
    });
    container->addChild(confirmation_);
}

void DialogLogIn::continueAsGuest() {
    engine::Log::debug(kLogPrefix, "playing as a guest");
    // The marker takes the place of a social token in the store, whether or not a guest account
    // was kept.
    DataStore::write(std::string("GUEST"), DataStore::FB_ACCESS_TOKEN_KEY);
    const std::optional<std::string> guestId = DataStore::readText(DataStore::PLAYER_GUEST_ID);
    // Only a positive stored id restores the guest. Without one UserInfo is left untouched, and
    // the owner's completion still runs and decides what comes next.
    if (UserInfo::isPositiveId(guestId)) {
        const std::optional<std::string> guestSecret = DataStore::readText(DataStore::PLAYER_GUEST_SECRET);
        UserInfo& user = UserInfo::getInstance();
        user.setFacebookUserId(std::string("0"));
        user.setPlayerId(guestId);
        user.setPlayerSecret(guestSecret);
    }
    complete();
}

void DialogLogIn::showIndicator() {
    // The pointer is set even when there is no parent to show the indicator on, so the
    // one-at-a-time guard holds regardless.
    indicator_ = FBConnectingIndicator::create();
    if (const auto container = parent()) {
        container->addChild(indicator_);
    }
}

void DialogLogIn::removeIndicator() {
    if (indicator_) {
        indicator_->removeFromParent(true);
        indicator_.reset();
    }
}

void DialogLogIn::complete() {
    // The owner may destroy and release the dialog from inside the callback. `self` keeps the
    // object alive until the call returns, and the local copy keeps the function alive when
    // destroy() empties the member.
    const auto self = shared_from_this();
    const auto onLoginComplete = onLoginComplete_;
    if (onLoginComplete) {
        onLoginComplete();
    }
}

void DialogLogIn::destroy() {
    arrival_.cancel();
    facebookPress_.cancel();
    guestPress_.cancel();
    GameServices::juggler().removeAllOf(weak_from_this());
    if (guestButton_) {
        // The fade may still be waiting out its delay or running when the player is quick, so it
        // is removed while guestButton_ still points at its target.
        GameServices::juggler().removeTweens(guestButton_);
    }
    removeIndicator();
    if (confirmation_) {
        // As a child of the parent, an open confirmation would outlast this dialog if it were not
        // taken off here.
        confirmation_->removeFromParent(true);
        confirmation_->destroy();
        confirmation_.reset();
    }
    confirmationAnswers_.reset();
    onLoginComplete_ = nullptr;
    facebookButton_.reset();
    guestButton_.reset();
    ModalDialog::destroy();
}
