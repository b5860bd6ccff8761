#pragma once

class ReplyReader;

// The steps that several game-server replies share, each writing what the reply says about
// the player into `UserInfo`. A step whose source the reply lacks changes nothing (medals
// excepted: absent counts read as 0).
class ReplySteps {
public:
    // `level_progress`: level, its range and the experience within it.
    static void levelProgress(const ReplyReader& reply);
    // `multipliers`: each listed stock, then "MULTIPLIER_COUNT_UPDATE" (also for an empty list).
    static void powerupCounts(const ReplyReader& reply);
    // `tier_1_medals` to `tier_4_medals`.
    static void medals(const ReplyReader& reply);
    // `bonus_seconds_remaining`, when it is a number other than 0.
    static void creditBonusTimer(const ReplyReader& reply);
    // `bundle_package`: taken only while no unexpired sale is held.
    static void bundleSale(const ReplyReader& reply);
};
