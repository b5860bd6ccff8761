#pragma once

#include <cstdint>
#include <vector>

#include "quests/QuestInfo.h"

class ObjectiveInfo;

// Works out, once the reels have stopped, which stars the spin just earned and which quest
// popups it raises: reel items first, then the collection, then the credits. The play state runs
// it when it applies the spin's results and puts up the popups it returns, in order.
class StarEvaluation {
public:
    // `winOnlyHeld`: the spin won a collection piece; `win`: the spin's winnings.
    static std::vector<QuestInfo> afterSpin(ObjectiveInfo& info, bool winOnlyHeld, std::int64_t win);

private:
    static void evaluateReelItems(ObjectiveInfo& info, std::vector<QuestInfo>& popups);
    static void evaluateCollection(ObjectiveInfo& info, bool winOnlyHeld);
    static void evaluateCredits(ObjectiveInfo& info, std::int64_t win, std::vector<QuestInfo>& popups);
};
