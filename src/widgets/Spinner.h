#pragma once

#include <memory>

#include "engine/display/Image.h"

// The wait spinner of the indicators: the packaged spinner picture turning once every 3 s at a
// steady speed, for as long as it exists. Its turn belongs to it and stops with it.
class Spinner {
public:
    static constexpr double kTurnSeconds = 3.0;

    Spinner() = delete;
    // Pivot at its centre, already turning.
    static std::shared_ptr<engine::Image> create();
    static void stop(const std::shared_ptr<engine::Image>& spinner);
};
