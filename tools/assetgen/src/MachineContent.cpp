/*
 * Turns a machine list and a json table of art into the pictures, atlases and sounds of slot
 * machines. MachineList reads the list, and MachineContent looks up a machine's theme and builds
 * picture specs and sound descriptions from it, which renderPictures and synthesize turn into
 * canvases and audio. writeMachine fills one machine's folder from the entry it is given, pictures
 * first and sounds last, while writeShared goes through the stored list for its overview sheet.
 * Files are written through writeIfChanged.
 */
#include "MachineContent.h"

#include <fstream>
#include <stdexcept>

#include "AtlasPacker.h"
#include "ContactSheet.h"
#include "Generator.h"
#include "Mp3Encoder.h"
#include "OutputFiles.h"
#include "SoundSynth.h"

namespace assetgen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kSymbolWidth = 76, kSymbolHeight = 66;  // points: a reel cell is 80 by 70
constexpr int kBetLineWidth = 243, kBetLineHeight = 164;

PictureSpec picture(const std::string& name, int w, int h, const std::string& recipe, json params) {
    PictureSpec spec;
    spec.name = name;
    spec.width = w;
    spec.height = h;
    spec.recipe = recipe;
    spec.params = std::move(params);
    return spec;
}

// Notes of the major scale from a key, `steps` scale degrees up.
std::string scaleNote(const std::string& key, int steps) {
    static const int major[] = {0, 2, 4, 5, 7, 9, 11};
    // Seven steps make an octave: 11 steps give 7 + 12 = 19 semitones, and -7 steps give -12. A
    // negative count must be a multiple of 7, because otherwise the remainder would be a negative
    // index into major.
    const int semitones = major[steps % 7] + 12 * (steps / 7);
    const float f = noteFrequency(key) * std::pow(2.0f, semitones / 12.0f);
    // Back to a name: nearest semitone above A0.
    static const char* names[] = {"A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"};
    // n counts semitones above A0 at 27.5 Hz and must not be negative, since it picks from names.
    // Rounding absorbs the error of the float powers: G6 at about 1568 Hz gives 70, and 70 % 12 is
    // 10, the place of G.
    const int n = static_cast<int>(std::lround(12 * std::log2(f / 27.5f)));
    // Octave numbers change at C, three semitones above A, so 9 is added before dividing: B0 has n
    // = 2 and stays in octave 0, while C1 has n = 3 and gives 12 / 12 = 1.
    const int octave = (n + 9) / 12;
    return std::string(names[n % 12]) + std::to_string(octave);
}

}  // namespace

bool isPlainFileName(const std::string& name) {
    // The names "." and ".." consist of characters the loop accepts, yet they stand for folders,
    // so they are refused here. Path separators fail in the loop.
    if (name.empty() || name == "." || name == ".." || name.size() > 120) {
        return false;
    }
    for (const char c : name) {
        // The cast is needed because isalnum is undefined for the negative values a plain char can
        // hold.
        const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Required keys are read with at(), which throws a json::exception when one is missing. A symbol
// without a kind counts as regular, and a machine without sounds gets an empty object.
MachineList MachineList::parse(const json& document) {
    MachineList list;
    for (const json& m : document.at("machines")) {
        MachineEntry entry;
        entry.id = m.at("id").get<int>();
        if (entry.id <= 0) {
            throw std::invalid_argument("machine ids must be positive");
        }
        entry.name = m.at("name").get<std::string>();
        entry.theme = m.at("theme").get<std::string>();
        for (const json& s : m.at("symbols")) {
            entry.symbols.push_back({s.at("picture").get<std::string>(), s.value("kind", "regular")});
        }
        for (const json& name : m.at("atlas")) {
            entry.atlasNames.push_back(name.get<std::string>());
        }
        entry.sounds = m.value("sounds", json::object());
        list.machines.push_back(std::move(entry));
    }
    return list;
}

MachineList MachineList::load(const fs::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    // Syntax errors and missing or mistyped fields both arrive as json::exception and leave with
    // the path in front. The invalid_argument for an id that isn't positive is no json::exception,
    // so it passes through without the path.
    try {
        return parse(json::parse(in));
    } catch (const json::exception& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

// The painter is kept by reference and must outlive this object; the other arguments are moved
// into it.
MachineContent::MachineContent(MachineList machines, json art, json palette, TextPainter& text)
    : machines_(std::move(machines)), art_(std::move(art)), palette_(std::move(palette)), text_(text) {}

// The result refers into art_, so it must not be used after this object is gone.
const json& MachineContent::themeOf(const MachineEntry& machine) const {
    const json& themes = art_.at("themes");
    const auto found = themes.find(machine.theme);
    if (found == themes.end()) {
        throw std::runtime_error("machine " + std::to_string(machine.id) +
                                 " has a theme without art: " + machine.theme);
    }
    return *found;
}

// The theme's own entry wins over the shared one, and a picture found in neither gives an empty
// string. The contains test has to come first, because operator[] on a const json must not be
// given a missing key.
std::string MachineContent::emojiFor(const MachineEntry& machine, const MachineSymbol& symbol) const {
    const json& symbols = themeOf(machine).at("symbols");
    if (symbols.contains(symbol.picture)) {
        return symbols[symbol.picture].get<std::string>();
    }
    return art_.at("shared").value(symbol.picture, "");
}

// Collects the emojis of regular symbols in list order, leaving out symbols without one. The order
// matters to faces, which takes the last as its hero.
json MachineContent::themeEmojis(const MachineEntry& machine) const {
    json out = json::array();
    for (const MachineSymbol& s : machine.symbols) {
        if (s.kind == "regular") {
            const std::string e = emojiFor(machine, s);
            if (!e.empty()) {
                out.push_back(e);
            }
        }
    }
    return out;
}

std::vector<PictureSpec> MachineContent::atlasPictures(const MachineEntry& machine) const {
    const json& theme = themeOf(machine);
    const json colours{
        {"top", theme.at("top")}, {"bottom", theme.at("bottom")}, {"emojis", themeEmojis(machine)}};
    std::vector<PictureSpec> out;
    out.push_back(picture("bg", 640, 320, "machineBackground", colours));
    out.push_back(picture("button_blank_square", 40, 40, "button", {{"radius", 10}}));
    static const int lines[9][3] = {{2, 5, 8}, {1, 4, 7}, {3, 6, 9}, {1, 5, 9}, {3, 5, 7},
                                    {1, 5, 7}, {3, 5, 9}, {2, 5, 7}, {2, 5, 9}};
    for (int i = 0; i < 9; ++i) {
        const std::string name = "bet_line_" + std::to_string(lines[i][0]) + std::to_string(lines[i][1]) +
                                 std::to_string(lines[i][2]);
        out.push_back(picture(name, kBetLineWidth, kBetLineHeight, "betLine",
                              {{"line", i + 1}, {"positions", {lines[i][0], lines[i][1], lines[i][2]}}}));
    }
    for (const MachineSymbol& s : machine.symbols) {
        if (s.kind == "win_only") {
            out.push_back(picture(s.picture, kSymbolWidth, kSymbolHeight, "chest", json::object()));
        } else {
            out.push_back(picture(s.picture, kSymbolWidth, kSymbolHeight, "symbol",
                                  {{"emoji", emojiFor(machine, s)}, {"kind", s.kind}, {"label", s.picture}}));
        }
    }
    // Anything else the play screen looks up here, drawn as the packaged look would be.
    for (const std::string& name : machine.atlasNames) {
        // Runs after the background, button, bet lines and symbols are in out, so a name already
        // covered isn't added twice. Names added by this loop count too, which drops repeats
        // within atlasNames.
        const bool present =
            std::any_of(out.begin(), out.end(), [&](const PictureSpec& p) { return p.name == name; });
        if (!present) {
            out.push_back(picture(name, kSymbolWidth, kSymbolHeight, "symbol", {{"label", name}}));
        }
    }
    return out;
}

// Describes a sound from the theme's key and wave, with C5 and triangle as defaults. The index
// affects the win role alone, and a role that matches no branch, such as non_win, reaches the last
// return.
json MachineContent::soundFor(const MachineEntry& machine, const std::string& role, int index) const {
    const json& theme = themeOf(machine);
    const std::string key = theme.value("key", "C5");
    const std::string wave = theme.value("wave", "triangle");
    auto note = [&](int steps) { return scaleNote(key, steps); };
    // Seven clicks 0.045 apart come to 0.315, just short of 0.32, where the key note and the
    // falling sine start together.
    if (role == "pull") {
        return {
            {"voices",
             {{{"wave", "noise"},
               {"d", 0.02},
               {"decay", 200},
               {"gain", 0.7},
               {"highpass", 1500},
               {"repeat", {{"count", 7}, {"every", 0.045}}}},
              {{"wave", wave}, {"note", note(0)}, {"t", 0.32}, {"d", 0.3}, {"decay", 9}, {"gain", 0.3}},
              {{"wave", "sine"}, {"f", {220, 90}}, {"t", 0.32}, {"d", 0.22}, {"decay", 12}, {"gain", 0.6}}}}};
    }
    if (role == "background") {
        // A soft loop of the key's I, vi, IV and V chords.
        json voices = json::array();
        // Roots are scale degrees counted from 0, so vi is 5. Adding 0, 2 and 4 builds a triad on
        // each: in C the chords are C E G, A C E, F A C and G B D.
        const int roots[] = {0, 5, 3, 4};
        for (int bar = 0; bar < 4; ++bar) {
            for (const int third : {0, 2, 4}) {
                // A chord lasts 2.2 in a bar of 2.0, so it overlaps the start of the next one by
                // 0.2 and its slow attack leaves no gap.
                voices.push_back({{"wave", "sine"},
                                  {"note", scaleNote(key, roots[bar] + third)},
                                  {"t", bar * 2.0},
                                  {"d", 2.2},
                                  {"a", 0.3},
                                  {"gain", 0.12},
                                  {"vibrato", {0.08, 5}}});
            }
            // Above the chord, notes alternate between the root an octave up (7 steps) and the
            // fifth above that (11 steps). In the first bar of a key of C5 that is C6, G6, C6, G6.
            for (int beat = 0; beat < 4; ++beat) {
                voices.push_back({{"wave", wave},
                                  {"note", scaleNote(key, roots[bar] + (beat % 2 == 0 ? 7 : 11))},
                                  {"t", bar * 2.0 + beat * 0.5},
                                  {"d", 0.3},
                                  {"decay", 10},
                                  {"gain", 0.07}});
            }
        }
        return {{"length", 8.0}, {"loop", true}, {"crossfade", 0.3}, {"level", "music"}, {"voices", voices}};
    }
    // The 32 clicks at 0.06 come to 1.92, about as long as the 1.95 of the note beneath them,
    // which lies an octave below the key.
    if (role == "wheel_spin") {
        return {{"voices",
                 {{{"wave", "noise"},
                   {"d", 0.02},
                   {"decay", 200},
                   {"gain", 0.5},
                   {"highpass", 1800},
                   {"repeat", {{"count", 32}, {"every", 0.06}}}},
                  {{"wave", wave},
                   {"note", scaleNote(key, -7)},
                   {"d", 1.95},
                   {"gain", 0.1},
                   {"vibrato", {1.5, 16}}}}}};
    }
    if (role == "wheel_stop") {
        return {{"voices",
                 {{{"wave", "sine"}, {"f", {240, 110}}, {"d", 0.18}, {"decay", 18}, {"gain", 0.8}},
                  {{"wave", wave}, {"note", note(4)}, {"d", 0.2}, {"decay", 14}, {"gain", 0.2}}}}};
    }
    if (role == "win") {
        json notes = json::array();
        // Climbs in thirds, with one more note for each higher index: in C5, index 0 plays C5 E5
        // G5 and index 1 adds B5. The closing chord starts at 0.09 * (index + 3), one step after
        // the last note, so 0.27 for index 0, and it also lasts longer as the index rises.
        for (int i = 0; i < index + 3; ++i) {
            notes.push_back(note(i * 2));
        }
        return {
            {"level", "win"},
            {"melodies",
             {{{"wave", wave}, {"notes", notes}, {"step", 0.09}, {"d", 0.28}, {"decay", 5}, {"gain", 0.3}},
              {{"wave", "sine"},
               {"t", 0.09 * (index + 3)},
               {"notes", {note(7)}},
               {"d", 0.5 + 0.1 * index},
               {"decay", 3},
               {"gain", 0.3},
               {"chord", {4, 7}}}}}};
    }
    // Two notes falling from the third of the key to its root, E5 to C5 in C5.
    return {{"melodies",
             {{{"wave", wave},
               {"notes", {note(2), note(0)}},
               {"step", 0.16},
               {"d", 0.3},
               {"decay", 6},
               {"gain", 0.3}}}}};
}

void MachineContent::writeSounds(const MachineEntry& machine, const fs::path& folder) {
    // Checks the name before it becomes part of a path, then synthesizes, encodes and writes the
    // file. A refused name throws, which ends the run but leaves the files written before it in
    // place.
    auto one = [&](const std::string& file, const std::string& role, int index) {
        if (!isPlainFileName(file)) {
            throw std::runtime_error("machine " + std::to_string(machine.id) +
                                     " names an unsafe sound file: " + file);
        }
        writeIfChanged(folder / "sounds" / file, encodeMp3(synthesize(soundFor(machine, role, index))));
    };
    // A role that is absent or isn't a string is skipped, whereas an entry of the wins or non_wins
    // lists below that isn't a string makes get throw.
    for (const std::string role : {"pull", "background", "wheel_spin", "wheel_stop"}) {
        if (machine.sounds.contains(role) && machine.sounds[role].is_string()) {
            one(machine.sounds[role].get<std::string>(), role, 0);
        }
    }
    // The position in the wins list becomes the index, so later files get longer fanfares.
    int index = 0;
    for (const json& file : machine.sounds.value("wins", json::array())) {
        one(file.get<std::string>(), "win", index++);
    }
    for (const json& file : machine.sounds.value("non_wins", json::array())) {
        one(file.get<std::string>(), "non_win", 0);
    }
}

json MachineContent::faces(const MachineEntry& machine) const {
    const json& theme = themeOf(machine);
    const json emojis = themeEmojis(machine);
    // Shared by the lobby picture and the puzzle. Without emojis the hero is an empty string,
    // since back() needs a non-empty array; the json("") gives both arms of the choice the same
    // type.
    return {{"top", theme.at("top")},
            {"bottom", theme.at("bottom")},
            {"emojis", emojis},
            {"hero", emojis.empty() ? json("") : emojis.back()},
            {"name", machine.name}};
}

Canvas MachineContent::lobbyPicture(const MachineEntry& machine) const {
    // The name given to picture is also the key of the returned map, so the two must agree. At
    // scale 2 the 120 by 130 points become 240 by 260 pixels.
    return renderPictures({picture("lobby", 120, 130, "machinePicture", faces(machine))}, palette_, text_, 2)
        .at("lobby");
}

void MachineContent::writeMachine(const MachineEntry& machine, const fs::path& folder,
                                  const std::optional<fs::path>& contactSheets) {
    const std::vector<PictureSpec> specs = atlasPictures(machine);
    for (const auto& [set, scale] : {std::pair<std::string, float>{"sd", 1.0f}, {"hd", 2.0f}}) {
        const std::map<std::string, Canvas> pictures = renderPictures(specs, palette_, text_, scale);
        // Entries point into pictures, which lives until the end of this pass, so packing and
        // writing must finish inside the loop.
        std::vector<AtlasEntry> entries;
        for (const PictureSpec& spec : specs) {
            entries.push_back({spec.name, &pictures.at(spec.name)});
        }
        const PackedAtlas packed = packAtlas(entries, 4096);
        const std::string base = "spritesheet-" + set;
        writeIfChanged(folder / (base + ".png"),
                       encodePng(packed.page.rgba.data(), packed.page.width, packed.page.height));
        writeIfChanged(folder / (base + ".xml"), atlasXml(base + ".png", packed.regions));
        if (set == "hd") {
            // The asset checker fetches each picture on its own too, in two variants.
            for (const PictureSpec& spec : specs) {
                // The background and the machine's own symbols are written singly; the button, bet
                // lines and extra atlas names exist in the atlas alone. Both variants get the same
                // bytes, encoded once.
                if (spec.name == "bg" ||
                    std::any_of(machine.symbols.begin(), machine.symbols.end(),
                                [&](const MachineSymbol& s) { return s.picture == spec.name; })) {
                    const std::vector<uint8_t> png = pictures.at(spec.name).toPng();
                    writeIfChanged(folder / (spec.name + "-hd.png"), png);
                    writeIfChanged(folder / (spec.name + "-ipadhd.png"), png);
                }
            }
            if (contactSheets) {
                std::vector<SheetItem> items;
                for (const PictureSpec& spec : specs) {
                    items.push_back({spec.name, &pictures.at(spec.name)});
                }
                writeIfChanged(
                    *contactSheets / ("machine-" + std::to_string(machine.id) + ".png"),
                    contactSheet(items, text_, 1700, machine.name + " (" + machine.theme + ", hd)").toPng());
            }
        }
    }
    const std::vector<uint8_t> lobbyPng = lobbyPicture(machine).toPng();
    writeIfChanged(folder / "lobby-hd.png", lobbyPng);
    writeIfChanged(folder / "lobby-ipadhd.png", lobbyPng);
    // The puzzle is loaded at scale 2, so it too is drawn at twice its points.
    writeIfChanged(folder / "puzzle-hd.png",
                   renderPictures({picture("puzzle", 120, 96, "puzzle", faces(machine))}, palette_, text_, 2)
                       .at("puzzle")
                       .toPng());
    // Comes last, so when a sound name is refused the pictures are already on disk.
    writeSounds(machine, folder);
}

// The feed picture is written on every call, at scale 1 and so 400 by 300 pixels. The tower
// pictures are drawn again here, and just for the sheet, so they are skipped when no sheet folder
// is given.
void MachineContent::writeShared(const fs::path& root, const std::optional<fs::path>& contactSheets) {
    const Canvas feed = renderPictures({picture("levelup_tower", 400, 300, "feedPicture", json::object())},
                                       palette_, text_, 1)
                            .at("levelup_tower");
    writeIfChanged(root / "feed" / "levelup_tower.png", feed.toPng());
    if (contactSheets) {
        std::vector<Canvas> lobbies;
        for (const MachineEntry& machine : machines_.machines) {
            lobbies.push_back(lobbyPicture(machine));
        }
        // Filled in a second loop because the items point into lobbies, which may move its
        // canvases while it grows. Index i matches machines_ since both follow the same order.
        std::vector<SheetItem> items;
        for (size_t i = 0; i < lobbies.size(); ++i) {
            items.push_back(
                {std::to_string(machines_.machines[i].id) + " " + machines_.machines[i].name, &lobbies[i]});
        }
        items.push_back({"feed/levelup_tower", &feed});
        writeIfChanged(*contactSheets / "machines.png",
                       contactSheet(items, text_, 2100, "machines on the tower").toPng());
    }
}

}  // namespace assetgen
