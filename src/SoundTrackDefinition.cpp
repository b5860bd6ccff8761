/*
 * Turns a machine's sound set into name lists and answers which sound to play for a role or a win.
 * fromSoundSet reads the JSON leniently, and the constructor passes the names through
 * MachineSoundFile and gathers them in soundList, against which a role's own sound is checked. A
 * role without an own sound falls back to a generic name, if there is one; wins and non-wins fall
 * back to the default set, which is shared by all definitions and built on first use. An empty
 * optional means there is no sound to play.
 */
#include "SoundTrackDefinition.h"

#include <algorithm>

#include "GameConstants.h"
#include "GameHelpers.h"
#include "common/MachineSoundFile.h"

namespace {

std::optional<std::string> randomOf(const std::vector<std::string>& names) {
    if (names.empty()) {
        return std::nullopt;
    }
    // The bounds are the first and last index: nine names give 0 to 8. The empty case is dealt
    // with above, as it would ask for an upper bound of -1.
    return names[static_cast<std::size_t>(GameHelpers::RandomBetween(0, static_cast<int>(names.size()) - 1))];
}

// A reply's value as a file name: texts as they stand, numbers and flags as their text, nothing as "".
std::string fileName(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.is_null() ? std::string() : value.dump();
}

std::vector<std::string> fileNames(const nlohmann::json& list) {
    std::vector<std::string> names;
    if (list.is_array()) {
        for (const auto& item : list) {
            // A null entry becomes an empty text and keeps its place, so the names after it stay
            // on their positions for linked wins.
            names.push_back(fileName(item));
        }
    }
    return names;
}

// False for null, false, zero and an empty text. Other values are true, including the text "0" and
// an empty array.
bool flagOf(const nlohmann::json& value) {
    if (value.is_null() || value == false || (value.is_number() && value == 0)) {
        return false;
    }
    return !(value.is_string() && value.get<std::string>().empty());
}

std::shared_ptr<const SoundTrackDefinition>& defaultSlot() {
    static std::shared_ptr<const SoundTrackDefinition> set;
    return set;
}

}  // namespace

SoundTrackDefinition::SoundTrackDefinition(std::int64_t machineId, std::string pull, std::string background,
                                           std::string wheelSpin, std::string wheelStop,
                                           std::vector<std::string> wins, std::vector<std::string> nonWins,
                                           bool linkedWins)
    : machineId(machineId),
      pullString(MachineSoundFile::soundNameOf(std::move(pull))),
      backgroundString(MachineSoundFile::soundNameOf(std::move(background))),
      spinString(MachineSoundFile::soundNameOf(std::move(wheelSpin))),
      wheelStopString(MachineSoundFile::soundNameOf(std::move(wheelStop))),
      winStrings(std::move(wins)),
      nonWinStrings(std::move(nonWins)),
      winSoundsMatchLines(linkedWins) {
    // The lists are converted before soundList is filled, so that it and the lists hold the same
    // form of each name.
    for (auto* list : {&winStrings, &nonWinStrings}) {
        std::ranges::transform(*list, list->begin(), [](std::string name) {
            return MachineSoundFile::soundNameOf(std::move(name));
        });
    }
    for (const std::string* single : {&pullString, &backgroundString, &spinString, &wheelStopString}) {
        // An empty name means the role has no own sound. Listing it would make a set without
        // sounds look filled to fromSoundSet.
        if (!single->empty()) {
            soundList.push_back(*single);
        }
    }
    soundList.insert(soundList.end(), winStrings.begin(), winStrings.end());
    soundList.insert(soundList.end(), nonWinStrings.begin(), nonWinStrings.end());
}

std::shared_ptr<SoundTrackDefinition> SoundTrackDefinition::fromSoundSet(std::int64_t machineId,
                                                                         const nlohmann::json& soundSet) {
    if (!soundSet.is_object()) {
        return nullptr;
    }
    // A missing key reads as null, which the helpers turn into an empty text, an empty list or
    // false.
    const auto field = [&soundSet](const char* key) {
        return soundSet.contains(key) ? soundSet.at(key) : nlohmann::json();
    };
    auto set = std::make_shared<SoundTrackDefinition>(
        machineId, fileName(field("pull")), fileName(field("background")), fileName(field("wheel_spin")),
        fileName(field("wheel_stop")), fileNames(field("wins")), fileNames(field("non_wins")),
        flagOf(field("linked_wins")));
    return set->soundList.empty() ? nullptr : set;
}

bool SoundTrackDefinition::listsSound(std::string_view sound) const {
    return std::ranges::find(soundList, sound) != soundList.end();
}

bool SoundTrackDefinition::canMatchAndPlaySound(std::string_view search, std::string_view sound) const {
    return search == sound && listsSound(sound);
}

// The machine background has no generic sound, so without an own one the result is empty.
std::optional<std::string> SoundTrackDefinition::ownOrGeneric(const std::string& own,
                                                              std::string_view role) const {
    if (!own.empty() && listsSound(own)) {
        return own;
    }
    return getGenericSoundStringForSound(role);
}

std::optional<std::string> SoundTrackDefinition::getSoundStringForSound(std::string_view role) const {
    if (role == GameConstants::SOUND_PULL_HANDLE) {
        return ownOrGeneric(pullString, role);
    }
    if (role == GameConstants::SOUND_WHEEL_SPIN) {
        return ownOrGeneric(spinString, role);
    }
    if (role == GameConstants::SOUND_WHEEL_STOP) {
        return ownOrGeneric(wheelStopString, role);
    }
    if (role == GameConstants::SOUND_MACHINE_BACKGROUND) {
        return ownOrGeneric(backgroundString, role);
    }
    if (role == GameConstants::SOUND_NO_WIN) {
        // Drawn at random, so repeated calls may give different names.
        return getRandomNonWinString();
    }
    return std::nullopt;
}

std::optional<std::string> SoundTrackDefinition::getGenericSoundStringForSound(std::string_view role) {
    if (role == GameConstants::SOUND_PULL_HANDLE) {
        return std::string(GENERIC_PULL_HANDLE);
    }
    if (role == GameConstants::SOUND_WHEEL_SPIN) {
        return std::string(GENERIC_WHEEL_SPIN);
    }
    if (role == GameConstants::SOUND_WHEEL_STOP) {
        return std::string(GENERIC_WHEEL_STOP);
    }
    return std::nullopt;
}

std::optional<std::string> SoundTrackDefinition::getRandomWinString() const {
    if (!winStrings.empty()) {
        return randomOf(winStrings);
    }
    const auto defaults = defaultSet();
    return defaults ? randomOf(defaults->winStrings) : std::nullopt;
}

std::optional<std::string> SoundTrackDefinition::getRandomNonWinString() const {
    if (!nonWinStrings.empty()) {
        return randomOf(nonWinStrings);
    }
    const auto defaults = defaultSet();
    // The packaged default has no non-win sounds, so with it in place the result is empty.
    return defaults ? randomOf(defaults->nonWinStrings) : std::nullopt;
}

std::optional<std::string> SoundTrackDefinition::getWinStringForItemPosition(int itemPosition) const {
    if (winStrings.empty()) {
        const auto defaults = defaultSet();
        return defaults ? randomOf(defaults->winStrings) : std::nullopt;
    }
    if (!winSoundsMatchLines) {
        return getRandomWinString();
    }
    // Positions count from 1: with three names, 1 gives index 0 and 3 gives index 2, while 0 and 4
    // give no sound. Linked sounds have no random fallback for a position outside the list.
    if (itemPosition < 1 || static_cast<std::size_t>(itemPosition) > winStrings.size()) {
        return std::nullopt;
    }
    return winStrings[static_cast<std::size_t>(itemPosition - 1)];
}

std::shared_ptr<SoundTrackDefinition> SoundTrackDefinition::packagedDefault() {
    std::vector<std::string> wins;
    for (int i = 1; i <= 9; ++i) {
        wins.push_back("win" + std::to_string(i));
    }
    return std::make_shared<SoundTrackDefinition>(0, "", "", "", "", std::move(wins),
                                                  std::vector<std::string>{}, false);
}

std::shared_ptr<const SoundTrackDefinition> SoundTrackDefinition::defaultSet() {
    auto& set = defaultSlot();
    // An empty slot means the set is not built yet, so passing null to setDefaultSet brings the
    // packaged set back at the next call.
    if (!set) {
        set = packagedDefault();
    }
    return set;
}

void SoundTrackDefinition::setDefaultSet(std::shared_ptr<const SoundTrackDefinition> set) {
    defaultSlot() = std::move(set);
}
