#pragma once

// The kinds of quest popup; a QuestInfo carries one of these codes.
struct QuestType {
    static constexpr int CREDIT_GOAL = 7001;
    static constexpr int PRIZE_SET = 7002;
    static constexpr int REEL_ITEM = 7003;
};
