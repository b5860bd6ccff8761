/*
 * Runs a shell game: two shells trade places and the player must then find the reward named in the
 * title. hitStart leads through delays to setUpGame, startMemorize and moveItems; from there a
 * right tap goes through winShell back to moveItems, until a wrong tap or an empty pool reaches
 * evalGameOver. pool_ holds the shells still in play, used_ those found and shells_ all of them.
 * Taps count from the end of a swap, or at once when a single shell is left, until the next tap.
 */
#include "minigames/swapGame/SwapGame.h"

#include <algorithm>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "PowerupSelection/RewardImage.h"
#include "SoundPlayer.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "minigames/swapGame/SwapGameDelegate.h"
#include "minigames/swapGame/SwapGameItem.h"

SwapGame::SwapGame(const MinigameInfo& minigameInfo)
    : Minigame(minigameInfo), delegate_(std::make_shared<SwapGameDelegate>()) {
    // Which shell hides which option is the device's draw, not the server's order.
    std::vector<MinigameOption> options = minigameInfo.options.value_or(std::vector<MinigameOption>{});
    // Stored even when the offer has no list, because setUpGame reads the options without checking
    // for one.
    setOptions(GameHelpers::ShuffleArray(options));
    title_ = addCommonFrame("Shell Game!", kTitleY, kTitleHeight);
    delegate_->chestClicked = [this](SwapGameItem& shell) { chestClicked(shell); };
    addStartButton();
}

std::shared_ptr<SwapGame> SwapGame::create(const MinigameInfo& minigameInfo) {
    return std::make_shared<SwapGame>(minigameInfo);
}

void SwapGame::addStartButton() {
    startButton_ = engine::Button::create(Assets::GetTexture("shell"), "Start!");
    startButton_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE));
    startButton_->setFontSize(kStartFontSize);
    startButton_->setFontColor(0xFFFFFF);
    startButton_->setPivot(startButton_->width() / 2.0f, startButton_->height() / 2.0f);
    startButton_->setPosition(screenWidth() / 2.0f, kStartY);
    startTapped_ =
        startButton_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { hitStart(); });
    addChild(startButton_);
}

void SwapGame::hitStart() {
    if (started_ || isDestroyed()) {
        return;  // one press lays the shells out once
    }
    started_ = true;
    auto& juggler = GameServices::juggler();
    startButton_->setTouchable(false);
    juggler.tween(startButton_, kStartFadeSeconds).fadeTo(0.0f);
    title_->setText("Watch Closely!");
    // On the badge's row the title narrows, shrinking its letters, to stand clear of the badge.
    title_->setBoxSize(titleWidthBesideBadge(), kTitleHeight);
    // The centre depends on the box, so the pivot is set after the resize; from here the title's x
    // is its middle.
    GameDisplayHelpers::SetPivotPointToCenter(*title_);
    juggler.tween(title_, kTitleMoveSeconds).moveTo(screenWidth() / 2.0f, kPlayTitleY);
    juggler.delayedCall(alive(), kLayoutDelay, [this] { setUpGame(); });
}

void SwapGame::setUpGame() {
    shellLayer_ = engine::Sprite::create();
    addChild(shellLayer_);
    const engine::Point first{screenWidth() / 2.0f - kFirstLeftOfCentre, kFirstBaseLine};
    const auto& options = *minigameInfo().options;
    for (std::size_t i = 0; i < options.size(); ++i) {
        auto shell = SwapGameItem::create(options[i].type, options[i].amount, delegate_);
        const engine::Point place = kShellGrid.place(i, first);
        shell->setPosition(place.x, place.y);
        shellLayer_->addChild(shell);
        // shells_ keeps each shell until destroy, while pool_ loses those that are found.
        shells_.push_back(shell);
        pool_.push_back(std::move(shell));
    }
    // The second row's far shell passes the frame on a narrow screen, a third row the screen.
    fitInFrame(*shellLayer_, kShellAreaTop, kShellAreaInset);
    setCanInteract(false);
    startMemorize();
}

void SwapGame::startMemorize() {
    // The fade and the swap start together when the delay ends. With no shells, moveItems goes
    // straight on to end the game with nothing won.
    GameServices::juggler().delayedCall(alive(), kMemorizeSeconds, [this] {
        for (const auto& shell : pool_) {
            shell->rewardFadeOut();
        }
        moveItems();
    });
}

void SwapGame::moveItems() {
    if (gameOver_ || isDestroyed()) {
        return;
    }
    // Fewer than two shells cannot swap, so a last one can be tapped at once. The lock opens
    // before pullRequirement so that, with an empty pool, the closing in evalGameOver comes last.
    if (pool_.size() < 2) {
        setCanInteract(true);
        pullRequirement();
        return;
    }
    setCanInteract(false);
    // required_ points at a shell, not at a place in the list, so the shuffle below does not
    // change what is asked for; it only picks which two will move.
    pullRequirement();
    pool_ = GameHelpers::ShuffleArray(pool_);
    swapFirstTwo();
}

void SwapGame::swapFirstTwo() {
    const auto& a = pool_[0];
    const auto& b = pool_[1];
    auto& juggler = GameServices::juggler();
    // Each shell heads for the other's place: from x 100 and 250 they end at 250 and 100. The
    // second target is read after the first tween is set up, so the first shell must not have
    // moved by then. Equal times let one completion speak for both.
    juggler.tween(a, kSwapSeconds).moveTo(b->x(), b->y());
    juggler.tween(b, kSwapSeconds).moveTo(a->x(), a->y()).onComplete(alive(), [this] {
        if (!gameOver_) {
            setCanInteract(true);
        }
    });
}

void SwapGame::pullRequirement() {
    if (pool_.empty()) {
        evalGameOver();
        return;
    }
    // With three shells the bounds are 0 and 2; an empty pool has to leave before this, since its
    // upper bound would be -1.
    const int index = GameHelpers::RandomBetween(0, static_cast<int>(pool_.size()) - 1);
    required_ = pool_[static_cast<std::size_t>(index)];
    placeTitle("Find the ", screenWidth() / 2.0f - kFindTitleLeftOfCentre);
    showRequired(*pool_[static_cast<std::size_t>(index)]);
}

void SwapGame::placeTitle(const std::string& text, float centreX) {
    // The move begun in hitStart might still be running and would drag the title off the place set
    // here.
    GameServices::juggler().removeTweens(title_);
    title_->setText(text);
    title_->setPosition(centreX, kPlayTitleY);
}

void SwapGame::showRequired(const SwapGameItem& shell) {
    if (requiredPicture_) {
        removeChild(requiredPicture_, true);
    }
    requiredPicture_ = RewardImage::getRewardImage(shell.rewardType(), shell.rewardValue());
    requiredPicture_->setPosition(title_->x() + kRequiredRightOfTitle, title_->y());
    requiredPicture_->setTouchable(false);
    addChild(requiredPicture_);
}

void SwapGame::chestClicked(SwapGameItem& shell) {
    if (!canInteract_ || gameOver_ || isDestroyed()) {
        return;
    }
    // Locked before the tap is judged, so one search takes one tap.
    setCanInteract(false);
    const auto required = required_.lock();
    if (required && SwapGameItem::itemsAreEqual(shell, *required)) {
        winShell(shell);
        return;
    }
    SoundPlayer::playEffect("too_bad_horn");
    evalGameOver();
}

void SwapGame::winShell(SwapGameItem& shell) {
    shell.animateSelectionAndShowReward();
    tallyOption({shell.rewardType(), shell.rewardValue()});
    // Once out of the pool, the shell is passed over by setCanInteract and keeps the locked state
    // chestClicked gave it; no later search draws it.
    removeItemFromAvailable(shell);
    // After the last shell, this delay leaves the praise on screen before moveItems finds the pool
    // empty and ends the game.
    GameServices::juggler().delayedCall(alive(), kNextSearchDelay, [this] { moveItems(); });
    if (pool_.empty()) {
        placeTitle("Great Job!", screenWidth() / 2.0f);
        if (requiredPicture_) {
            requiredPicture_->setVisible(false);
        }
    }
}

void SwapGame::removeItemFromAvailable(const SwapGameItem& shell) {
    // Found by address, so another shell with the same reward stays in play.
    const auto found =
        std::find_if(pool_.begin(), pool_.end(), [&shell](const auto& held) { return held.get() == &shell; });
    if (found == pool_.end()) {
        return;
    }
    used_.push_back(*found);
    pool_.erase(found);
}

void SwapGame::evalGameOver() {
    if (gameOver_) {
        return;
    }
    // Set before the delay, so a second call cannot queue another submission; meanwhile the shells
    // not found show their rewards.
    gameOver_ = true;
    setCanInteract(false);
    for (const auto& shell : pool_) {
        shell->rewardFadeIn();
    }
    GameServices::juggler().delayedCall(alive(), kSubmitDelay, [this] { sendRewardToServer(); });
}

void SwapGame::setCanInteract(bool flag) {
    canInteract_ = flag;
    for (const auto& shell : pool_) {
        shell->canInteract(flag);
    }
}

void SwapGame::destroy() {
    auto& juggler = GameServices::juggler();
    // shells_ covers both pool_ and used_, so one pass reaches each shell once.
    for (const auto& shell : shells_) {
        juggler.removeTweens(shell);
        shell->destroy();
    }
    shells_.clear();
    pool_.clear();
    used_.clear();
    required_.reset();
    startTapped_.cancel();
    if (startButton_) {
        juggler.removeTweens(startButton_);
        removeChild(startButton_, true);
        startButton_.reset();
    }
    if (title_) {
        juggler.removeTweens(title_);
    }
    requiredPicture_.reset();
    shellLayer_.reset();
    delegate_.reset();
    Minigame::destroy();
}
