#pragma once

#include <functional>

class MatchGameCard;

// What the match game answers to its cards. The game fills it and holds it; each card holds it
// weakly and skips an empty operation, so a card whose game has gone calls nobody.
struct MatchGameDelegate {
    // A tap on the card's back.
    std::function<void(MatchGameCard& card)> cardTouched;
    // A turn of the card (either way) has ended.
    std::function<void(MatchGameCard& card)> cardFlipAnimationComplete;
};
