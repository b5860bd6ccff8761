#pragma once

// Machine 1 of the generated content as the game benchmarks open it: the build folder the files
// lie in, an atlas read from its description and picture, and the machine's symbols as its reply
// lists them.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "SlotMachine/ItemData.h"
#include "engine/textures/RootTexture.h"
#include "engine/textures/TextureAtlas.h"

namespace bench {

inline std::filesystem::path buildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

inline std::shared_ptr<engine::TextureAtlas> loadAtlas(SDL_Renderer* renderer,
                                                       const std::filesystem::path& xml,
                                                       const std::filesystem::path& png) {
    std::ifstream in(xml);
    std::stringstream text;
    text << in.rdbuf();
    return std::make_shared<engine::TextureAtlas>(engine::RootTexture::fromFile(renderer, png.string(), 2.0f),
                                                  engine::parseTextureAtlasXml(text.str()));
}

inline std::vector<std::shared_ptr<ItemData>> machineOneSymbols() {
    const char* names[] = {"cherry", "lemon", "plum", "grape", "melon", "bell", "scatter", "bonus", "chest"};
    std::vector<std::shared_ptr<ItemData>> items;
    for (int i = 0; i < 9; ++i) {
        items.push_back(std::make_shared<ItemData>(1, 101 + i, std::string(names[i]) + ".png", std::nullopt,
                                                   i == 6, i == 7, i == 8));
        items.back()->setRelativeDatabasePosition(i + 1);
    }
    return items;
}

}  // namespace bench
