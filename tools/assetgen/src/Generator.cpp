/*
 * Turns the manifest's pictures, fonts and sounds into the application's files, and on request
 * adds start-up sources, per-machine content and contact sheets for looking over. run() first
 * collects the work as a list of jobs, then hands the list to runInProcesses. The picture jobs go
 * through renderPictures, which finds and calls the recipe for each picture, and then pack or
 * write the canvases. Jobs may run in separate processes, so they share the manifest, fonts and
 * options as input but pass nothing to one another in memory; what they produce has to end up in
 * files.
 */
#include "Generator.h"

#include <fstream>
#include <stdexcept>

#include "AtlasPacker.h"
#include "ContactSheet.h"
#include "ContrastTable.h"
#include "FontBaker.h"
#include "LegibilitySheet.h"
#include "MachineContent.h"
#include "Mp3Encoder.h"
#include "OutputFiles.h"
#include "RecipeBook.h"
#include "SoundSynth.h"
#include "StartupSources.h"
#include "WorkerPool.h"

namespace assetgen {

namespace fs = std::filesystem;

// Gives each picture a canvas and a context of its own, so one recipe's drawing can't affect the
// next. A failure inside a recipe, or in finding it, is rethrown with the picture's name in front,
// since the recipe itself doesn't know which picture it draws.
std::map<std::string, Canvas> renderPictures(const std::vector<PictureSpec>& pictures,
                                             const nlohmann::json& palette, TextPainter& text, float scale) {
    const RecipeBook& book = RecipeBook::standard();
    std::map<std::string, Canvas> out;
    for (const PictureSpec& spec : pictures) {
        Canvas canvas = Canvas::ofPoints(spec.width, spec.height, scale);
        DrawContext context(palette, text, spec.name);
        try {
            book.find(spec.recipe)(canvas, spec.params, context);
        } catch (const std::exception& e) {
            throw std::runtime_error("picture " + spec.name + ": " + e.what());
        }
        // emplace leaves the map as it is when the name exists, so a repeated name would silently
        // lose a picture without this check. Names have to be unique only within the list passed
        // in, which for an atlas means its own pictures.
        if (!out.emplace(spec.name, std::move(canvas)).second) {
            throw std::runtime_error("picture named twice: " + spec.name);
        }
    }
    return out;
}

// Members are initialised in the order the class declares them. manifest_ reads options_, because
// the parameter has been moved from by then, and text_ takes fonts_, so those declarations must
// keep their order.
Generator::Generator(GeneratorOptions options)
    : options_(std::move(options)),
      manifest_(Manifest::load((options_.assets / "manifest.json").string())),
      text_(fonts_) {}

void Generator::run() {
    std::vector<std::function<void()>> jobs;
    // Heaviest first, so the round-robin split between workers stays even.
    for (const auto& resolution : {std::pair<std::string, float>{"hd", 2.0f}, {"sd", 1.0f}}) {
        // Named copies: clang 14 cannot capture structured bindings in the jobs below.
        const std::string& set = resolution.first;
        const float scale = resolution.second;
        for (const std::string& atlas : manifest_.atlases) {
            // The captures are copies because set, scale and atlas belong to loops that are over
            // when the job runs.
            jobs.push_back([this, set, scale, atlas] { writeAtlas(set, scale, atlas); });
        }
        jobs.push_back([this, set, scale] { writeLoosePictures(set, scale); });
        jobs.push_back([this, set, scale] { writeFonts(set, scale); });
    }
    jobs.push_back([this] { writeSounds(); });
    // The sheet's job dereferences contactSheets, so it may be queued only when that option is
    // set.
    if (options_.contactSheets) {
        jobs.push_back([this] { writeLegibilitySheet(); });
    }
    jobs.push_back([this] { copyParticles(); });
    jobs.push_back([this] { writeStartupSources(); });
    // Declared outside the if because the machine jobs refer to it, and to its entries, until
    // runInProcesses returns. It must not be reset or filled again before then.
    std::optional<MachineContent> machines;
    if (options_.machines) {
        // The art file is opened while the jobs are still being collected, so a missing one stops
        // the run before any job has started.
        std::ifstream artFile(options_.assets / "machine_art.json");
        if (!artFile) {
            throw std::runtime_error("cannot read " + (options_.assets / "machine_art.json").string());
        }
        machines.emplace(MachineList::load(*options_.machines), nlohmann::json::parse(artFile),
                         manifest_.palette, text_);
        const std::filesystem::path root = options_.content / "ios-tessolin";
        for (const MachineEntry& machine : machines->machines()) {
            jobs.push_back([&machines, &machine, root, this] {
                // Each machine gets a folder named after its id; id 12 goes to ios-tessolin/12.
                // Two machines with the same id would write to the same folder.
                machines->writeMachine(machine, root / std::to_string(machine.id), options_.contactSheets);
            });
        }
        jobs.push_back([&machines, root, this] { machines->writeShared(root, options_.contactSheets); });
    }
    // None of the queued jobs runs before this call, and the locals they refer to stay alive until
    // it returns.
    runInProcesses(jobs, workers_);
}

// Copies the matching pictures in manifest order. A name no picture uses gives an empty list, not
// an error.
std::vector<PictureSpec> Generator::picturesOf(const std::string& atlas) const {
    std::vector<PictureSpec> out;
    for (const PictureSpec& spec : manifest_.pictures) {
        if (spec.atlas == atlas) {
            out.push_back(spec);
        }
    }
    return out;
}

void Generator::writeAtlas(const std::string& set, float scale, const std::string& atlas) {
    const std::vector<PictureSpec> specs = picturesOf(atlas);
    // entries and items below hold pointers into this map, so it has to outlive the packing and
    // the contact sheet.
    const std::map<std::string, Canvas> pictures = renderPictures(specs, manifest_.palette, text_, scale);
    std::vector<AtlasEntry> entries;
    std::vector<SheetItem> items;
    for (const PictureSpec& spec : specs) {
        entries.push_back({spec.name, &pictures.at(spec.name)});
        items.push_back({spec.name, &pictures.at(spec.name)});
    }
    const fs::path folder = options_.app / "spritesheets" / set;
    // The pages of the fonts drawn on these pictures go in too, each one picture named after its
    // face, which the font's description names as its page file.
    const std::vector<Canvas> pages = writeFontsInto(atlas, set, scale);
    const std::vector<FontSpec> fonts = manifest_.fontsOf(atlas);
    // pages and fonts come from the same fontsOf order, so index i means the same font in both.
    // The pointers stay valid because pages is complete and no longer grows.
    for (size_t i = 0; i < fonts.size(); ++i) {
        // Regions in the atlas are told apart by name, so a font page and a picture must not share
        // one. renderPictures can't notice this clash, as it never sees the fonts.
        if (pictures.count(fonts[i].face) > 0) {
            throw std::runtime_error("font " + fonts[i].face + " has the name of a picture of atlas " +
                                     atlas);
        }
        entries.push_back({fonts[i].face, &pages[i]});
    }
    const PackedAtlas packed = packAtlas(entries);
    writeIfChanged(folder / (atlas + ".png"),
                   encodePng(packed.page.rgba.data(), packed.page.width, packed.page.height));
    writeIfChanged(folder / (atlas + ".xml"), atlasXml(atlas + ".png", packed.regions));
    // One resolution is enough for looking over, and writing the sheet for both would make two
    // jobs write the same file. items holds no font pages, so the sheet shows the pictures alone.
    if (options_.contactSheets && set == "hd") {
        writeIfChanged(*options_.contactSheets / ("atlas-" + atlas + ".png"),
                       contactSheet(items, text_, 1800, "atlas " + atlas + " (hd)").toPng());
    }
}

void Generator::writeLoosePictures(const std::string& set, float scale) {
    const std::vector<PictureSpec> specs = picturesOf("");
    const std::map<std::string, Canvas> pictures = renderPictures(specs, manifest_.palette, text_, scale);
    std::vector<SheetItem> items;
    for (const PictureSpec& spec : specs) {
        const Canvas& picture = pictures.at(spec.name);
        writeIfChanged(options_.app / "spritesheets" / set / "unpacked" / (spec.name + ".png"),
                       picture.toPng());
        items.push_back({spec.name, &picture});
    }
    if (options_.contactSheets && set == "sd") {
        writeIfChanged(*options_.contactSheets / "unpacked.png",
                       contactSheet(items, text_, 1800, "loose pictures (sd)").toPng());
    }
}

std::vector<Canvas> Generator::writeFontsInto(const std::string& atlas, const std::string& set, float scale) {
    const fs::path folder = options_.app / "spritesheets" / set / "fonts";
    std::vector<Canvas> pages;
    for (const FontSpec& font : manifest_.fontsOf(atlas)) {
        const BakedFont baked = bakeFont(fonts_, font, manifest_.glyphs, scale);
        writeIfChanged(folder / (font.face + ".fnt"), baked.fnt);
        // A page of its own from an earlier run would be loaded and taken before the atlas's.
        fs::remove(folder / (font.face + ".png"));
        // The baked pixels are copied into a Canvas because the atlas entries point to canvases.
        Canvas page(baked.page.width, baked.page.height, scale);
        page.blit(baked.page.rgba.data(), baked.page.width, baked.page.height, 0, 0);
        pages.push_back(std::move(page));
    }
    return pages;
}

void Generator::writeFonts(const std::string& set, float scale) {
    const fs::path folder = options_.app / "spritesheets" / set / "fonts";
    std::vector<Canvas> specimens;
    std::vector<std::string> faces;
    for (const FontSpec& font : manifest_.fonts) {
        // A font that belongs to an atlas is baked here only for its specimen on the hd sheet. It
        // is then baked a second time by its atlas's job, since the jobs can't share the result.
        if (!font.atlas.empty() && !(options_.contactSheets && set == "hd")) {
            continue;  // its atlas's job writes it
        }
        const BakedFont baked = bakeFont(fonts_, font, manifest_.glyphs, scale);
        if (options_.contactSheets && set == "hd") {
            const Bitmap line = setLine(
                baked, U"You won 1,250,000 credits! \u00C0\u00E9\u00EE\u00F6\u00FC \u00D7 Loading\u2026");
            // The line is already set in hd pixels, so scale 1 makes a point equal a pixel and the
            // rectangle below covers the specimen exactly.
            Canvas specimen(line.width, line.height, 1);
            specimen.fill(Shape::rect(0, 0, static_cast<float>(line.width), static_cast<float>(line.height)),
                          Color::rgb(0x6A5ACD));
            specimen.blit(line.rgba.data(), line.width, line.height, 0, 0);
            specimens.push_back(std::move(specimen));
            faces.push_back(font.face);
        }
        if (font.atlas.empty()) {
            writeIfChanged(folder / (font.face + ".fnt"), baked.fnt);
            writeIfChanged(folder / (font.face + ".png"),
                           encodePng(baked.page.rgba.data(), baked.page.width, baked.page.height));
        }
    }
    // Specimens are made only when contactSheets is set, so the dereference below holds. The
    // pointers are taken after the vector has stopped growing, because growth would move the
    // canvases.
    if (!specimens.empty()) {
        std::vector<SheetItem> items;
        for (size_t i = 0; i < specimens.size(); ++i) {
            items.push_back({faces[i], &specimens[i]});
        }
        writeIfChanged(*options_.contactSheets / "fonts.png",
                       contactSheet(items, text_, 1200, "bitmap fonts (hd)").toPng());
    }
}

void Generator::writeSounds() {
    for (const SoundSpec& sound : manifest_.sounds) {
        // Adds the sound's name to the message. The first failure also ends the loop, so the
        // sounds after it aren't written.
        try {
            writeIfChanged(options_.app / "sounds" / (sound.name + ".mp3"),
                           encodeMp3(synthesize(sound.params)));
        } catch (const std::exception& e) {
            throw std::runtime_error("sound " + sound.name + ": " + e.what());
        }
    }
}

void Generator::writeLegibilitySheet() {
    const std::vector<ContrastFace> faces = loadContrastTable((options_.assets / "contrast.json").string());
    writeIfChanged(*options_.contactSheets / "legibility.png",
                   legibilitySheet(faces, manifest_, text_).toPng());
}

void Generator::copyParticles() {
    const fs::path source = options_.assets / "particles";
    // A missing particles folder just means there is nothing to copy. The loop doesn't enter
    // subfolders, and a file deleted from the source stays in the application folder.
    if (!fs::exists(source)) {
        return;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        if (entry.is_regular_file()) {
            writeIfChanged(options_.app / "particles" / entry.path().filename(), readBytes(entry.path()));
        }
    }
}

void Generator::writeStartupSources() {
    std::vector<EmbeddedPicture> embedded;
    std::vector<Canvas> drawn;
    for (const PictureSpec& spec : manifest_.startupImages) {
        const float scale = spec.params.value("scale", 1.0f);
        // Each picture is rendered in a call of its own because it brings its own scale, while
        // renderPictures takes one scale for its whole list.
        std::map<std::string, Canvas> one = renderPictures({spec}, manifest_.palette, text_, scale);
        Canvas& picture = one.at(spec.name);
        // The PNG has to be made before the move in the next line, which takes the canvas's
        // contents away.
        embedded.push_back({spec.name, picture.toPng()});
        drawn.push_back(std::move(picture));
    }
    writeIfChanged(options_.generated / "StartupImages.h", startupHeader());
    writeIfChanged(options_.generated / "StartupImages.cpp", startupSource(embedded));
    if (options_.contactSheets) {
        std::vector<SheetItem> items;
        // embedded and drawn are filled together, so index i is the same picture in both.
        for (size_t i = 0; i < drawn.size(); ++i) {
            items.push_back({embedded[i].name, &drawn[i]});
        }
        writeIfChanged(*options_.contactSheets / "startup.png",
                       contactSheet(items, text_, 2000, "start-up pictures").toPng());
    }
}

}  // namespace assetgen
