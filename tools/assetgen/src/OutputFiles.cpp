/*
 * Reads whole files and writes them only when their content changes. Both writeIfChanged forms end
 * in the one for bytes, which compares first, then writes a neighbouring ".partial" file and
 * renames it over the target.
 */
#include "OutputFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace assetgen {

// A file that cannot be opened gives the same empty result as an empty file.
std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeIfChanged(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // The exists check is needed because readBytes returns nothing for a missing file: without it,
    // empty content would count as unchanged and the file would never be created.
    if (std::filesystem::exists(path) && readBytes(path) == bytes) {
        return;
    }
    std::filesystem::create_directories(path.parent_path());
    const std::filesystem::path partial = path.string() + ".partial";
    {
        // The inner block closes the stream before the rename, so the buffered bytes have been
        // handed over by then.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + partial.string());
        }
    }
    // A rename never leaves a half-written file behind for the next build to trust.
    std::filesystem::rename(partial, path);
}

void writeIfChanged(const std::filesystem::path& path, const std::string& text) {
    writeIfChanged(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace assetgen
