#pragma once

#include <optional>
#include <string>
#include <string_view>

// One sound of a machine's sound set, from the file name the game server gives it: where the
// content server has it, where the storage folder keeps it, and the name the game plays it by.
// Built by the machine's asset loader for each sound it queues; the kept file's name is the only
// one both the loader's check for a kept copy and its writer use.
class MachineSoundFile {
public:
    // Names are cut into folders of this many bytes, so each component stays far below a file
    // system's limit, with room for the writer's temporary name beside it.
    static constexpr std::size_t kComponentBytes = 200;
    // A kept name longer than this would not fit a path; such a sound is fetched and not kept.
    static constexpr std::size_t kLongestKeptName = 2400;

    // None for a name that is not a plain file name (empty, "." or "..", a separator or a control
    // byte in it).
    static std::optional<MachineSoundFile> fromServerName(std::string serverName);

    // The name a sound set's file name is played by: the name without its first ".mp3", wherever
    // it stands.
    static std::string soundNameOf(std::string serverName);

    const std::string& serverName() const { return serverName_; }
    const std::string& soundName() const { return soundName_; }
    // Below the machine's folder on the content server, percent-encoded.
    std::string serverPath() const;
    // Below the machine's folder in the storage folder, different for every two server names even
    // where the file system ignores letter case or normalises Unicode: lower-case letters, digits,
    // '-' and '_' stand for themselves, every other byte is '%' and two lower-case hex digits,
    // folders of `kComponentBytes` at most, and ".mp3" at the end. None when it would be longer
    // than `kLongestKeptName`.
    const std::optional<std::string>& keptName() const { return keptName_; }

private:
    explicit MachineSoundFile(std::string serverName);

    std::string serverName_;
    std::string soundName_;
    std::optional<std::string> keptName_;
};
