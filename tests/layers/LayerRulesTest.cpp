/*
 * Checks the include rules on the real source tree, which must break none, and on small trees
 * written to a temporary folder, where bad includes are planted. PlantedTree starts as a tree that
 * keeps the rules; a test adds or replaces files through write() and then calls broken(), which
 * reads the folder from disk and runs LayerRules::check over it. Files must therefore be written
 * before broken() is called. Expected texts begin with the file and line of an include, so they
 * depend on the exact layout of the planted text.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "layers/IncludeGraph.h"
#include "layers/LayerRules.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> brokenRules(const fs::path& root) {
    return layers::LayerRules::check(layers::IncludeGraph::read(root));
}

TEST(LayerRulesTest, OurSourceTreeKeepsItsLayers) {
    const auto broken = brokenRules(VANTORRA_SOURCE_DIR);
    // Each broken rule becomes a failure of its own and the loop goes on, so one run lists all the
    // bad includes.
    for (const auto& rule : broken) {
        ADD_FAILURE() << rule;
    }
    EXPECT_TRUE(broken.empty());
}

// A small tree shaped like ours, with every include the rules allow.
class PlantedTree {
public:
    PlantedTree() {
        // mkdtemp writes the unique name over the X's in place, so it needs a writable buffer
        // rather than a literal.
        std::string pattern = (fs::temp_directory_path() / "layers-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        write("engine/display/Sprite.h", "#pragma once\n#include <memory>\n");
        write("engine/runtime/Clock.h", "#pragma once\n");
        write("src/common/DataStore.h", "#include \"engine/runtime/Clock.h\"\n");
        // GameHelpers.h lies at the root of src/, in no folder, so the ban on src/common/
        // including other folders does not apply to it.
        write("src/common/DataStore.cpp", "#include \"common/DataStore.h\"\n#include \"GameHelpers.h\"\n");
        // The core may include a later subsystem's class that does not draw: FloorInfo includes
        // only a library header.
        write("src/GameHelpers.h", "#include \"Tower/FloorInfo.h\"\n");
        write("src/Tower/FloorInfo.h", "#include <nlohmann/json.hpp>\n");
        write("src/Tower/TowerMap.h",
              "#include \"engine/display/Sprite.h\"\n#include \"Tower/FloorInfo.h\"\n");
        // Draws only through the tower map it includes.
        write("src/Tower/TowerZoom.h", "#pragma once\n");
        write("src/Tower/TowerZoom.cpp", "#include \"Tower/TowerZoom.h\"\n#include \"Tower/TowerMap.h\"\n");
        write("src/dialogs/DialogError.h", "#include \"engine/display/Sprite.h\"\n");
        write("src/states/LobbyState.h",
              "#include \"Tower/TowerMap.h\"\n#include \"dialogs/DialogError.h\"\n");
        // Game is exempt from the ban on screen classes in the core, so it may include TowerMap,
        // which draws.
        write("src/Game.cpp", "#include \"Tower/TowerMap.h\"\n");
        write("src/Main.cpp", "#include \"states/LobbyState.h\"\n");
        write("src/SoundPlayer.cpp", "#include \"SlotMachineSingleton.h\"\n");
        write("src/SlotMachineSingleton.cpp", "#include \"SoundPlayer.h\"\n");
        // Both headers are empty but must exist: an include that names no file of the tree gets an
        // empty target and adds no edge, so the allowed circle would not form.
        write("src/SoundPlayer.h", "");
        write("src/SlotMachineSingleton.h", "");
        write("tools/devserver/src/game/GameServer.h", "#include \"engine/runtime/Clock.h\"\n");
    }
    ~PlantedTree() { fs::remove_all(root_); }
    // A copy would share the folder, and the first of the two to be destroyed would delete it
    // under the other.
    PlantedTree(const PlantedTree&) = delete;
    PlantedTree& operator=(const PlantedTree&) = delete;

    // An existing file is replaced whole. The temporary stream closes at the end of its statement,
    // so the text is on disk before a later broken() reads it.
    void write(const std::string& file, const std::string& text) {
        fs::create_directories((root_ / file).parent_path());
        std::ofstream(root_ / file) << text;
    }

    std::vector<std::string> broken() const { return brokenRules(root_); }

private:
    fs::path root_;
};

TEST(LayerRulesTest, ATreeThatKeepsTheRulesBreaksNone) {
    EXPECT_EQ(PlantedTree().broken(), std::vector<std::string>{});
}

TEST(LayerRulesTest, EachBadIncludeIsNamedByFileAndLine) {
    struct Plant {
        std::string file;
        std::string include;
        std::string named;  // what the broken rule begins with
    };
    // TowerZoom's header draws nothing, but its source includes TowerMap, so its row needs drawing
    // to spread from class to class. In the last row FloorInfo.cpp includes TowerMap.h, which
    // already includes FloorInfo.h; a header and its source count as one class, so both includes
    // close a circle, and the row looks for the one in TowerMap.h.
    const std::vector<Plant> plants = {
        {"engine/display/Image.cpp", "common/DataStore.h", "engine/display/Image.cpp:2: engine/ includes"},
        {"engine/display/Quad.cpp", "src/Game.cpp", "engine/display/Quad.cpp:2: engine/ includes"},
        {"engine/runtime/Clock.cpp", "engine/display/Sprite.h",
         "engine/runtime/Clock.cpp:2: engine/runtime/ is"},
        {"tools/devserver/src/game/Rules.cpp", "src/common/DataStore.h",
         "tools/devserver/src/game/Rules.cpp:2: tools/devserver includes"},
        {"src/common/Bus.cpp", "dialogs/DialogError.h", "src/common/Bus.cpp:2: src/common/ includes"},
        {"src/common/Bus.cpp", "Tower/FloorInfo.h", "src/common/Bus.cpp:2: src/common/ includes"},
        {"src/common/Bus.cpp", "states/LobbyState.h", "src/common/Bus.cpp:2: src/common/ includes"},
        {"src/Database.cpp", "Tower/TowerMap.h", "src/Database.cpp:2: the game's core includes the screen"},
        {"src/Database.cpp", "Tower/TowerZoom.h", "src/Database.cpp:2: the game's core includes the screen"},
        {"src/dialogs/DialogOther.cpp", "states/LobbyState.h", "src/dialogs/DialogOther.cpp:2: a dialog"},
        {"src/Tower/Floor.cpp", "states/LobbyState.h", "src/Tower/Floor.cpp:2: only src/states/ and Main"},
        {"src/Tower/FloorInfo.cpp", "states/LobbyState.h", "src/Tower/FloorInfo.cpp:2: only src/states/"},
        {"src/Tower/FloorInfo.cpp", "Tower/TowerMap.h",
         "src/Tower/TowerMap.h:2: includes src/Tower/FloorInfo.h,"},
    };
    for (const auto& plant : plants) {
        PlantedTree tree;
        tree.write(plant.file, "// planted\n#include \"" + plant.include + "\"\n");
        const auto broken = tree.broken();
        // One plant can break several rules: FloorInfo.cpp including LobbyState.h also closes a
        // circle through TowerMap.h. One matching text is enough.
        const bool named =
            std::ranges::any_of(broken, [&](const auto& rule) { return rule.starts_with(plant.named); });
        EXPECT_TRUE(named) << plant.file << " including " << plant.include << " gave:\n"
                           << testing::PrintToString(broken);
    }
}

TEST(LayerRulesTest, TheAllowedCircleMayNotGrow) {
    PlantedTree tree;
    tree.write("src/SoundSet.h", "#include \"SoundPlayer.h\"\n");
    // Replaces the planted source, keeping its include of SoundPlayer.h. The circle now holds
    // three classes and no longer equals the allowed pair, so the two includes that were fine
    // before are reported as well.
    tree.write("src/SlotMachineSingleton.cpp", "#include \"SoundPlayer.h\"\n#include \"SoundSet.h\"\n");
    // The order is fixed: the circle's classes sorted by name, and within each class its targets
    // sorted by name.
    EXPECT_EQ(tree.broken(),
              (std::vector<std::string>{
                  "src/SlotMachineSingleton.cpp:1: includes src/SoundPlayer.h, closing the include circle of "
                  "src/SlotMachineSingleton, src/SoundPlayer, src/SoundSet",
                  "src/SlotMachineSingleton.cpp:2: includes src/SoundSet.h, closing the include circle of "
                  "src/SlotMachineSingleton, src/SoundPlayer, src/SoundSet",
                  "src/SoundPlayer.cpp:1: includes src/SlotMachineSingleton.h, closing the include circle of "
                  "src/SlotMachineSingleton, src/SoundPlayer, src/SoundSet",
                  "src/SoundSet.h:1: includes src/SoundPlayer.h, closing the include circle of "
                  "src/SlotMachineSingleton, src/SoundPlayer, src/SoundSet"}));
}

}  // namespace
