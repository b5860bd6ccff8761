#pragma once

#include <vector>

#include "quests/ReelItemDefinition.h"

// The reel-item objective of the open machine: one definition per symbol to collect, in the
// order of the machine's symbol list, item ids unique. The machine's ObjectiveInfo owns it; a
// reel-item quest popup shares it.
class ReelItemDefinitions {
public:
    // The listed definition of that symbol, or nullptr.
    ReelItemDefinition* getDefinitionForItemId(int itemId);
    const ReelItemDefinition* getDefinitionForItemId(int itemId) const;

    // A symbol already listed is updated (as updateDefinition) instead of listed twice.
    void addDefinition(const ReelItemDefinition& definition);
    // The listed definition of the same symbol moves its count to `inventoryPrevious` and takes
    // the given count; an unlisted symbol changes nothing.
    void updateDefinition(const ReelItemDefinition& definition);

    void setNotIncreased();
    void setPreviousValuesToCurrent();
    bool hasIncreasedValues() const;
    int numberIncreasedValue() const;
    // True for an empty list: there is nothing left to collect.
    bool inventoryRequirementsComplete() const;
    // False for an empty list, so an empty objective is never completed by a spin.
    bool inventoryRequirementsPreviouslyIncomplete() const;

    std::vector<ReelItemDefinition> reelItemArray;
};
