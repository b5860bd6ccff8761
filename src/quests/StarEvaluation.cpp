#include "quests/StarEvaluation.h"

#include "quests/ObjectiveInfo.h"
#include "quests/QuestType.h"

std::vector<QuestInfo> StarEvaluation::afterSpin(ObjectiveInfo& info, bool winOnlyHeld, std::int64_t win) {
    std::vector<QuestInfo> popups;
    evaluateReelItems(info, popups);
    evaluateCollection(info, winOnlyHeld);
    evaluateCredits(info, win, popups);
    return popups;
}

void StarEvaluation::evaluateReelItems(ObjectiveInfo& info, std::vector<QuestInfo>& popups) {
    if (info.earnedReelStar()) {
        return;
    }
    const auto& definitions = info.reelItemDefinitions;
    if (definitions->hasIncreasedValues()) {
        QuestInfo popup(QuestType::REEL_ITEM);
        popup.reelItemDefinitions = definitions;
        popups.push_back(std::move(popup));
    }
    if (definitions->inventoryRequirementsComplete() &&
        definitions->inventoryRequirementsPreviouslyIncomplete()) {
        info.setJustEarnedReelStar(true);
    }
}

// A target of 0 is no collection to complete; the piece itself is still shown.
void StarEvaluation::evaluateCollection(ObjectiveInfo& info, bool winOnlyHeld) {
    if (info.earnedCollectionStar() || !winOnlyHeld) {
        return;
    }
    info.justEarnedCollectionPiece = true;
    if (info.machineWinOnlyTarget > 0 && info.machineWinOnlyCount == info.machineWinOnlyTarget) {
        info.setJustEarnedCollectionStar(true);
    }
}

void StarEvaluation::evaluateCredits(ObjectiveInfo& info, std::int64_t win, std::vector<QuestInfo>& popups) {
    // Without a target (a missing or odd reply) there is no objective to cross or to show;
    // the server's flag alone can then hold the star.
    if (info.earnedCreditStar() || win <= 0 || info.machineCreditsWonTarget <= 0) {
        return;
    }
    const auto before = info.machineCreditsWon - win;
    const auto target = info.machineCreditsWonTarget;
    if (before < target && target <= info.machineCreditsWon) {
        info.setJustEarnedCreditStar(true);
    }
    if (info.justEarnedCreditStar() || info.machineCreditsWon < target) {
        popups.emplace_back(QuestType::CREDIT_GOAL, static_cast<double>(target), static_cast<double>(before),
                            static_cast<double>(info.machineCreditsWon));
    }
}
