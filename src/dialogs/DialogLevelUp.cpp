/*
 * Builds the level-up dialog in its constructor: the reward list is read from the player model
 * first, then the face, the title, one picture and label per reward, and the buttons are laid out
 * on a shared content layer. Both buttons end in close(), which starts the dismissal and then runs
 * the owner's completion at most once; "Share" first cancels autospin and posts a feed story.
 * destroy() cancels the subscriptions and drops the completion before the base class is torn down.
 */
#include "dialogs/DialogLevelUp.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "PowerupSelection/RewardImage.h"
#include "ReplyReader.h"
#include "SlotMachineSingleton.h"
#include "UserInfo.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "dialogs/DialogParts.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "social/FacebookHelper.h"
#include "widgets/ReadableColor.h"

namespace {

constexpr std::size_t kLabelColor = 4;
constexpr float kTitleWidth = 220.0f;
constexpr float kTitleHeight = 40.0f;
constexpr float kLabelWidth = 80.0f;
constexpr float kLabelHeight = 20.0f;
constexpr float kButtonBottomInset = 12.0f;

// The level is read when the story is built, that is, when "Share" is pressed, not when the dialog
// opens.
FeedStory levelUpStory() {
    return {.name = "Vantorra",
            .caption = "Reached Level " + std::to_string(UserInfo::getInstance().experienceLevel),
            .description = "Check out Vantorra and build your Tower into the sky!",
            .link = GameConstants::GAME_PAGE_LINK(),
            .picture = GameConstants::STATIC_ROOT() + "feed/levelup_tower.png"};
}

}  // namespace

std::vector<DialogLevelUp::Reward> DialogLevelUp::rewardsFrom(const nlohmann::json& levelUpRewards) {
    std::vector<Reward> rewards;
    // Anything but a JSON object, null included, gives an empty list, and the dialog then shows
    // only its title and buttons.
    if (!levelUpRewards.is_object()) {
        return rewards;
    }
    for (const auto& [type, value] : levelUpRewards.items()) {
        const std::int64_t amount = ReplyReader::integerOf(&value);
        // Skipped entries take no slot: amounts of 500, 0 and 2 give two rewards at indexes 0 and
        // 1, and addRewards() places them by those indexes.
        if (amount >= 1) {
            rewards.push_back({type, amount});
        }
    }
    return rewards;
}

// rewards_ is filled in the initialiser list because addRewards() reads it from the constructor's
// body. An explicit `socialLogIn` wins over the player model, even when it is false.
DialogLevelUp::DialogLevelUp(std::optional<bool> socialLogIn)
    : rewards_(rewardsFrom(UserInfo::getInstance().levelUpRewards)), content_(engine::Sprite::create()) {
    content_->setX(kContentX);
    addChild(content_);
    // With its pivot at the centre, the background spans minus to plus half its height around the
    // layer's origin; the y positions of the title, rewards and buttons all count from there.
    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_square"));
    GameDisplayHelpers::SetPivotPointToCenter(*background);
    content_->addChild(background);
    addTitle();
    addRewards();
    addButtons(background->height(), socialLogIn.value_or(UserInfo::getInstance().facebookEnabled()));
}

void DialogLevelUp::addTitle() {
    auto title = engine::TextField::create(kTitleWidth, kTitleHeight, "Level Up!",
                                           std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE), 28,
                                           GameConstants::COLOR_PLATINUM);
    GameDisplayHelpers::SetPivotPointToCenter(*title);
    title->setY(kTitleY);
    content_->addChild(title);
    GameDisplayHelpers::animateLabel(title, kTitlePopDelay);
}

void DialogLevelUp::addRewards() {
    // The machine's colour, darkened where it would not read on the dialog's face.
    const std::uint32_t labelColor = ReadableColor::darkenedAgainst(
        SlotMachineSingleton::getInstance().machineColors().at(kLabelColor), ReadableColor::kDialogFace);
    for (std::size_t i = 0; i < rewards_.size(); ++i) {
        const Reward& reward = rewards_[i];
        // Slots run rightwards from a fixed start and are not re-centred for the count: two
        // rewards stand at -45 and 45, a single one at -45, a third at 135.
        const float x = kFirstRewardX + kRewardSpacing * static_cast<float>(i);
        auto picture = RewardImage::getRewardImage(reward.rewardType, reward.amount);
        picture->setPosition(x, kRewardY);
        content_->addChild(picture);
        // pictures_ and labels_ grow together, so index i in either one belongs to rewards_[i].
        pictures_.push_back(picture);

        const bool credits = reward.rewardType == GameConstants::CREDITS;
        auto label = engine::TextField::create(
            kLabelWidth, kLabelHeight, credits ? "Credits" : "x" + std::to_string(reward.amount),
            std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL), 12, labelColor);
        GameDisplayHelpers::SetPivotPointToCenter(*label);
        label->setPosition(x, kRewardY + kLabelBelowReward);
        content_->addChild(label);
        labels_.push_back(std::move(label));
    }
}

void DialogLevelUp::addButtons(float backgroundHeight, bool social) {
    close_ =
        DialogParts::button("Close", social ? GameConstants::COLOR_GREY_LIGHT : DialogParts::machineColor());
    // Keeps the button's lower edge 12 points above the background's, taking its position as its
    // centre: a face 200 high and a button 40 high give 100 - 20 - 12 = 68.
    const float y = backgroundHeight / 2.0f - close_->height() / 2.0f - kButtonBottomInset;
    close_->setY(y);
    content_->addChild(close_);
    closePressed_ = close_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { close(); });
    // Without a social log-in "Close" keeps its centred x, and share_ and its subscription stay
    // empty.
    if (!social) {
        return;
    }
    // The offset comes from the width of "Close" alone: a width of 80 puts the two centres at -50
    // and 50, which leaves twice kButtonGap between buttons of equal width.
    const float offset = close_->width() / 2.0f + kButtonGap;
    close_->setX(-offset);
    share_ = DialogParts::button("Share", kShareColor);
    share_->setPosition(offset, y);
    content_->addChild(share_);
    sharePressed_ = share_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { share(); });
}

void DialogLevelUp::share() {
    // A second tap during the slide-out must not post the story again.
    if (isClosing() || isFinished()) {
        return;
    }
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::AUTOSPIN_CANCEL);
    // The feed dialog's outcome is not awaited: the dialog closes at once and play goes on.
    FacebookHelper::publishFeedStoryWithParams(levelUpStory());
    close();
}

void DialogLevelUp::close() {
    if (isClosing() || isFinished()) {
        return;
    }
    const auto self = shared_from_this();  // the completion may let go of the dialog
    dismissDialog(true);
    // The completion is moved to a local and the member emptied before the call, so it cannot run
    // twice, and a destroy() from inside it does not delete the function being run. The explicit
    // nullptr is needed because a moved-from std::function has an unspecified value.
    if (auto completion = std::move(completionBlock)) {
        completionBlock = nullptr;
        completion();
    }
}

void DialogLevelUp::destroy() {
    // The handlers capture a bare `this`, so they are cancelled before the parts they use are
    // released. A completion that has not run by now is dropped, not called.
    closePressed_.cancel();
    sharePressed_.cancel();
    completionBlock = nullptr;
    pictures_.clear();
    labels_.clear();
    close_.reset();
    share_.reset();
    content_.reset();
    ModalDialog::destroy();
}
