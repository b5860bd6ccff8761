/*
 * Gives each test its own folder for as long as a TemporaryFolder object lives, and tells tests
 * when they run as root.
 */
#pragma once

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine::testing {

// A fresh folder under the system temporary folder, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp writes the unique name over the six X characters, so it needs this string's own
        // buffer; if it fails, path_ stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "vantorra-test-XXXXXX").string();
        path_ =
            ::mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern) : std::filesystem::path();
    }
    ~TemporaryFolder() {
        // With an error_code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    // A copy would delete the same folder while the other object still uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

private:
    std::filesystem::path path_;
};

inline bool runningAsRoot() {
    return ::geteuid() == 0;
}

}  // namespace engine::testing
