/*
 * Finds the folders for packaged assets and kept data, and does the file work on paths the caller
 * passes in. The file operations are static and never consult the two stored folders, so joining a
 * path to one of them is the caller's job. A write makes the missing folders, fills a temporary
 * file beside the target and renames it into place. A kill before the rename leaves that temporary
 * file behind, and removeStaleTemporaries recognises it because both build the name from
 * temporaryPrefix.
 */
#include "engine/storage/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/runtime/Settings.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Takes the error number as an argument, so the caller's errno is captured before the string
// building here can change it.
std::string describe(std::string_view action, const fs::path& path, int error) {
    return std::string(action) + " " + path.string() + ": " + std::strerror(error);
}

// Closes the descriptor on every road out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Returns the errno of a failed close, 0 on success.
    int close() {
        if (fd_ < 0) {
            return 0;
        }
        const int result = ::close(fd_);
        // Forgetting the number makes a second close a no-op. Without it the destructor would
        // close the number again after an explicit close, and by then it could belong to another
        // open file.
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // A write may take fewer bytes than offered, so the loop goes on with the rest: if 4 of 10
        // bytes are taken, the next round offers the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Best effort: a folder that cannot be opened or flushed is not reported, because the rename has
// already happened and the new file is in place.
void syncFolder(const fs::path& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) {
        ::fsync(fd.get());
    }
}

}  // namespace

FileSystem::FileSystem(fs::path applicationFolder, fs::path storageFolder)
    : applicationFolder_(std::move(applicationFolder)), storageFolder_(std::move(storageFolder)) {}

FileSystem FileSystem::fromSettings(const Settings& settings, const fs::path& executable,
                                    std::string_view folderName) {
    fs::path application = settings.text("ASSETS_FOLDER", "");
    if (application.empty()) {
        const fs::path besideProgram = executable.parent_path() / "assets";
        // A regular file named "assets" does not count as the folder. For /opt/game/run the result
        // is /opt/game/assets when that is a folder, and /opt/game when it is missing or a regular
        // file.
        application =
            isFile(besideProgram) || !exists(besideProgram) ? executable.parent_path() : besideProgram;
    }
    fs::path storage = settings.text("STORAGE_FOLDER", "");
    if (storage.empty()) {
        storage = defaultStorageFolder(folderName);
    }
    return {std::move(application), std::move(storage)};
}

fs::path FileSystem::defaultStorageFolder(std::string_view folderName) {
    // Only an absolute path is accepted. An empty or relative value falls through to HOME, which
    // is held to the same rule, so the storage place does not shift with the working directory
    // unless both are unusable.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && *dataHome == '/') {
        return fs::path(dataHome) / folderName;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return fs::path(home) / ".local" / "share" / folderName;
    }
    return fs::current_path() / (std::string(folderName) + "-data");
}

fs::path FileSystem::executablePath() {
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : path;
}

bool FileSystem::exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool FileSystem::isFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::optional<std::string> FileSystem::read(const fs::path& path, std::string* error) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        if (error != nullptr) {
            *error = describe("cannot open", path, errno);
        }
        return std::nullopt;
    }
    std::string bytes;
    char buffer[64 * 1024];
    while (true) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        // Zero bytes means the end of the file, so an empty file gives an empty string and nullopt
        // is left to mean failure.
        if (count == 0) {
            return bytes;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (error != nullptr) {
                *error = describe("cannot read", path, errno);
            }
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

StorageStatus FileSystem::createFolders(const fs::path& folder, mode_t mode) {
    if (folder.empty()) {
        return StorageStatus::success();
    }
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        return StorageStatus::success();
    }
    // Recurses up to the nearest existing folder, then creates downwards. Missing parents get 0755
    // and only the last folder gets `mode`: with 0700 for /a/b, a missing /a is still requested as
    // 0755. The root is its own parent, and comparing the two ends the recursion there.
    if (const auto parent = folder.parent_path(); !parent.empty() && parent != folder) {
        if (auto status = createFolders(parent, 0755); !status.ok()) {
            return status;
        }
    }
    // EEXIST is let through because another process may have made the folder since the check
    // above. It is also what a plain file of that name gives, which the next check tells apart.
    if (::mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) {
        return StorageStatus::failure(describe("cannot create folder", folder, errno));
    }
    if (!fs::is_directory(folder, error)) {
        return StorageStatus::failure("cannot create folder " + folder.string() + ": a file is in the way");
    }
    return StorageStatus::success();
}

namespace {

constexpr std::string_view kTemporaryMarker = ".tmp-";
constexpr std::size_t kTemporaryRandomLength = 6;  // mkstemp's XXXXXX

// ".NAME.tmp-", the start of every temporary file a write of NAME makes.
std::string temporaryPrefix(const fs::path& path) {
    // Appended piece by piece: GCC 12 at -O3 misreads `"." + name` as an overlapping copy.
    std::string prefix(1, '.');
    prefix.append(path.filename().string()).append(kTemporaryMarker);
    return prefix;
}

}  // namespace

std::size_t FileSystem::removeStaleTemporaries(const fs::path& path) {
    const std::string prefix = temporaryPrefix(path);
    std::error_code error;
    std::size_t removed = 0;
    for (const auto& entry : fs::directory_iterator(path.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        // The exact length keeps other files that merely share the prefix. For credentials.json
        // the prefix is 22 characters long, so only names of 28 characters match. If the folder
        // cannot be listed, the loop has no entries and the count is 0.
        if (name.size() == prefix.size() + kTemporaryRandomLength && name.starts_with(prefix) &&
            entry.is_regular_file(error) && ::unlink(entry.path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

StorageStatus FileSystem::write(const fs::path& path, std::string_view bytes, mode_t mode,
                                Durability durability) {
    const fs::path folder = path.parent_path();
    if (auto status = createFolders(folder); !status.ok()) {
        return status;
    }
    // The temporary file shares the target's folder because rename cannot cross file systems.
    // mkstemp overwrites the six X characters in this string, so afterwards it holds the real
    // name.
    std::string temporary = (folder / (temporaryPrefix(path) + "XXXXXX")).string();
    FileDescriptor fd(::mkstemp(temporary.data()));
    if (!fd.valid()) {
        return StorageStatus::failure(describe("cannot write", path, errno));
    }
    // Sets the final mode before any content is written. Unlike a mode given at creation, fchmod
    // is not narrowed by the umask. From here on the first failure is kept and the later steps are
    // skipped, except the close.
    int failure = ::fchmod(fd.get(), mode) != 0 ? errno : 0;
    if (failure == 0) {
        failure = writeAll(fd.get(), bytes);
    }
    if (failure == 0 && ::fsync(fd.get()) != 0) {
        failure = errno;
    }
    // The close runs even after a failure, but its own error counts only when nothing failed
    // earlier. It must come before the rename, so that an error reported by close still leaves the
    // old file untouched.
    if (const int closeFailure = fd.close(); failure == 0) {
        failure = closeFailure;
    }
    if (failure == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = errno;
    }
    if (failure != 0) {
        ::unlink(temporary.c_str());
        return StorageStatus::failure(describe("cannot write", path, failure));
    }
    if (durability == Durability::Kept) {
        syncFolder(folder.empty() ? fs::path(".") : folder);
    }
    return StorageStatus::success();
}

StorageStatus FileSystem::remove(const fs::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return StorageStatus::failure(describe("cannot delete", path, errno));
    }
    return StorageStatus::success();
}

std::optional<std::uintmax_t> FileSystem::freeSpace(const fs::path& path) {
    fs::path probe = path;
    std::error_code error;
    // Climbs to the nearest existing ancestor, since the path may not have been created yet: for
    // /data/x/y with only /data present, it asks about /data. A relative path can run out of
    // parents, and then the current folder is used.
    while (!probe.empty() && !fs::exists(probe, error)) {
        const fs::path parent = probe.parent_path();
        if (parent == probe) {
            break;
        }
        probe = parent;
    }
    const auto info = fs::space(probe.empty() ? fs::path(".") : probe, error);
    if (error) {
        return std::nullopt;
    }
    return info.available;
}

}  // namespace engine
