/*
 * Holds the command strings that select what the game server is asked to do. A constant is passed
 * as the `command` argument of `Database::SendCommand`, which puts it after the server endpoint to
 * form the request's address. The strings are therefore part of the protocol: a constant can be
 * renamed freely within the client, but changing its text sends the request to a different
 * address. The views point at string literals, so they stay valid for the whole run and can be
 * copied or kept without owning anything.
 */
#pragma once

#include <string_view>

// Every command name the game server knows. Each is also the last part of its address.
struct DatabaseCommands {
    static constexpr std::string_view LOAD_LOBBY = "LOAD_LOBBY";
    // Begins with the whole text of `LOAD_LOBBY`, so code that tells commands apart must compare
    // full strings; a prefix test would take this one for the other.
    static constexpr std::string_view LOAD_LOBBY_NEW_PLAYER = "LOAD_LOBBY_NEW_PLAYER";
    // Two constants whose command names differ from their own.
    static constexpr std::string_view FETCH_ACCOUNT = "LOAD_ACCOUNT_FROM_FBUID";
    static constexpr std::string_view LINK_FACEBOOK_ACCOUNT = "LINK_ACCOUNT_WITH_FBUID";
    static constexpr std::string_view CREATE_PLAYER = "CREATE_PLAYER";
    static constexpr std::string_view LOAD_MACHINE = "LOAD_MACHINE";
    static constexpr std::string_view PULL_HANDLE = "PULL_HANDLE";
    static constexpr std::string_view REFRESH_LEADERBOARD = "REFRESH_LEADERBOARD";
    static constexpr std::string_view LOAD_ITC_MULTIPLIER_PACKAGES = "LOAD_ITC_MULTIPLIER_PACKAGES";
    static constexpr std::string_view LOAD_ITC_CREDIT_PACKAGES = "LOAD_ITC_CREDIT_PACKAGES";
    // The store commands are not interchangeable: `Database` takes a single receipt for Apple,
    // purchase data with a signature for Google Play, and a purchase token with a store user id
    // for Amazon.
    static constexpr std::string_view VERIFY_IOS_RECEIPT = "VERIFY_IOS_RECEIPT";
    static constexpr std::string_view VERIFY_GOOGLE_PLAY_RECEIPT = "VERIFY_GOOGLE_PLAY_RECEIPT";
    static constexpr std::string_view VERIFY_AMAZON_STORE_RECEIPT = "VERIFY_AMAZON_STORE_RECEIPT";
    static constexpr std::string_view RELOAD_BALANCES = "RELOAD_BALANCES";
    static constexpr std::string_view COLLECT_CREDIT_BONUS = "COLLECT_CREDIT_BONUS";
    static constexpr std::string_view COLLECT_CREDIT_BONUS_LIMITED = "COLLECT_CREDIT_BONUS_LIMITED";
    static constexpr std::string_view SUBMIT_RATE_REWARD = "SUBMIT_RATE_REWARD";
    static constexpr std::string_view COLLECT_TOURNAMENT_REWARD = "COLLECT_TOURNAMENT_REWARD";
    static constexpr std::string_view SUBMIT_MINIGAME_RESULTS = "SUBMIT_MINIGAME_RESULTS";
    static constexpr std::string_view SUBMIT_DAILY_SPIN_RESULTS = "SUBMIT_DAILY_SPIN_RESULTS";
    static constexpr std::string_view ACCEPT_FB_CREDITS_REQUEST = "ACCEPT_FB_CREDITS_REQUEST";
    // Singular `CREDIT` here, plural `CREDITS` in the accept command above; each spelling is what
    // goes into the address, so don't align them.
    static constexpr std::string_view FB_CREDIT_REQUEST_SENT = "FB_CREDIT_REQUEST_SENT";
    static constexpr std::string_view LOAD_FB_REQUEST_EXCLUDE_IDS = "LOAD_FB_REQUEST_EXCLUDE_IDS";
    static constexpr std::string_view REFRESH_FACEBOOK_TOKEN = "REFRESH_FACEBOOK_TOKEN";
    static constexpr std::string_view ADMIN_CHECK_MACHINE_ASSETS = "ADMIN_CHECK_MACHINE_ASSETS";

    // Known to the server; the client sends none of them.
    static constexpr std::string_view REPORT_STATS = "REPORT_STATS";
    static constexpr std::string_view TOGGLE_SOUND = "TOGGLE_SOUND";
    static constexpr std::string_view TOGGLE_MUSIC = "TOGGLE_MUSIC";
    static constexpr std::string_view TOGGLE_QUALITY = "TOGGLE_QUALITY";
    static constexpr std::string_view ADMIN_ADD_EXPERIENCE = "ADMIN_ADD_EXPERIENCE";
    // A separate string from `SUBMIT_DAILY_SPIN_RESULTS` above; the two can't stand in for each
    // other.
    static constexpr std::string_view DAILY_REWARD_SPIN = "DAILY_REWARD_SPIN";
    static constexpr std::string_view EXCLUDED_FRIENDS = "EXCLUDED_FRIENDS";
};
