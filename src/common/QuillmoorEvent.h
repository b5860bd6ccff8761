#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// One notification on the global bus: an upper-case type and an optional payload. Events always
// bubble; on the bus that only means every listener of the type hears it.
class QuillmoorEvent {
public:
    // Settings, powerups and the mailbox of the player model.
    static constexpr std::string_view POWERUP_CHANGED = "POWERUP_CHANGED";
    static constexpr std::string_view MULTIPLIER_COUNT_UPDATE = "MULTIPLIER_COUNT_UPDATE";
    static constexpr std::string_view POWERUP_PURCHASED = "POWERUP_PURCHASED";
    static constexpr std::string_view POWERUP_ARRIVED = "POWERUP_ARRIVED";
    static constexpr std::string_view SOUND_TOGGLED = "SOUND_TOGGLED";
    static constexpr std::string_view MAILBOX_NOTIFICATIONS_CHANGED = "MAILBOX_NOTIFICATIONS_CHANGED";
    // The social network.
    static constexpr std::string_view FACEBOOK_FRIENDS_LOADED = "FACEBOOK_FRIENDS_LOADED";
    static constexpr std::string_view FACEBOOK_FRIENDS_LOAD_ERROR = "FACEBOOK_FRIENDS_LOAD_ERROR";
    static constexpr std::string_view FACEBOOK_USER_FRIENDS_PERMISSION_ADDED =
        "FACEBOOK_USER_FRIENDS_PERMISSION_ADDED";
    static constexpr std::string_view FACEBOOK_PERMISSIONS_REFRESHED = "FACEBOOK_PERMISSIONS_REFRESHED";
    // Play.
    static constexpr std::string_view MACHINE_SPIN_START = "MACHINE_SPIN_START";
    static constexpr std::string_view MACHINE_SPIN_STOP = "MACHINE_SPIN_STOP";
    static constexpr std::string_view AUTOSPIN_CANCEL = "AUTOSPIN_CANCEL";
    static constexpr std::string_view SHAKE_MACHINE = "SHAKE_MACHINE";
    static constexpr std::string_view STAR_EARNED = "STAR_EARNED";  // data: {"starNumber": 1..3}
    static constexpr std::string_view PROCESS_LEADERBOARD_DATA = "PROCESS_LEADERBOARD_DATA";
    // The tower introduction and map.
    static constexpr std::string_view SHOW_LOGIN_DIALOG = "SHOW_LOGIN_DIALOG";
    static constexpr std::string_view NAME_ENTRY_COMPLETE = "NAME_ENTRY_COMPLETE";
    static constexpr std::string_view MAP_UNLOCK_TOUCH = "MAP_UNLOCK_TOUCH";
    static constexpr std::string_view TOWER_DROP_GROUND_FLOOR = "TOWER_DROP_GROUND_FLOOR";
    static constexpr std::string_view TOWER_DROP_FIRST_FLOOR = "TOWER_DROP_FIRST_FLOOR";
    static constexpr std::string_view TOWER_MACHINE_IMAGE_LOADED = "TOWER_MACHINE_IMAGE_LOADED";
    // The shell.
    static constexpr std::string_view DISPLAY_AD = "DISPLAY_AD";        // data: {"ad": reply's ad_network}
    static constexpr std::string_view DEVELOPER_LOG = "DEVELOPER_LOG";  // data: {"text": ...}
    // The local store refused a write (a full disk); sent once per run.
    static constexpr std::string_view STORAGE_WRITE_FAILED = "STORAGE_WRITE_FAILED";

    explicit QuillmoorEvent(std::string_view type, nlohmann::json data = nullptr)
        : type_(type), data_(std::move(data)) {}

    const std::string& type() const { return type_; }
    bool bubbles() const { return true; }
    // Null unless the event type carries a payload.
    const nlohmann::json& data() const { return data_; }

private:
    std::string type_;
    nlohmann::json data_;
};
