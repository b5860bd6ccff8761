/*
 * Turns the symbol entries of a machine's reply into shared objects and derives the picture names
 * from the image path the server sent. The path is stored untouched, and both name forms are
 * worked out anew on each call.
 */
#include "SlotMachine/ItemData.h"

#include "ReplyReader.h"

namespace {

// Starts with one empty piece, so the result is never empty, even for an empty text; imageURL()
// needs this to insert after the first piece.
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> pieces(1);
    for (const char c : text) {
        if (c == separator) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

// Removes the first match wherever it stands in the text, and does nothing when there is none.
void eraseFirst(std::string& text, const std::string& piece) {
    if (const auto at = text.find(piece); at != std::string::npos) {
        text.erase(at, piece.size());
    }
}

}  // namespace

ItemData::ItemData(std::int64_t machineId, int itemId, std::string imageURL,
                   const std::optional<std::vector<int>>& counts, bool isScatter, bool isMinigame,
                   bool isWinOnly)
    : machineId_(machineId),
      itemId_(itemId),
      isScatter_(isScatter),
      isMinigame_(isMinigame),
      isWinOnly_(isWinOnly),
      imageURL_(std::move(imageURL)) {
    if (counts) {
        // A list shorter than three leaves the remaining reels at their default of 1, and entries
        // past the third are ignored.
        for (std::size_t i = 0; i < 3 && i < counts->size(); ++i) {
            reelCounts_[i] = (*counts)[i];
        }
    }
}

std::shared_ptr<ItemData> ItemData::fromReply(std::int64_t machineId, const nlohmann::json& item) {
    const ReplyReader reply(item);
    std::optional<std::vector<int>> counts;
    // A value that is not a list counts as absent, which leaves all three counts at 1.
    if (const auto* listed = reply.find("counts"); listed && listed->is_array()) {
        counts.emplace();
        for (const auto& count : *listed) {
            counts->push_back(ReplyReader::integerOf<int>(&count));
        }
    }
    return std::make_shared<ItemData>(machineId, reply.integer<int>("slot_item_id"), reply.text("image_url"),
                                      counts, reply.flag("scatter"), reply.flag("minigame"),
                                      reply.flag("win_only"));
}

std::vector<std::shared_ptr<ItemData>> ItemData::listFromReply(std::int64_t machineId,
                                                               const nlohmann::json& items) {
    std::vector<std::shared_ptr<ItemData>> list;
    if (!items.is_array()) {
        return list;
    }
    for (const auto& item : items) {
        list.push_back(fromReply(machineId, item));
        // Read after the push, so the size is already the 1-based place: the first symbol gets 1.
        list.back()->setRelativeDatabasePosition(static_cast<int>(list.size()));
    }
    return list;
}

std::string ItemData::imageURL() const {
    auto pieces = splitAt(imageURL_, '.');
    // The split took the dot out, so the inserted piece brings its own: "cherry" and "png" become
    // "cherry", "-hd." and "png".
    pieces.insert(pieces.begin() + 1, "-hd.");
    std::string joined;
    for (const auto& piece : pieces) {
        joined += piece;
    }
    return joined;
}

std::string ItemData::imageURLFilenameLocal() const {
    std::string name = imageURL_;
    eraseFirst(name, ".png");
    eraseFirst(name, ".jpg");
    auto pieces = splitAt(name, '/');
    // Drops only the leading folder. A name without a slash has a single piece, which must stay.
    if (pieces.size() > 1) {
        pieces.erase(pieces.begin());
    }
    std::string joined;
    for (const auto& piece : pieces) {
        joined += piece;
    }
    return joined;
}
