#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/text/BitmapFont.h"

namespace engine {

// The bitmap fonts text fields can use, by face name. The packaged set registers its fonts once
// at start; a machine's loader may add its own later. Registering a face again replaces it.
class FontRegistry {
public:
    // The registry text fields look fonts up in unless given another.
    static FontRegistry& shared();

    void registerFont(std::shared_ptr<BitmapFont> font);
    void unregisterFont(std::string_view face);
    bool isRegistered(std::string_view face) const;
    // Null when no font of that face is registered.
    std::shared_ptr<BitmapFont> font(std::string_view face) const;
    void clear();
    // Counts the changes, so that a frame loop can tell text may now be laid out anew.
    int revision() const { return revision_; }

private:
    std::unordered_map<std::string, std::shared_ptr<BitmapFont>> fonts_;
    int revision_ = 0;
};

}  // namespace engine
