#include "quests/ObjectiveInfo.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

#include "UserInfo.h"

ObjectiveInfo::ObjectiveInfo()
    : ObjectiveInfo(UserInfo::getInstance().starCount, UserInfo::getInstance().starsToUnlockNextFloor) {}

ObjectiveInfo::ObjectiveInfo(int playerStarCount, int starsToUnlockNextFloor)
    : playerStarCount_(playerStarCount), starsToUnlockNextFloor_(starsToUnlockNextFloor) {}

ObjectiveInfo::StarState& ObjectiveInfo::star(int number) {
    if (number < kCreditStar || number > kCollectionStar) {
        throw std::out_of_range("no star number " + std::to_string(number));
    }
    return stars_[static_cast<std::size_t>(number - 1)];
}

const ObjectiveInfo::StarState& ObjectiveInfo::star(int number) const {
    return const_cast<ObjectiveInfo*>(this)->star(number);
}

bool ObjectiveInfo::earned(int number) const {
    return star(number).earned;
}

bool ObjectiveInfo::justEarned(int number) const {
    return star(number).justEarned;
}

void ObjectiveInfo::setJustEarned(int number, bool value) {
    auto& state = star(number);
    state.justEarned = value;
    if (!value) {
        return;
    }
    state.earned = true;
    // The server's flags may withdraw a star and the next spin earn it again; the player's total
    // only ever gains it once per visit, so a flicker can never open a false new floor.
    if (!state.counted) {
        state.counted = true;
        playerStarCount_ = std::min(playerStarCount_, INT_MAX - 1) + 1;
    }
    if (starsToUnlockNextFloor_ != kNoLockedFloor && playerStarCount_ >= starsToUnlockNextFloor_) {
        hasUnlockedNewFloor_ = true;
    }
}

void ObjectiveInfo::setEarned(int number, bool value) {
    auto& state = star(number);
    state.earned = value;
    if (value) {
        // Held by the server's word: already part of the stored total or of the server's count.
        state.counted = true;
    } else {
        state.justEarned = false;
    }
}

bool ObjectiveInfo::anyJustEarnedStar() const {
    return std::ranges::any_of(stars_, &StarState::justEarned);
}

bool ObjectiveInfo::hasMachineMastered() const {
    return std::ranges::all_of(stars_, &StarState::earned);
}

ObjectiveInfo::MoveOn ObjectiveInfo::dialogQuestsIsClosing() {
    for (auto& state : stars_) {
        state.justEarned = false;
    }
    justEarnedCollectionPiece = false;
    if (hasUnlockedNewFloor_ && !hasShownDialogNewFloorUnlocked) {
        hasShownDialogNewFloorUnlocked = true;
        return MoveOn::FloorReady;
    }
    if (hasMachineMastered() && !hasShownDialogMachineMastered) {
        hasShownDialogMachineMastered = true;
        return MoveOn::MachineMastered;
    }
    return MoveOn::None;
}
