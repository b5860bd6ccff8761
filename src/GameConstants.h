#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Settings;
}  // namespace engine

// The build constants: what a build of the game is. Addresses, salts and ids of outside services
// are settings of the same names (the installed GameServices settings), read afresh at each use;
// nothing secret is compiled in.
class GameConstants {
public:
    static constexpr int API_VERSION_NUMBER = 104;

    // Game-server addresses, each ending in "/api/".
    static std::string API_PRODUCTION_ENDPOINT();
    static std::string API_DEV_ENDPOINT();
    // The production endpoint while USE_PRODUCTION_ENDPOINT is set, else the development one.
    static std::string SERVER_ENDPOINT();
    // The content folder ".../ios-tessolin/" that every machine file lies under.
    static std::string STATIC_ROOT();
    // The social network's unversioned Graph API root (plain pictures live there too).
    static std::string GRAPH_ROOT();
    // The game's page on the social network, the link of every feed story; empty leaves it out.
    static std::string GAME_PAGE_LINK();
    // The request and reply signing salts; never shown or logged.
    static std::string SENDING_SALT();
    static std::string RECEIVING_SALT();
    // The game's application id on the social network, and its identifier in the app stores.
    static std::string APP_ID_PRODUCTION();
    static std::string APP_IDENTIFIER();
    // The version the application declares, sent with every request.
    static std::string APP_VERSION();
    // Social-network ids (texts) of the developers.
    static std::vector<std::string> DEVELOPERS();
    // Whether this build offers the developer tools at all; release settings leave it off.
    static bool DEVELOPER_TOOLS();

    // The settings without which no request can be sent or checked: start-up refuses to go on
    // while one is missing or empty, rather than failing every reply as 1000.
    static constexpr std::array<std::string_view, 6> REQUIRED_SETTINGS = {
        "API_PRODUCTION_ENDPOINT", "API_DEV_ENDPOINT", "STATIC_ROOT", "GRAPH_ROOT", "SENDING_SALT",
        "RECEIVING_SALT"};
    // The required settings that `settings` lacks, in the order above.
    static std::vector<std::string> missingSettings(const engine::Settings& settings);

    // True when the device maker's name contains "iOS"; worked out once per run.
    static bool isIOS();

    // The developer menu flips it for the rest of the run; it is never stored, so every launch
    // starts on the production server.
    static inline bool USE_PRODUCTION_ENDPOINT = true;
    // A machine file already in the storage folder is read from there and never written over.
    static inline bool USE_CACHED_ASSETS = true;

    static constexpr std::string_view FACEBOOK_IMAGES_DIRECTORY = "fb_images";

    // Minigame types, the numbers by which the server names a minigame.
    static constexpr int MINIGAME_TYPE_CHEST = 1;
    static constexpr int MINIGAME_TYPE_MATCH = 2;
    static constexpr int MINIGAME_BONUS_WHEEL = 3;
    static constexpr int MINIGAME_TYPE_SWAP = 4;
    static constexpr std::array<int, 4> MINIGAMES_SUPPORTED = {MINIGAME_TYPE_CHEST, MINIGAME_TYPE_MATCH,
                                                               MINIGAME_BONUS_WHEEL, MINIGAME_TYPE_SWAP};
    static constexpr int MATCH_GAME_MAX_MISSES = 3;

    // Product and reward types.
    static constexpr std::string_view CREDITS = "CREDITS";
    static constexpr std::string_view MULTIPLIER_NONE = "MULTIPLIER_NONE";
    static constexpr std::string_view MULTIPLIER_X2 = "MULTIPLIER_X2";
    static constexpr std::string_view MULTIPLIER_X3 = "MULTIPLIER_X3";
    static constexpr std::string_view MULTIPLIER_X4 = "MULTIPLIER_X4";
    static constexpr std::string_view MULTIPLIER_X5 = "MULTIPLIER_X5";
    static constexpr std::string_view BUNDLE = "BUNDLE";

    // Social-network request types.
    static constexpr int REQUEST_TYPE_REQUEST_CREDITS = 301;
    static constexpr int REQUEST_TYPE_SENT_CREDITS = 302;

    // Generic sound names, which the open machine's soundtrack turns into its own.
    static constexpr std::string_view SOUND_MACHINE_BACKGROUND = "SOUND_MACHINE_BACKGROUND";
    static constexpr std::string_view SOUND_PULL_HANDLE = "SOUND_PULL_HANDLE";
    static constexpr std::string_view SOUND_WHEEL_SPIN = "SOUND_WHEEL_SPIN";
    static constexpr std::string_view SOUND_NO_WIN = "SOUND_NO_WIN";
    static constexpr std::string_view SOUND_WHEEL_STOP = "SOUND_WHEEL_STOP";

    // Packaged bitmap fonts.
    static constexpr std::string_view FONT_HELVETICA = "Helvetica";
    static constexpr std::string_view FONT_THICK = "Helvetica";
    static constexpr std::string_view FONT_HELVETICA_SMALL = "Helvetica_20";
    static constexpr std::string_view FONT_CANDAL_SHADOW = "CandalShadow";
    static constexpr std::string_view FONT_CANDAL_SHADOW_SMALL = "CandalShadowSmall";
    static constexpr std::string_view FONT_CANDAL_TINY = "CandalTiny";
    static constexpr std::string_view FONT_CANDAL_SHADOW_STROKE = "CandalShadowStroke";
    static constexpr std::string_view FONT_CANDAL_SHADOW_STROKE_SMALL = "CandalShadowStrokeSmall";
    static constexpr std::string_view FONT_CANDAL_SHADOW_STROKE_NORMAL = "CandalShadowStrokeNormal";

    // The lobby's dialog queue shows the lowest number first.
    static constexpr int DIALOG_PRIORITY_DAILY_CREDITS = 5;
    static constexpr int DIALOG_PRIORITY_TOURNAMENT_RESULTS = 20;
    static constexpr int DIALOG_PRIORITY_GENERIC = 99;

    // Colours, 24-bit RGB.
    static constexpr std::uint32_t COLOR_NEGATIVE_RED = 0xC10F26;
    static constexpr std::uint32_t COLOR_DARK_BLUE = 0x324A6C;
    static constexpr std::uint32_t COLOR_DARK_GREEN = 0x1C4D23;
    static constexpr std::uint32_t COLOR_GREY_LIGHT = 0xDBD9D7;
    static constexpr std::uint32_t COLOR_GREY_DARK = 0x373737;
    static constexpr std::uint32_t COLOR_GREY = 0x575757;
    static constexpr std::uint32_t COLOR_YELLOW_COIN = 0xF7E346;
    static constexpr std::uint32_t COLOR_YELLOW_BUTTON = 0xFFCE00;
    static constexpr std::uint32_t COLOR_GREEN = 0x337B3D;
    static constexpr std::uint32_t COLOR_FACEBOOK_BLUE = 0x425885;
    static constexpr std::uint32_t COLOR_GREEN_BRIGHT = 0x55CC55;
    static constexpr std::uint32_t COLOR_BRONZE = 0xCB8150;
    static constexpr std::uint32_t COLOR_SILVER = 0xAAAAAA;
    static constexpr std::uint32_t COLOR_GOLD = 0xE8BA1C;
    static constexpr std::uint32_t COLOR_PLATINUM = 0xFFFFFF;  // also the game's text colour
};
