#pragma once

#include <string>
#include <string_view>

// The rate-us counters: how many spins the player made with this version of the game, and
// whether this version's prompt was dealt with. They live in a local object of their own,
// "VantorraReview", so clearing the game's store (a log-out) leaves them; every key carries the
// app version, so a new version counts afresh and the old keys stay unread. Every write is on
// disk when it returns; a write the platform refuses still holds for the rest of the run.
// Static operations only; the play state counts spins, the rate-us dialog marks the prompt done.
class QMReview {
public:
    static constexpr std::string_view STORE_NAME = "VantorraReview";
    static constexpr std::string_view REVIEW_COUNTER = "REVIEW_COUNTER";
    static constexpr std::string_view REVIEW_COMPLETED = "REVIEW_COMPLETED";
    static constexpr int SPINS_REQUIRED = 80;

    static std::string getReviewCounterKeyName();
    static std::string getReviewCompletedKeyName();

    // This version's spins; 0 when none was stored (or what is stored is not a count).
    static int getCounterValue();
    // Adds value to this version's count, stores it and returns the new count.
    static int incrementCounter(int value);
    // At least 80 spins with this version and its prompt not dealt with.
    static bool shouldShowPopup();
    static bool getReviewAlreadyDone();
    // Every way out of the prompt: this version asks no more.
    static void setReviewDone();
    // The developer menu's test: the count set, the prompt due again once the count reaches 80.
    static void adminSetViewCount(int newValue);

    static void resetForTests();
};
