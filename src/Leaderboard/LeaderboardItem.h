#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Leaderboard/LeaderboardEncouragement.h"
#include "Leaderboard/LeaderboardEntryData.h"
#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

namespace engine {
class Image;
class TextField;
}  // namespace engine
class IncrementingTextField;
class LeaderboardWinFlight;

// One line of the tournament panel: a player's row of the list (rank, name, amount, tinted by
// prize tier, the player's own row highlighted), a simulated row standing for players between
// two shown ones, or the panel's next-tier row (tier title, its last rank, its top percentage and
// reward). The player's own row also cheers a climb (stars and a text) and takes in the flight of
// a spin's win. The list owns the player and simulated rows, the panel the next-tier row; each is
// destroyed by its owner.
class LeaderboardItem : public engine::Sprite {
public:
    static constexpr double kCountSeconds = 1.0;
    static constexpr double kPopGrowSeconds = 0.2;
    static constexpr double kPopReturnSeconds = 0.1;
    static constexpr float kPopScale = 1.2f;

    struct TierStyle {
        std::uint32_t background;
        std::uint32_t text;
        std::uint32_t highlight;
        // The player's texts lie on the highlight, not on the background.
        std::uint32_t playerText;
    };
    // Tiers 1 to 5; anything else is styled as a row not yet placed.
    static TierStyle styleFor(int tier);

    static std::shared_ptr<LeaderboardItem> initWithPlayerData(const LeaderboardEntryData& data,
                                                               bool isPlayersRow);
    static std::shared_ptr<LeaderboardItem> initWithDummyData(int rank, std::int64_t tokens,
                                                              const std::string& name);
    static std::shared_ptr<LeaderboardItem> initWithCarrot(int tier, std::int64_t rank,
                                                           std::int64_t percentage, std::int64_t reward);

    // Counts rank and amount from the old figures to the data's; the player's row pops a higher amount.
    void updateWithPlayerData(int oldRank, std::int64_t oldTokens, const LeaderboardEntryData& data);
    void updateWithCarrotTier(int tier, std::int64_t rank, std::int64_t percentage, std::int64_t reward);
    int currentTier() const { return currentTier_; }
    // Keeps the old tier as the previous one and restyles the row.
    void setCurrentTier(int tier, std::int64_t spotsToNextTier = 0);
    std::int64_t spotsToNextTier() const { return spotsToNextTier_; }

    // The texts that fit a climb of that many places past the named row, and one drawn of them.
    LeaderboardEncouragement::Candidates encouragementCandidates(
        std::int64_t ranksMovedUp, const std::optional<std::string>& passedName = {}) const;
    std::string getEncouragement(std::int64_t ranksMovedUp,
                                 const std::optional<std::string>& passedName = {}) const;
    // The player's row after a better rank: stars fall and an encouragement shows.
    void showMovingUp(std::int64_t ranksMovedUp, const std::optional<std::string>& passedName);

    // A spin's win flies in; a running flight is cut short. The landing broadcasts
    // "PROCESS_LEADERBOARD_DATA".
    void flyWinAmtIn(std::int64_t winAmount, double duration, int multiplierUsed, bool tourneyTimeUp = false);
    // A new spin started: the rest of a running flight goes faster.
    void expediteAnimation();
    const LeaderboardWinFlight* flight() const { return flight_.get(); }
    int starsShown() const;
    std::vector<std::string> encouragementTexts() const;
    float backgroundWidth() const;

    std::string rankText() const;
    std::string amountText() const;
    float amountScale() const;
    std::string titleText() const;
    std::string percentageText() const;

    void destroy() override;

private:
    void buildRow(const LeaderboardEntryData& data);
    float middle() const;
    void buildCarrot();
    void restyle();
    void popAmount();

    bool isPlayersRow_ = false;
    bool isCarrot_ = false;
    int currentTier_ = 0;
    int previousTier_ = 0;
    std::int64_t spotsToNextTier_ = 0;
    std::int64_t shownRank_ = 0;
    std::int64_t shownReward_ = 0;
    std::shared_ptr<engine::Sprite> starLayer_;
    std::shared_ptr<engine::Sprite> encouragementLayer_;
    std::shared_ptr<engine::Image> background_;
    std::shared_ptr<engine::Image> highlight_;
    std::shared_ptr<IncrementingTextField> rank_;
    std::shared_ptr<engine::TextField> name_;
    std::shared_ptr<IncrementingTextField> amount_;
    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::TextField> percentage_;
    std::unique_ptr<LeaderboardWinFlight> flight_;
    engine::Subscription spinStarted_;
};
