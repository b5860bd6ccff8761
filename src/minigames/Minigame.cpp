/*
 * Runs the part of a minigame that does not depend on how it is played: the frame around it, the
 * tally, its submission and the end. A send method raises submitting_ and hands the tally to the
 * database; the reply either marks the game accepted, ends it, or opens an error dialog whose
 * close leads to a retry or to the end. The regular path shows the results before finishing, while
 * the daily path finishes straight after its reply. Both paths meet in finish, which lets the
 * host's callback run once at most, and destroy shuts off whatever is still pending.
 */
#include "minigames/Minigame.h"

#include <algorithm>

#include "Database.h"
#include "DatabaseError.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "Multipliers/MultiplierDefinitions.h"
#include "PowerupSelection/PowerupImage.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "dialogs/DialogConnectionError.h"
#include "dialogs/DialogError.h"
#include "engine/animation/BoundCallback.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/runtime/Log.h"
#include "engine/text/TextField.h"
#include "minigames/DialogMinigameEnded.h"

namespace {

constexpr const char* LOG_PREFIX = "[Minigame] ";
// The middle cell of the rounded panel that stretches.
constexpr engine::Rectangle kPanelCentre{10.0f, 10.0f, 2.0f, 2.0f};

}  // namespace

Minigame::Minigame(const MinigameInfo& minigameInfo)
    : minigameInfo_(minigameInfo), gameId_(minigameInfo.gameId) {}

Minigame::~Minigame() = default;

// Amounts add up, so winning 250 and then 1500 credits leaves 1750 in the credits count.
void Minigame::addToTally(MinigameRewards& tally, const MinigameOption& option) {
    const std::int64_t amount = option.amount > 0 ? option.amount : 0;
    if (option.type == GameConstants::CREDITS) {
        tally.credits += amount;
    } else if (option.type == GameConstants::MULTIPLIER_X2) {
        tally.multiplierX2 += amount;
    } else if (option.type == GameConstants::MULTIPLIER_X3) {
        tally.multiplierX3 += amount;
    } else if (option.type == GameConstants::MULTIPLIER_X4) {
        tally.multiplierX4 += amount;
    } else if (option.type == GameConstants::MULTIPLIER_X5) {
        tally.multiplierX5 += amount;
    }
}

float Minigame::screenWidth() {
    return GameDisplayHelpers::ScreenSize().width;
}

std::shared_ptr<engine::TextField> Minigame::addCommonFrame(const std::string& titleText, float titleY,
                                                            float titleHeight) {
    const engine::Point centre = GameDisplayHelpers::ScreenCenter();
    auto panel = GameDisplayHelpers::slicedPicture("scale_black_rounded_20", kPanelCentre);
    panel->setWidth(kFrameWidth);
    panel->setHeight(kFrameHeight);
    panel->setPosition(centre.x - kFrameWidth / 2.0f, centre.y - kFrameHeight / 2.0f);
    panel->setAlpha(kFrameOpacity);
    // The panel, badge and title are decoration and take no touches, leaving them to the pieces of
    // the game.
    panel->setTouchable(false);
    addChild(panel);

    // A factor with no powerup of its own (6, 7, ...) still multiplies; it just has no badge.
    const auto* powerup =
        minigameInfo_.multiplierValue > 1
            ? MultiplierDefinitions::getInstance().getMultiplierByFactor(minigameInfo_.multiplierValue)
            : nullptr;
    if (powerup) {
        auto badge = PowerupImage::imageFromPowerupType(powerup->multiplierString);
        badge->setPosition(centre.x - kBadgeLeftOfCentre, kBadgeY);
        badge->setTouchable(false);
        addChild(badge);
        // Must be set, with the badge already added and placed, before the title is created:
        // titleWidthBesideBadge measures badge_ to find the room left.
        badge_ = badge;
    }

    // Centred on the screen, the title shrinks to the room the badge leaves it.
    auto title = engine::TextField::create(titleWidthBesideBadge(), titleHeight, titleText,
                                           std::string(GameConstants::FONT_CANDAL_SHADOW), kTitleFontSize,
                                           GameConstants::COLOR_PLATINUM);
    title->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*title);
    title->setPosition(centre.x, titleY);
    title->setTouchable(false);
    addChild(title);
    return title;
}

// The bounds are taken in the layer's own coordinates but compared with screen positions, so the
// layer has to come in unmoved and unscaled, inside a game whose origin is the screen's top-left
// corner. The fit test allows pieces up to the frame's left and right edges; the inset counts
// there only once the layer has to shrink.
void Minigame::fitInFrame(engine::Sprite& layer, float areaTop, float inset) {
    // An empty layer has no extent to divide by further down.
    if (layer.numChildren() == 0) {
        return;
    }
    const engine::Point centre = GameDisplayHelpers::ScreenCenter();
    const float frameLeft = centre.x - kFrameWidth / 2.0f;
    const float areaBottom = centre.y + kFrameHeight / 2.0f - inset;
    const engine::Rectangle used = layer.getBounds(&layer);
    const bool fits = used.y >= areaTop && used.y + used.height <= areaBottom && used.x >= frameLeft &&
                      used.x + used.width <= frameLeft + kFrameWidth;
    if (fits) {
        return;
    }
    const float areaWidth = kFrameWidth - 2.0f * inset;
    const float areaHeight = areaBottom - areaTop;
    // The tighter direction wins, and the cap of 1 means pieces are never enlarged. Pieces 500 by
    // 240 in an area of 410 by 200 give 0.82 and 0.83, so both directions shrink to 0.82.
    const float scale = std::min({1.0f, areaWidth / used.width, areaHeight / used.height});
    // Pivoting on the middle of the used area lets the position below centre the pieces, however
    // unevenly they were laid out around the layer's origin.
    layer.setPivot(used.x + used.width / 2.0f, used.y + used.height / 2.0f);
    layer.setScale(scale);
    layer.setPosition(centre.x, areaTop + areaHeight / 2.0f);
}

void Minigame::sendRewardToServer() {
    if (submitting_ || accepted_ || destroyed_) {
        return;
    }
    // Raised before the request goes out, so a reply that came at once could still clear it and
    // would not be overwritten.
    submitting_ = true;
    engine::Log::debug(LOG_PREFIX, "sending the tally " + rewards_.toObject().dump() + " of minigame " +
                                       std::to_string(gameId_));
    Database::submitMinigameResults(
        alive(), gameId_, machineId, rewards_,
        [this](bool success, std::int64_t creditBalance) { onSubmitted(success, creditBalance); },
        [this](const DatabaseError& error) { onSubmitFailed(error, false); });
}

void Minigame::sendDailyRewardToServer() {
    // Shares its flags with the regular submission, so one game cannot have both kinds under way.
    if (submitting_ || accepted_ || destroyed_) {
        return;
    }
    submitting_ = true;
    Database::submitDailyBonusResults(
        alive(), gameId_, rewards_,
        [this](bool success, std::int64_t creditBalance, const DailyBonusInfo& figures) {
            onDailySubmitted(success, creditBalance, figures);
        },
        [this](const DatabaseError& error) { onSubmitFailed(error, true); });
}

void Minigame::onSubmitted(bool success, std::int64_t creditBalance) {
    submitting_ = false;
    if (!success) {
        // Nothing was paid and nothing would come of sending it again: the game ends empty.
        engine::Log::debug(LOG_PREFIX, "the server did not accept the results");
        // The host still receives the game here, and can tell this ending from a paid one by
        // wasAccepted().
        finish(true);
        return;
    }
    accepted_ = true;
    // The server's figure is the whole new balance and replaces the old one; adding the tally to
    // it would count the winnings twice.
    UserInfo::getInstance().creditBalance = static_cast<double>(creditBalance);
    showResults();
}

void Minigame::onDailySubmitted(bool success, std::int64_t creditBalance, const DailyBonusInfo& figures) {
    submitting_ = false;
    if (success) {
        accepted_ = true;
        UserInfo::getInstance().creditBalance = static_cast<double>(creditBalance);
        // Written into the host's shared record field by field, so that everyone holding the
        // record sees the new figures.
        if (dailyBonusInfo) {
            dailyBonusInfo->coinsToday = figures.coinsToday;
            dailyBonusInfo->coinsTomorrow = figures.coinsTomorrow;
            dailyBonusInfo->dayCount = figures.dayCount;
            dailyBonusInfo->friendCount = figures.friendCount;
            dailyBonusInfo->coinsPerFriend = figures.coinsPerFriend;
            dailyBonusInfo->friendMax = figures.friendMax;
        }
    }
    // Reached after a refusal too, with the balance and the record left as they were.
    finish(false);
}

void Minigame::onSubmitFailed(const DatabaseError& error, bool daily) {
    // Cleared before any dialog opens, or the retry it offers would be turned away by the guard in
    // the send methods.
    submitting_ = false;
    engine::Log::debug(LOG_PREFIX, "results not sent, code " + std::to_string(error.errorID));
    if (error.serverRefused) {
        // The server has said no: repeating the same tally cannot change its answer, so the
        // player reads the code and the game ends without results when the dialog has gone.
        auto dialog = DialogError::create(error.errorID);
        dialog->onCloseComplete = engine::boundTo(alive(), [this, daily] { finish(!daily); });
        showOnGame(dialog, daily);
        return;
    }
    // No answer, an unreadable one or one that fails its signature: the server may well have
    // paid, and the identical tally asked again gets the same answer without a second payment.
    auto dialog = DialogConnectionError::create(engine::boundTo(alive(), [this, daily] {
        if (daily) {
            sendDailyRewardToServer();
        } else {
            sendRewardToServer();
        }
    }));
    showOnGame(dialog, daily);
}

void Minigame::showResults() {
    // The tally goes in unmultiplied, as it was sent; the dialog applies the multiplier for
    // display only.
    auto dialog = DialogMinigameEnded::create(rewards_, minigameInfo_.multiplierValue);
    dialog->onCloseComplete = engine::boundTo(alive(), [this] { finish(true); });
    showOnGame(dialog, false);
}

void Minigame::showOnGame(const std::shared_ptr<ModalDialog>& dialog, bool daily) {
    if (!daily) {
        addChild(dialog);
        return;
    }
    // The daily host centres its content on the screen; the dialog still covers all of it.
    const auto host = parent();
    if (!host) {
        return;
    }
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    // Moving back by half the screen cancels the host's centring: on a 480 by 320 screen the
    // dialog goes to -240, -160.
    dialog->setPosition(-screen.width / 2.0f, -screen.height / 2.0f);
    host->addChild(dialog);
}

void Minigame::finish(bool withGame) {
    if (finished_ || destroyed_) {
        return;
    }
    // Set before the callback runs, so a second ending triggered from inside it stops at the
    // guard.
    finished_ = true;
    // The host usually destroys and lets go of the game inside the callback.
    const auto self = std::static_pointer_cast<Minigame>(shared_from_this());
    // Called through a copy, because destroy clears the member and the host may call destroy while
    // the callback is still running.
    const GameComplete callback = onGameCompleteCallback;
    if (callback) {
        callback(withGame ? self : nullptr);
    }
}

float Minigame::titleWidthBesideBadge() const {
    if (!badge_) {
        return kTitleWidth;
    }
    // The title is centred, so it can take twice the room between the badge and the screen's
    // middle. On a screen 480 wide with the badge ending at 130, that is 240 - 130 - 4 = 106, so
    // 212; from 150 upwards the full 300 applies.
    const float room = screenWidth() / 2.0f - badge_->getBounds(this).right() - kTitleGapToBadge;
    return std::clamp(2.0f * room, 0.0f, kTitleWidth);
}

// The flag goes up first, so sends and finish turn back at once. Then the token dies and the
// juggler drops this game's timers, before the base class takes the display tree down.
void Minigame::destroy() {
    destroyed_ = true;
    badge_.reset();
    alive_.invalidate();
    GameServices::juggler().removeAllOf(weak_from_this());
    onGameCompleteCallback = nullptr;
    dailyBonusInfo.reset();
    engine::Sprite::destroy();
}
