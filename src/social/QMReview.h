#pragma once

#include <string>

// The rate-us counters: spins counted per app version and whether this version's prompt was
// dismissed. The play state counts every spin and asks whether the prompt is due.
//
// A stand-in until the rate-us prompt is built: the counts live for the run only, so the prompt
// that needs 80 counted spins never comes up in a short visit and nothing is stored.
class QMReview {
public:
    static constexpr int kSpinsBeforePrompt = 80;

    // Adds value to this version's count and returns the new count.
    static int incrementCounter(int value);
    static bool shouldShowPopup();
    // The prompt was closed, by either button: this version asks no more.
    static void setDone();

    static void resetForTests();
};
