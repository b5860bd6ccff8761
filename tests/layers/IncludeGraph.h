#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace layers {

// One #include line of the source tree. `target` is the tree's file it names, as a path from the
// tree's root ("src/common/DataStore.h"), or empty when it names no file of the tree (a library
// header, or a name that only another part's include path would find).
struct IncludeLine {
    std::string file;
    int line = 0;
    std::string written;
    bool quoted = false;  // "name" rather than <name>
    std::string target;
};

// Every #include under engine/, src/ and tools/devserver/ of a source tree, each resolved the way
// the build's include paths resolve it: beside the including file first, then the folder's own
// include roots, then the tree's root.
class IncludeGraph {
public:
    static IncludeGraph read(const std::filesystem::path& root);

    const std::vector<IncludeLine>& includes() const { return includes_; }
    const std::set<std::string>& files() const { return files_; }

private:
    std::string resolve(const std::string& file, const std::string& written) const;

    std::set<std::string> files_;
    std::vector<IncludeLine> includes_;
};

}  // namespace layers
