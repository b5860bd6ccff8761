#pragma once

#include <string>

// Script steps for the friend picker that a social player's first lobby of the day queues as its
// invitation, after the daily bonus and the sale, in the e2e window (960x540, a stage of 568 by
// 320 points): its close button and its "Select All & Send", each followed by the time it takes.
namespace invite_script {
inline constexpr const char* kCloseTap = "tap 476 43\n";
inline constexpr const char* kSelectAllAndSendTap = "tap 406 264\n";
inline std::string close() {
    return std::string(kCloseTap) + "wait 1\n";
}
inline std::string selectAllAndSend() {
    return std::string(kSelectAllAndSendTap) + "wait 3\n";
}
}  // namespace invite_script
