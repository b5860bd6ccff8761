#pragma once

#include <string>

// Script steps that play a returning player's daily bonus in the e2e window (960x540, a stage of
// 568 by 320 points): "Spin!" at the wheel's centre, long enough for the wheel to stop and the
// server to pay, then Close once the bonuses show. Only for a lobby that offers the bonus: without
// it the taps would land on the tower.
namespace daily_bonus_script {

inline constexpr const char* kSpinTap = "tap 187 133\n";
inline constexpr const char* kCloseTap = "tap 445 242\n";
// The longest spin (five turns and the widest landing) rests after about 14 s; the prize's
// coins take up to 2.8 s more before Close shows.
inline constexpr const char* kSpinWait = "wait 18\n";

inline std::string spin() {
    return std::string(kSpinTap) + kSpinWait;
}

inline std::string playAndClose() {
    return spin() + kCloseTap + "wait 1\n";
}

}  // namespace daily_bonus_script
