#pragma once

#include <string>
#include <string_view>

// How far the first-time introduction has come: the builder's buttons move it on, and each floor
// that lands reads it to know which line its riding builder says. Lives for the whole run and is
// never stored, so a new install that quits halfway starts the introduction over.
class BeginningAnimationSteps {
public:
    static constexpr std::string_view DROPPED_BASE = "DROPPED_BASE";
    static constexpr std::string_view DROPPED_FIRST_FLOOR = "DROPPED_FIRST_FLOOR";
    static constexpr std::string_view FINISHED = "FINISHED";

    // Empty until the player accepts the builder's welcome.
    static inline std::string currentStep;

    static bool isAt(std::string_view step) { return currentStep == step; }
    static void moveTo(std::string_view step) { currentStep = std::string(step); }
    static void resetForTests() { currentStep.clear(); }
};
