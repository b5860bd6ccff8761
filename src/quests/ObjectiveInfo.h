#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "quests/ReelItemDefinitions.h"

// The three objectives of one visit to a machine and the stars they earn: 1 credit winnings,
// 2 reel items, 3 the collection. The play state creates one when a machine is entered and drops
// it when the machine is left; the stars button, the objectives dialog and the puzzle read it.
// Nothing of it is stored.
class ObjectiveInfo {
public:
    static constexpr int kCreditStar = 1;
    static constexpr int kReelStar = 2;
    static constexpr int kCollectionStar = 3;

    // The player model's stars for the next floor when no locked floor is left.
    static constexpr int kNoLockedFloor = 2147483647;

    // What the close of the objectives dialog asks to show next.
    enum class MoveOn { None = 0, FloorReady = 1, MachineMastered = 2 };

    // The star total starts from the player model's stored count.
    ObjectiveInfo();
    ObjectiveInfo(int playerStarCount, int starsToUnlockNextFloor);

    // Star n (1 to 3). Setting a just-earned flag earns the star and, the first time in this visit,
    // adds it to playerStarCount; clearing it leaves the earned star and the count.
    bool earned(int star) const;
    bool justEarned(int star) const;
    void setJustEarned(int star, bool value);
    // Held or not as the server says, without the just-earned step. A star withdrawn and earned
    // again in the same visit is still counted once.
    void setEarned(int star, bool value);

    bool justEarnedCreditStar() const { return justEarned(kCreditStar); }
    bool justEarnedReelStar() const { return justEarned(kReelStar); }
    bool justEarnedCollectionStar() const { return justEarned(kCollectionStar); }
    void setJustEarnedCreditStar(bool value) { setJustEarned(kCreditStar, value); }
    void setJustEarnedReelStar(bool value) { setJustEarned(kReelStar, value); }
    void setJustEarnedCollectionStar(bool value) { setJustEarned(kCollectionStar, value); }
    bool earnedCreditStar() const { return earned(kCreditStar); }
    bool earnedReelStar() const { return earned(kReelStar); }
    bool earnedCollectionStar() const { return earned(kCollectionStar); }
    bool anyJustEarnedStar() const;

    bool hasMachineMastered() const;
    int playerStarCount() const { return playerStarCount_; }
    bool hasUnlockedNewFloor() const { return hasUnlockedNewFloor_; }

    // The close of the objectives dialog: the just-earned flags (and the piece) are cleared and at
    // most one move-on dialog is asked for, each at most once per visit, the new floor first.
    MoveOn dialogQuestsIsClosing();

    std::shared_ptr<ReelItemDefinitions> reelItemDefinitions = std::make_shared<ReelItemDefinitions>();
    int machineWinOnlyCount = 0;
    int machineWinOnlyTarget = 0;
    int puzzlePiecesPerRow = 0;
    std::int64_t machineCreditsWon = 0;
    std::int64_t machineCreditsWonTarget = 0;
    bool justEarnedCollectionPiece = false;
    std::vector<int> collectionPieceOrder;
    bool hasShownDialogNewFloorUnlocked = false;
    bool hasShownDialogMachineMastered = false;

private:
    struct StarState {
        bool earned = false;
        bool justEarned = false;
        bool counted = false;  // already part of playerStarCount
    };
    StarState& star(int number);
    const StarState& star(int number) const;

    std::array<StarState, 3> stars_;
    int playerStarCount_;
    int starsToUnlockNextFloor_;
    bool hasUnlockedNewFloor_ = false;
};
