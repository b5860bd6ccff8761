#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The sound set of one machine: turns the roles that the play state and the reels ask for (pull,
// reel spin, reel stop, background loop, no win, win) into the machine's own sound names, or into
// the packaged generic sounds. Names carry no ".mp3": they are the names the loaders hold.
class SoundTrackDefinition {
public:
    static constexpr std::string_view GENERIC_PULL_HANDLE = "handle_pull";
    static constexpr std::string_view GENERIC_WHEEL_SPIN = "wheel_spin";
    static constexpr std::string_view GENERIC_WHEEL_STOP = "wheel_stop";

    // Each name and list element loses its first ".mp3", wherever it stands.
    SoundTrackDefinition(std::int64_t machineId, std::string pull, std::string background,
                         std::string wheelSpin, std::string wheelStop, std::vector<std::string> wins,
                         std::vector<std::string> nonWins, bool linkedWins);

    // From the "sound_set" of a machine's reply: "pull", "background", "wheel_spin", "wheel_stop",
    // "wins", "non_wins" and "linked_wins" (true unless false, 0, an empty text or missing). Null
    // when the set names no file at all.
    static std::shared_ptr<SoundTrackDefinition> fromSoundSet(std::int64_t machineId,
                                                              const nlohmann::json& soundSet);

    // The machine's own sound for a role, else the generic one; none for a role without either.
    std::optional<std::string> getSoundStringForSound(std::string_view role) const;
    static std::optional<std::string> getGenericSoundStringForSound(std::string_view role);
    // For the winning symbol at a 1-based place in the machine's symbol list.
    std::optional<std::string> getWinStringForItemPosition(int itemPosition) const;
    std::optional<std::string> getRandomWinString() const;
    std::optional<std::string> getRandomNonWinString() const;
    bool canMatchAndPlaySound(std::string_view search, std::string_view sound) const;
    bool listsSound(std::string_view sound) const;

    // The packaged default set: machine 0, the win sounds "win1" to "win9" and nothing else.
    static std::shared_ptr<SoundTrackDefinition> packagedDefault();
    // The default set whose win and non-win sounds stand in for a set without its own.
    // SoundtrackDefinitions keeps it equal to its own default set; before there is one, and
    // after null is handed in, it is a fresh packaged default.
    static std::shared_ptr<const SoundTrackDefinition> defaultSet();
    static void setDefaultSet(std::shared_ptr<const SoundTrackDefinition> set);

    std::int64_t machineId = 0;
    std::string pullString;
    std::string backgroundString;
    std::string spinString;
    std::string wheelStopString;
    std::vector<std::string> winStrings;
    std::vector<std::string> nonWinStrings;
    bool winSoundsMatchLines = false;
    // Every own name: pull, background, spin and stop when set, then the wins, then the non-wins.
    std::vector<std::string> soundList;

private:
    std::optional<std::string> ownOrGeneric(const std::string& own, std::string_view role) const;
};
