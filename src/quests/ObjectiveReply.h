#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "quests/WinOnlyInfo.h"

class ItemData;
class ObjectiveInfo;

// Reads the `objectives` object of the machine-load and spin replies into the visit's
// ObjectiveInfo. Every number goes through the reply reader (a number or numeric text), so an
// odd reply never throws; a missing key reads as 0.
class ObjectiveReply {
public:
    // A symbol of the machine that can be an objective (no minigame, scatter or collection
    // symbol), in the machine's symbol list order.
    struct CollectableSymbol {
        int itemId;
        std::string imageURLFilenameLocal;
    };

    // The machine's symbols that can be objectives, in list order.
    static std::vector<CollectableSymbol> collectableSymbols(
        const std::vector<std::shared_ptr<ItemData>>& items);

    // On entry: counters, targets, the reveal order, the puzzle's row size, the reel-item
    // definitions and the stars the server says are held. No star counts as just earned.
    static void fillOnEntry(ObjectiveInfo& info, const nlohmann::json& objectives,
                            const std::vector<CollectableSymbol>& symbols);

    // On each spin reply, before the reels stop: the counters, the spin's rises in the reel-item
    // counts (counts never go down on the device), and the collection piece the spin won, if any.
    // Star flags are left for applyServerStars at the end of the post-spin chain.
    static std::optional<WinOnlyInfo> updateOnSpin(ObjectiveInfo& info, const nlohmann::json& objectives);

    // The last spin's `s1` to `s3` decide the stars, in both directions.
    static void applyServerStars(ObjectiveInfo& info, const nlohmann::json& objectives);

private:
    static void readCounters(ObjectiveInfo& info, const nlohmann::json& objectives);
};
