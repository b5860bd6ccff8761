#include "Lobby/LobbyHeadsUp.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "UserInfo.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/textures/Texture.h"

namespace {

constexpr std::uint32_t kWinsTint = 0x425885;
constexpr float kWinsFontSize = 17.0f;
constexpr float kPrizeScale = 0.4f;
constexpr float kPrizeGap = 2.0f;
constexpr float kFacebookLoginScale = 0.6f;
constexpr float kAdminScale = 0.5f;

}  // namespace

LobbyHeadsUp::LobbyHeadsUp(engine::DisplayObjectContainer& lobby, Taps taps)
    : taps_(std::move(taps)),
      contentLayer_(engine::Sprite::create()),
      contentLayerBottom_(engine::Sprite::create()),
      contentLayerRight_(engine::Sprite::create()) {
    lobby.addChild(contentLayer_);
    contentLayer_->addChild(contentLayerBottom_);
    contentLayer_->addChild(contentLayerRight_);
}

LobbyHeadsUp::~LobbyHeadsUp() {
    destroy();
}

void LobbyHeadsUp::layout(engine::DisplayObjectContainer& lobby) {
    const UserInfo& user = UserInfo::getInstance();
    if (user.isDeveloper()) {
        addAdminButton(lobby);
    }
    if (user.hasPlayerId()) {
        addTournamentResultsButton();
        if (!user.facebookEnabled()) {
            addFacebookLoginButton();
        }
    }
    contentLayerBottom_->setPosition(0.0f, 0.0f);
    contentLayerRight_->setPosition(0.0f, 0.0f);
}

void LobbyHeadsUp::addTournamentResultsButton() {
    const float screenHeight = GameDisplayHelpers::ScreenSize().height;
    tournamentResultsButton_ = engine::Button::create(Assets::GetTexture("button_blank"), "Wins");
    tournamentResultsButton_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL));
    tournamentResultsButton_->setFontSize(kWinsFontSize);
    tournamentResultsButton_->setFontColor(GameConstants::COLOR_PLATINUM);
    tournamentResultsButton_->setColor(kWinsTint);
    GameDisplayHelpers::SetPivotPointToCenter(*tournamentResultsButton_);
    if (const auto prizeTexture = Assets::GetTexture("prize_silver")) {
        auto prize = engine::Image::create(prizeTexture);
        prize->setScale(kPrizeScale);
        prize->setPivotX(prizeTexture->width() / 2.0f);
        prize->setPivotY(prizeTexture->height());
        prize->setPosition(tournamentResultsButton_->pivotX(), -kPrizeGap);
        prize->setTouchable(false);
        tournamentResultsButton_->addChild(prize);
    }
    tournamentResultsButton_->setPosition(45.0f, screenHeight - 140.0f);
    contentLayerRight_->addChild(tournamentResultsButton_);
    winsTap_ = onTap(tournamentResultsButton_, taps_.wins);
}

void LobbyHeadsUp::addFacebookLoginButton() {
    const float screenHeight = GameDisplayHelpers::ScreenSize().height;
    facebookLoginButton_ = engine::Button::create(Assets::GetTexture("fb_login"));
    facebookLoginButton_->setScale(kFacebookLoginScale);
    facebookLoginButton_->setPosition(5.0f, screenHeight - 200.0f);
    contentLayerRight_->addChild(facebookLoginButton_);
    facebookLoginTap_ = onTap(facebookLoginButton_, taps_.facebookLogin);
}

void LobbyHeadsUp::addAdminButton(engine::DisplayObjectContainer& lobby) {
    adminButton_ = engine::Button::create(Assets::GetTexture("button_blank"), "admin");
    adminButton_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL));
    adminButton_->setFontColor(GameConstants::COLOR_PLATINUM);
    adminButton_->setColor(GameConstants::COLOR_NEGATIVE_RED);
    GameDisplayHelpers::SetPivotPointToCenter(*adminButton_);
    adminButton_->setScale(kAdminScale);
    adminButton_->setPosition(GameDisplayHelpers::ScreenSize().width - 30.0f, 15.0f);
    lobby.addChild(adminButton_);
    adminTap_ = onTap(adminButton_, taps_.admin);
}

engine::Subscription LobbyHeadsUp::onTap(const std::shared_ptr<engine::Button>& button,
                                         const std::function<void()>& tap) {
    return button->addEventListener(engine::Event::TRIGGERED, [tap](engine::Event&) {
        if (tap) {
            tap();
        }
    });
}

void LobbyHeadsUp::destroy() {
    winsTap_.cancel();
    facebookLoginTap_.cancel();
    adminTap_.cancel();
    tournamentResultsButton_.reset();
    facebookLoginButton_.reset();
    if (adminButton_) {
        adminButton_->removeFromParent(true);
        adminButton_.reset();
    }
    contentLayerBottom_.reset();
    contentLayerRight_.reset();
    if (contentLayer_) {
        contentLayer_->removeFromParent(true);
        contentLayer_.reset();
    }
}
