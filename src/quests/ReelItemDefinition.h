#pragma once

#include <string>

// One symbol of the reel-item objective: which symbol, its picture in the machine's atlas, and
// its count before and after the last spin. Owned by the machine's ReelItemDefinitions.
struct ReelItemDefinition {
    // The symbol's id and its picture name in the open machine's atlas are all the objective keeps
    // of the machine's symbol record.
    ReelItemDefinition(int itemId, std::string imageURLFilenameLocal);

    int itemId;
    std::string imageURLFilenameLocal;
    int inventoryPrevious = 0;
    int inventory = 0;
    int inventoryRequirement = 1;  // always above 0: entries with no target make no definition
    // The last spin raised the count while it was still below the requirement.
    bool hasIncreased = false;

    bool isComplete() const { return inventory >= inventoryRequirement; }
};
