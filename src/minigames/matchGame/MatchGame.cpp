/*
 * Runs a pair-finding game as a chain of taps, card turns and juggler delays. A tap enters
 * cardTouched, which locks the game and starts a turn, and cardFlipAnimationComplete decides what
 * the finished turn means. firstCard_ carries the state between them: set while one card waits for
 * its partner, empty once a pair goes to compare. The lock is released after the first card's turn
 * or by checkIfGameShouldEnd, which otherwise calls endGame to send the tally.
 */
#include "minigames/matchGame/MatchGame.h"

#include <algorithm>
#include <string>

#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "minigames/matchGame/MatchGameCard.h"
#include "minigames/matchGame/MatchGameDelegate.h"

namespace {

constexpr float kTriesRightOfCentre = 190.0f;
constexpr float kTriesY = 25.0f;
constexpr float kTriesWidth = 80.0f;
constexpr float kTriesHeight = 24.0f;
constexpr float kTriesFontSize = 18.0f;
constexpr float kTriesGap = 5.0f;
constexpr float kPressScale = 0.9f;

std::shared_ptr<engine::TextField> triesText(const std::string& text, engine::HorizontalAlign align) {
    auto label =
        engine::TextField::create(kTriesWidth, kTriesHeight, text,
                                  std::string(GameConstants::FONT_CANDAL_SHADOW), kTriesFontSize, 0xFFFFFF);
    label->setAutoScale(true);
    label->setHorizontalAlign(align);
    return label;
}

}  // namespace

MatchGame::MatchGame(const MinigameInfo& minigameInfo)
    : Minigame(minigameInfo), delegate_(std::make_shared<MatchGameDelegate>()) {
    addCommonFrame("Match and Win!", kTitleY, kTitleHeight);
    addTries();
    // The lambdas hold a bare this. The cards reach them only through a weak pointer, so dropping
    // delegate_ in destroy cuts the cards off.
    delegate_->cardTouched = [this](MatchGameCard& card) { cardTouched(card); };
    delegate_->cardFlipAnimationComplete = [this](MatchGameCard& card) { cardFlipAnimationComplete(card); };
    deal();
    if (cards_.empty()) {
        // Nothing to turn would never end: finish with nothing won once the host shows the game.
        shown_ = addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) { endWhenShown(); });
        return;
    }
    // gameLocked_ starts out true; unlocking after deal also gives each card its press scale.
    setGameLocked(false);
}

std::shared_ptr<MatchGame> MatchGame::create(const MinigameInfo& minigameInfo) {
    return std::make_shared<MatchGame>(minigameInfo);
}

void MatchGame::addTries() {
    // On a screen 480 wide, right is 430: the caption box runs from 350 to 430 and the count
    // starts at 435.
    const float right = screenWidth() / 2.0f + kTriesRightOfCentre;
    auto caption = triesText("Tries: ", engine::HorizontalAlign::Right);
    caption->setPosition(right - kTriesWidth, kTriesY);
    addChild(caption);
    triesLeft_ =
        triesText(std::to_string(GameConstants::MATCH_GAME_MAX_MISSES), engine::HorizontalAlign::Left);
    triesLeft_->setPosition(right + kTriesGap, kTriesY);
    addChild(triesLeft_);
}

void MatchGame::deal() {
    std::vector<MinigameOption> deck;
    // Each option goes in twice, so four options make eight cards; a missing list counts as an
    // empty one.
    for (const auto& option : minigameInfo().options.value_or(std::vector<MinigameOption>{})) {
        deck.push_back(option);
        deck.push_back(option);
    }
    deck = GameHelpers::ShuffleArray(deck);
    cardLayer_ = engine::Sprite::create();
    addChild(cardLayer_);
    const engine::Point first =
        GameDisplayHelpers::ScreenCenter() - engine::Point{kFirstLeftOfCentre, kFirstAboveCentre};
    for (std::size_t i = 0; i < deck.size(); ++i) {
        auto card = MatchGameCard::create(deck[i].type, deck[i].amount, delegate_);
        const engine::Point place = kCardGrid.place(i, first);
        card->setPosition(place.x, place.y);
        cardLayer_->addChild(card);
        cards_.push_back(std::move(card));
    }
    fitInFrame(*cardLayer_, kCardAreaTop, kCardAreaInset);  // a third row would leave the screen
}

void MatchGame::setGameLocked(bool locked) {
    gameLocked_ = locked;
    for (const auto& card : cards_) {
        card->setPressScale(locked ? 1.0f : kPressScale);
    }
}

void MatchGame::cardTouched(MatchGameCard& card) {
    if (card.isMatched() || gameLocked_ || ended_ || isDestroyed()) {
        return;
    }
    auto first = firstCard_.lock();
    if (first.get() == &card) {
        return;
    }
    if (!first) {
        firstCard_ = std::static_pointer_cast<MatchGameCard>(card.shared_from_this());
        first = firstCard_.lock();
    }
    // Raised in this order, the tapped card ends up topmost with the waiting one just below it, so
    // neither turns beneath a neighbour.
    cardLayer_->setChildIndex(first.get(), cardLayer_->numChildren() - 1);
    cardLayer_->setChildIndex(&card, cardLayer_->numChildren() - 1);
    setGameLocked(true);
    card.flipCard();
}

void MatchGame::cardFlipAnimationComplete(MatchGameCard& card) {
    if (ended_ || isDestroyed()) {
        return;
    }
    // An empty firstCard_ marks a turn back after a miss, the card itself marks the first pick of
    // a pair, and a different card marks the second.
    const auto first = firstCard_.lock();
    if (!first) {
        checkIfGameShouldEnd();  // a missed card has turned back
    } else if (first.get() == &card) {
        setGameLocked(false);
    } else {
        // Cleared before compare, so that the turns back after a miss are not taken for new picks;
        // the local pointer still holds the card.
        firstCard_.reset();
        compare(*first, card);
    }
}

void MatchGame::compare(MatchGameCard& first, MatchGameCard& second) {
    auto& juggler = GameServices::juggler();
    if (first.matches(second)) {
        // Both cards are counted but the option is tallied once; with eight cards, the fourth pair
        // makes matched_ as long as cards_.
        matched_.push_back(std::static_pointer_cast<MatchGameCard>(first.shared_from_this()));
        matched_.push_back(std::static_pointer_cast<MatchGameCard>(second.shared_from_this()));
        first.animateCardMatched();
        second.animateCardMatched();
        tallyOption({first.rewardType(), first.rewardValue()});
        juggler.delayedCall(alive(), kMatchPause, [this] { checkIfGameShouldEnd(); });
        return;
    }
    ++misses_;
    // With a limit of three the first miss shows 2; max keeps the count from going below zero.
    triesLeft_->setText(std::to_string(std::max(0, GameConstants::MATCH_GAME_MAX_MISSES - misses_)));
    if (misses_ >= GameConstants::MATCH_GAME_MAX_MISSES) {
        checkIfGameShouldEnd();  // the pair stays face up
        return;
    }
    // Weak pointers do not keep the cards alive during the delay. The game stays locked through
    // the 0.5 second pause and the 0.24 second turn back.
    std::weak_ptr<MatchGameCard> a = std::static_pointer_cast<MatchGameCard>(first.shared_from_this());
    std::weak_ptr<MatchGameCard> b = std::static_pointer_cast<MatchGameCard>(second.shared_from_this());
    juggler.delayedCall(alive(), kMissPause, [a, b] {
        for (const auto& card : {a.lock(), b.lock()}) {
            if (card) {
                card->flipCard();
            }
        }
    });
}

void MatchGame::checkIfGameShouldEnd() {
    // Both cards of a miss report their turn back, so this can run twice in a row; ended_ lets no
    // call through once the tally is sent.
    if (ended_ || isDestroyed()) {
        return;
    }
    if (misses_ >= GameConstants::MATCH_GAME_MAX_MISSES || matched_.size() == cards_.size()) {
        endGame();
        return;
    }
    setGameLocked(false);
}

void MatchGame::endGame() {
    setGameLocked(true);
    ended_ = true;
    sendRewardToServer();
}

void MatchGame::endWhenShown() {
    shown_.cancel();
    endGame();
}

void MatchGame::destroy() {
    shown_.cancel();
    // Each card stops its own turns and listener before the lists let go of it; the base class
    // goes last.
    for (const auto& card : cards_) {
        card->destroy();
    }
    cards_.clear();
    matched_.clear();
    firstCard_.reset();
    cardLayer_.reset();
    triesLeft_.reset();
    delegate_.reset();
    Minigame::destroy();
}
