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
    std::filesystem::path assets;                        // the descriptions (assets/)
    std::filesystem::path app;                           // the application folder to fill
    std::filesystem::path generated;                     // StartupImages.h and .cpp
    std::optional<std::filesystem::path> contactSheets;  // where to write the pages to look over
};

// Draws every picture of the manifest at one scale.
std::map<std::string, Canvas> renderPictures(const std::vector<PictureSpec>& pictures,
                                             const nlohmann::json& palette, TextPainter& text, float scale);

// Runs the whole generation: packaged set, start-up sources, per-machine content and contact sheets.
class Generator {
public:
    explicit Generator(GeneratorOptions options);
    void run();

private:
    void writePictureSet(const std::string& set, float scale);
    void writeFonts(const std::string& set, float scale);
    void writeSounds();
    void writeStartupSources();
    void copyParticles();

    GeneratorOptions options_;
    Manifest manifest_;
    FontLibrary fonts_;
    TextPainter text_;
};

}  // namespace assetgen
