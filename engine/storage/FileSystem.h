#pragma once

#include <sys/types.h>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/StorageStatus.h"

namespace engine {

class Settings;

// The two folders the game has, and the file operations it uses on them.
//
// The application folder holds the packaged assets and is only read. The storage folder holds what
// the game keeps (machine cache, gift pictures, local objects); every write into it is atomic: the
// bytes go to a temporary file in the same folder, are flushed, and the file is renamed over the
// real name, so a crash leaves either the old file or the new one, never half of one.
class FileSystem {
public:
    FileSystem(std::filesystem::path applicationFolder, std::filesystem::path storageFolder);

    // From the settings: "ASSETS_FOLDER" or the "assets" folder next to the executable (or the
    // executable's folder when there is none); "STORAGE_FOLDER" or the default storage folder of
    // the program's folder name.
    static FileSystem fromSettings(const Settings& settings, const std::filesystem::path& executable,
                                   std::string_view folderName);

    // $XDG_DATA_HOME/<folder>, else ~/.local/share/<folder>, else ./<folder>-data.
    static std::filesystem::path defaultStorageFolder(std::string_view folderName);
    // The running program (/proc/self/exe), empty when unknown.
    static std::filesystem::path executablePath();

    const std::filesystem::path& applicationFolder() const { return applicationFolder_; }
    const std::filesystem::path& storageFolder() const { return storageFolder_; }

    static bool exists(const std::filesystem::path& path);
    static bool isFile(const std::filesystem::path& path);

    // The whole file, or nullopt (with the reason in `error` when given).
    static std::optional<std::string> read(const std::filesystem::path& path, std::string* error = nullptr);

    // How long a finished write must last. Both flush the bytes before the rename, so a crash never
    // leaves half a file under the real name. `Kept` also flushes the folder, so the new name
    // survives a power cut; a `Copy` of something that can be fetched again skips that flush and
    // may, after a power cut, be missing (and is fetched again) but never torn.
    enum class Durability { Kept, Copy };

    // Replaces the file atomically with `bytes`, creating missing folders first. The bytes go to a
    // temporary file beside it (mode 0600 from its creation) that is renamed over the file.
    static StorageStatus write(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0644,
                               Durability durability = Durability::Kept);
    // Removes the temporary files that writes of `path` left behind when the program was killed
    // in the middle; only names of that pattern go. Returns how many went.
    static std::size_t removeStaleTemporaries(const std::filesystem::path& path);

    // Removes a file; a file that is already gone is fine.
    static StorageStatus remove(const std::filesystem::path& path);

    static StorageStatus createFolders(const std::filesystem::path& folder, mode_t mode = 0755);

    // Bytes available to the game on the file system holding `path` (or its nearest existing parent).
    static std::optional<std::uintmax_t> freeSpace(const std::filesystem::path& path);

private:
    std::filesystem::path applicationFolder_;
    std::filesystem::path storageFolder_;
};

}  // namespace engine
