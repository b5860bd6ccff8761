/*
 * Copies the server's objective values into an ObjectiveInfo, in two different ways. On entry,
 * reel-item definitions are created from the reply entries that match a machine symbol; on a spin
 * the existing definitions are only updated, and an entry without one is passed over. Both paths
 * share the counter reading and the filter for entries without a target. Entry applies the stars
 * at once, while a spin leaves them to a separate call.
 */
#include "quests/ObjectiveReply.h"

#include "ReplyReader.h"
#include "SlotMachine/ItemData.h"
#include "quests/ObjectiveInfo.h"

namespace {

constexpr const char* kStarKeys[] = {"s1", "s2", "s3"};

// `star` counts from 1 and the key table from 0, so star 2 reads "s2"; a value outside 1 to 3
// would index outside the table.
bool starHeld(const ReplyReader& reply, int star) {
    return reply.integer(kStarKeys[star - 1]) == 1;
}

struct ReelItemProgress {
    int itemId;
    int quantity;
    int target;
};

// The entries that name an objective: a target of 0 or less is none.
std::vector<ReelItemProgress> reelItemProgress(const ReplyReader& reply) {
    std::vector<ReelItemProgress> entries;
    for (const auto& entry : reply.list("reel_item_progress")) {
        const ReplyReader item(entry);
        const ReelItemProgress progress{item.integer<int>("slot_item_id"), item.integer<int>("quantity"),
                                        item.integer<int>("target")};
        if (progress.target > 0) {
            entries.push_back(progress);
        }
    }
    return entries;
}

}  // namespace

std::vector<ObjectiveReply::CollectableSymbol> ObjectiveReply::collectableSymbols(
    const std::vector<std::shared_ptr<ItemData>>& items) {
    std::vector<CollectableSymbol> symbols;
    for (const auto& item : items) {
        if (item && !item->isMinigame() && !item->isScatter() && !item->isWinOnly()) {
            symbols.push_back({item->itemId(), item->imageURLFilenameLocal()});
        }
    }
    return symbols;
}

void ObjectiveReply::readCounters(ObjectiveInfo& info, const nlohmann::json& objectives) {
    const ReplyReader reply(objectives);
    info.machineCreditsWon = reply.integer("credits_won");
    info.machineCreditsWonTarget = reply.integer("credit_target");
    info.machineWinOnlyCount = reply.integer<int>("win_only_quantity");
    info.machineWinOnlyTarget = reply.integer<int>("win_only_target");
}

void ObjectiveReply::fillOnEntry(ObjectiveInfo& info, const nlohmann::json& objectives,
                                 const std::vector<CollectableSymbol>& symbols) {
    const ReplyReader reply(objectives);
    // Emptied first, so that pieces of an earlier fill don't stay in front of the new order.
    info.collectionPieceOrder.clear();
    for (const auto& entry : reply.list("prize_order")) {
        info.collectionPieceOrder.push_back(ReplyReader::integerOf<int>(&entry));
    }
    info.puzzlePiecesPerRow = reply.integer<int>("puzzle_row_size");
    readCounters(info, objectives);
    const auto progress = reelItemProgress(reply);
    // The symbols drive the outer loop, so the definitions follow the machine's order and not the
    // reply's.
    for (const auto& symbol : symbols) {
        for (const auto& entry : progress) {
            if (entry.itemId != symbol.itemId) {
                continue;
            }
            ReelItemDefinition definition(symbol.itemId, symbol.imageURLFilenameLocal);
            // Both counts start equal, so the entry values don't look like a rise.
            definition.inventory = definition.inventoryPrevious = entry.quantity;
            definition.inventoryRequirement = entry.target;
            info.reelItemDefinitions->addDefinition(definition);
        }
    }
    applyServerStars(info, objectives);
}

std::optional<WinOnlyInfo> ObjectiveReply::updateOnSpin(ObjectiveInfo& info,
                                                        const nlohmann::json& objectives) {
    const ReplyReader reply(objectives);
    readCounters(info, objectives);
    auto& definitions = *info.reelItemDefinitions;
    // Both calls come before the loop, which overwrites the inventory and marks the rises of this
    // spin.
    definitions.setNotIncreased();
    definitions.setPreviousValuesToCurrent();
    for (const auto& entry : reelItemProgress(reply)) {
        auto* definition = definitions.getDefinitionForItemId(entry.itemId);
        if (definition == nullptr) {
            continue;
        }
        definition->inventoryRequirement = entry.target;
        // The rise is judged by the old count, before it is overwritten. With a target of 5, going
        // from 3 to 6 is marked as a rise; going on from 6 to 7 stores 7 but isn't marked, as the
        // item was already complete.
        if (entry.quantity > definition->inventory) {
            definition->hasIncreased = definition->inventory < definition->inventoryRequirement;
            definition->inventory = entry.quantity;
        }
    }
    if (reply.flag("won_win_only")) {
        // The count is the one readCounters has just stored, so that call has to come first.
        return WinOnlyInfo(info.machineWinOnlyCount);
    }
    return std::nullopt;
}

void ObjectiveReply::applyServerStars(ObjectiveInfo& info, const nlohmann::json& objectives) {
    const ReplyReader reply(objectives);
    for (int star = ObjectiveInfo::kCreditStar; star <= ObjectiveInfo::kCollectionStar; ++star) {
        info.setEarned(star, starHeld(reply, star));
    }
}
