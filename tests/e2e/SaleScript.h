#pragma once

#include <string>

// Script steps for the bundle sale screen that a fresh account's lobby pops up after its daily
// bonus, in the e2e window (960x540, a stage of 568 by 320 points): the screen's close button and
// its purchase button, each followed by the time the screen takes to go.
namespace sale_script {

inline constexpr const char* kCloseTap = "tap 456 73\n";
inline constexpr const char* kBuyTap = "tap 284 220\n";

inline std::string close() {
    return std::string(kCloseTap) + "wait 1\n";
}

}  // namespace sale_script
