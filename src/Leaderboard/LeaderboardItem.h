#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Leaderboard/LeaderboardEntryData.h"
#include "engine/display/Sprite.h"

namespace engine {
class Image;
class TextField;
}  // namespace engine
class IncrementingTextField;

// One line of the tournament panel: a player's row of the list (rank, name, amount, tinted by
// prize tier, the player's own row highlighted) or the panel's next-tier row (tier title, its
// last rank, its top percentage and reward). The list owns the player rows, the panel the
// next-tier row; each is destroyed by its owner.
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
    };
    // Tiers 1 to 5; anything else is styled as a row not yet placed.
    static TierStyle styleFor(int tier);

    static std::shared_ptr<LeaderboardItem> initWithPlayerData(const LeaderboardEntryData& data,
                                                               bool isPlayersRow);
    static std::shared_ptr<LeaderboardItem> initWithCarrot(int tier, std::int64_t rank,
                                                           std::int64_t percentage, std::int64_t reward);

    // Counts rank and amount from the old figures to the data's; the player's row pops a higher amount.
    void updateWithPlayerData(int oldRank, std::int64_t oldTokens, const LeaderboardEntryData& data);
    void updateWithCarrotTier(int tier, std::int64_t rank, std::int64_t percentage, std::int64_t reward);
    int currentTier() const { return currentTier_; }
    void setCurrentTier(int tier);
    float backgroundWidth() const;

    std::string rankText() const;
    std::string amountText() const;
    std::string titleText() const;
    std::string percentageText() const;

    void destroy() override;

private:
    void buildRow(const LeaderboardEntryData& data);
    void buildCarrot();
    void restyle();
    void popAmount();

    bool isPlayersRow_ = false;
    bool isCarrot_ = false;
    int currentTier_ = 0;
    std::int64_t shownRank_ = 0;
    std::int64_t shownReward_ = 0;
    std::shared_ptr<engine::Image> background_;
    std::shared_ptr<engine::Image> highlight_;
    std::shared_ptr<IncrementingTextField> rank_;
    std::shared_ptr<engine::TextField> name_;
    std::shared_ptr<IncrementingTextField> amount_;
    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::TextField> percentage_;
};
