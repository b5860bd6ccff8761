/*
 * Holds the symbol counts and answers what has changed and what is finished. Adding and updating
 * both look the symbol up by id first, which keeps the ids unique. An update keeps the old count
 * beside the new one, so the two can be compared to tell whether it completed the objective.
 */
#include "quests/ReelItemDefinitions.h"

#include <algorithm>

// The pointer leads into the vector, so it must not be kept across an addition, which may move the
// elements.
ReelItemDefinition* ReelItemDefinitions::getDefinitionForItemId(int itemId) {
    const auto found = std::ranges::find(reelItemArray, itemId, &ReelItemDefinition::itemId);
    return found == reelItemArray.end() ? nullptr : &*found;
}

const ReelItemDefinition* ReelItemDefinitions::getDefinitionForItemId(int itemId) const {
    // The other overload only reads the list, so casting const away here changes nothing.
    return const_cast<ReelItemDefinitions*>(this)->getDefinitionForItemId(itemId);
}

void ReelItemDefinitions::addDefinition(const ReelItemDefinition& definition) {
    if (getDefinitionForItemId(definition.itemId) != nullptr) {
        updateDefinition(definition);
    } else {
        reelItemArray.push_back(definition);
    }
}

void ReelItemDefinitions::updateDefinition(const ReelItemDefinition& definition) {
    if (auto* listed = getDefinitionForItemId(definition.itemId)) {
        // The old count must be saved before it is overwritten: 4 held and 7 given leave 4 and 7.
        // The requirement, picture and hasIncreased stay as they were.
        listed->inventoryPrevious = listed->inventory;
        listed->inventory = definition.inventory;
    }
}

void ReelItemDefinitions::setNotIncreased() {
    for (auto& definition : reelItemArray) {
        definition.hasIncreased = false;
    }
}

// Afterwards a finished objective no longer counts as previously incomplete, so it is not taken
// for newly completed.
void ReelItemDefinitions::setPreviousValuesToCurrent() {
    for (auto& definition : reelItemArray) {
        definition.inventoryPrevious = definition.inventory;
    }
}

bool ReelItemDefinitions::hasIncreasedValues() const {
    return numberIncreasedValue() > 0;
}

int ReelItemDefinitions::numberIncreasedValue() const {
    return static_cast<int>(std::ranges::count(reelItemArray, true, &ReelItemDefinition::hasIncreased));
}

bool ReelItemDefinitions::inventoryRequirementsComplete() const {
    return std::ranges::all_of(reelItemArray, &ReelItemDefinition::isComplete);
}

// One symbol short before the update is enough. Together with inventoryRequirementsComplete this
// marks the update that finished the set, such as 2 to 8 of 8 with the rest full.
bool ReelItemDefinitions::inventoryRequirementsPreviouslyIncomplete() const {
    return std::ranges::any_of(reelItemArray, [](const ReelItemDefinition& definition) {
        return definition.inventoryPrevious < definition.inventoryRequirement;
    });
}
