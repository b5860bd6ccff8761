#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// One symbol of the open machine, as the machine's reply lists it. The play state builds one per
// listed symbol and every copy of the symbol on every reel shares it.
class ItemData {
public:
    // `counts` holds the reel counts of the reply (1 each when absent); the strips are not built
    // from them.
    ItemData(std::int64_t machineId, int itemId, std::string imageURL,
             const std::optional<std::vector<int>>& counts, bool isScatter, bool isMinigame,
             bool isWinOnly = false);

    // From one entry of the reply's symbol list: `slot_item_id`, `image_url`, `counts`, `scatter`,
    // `minigame` and `win_only`.
    static std::shared_ptr<ItemData> fromReply(std::int64_t machineId, const nlohmann::json& item);
    // Every entry of the list in order, each knowing its 1-based place (its win sound). Anything
    // but a list gives none.
    static std::vector<std::shared_ptr<ItemData>> listFromReply(std::int64_t machineId,
                                                                const nlohmann::json& items);

    std::int64_t machineId() const { return machineId_; }
    int itemId() const { return itemId_; }
    int relativeDatabasePosition() const { return relativeDatabasePosition_; }
    void setRelativeDatabasePosition(int position) { relativeDatabasePosition_ = position; }
    int reel1Count() const { return reelCounts_[0]; }
    int reel2Count() const { return reelCounts_[1]; }
    int reel3Count() const { return reelCounts_[2]; }
    bool isScatter() const { return isScatter_; }
    bool isMinigame() const { return isMinigame_; }
    bool isWinOnly() const { return isWinOnly_; }
    // Ordinary symbols show on a reel in four copies, the rare ones in one.
    bool isRare() const { return isMinigame_ || isWinOnly_; }

    // The name as the server sent it.
    const std::string& rawImageURL() const { return imageURL_; }
    // The high-definition file name: cherry.png gives cherry-hd.png.
    std::string imageURL() const;
    // The picture's name in the machine's atlas: 12/cherry.png gives cherry.
    std::string imageURLFilenameLocal() const;

private:
    std::int64_t machineId_;
    int itemId_;
    int relativeDatabasePosition_ = 0;
    int reelCounts_[3] = {1, 1, 1};
    bool isScatter_;
    bool isMinigame_;
    bool isWinOnly_;
    std::string imageURL_;
};
