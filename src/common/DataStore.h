#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/LocalValue.h"
#include "engine/storage/StorageStatus.h"

// The one persistent key-value store of the game, the local object "Vantorra" in the storage
// folder. Every write is on disk when it returns. A key never written (or cleared) reads as
// absent, told apart from a stored null; readers of the game treat both as "not set".
//
// The three secrets ("PLAYER_SECRET", "PLAYER_GUEST_SECRET", "FBAccessTokenKey") go to the
// credential store under the same names and never into the plain store; callers use them like
// any other key. No value ever reaches the log. The account's ids ("PLAYER_ID",
// "PLAYER_GUEST_ID") are kept in the credential store as well and read from there when the plain
// store has lost them (a damaged file is moved aside and the store starts empty).
class DataStore {
public:
    static constexpr std::string_view STORE_NAME = "Vantorra";

    static constexpr std::string_view INITIALIZER = "INITIALIZER";
    static constexpr std::string_view SOUND_ENABLED = "SOUND_ENABLED";
    static constexpr std::string_view MUSIC_ENABLED = "MUSIC_ENABLED";
    static constexpr std::string_view VIBRATION_ENABLED = "VIBRATION_ENABLED";
    static constexpr std::string_view PLAYER_ID = "PLAYER_ID";
    static constexpr std::string_view PLAYER_SECRET = "PLAYER_SECRET";
    static constexpr std::string_view FACEBOOK_USER_ID = "FACEBOOK_USER_ID";
    static constexpr std::string_view FB_ACCESS_TOKEN_KEY = "FBAccessTokenKey";
    static constexpr std::string_view FB_EXPIRATION_DATE_KEY = "FBExpirationDateKey";
    static constexpr std::string_view PUSH_TOKEN = "PUSH_TOKEN";
    static constexpr std::string_view GAME_CENTER_ID = "GAME_CENTER_ID";
    static constexpr std::string_view PLAYER_GUEST_ID = "PLAYER_GUEST_ID";
    static constexpr std::string_view PLAYER_GUEST_SECRET = "PLAYER_GUEST_SECRET";
    static constexpr std::string_view POWERUP_ACTIVE = "POWERUP_ACTIVE";
    static constexpr std::string_view HAS_SEEN_GROUND_FLOOR_ANIMATION = "HAS_SEEN_GROUND_FLOOR_ANIMATION";
    static constexpr std::string_view TOP_FLOOR_REACHED = "TOP_FLOOR_REACHED";
    static constexpr std::string_view TEMP_PLAYER_NAME = "TEMP_PLAYER_NAME";
    static constexpr std::string_view PLAYER_USERNAME = "PLAYER_USERNAME";

    // Stores the value under the key (value first) and flushes it. Writing null stores null. A
    // write the platform refuses (a full disk) is logged as an error and returned; the value is
    // then kept in memory, reads give it for the rest of the run, every later write tries to
    // store it again, and the first refusal of the run sends "STORAGE_WRITE_FAILED" on the bus.
    // Secrets are texts (or null); any other value for them is refused.
    static engine::StorageStatus write(const engine::LocalValue& value, std::string_view key);
    static std::optional<engine::LocalValue> read(std::string_view key);
    // Removes every key, the secrets and the values kept in memory included, and logs "SHARED
    // OBJECT CLEARED".
    static engine::StorageStatus clearAll();

    static bool isProtectedKey(std::string_view key);

    // Typed readings, with absent and null alike as "not set": a text (numbers and flags in their
    // text form) or none; a flag (false unless stored true); an integer (0 unless a number).
    static std::optional<std::string> readText(std::string_view key);
    static bool readFlag(std::string_view key);
    static std::int64_t readInteger(std::string_view key);
};
