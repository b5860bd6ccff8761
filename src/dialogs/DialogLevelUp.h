#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine

// "Level Up!" after a spin that raised the player's level: the rewards the level brought (the
// spin reply already counted them into the balance and the stocks, so the dialog only shows
// them), "Close" and, for a player logged in to the social network, "Share", which posts the
// news to the player's feed. The play state adds it over the machine and sets `completionBlock`,
// which runs the moment a button starts the slide-out.
class DialogLevelUp : public ModalDialog {
public:
    struct Reward {
        std::string rewardType;
        std::int64_t amount = 0;
    };

    static constexpr float kContentX = -110.0f;
    static constexpr float kTitleY = -84.0f;
    static constexpr double kTitlePopDelay = 0.5;
    static constexpr float kRewardSpacing = 90.0f;
    static constexpr float kFirstRewardX = -45.0f;
    static constexpr float kRewardY = -10.0f;
    static constexpr float kLabelBelowReward = 42.0f;
    static constexpr float kButtonGap = 10.0f;
    static constexpr std::uint32_t kShareColor = 0x35619E;

    // `socialLogIn` says whether "Share" is offered: the player model's social log-in unless told.
    explicit DialogLevelUp(std::optional<bool> socialLogIn = std::nullopt);
    static std::shared_ptr<DialogLevelUp> create(std::optional<bool> socialLogIn = std::nullopt) {
        return std::make_shared<DialogLevelUp>(socialLogIn);
    }

    // The rewards to show, in the order the object yields its keys; amounts are whole numbers and
    // those below 1 are left out (without a gap).
    static std::vector<Reward> rewardsFrom(const nlohmann::json& levelUpRewards);

    const std::vector<Reward>& rewards() const { return rewards_; }
    const std::vector<std::shared_ptr<engine::DisplayObject>>& rewardPictures() const { return pictures_; }
    const std::vector<std::shared_ptr<engine::TextField>>& rewardLabels() const { return labels_; }
    const std::shared_ptr<engine::Sprite>& contentLayer() const { return content_; }
    const std::shared_ptr<engine::Button>& closeButton() const { return close_; }
    // Null without a social log-in.
    const std::shared_ptr<engine::Button>& shareButton() const { return share_; }

    std::function<void()> completionBlock;

    void destroy() override;

private:
    void addTitle();
    void addRewards();
    void addButtons(float backgroundHeight, bool socialLogIn);
    void share();
    void close();

    std::vector<Reward> rewards_;
    std::shared_ptr<engine::Sprite> content_;
    std::vector<std::shared_ptr<engine::DisplayObject>> pictures_;
    std::vector<std::shared_ptr<engine::TextField>> labels_;
    std::shared_ptr<engine::Button> close_;
    std::shared_ptr<engine::Button> share_;
    engine::Subscription closePressed_;
    engine::Subscription sharePressed_;
};
