#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct EmbeddedPicture {
    std::string name;
    std::vector<uint8_t> png;
};

// The header and source that compile the start-up pictures into the game, with a lookup by name.
std::string startupHeader();
std::string startupSource(const std::vector<EmbeddedPicture>& pictures);

}  // namespace assetgen
