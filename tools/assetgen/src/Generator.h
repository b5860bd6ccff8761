#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "Canvas.h"
#include "FontLibrary.h"
#include "Manifest.h"
#include "TextPainter.h"

namespace assetgen {

struct GeneratorOptions {
    std::filesystem::path assets;                   // the descriptions (assets/)
    std::filesystem::path app;                      // the application folder to fill
    std::filesystem::path generated;                // StartupImages.h and .cpp
    std::optional<std::filesystem::path> machines;  // the machine list; none skips the per-machine content
    std::filesystem::path content;                  // the content server's folder (gets "ios-tessolin")
    std::optional<std::filesystem::path> contactSheets;  // where to write the pages to look over
};

// Draws every picture of the manifest at one scale.
std::map<std::string, Canvas> renderPictures(const std::vector<PictureSpec>& pictures,
                                             const nlohmann::json& palette, TextPainter& text, float scale);

// Runs the whole generation: packaged set, start-up sources, per-machine content and contact sheets.
class Generator {
public:
    explicit Generator(GeneratorOptions options);
    // Runs the jobs in `workers` processes (1: in this one).
    void setWorkers(int workers) { workers_ = workers; }
    void run();

private:
    std::vector<PictureSpec> picturesOf(const std::string& atlas) const;  // "" for the loose ones
    void writeAtlas(const std::string& set, float scale, const std::string& atlas);
    void writeLoosePictures(const std::string& set, float scale);
    // Bakes the fonts of that atlas and writes their descriptions; returns their pages in the
    // order of Manifest::fontsOf.
    std::vector<Canvas> writeFontsInto(const std::string& atlas, const std::string& set, float scale);
    // The fonts with pages of their own, and the contact sheet of every font.
    void writeFonts(const std::string& set, float scale);
    void writeSounds();
    void writeLegibilitySheet();
    void writeStartupSources();
    void copyParticles();

    GeneratorOptions options_;
    Manifest manifest_;
    FontLibrary fonts_;
    TextPainter text_;
    int workers_ = 1;
};

}  // namespace assetgen
