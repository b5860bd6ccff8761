/*
 * Lists the source files under the scanned folders and records each include line with the file it
 * leads to. All paths are gathered before any file is read, because resolving is a lookup in that
 * set and not on disk. Paths are relative to the root with forward slashes, so they compare as
 * plain strings. Lines are matched as text, so an include in an inactive #if branch counts too.
 */
#include "layers/IncludeGraph.h"

#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace layers {
namespace {

constexpr const char* kScannedFolders[] = {"engine", "src", "tools/devserver"};

bool isSource(const fs::path& path) {
    const auto extension = path.extension();
    return extension == ".h" || extension == ".hpp" || extension == ".cpp" || extension == ".cc";
}

// The folders the build searches for a file of this part of the tree, after its own folder.
std::vector<std::string> includeRoots(const std::string& file) {
    // The order matters, as the first root that gives a known file wins.
    if (file.starts_with("src/")) {
        return {"src/", ""};
    }
    if (file.starts_with("tools/devserver/")) {
        return {"tools/devserver/src/", "tools/devserver/", ""};
    }
    return {""};
}

}  // namespace

IncludeGraph IncludeGraph::read(const fs::path& root) {
    IncludeGraph graph;
    for (const char* folder : kScannedFolders) {
        if (!fs::is_directory(root / folder)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file() && isSource(entry.path())) {
                graph.files_.insert(entry.path().lexically_relative(root).generic_string());
            }
        }
    }
    // Group 1 is the opening mark, which tells quoted from angled includes, and group 2 the path
    // as written.
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    for (const auto& file : graph.files_) {
        std::ifstream in(root / file);
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            std::smatch match;
            if (std::regex_search(text, match, includeLine)) {
                const std::string written = match[2].str();
                graph.includes_.push_back(
                    {file, number, written, match[1].str() == "\"", graph.resolve(file, written)});
            }
        }
    }
    return graph;
}

// Tries the including file's own folder, then its roots. For "common/B.h" in src/social/A.cpp that
// is src/social/common/B.h, src/common/B.h, common/B.h. Normalising folds "../" so the text can
// match; a header outside the scanned files gives an empty string.
std::string IncludeGraph::resolve(const std::string& file, const std::string& written) const {
    std::vector<std::string> candidates{
        (fs::path(file).parent_path() / written).lexically_normal().generic_string()};
    for (const auto& root : includeRoots(file)) {
        candidates.push_back(fs::path(root + written).lexically_normal().generic_string());
    }
    for (const auto& candidate : candidates) {
        if (files_.contains(candidate)) {
            return candidate;
        }
    }
    return {};
}

}  // namespace layers
