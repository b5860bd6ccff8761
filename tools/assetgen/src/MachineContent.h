#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Manifest.h"
#include "TextPainter.h"

namespace assetgen {

struct MachineSymbol {
    std::string picture;  // its name in the machine's atlas
    std::string kind;     // "regular", "scatter", "minigame" or "win_only"
};

struct MachineEntry {
    int id = 0;
    std::string name;
    std::string theme;
    std::vector<MachineSymbol> symbols;
    std::vector<std::string> atlasNames;  // every name the play screen looks up in the machine's atlas
    nlohmann::json sounds =
        nlohmann::json::object();  // pull, background, wheel_spin, wheel_stop, wins, non_wins
};

// The development server's machine list: ids, themes, symbol pictures and sound files.
struct MachineList {
    std::vector<MachineEntry> machines;

    static MachineList parse(const nlohmann::json& document);
    static MachineList load(const std::filesystem::path& path);
};

// True for a name that stays inside its folder when used as a file name.
bool isPlainFileName(const std::string& name);

// Every file of every machine on the content server: lobby picture, sd and hd atlases, puzzle, sounds, the
// loose picture variants the asset checker asks for, and the level-up story's picture at the root.
class MachineContent {
public:
    MachineContent(MachineList machines, nlohmann::json art, nlohmann::json palette, TextPainter& text);

    // The pictures of one machine's atlas, in the order they are packed.
    std::vector<PictureSpec> atlasPictures(const MachineEntry& machine) const;
    // The sound description of one of the machine's sound files, by the file's role ("pull", "win", ...).
    nlohmann::json soundFor(const MachineEntry& machine, const std::string& role, int index) const;

    const std::vector<MachineEntry>& machines() const { return machines_.machines; }

    // One machine's folder below the content root.
    void writeMachine(const MachineEntry& machine, const std::filesystem::path& folder,
                      const std::optional<std::filesystem::path>& contactSheets);
    // What all machines share: the level-up story's picture and an overview sheet of the tower pictures.
    void writeShared(const std::filesystem::path& root,
                     const std::optional<std::filesystem::path>& contactSheets);

private:
    const nlohmann::json& themeOf(const MachineEntry& machine) const;
    nlohmann::json themeEmojis(const MachineEntry& machine) const;
    std::string emojiFor(const MachineEntry& machine, const MachineSymbol& symbol) const;
    nlohmann::json faces(const MachineEntry& machine) const;
    // The machine's picture on the tower, drawn at twice its points since the tower shows it at half size.
    Canvas lobbyPicture(const MachineEntry& machine) const;
    void writeSounds(const MachineEntry& machine, const std::filesystem::path& folder);

    MachineList machines_;
    nlohmann::json art_;
    nlohmann::json palette_;
    TextPainter& text_;
};

}  // namespace assetgen
