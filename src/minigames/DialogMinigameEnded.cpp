/*
 * Turns a tally of won rewards and the offer's multiplier into a results dialog, built in one pass
 * by the constructor. The tally first becomes a list of columns, and whether that list is empty
 * decides both the sound and the body: an apology, or a row of pictures with labels and, where a
 * powerup has the multiplier's factor, a badge with a short note. The pieces are placed relative
 * to the middle of the background, so its measured size is passed to the methods that need an
 * edge. Closing goes through one button subscription, which is cancelled on the first press and
 * again on destroy.
 */
#include "minigames/DialogMinigameEnded.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "Multipliers/MultiplierDefinitions.h"
#include "PowerupSelection/PowerupImage.h"
#include "PowerupSelection/RewardImage.h"
#include "SlotMachineSingleton.h"
#include "SoundPlayer.h"
#include "dialogs/DialogParts.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "widgets/ReadableColor.h"

namespace {

// Dark enough to read on the background's yellow header band.
constexpr std::uint32_t kWinningsGrey = 0x5C5C5C;
constexpr float kTitleTopInset = 25.0f;
constexpr float kCloseBottomInset = 35.0f;
constexpr float kLabelWidth = 70.0f;
constexpr float kLabelHeight = 30.0f;
constexpr float kWinningsWidth = 80.0f;
constexpr float kWinningsHeight = 45.0f;
constexpr float kWinningsGap = 30.0f;  // from the badge's centre to the text's left edge

// The machine's fifth colour, darkened where it would not read on the dialog's face.
std::uint32_t dialogColor() {
    const auto colors = SlotMachineSingleton::getInstance().machineColors();
    return ReadableColor::darkenedAgainst(
        colors.size() > 4 ? colors[4] : SlotMachineSingleton::DEFAULT_MACHINE_COLOR,
        ReadableColor::kDialogFace);
}

}  // namespace

std::vector<DialogMinigameEnded::Column> DialogMinigameEnded::columnsFor(const MinigameRewards& rewards,
                                                                         int multiplier) {
    // Taking the factor as at least 1 keeps a zero or negative multiplier from wiping out the
    // winnings or turning them negative.
    const std::int64_t factor = multiplier < 1 ? 1 : multiplier;
    const std::pair<std::string_view, std::int64_t> counts[] = {
        {GameConstants::CREDITS, rewards.credits},
        {GameConstants::MULTIPLIER_X2, rewards.multiplierX2},
        {GameConstants::MULTIPLIER_X3, rewards.multiplierX3},
        {GameConstants::MULTIPLIER_X4, rewards.multiplierX4},
        {GameConstants::MULTIPLIER_X5, rewards.multiplierX5}};
    std::vector<Column> columns;
    for (const auto& [type, count] : counts) {
        // The product decides, so zero and negative counts drop out. With 100 credits, two x2 and
        // multiplier 3, the list holds 300 credits and 6 x2, and nothing for x3 to x5.
        if (count * factor >= 1) {
            columns.push_back({std::string(type), count * factor});
        }
    }
    return columns;
}

DialogMinigameEnded::DialogMinigameEnded(const MinigameRewards& rewards, int multiplier)
    : columns_(columnsFor(rewards, multiplier)) {
    setModalBackgroundOpacity(kBackgroundOpacity);
    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_wide"));
    // With its pivot in the middle, the background reaches half its size to each side of the
    // dialog's origin. The title, badge and close button count on this when they start from minus
    // or plus half the height or width.
    GameDisplayHelpers::SetPivotPointToCenter(*background);
    addChild(background);
    const float width = background->width();
    const float height = background->height();
    const std::uint32_t color = dialogColor();

    addTitle(height);
    if (columns_.empty()) {
        SoundPlayer::playEffect("too_bad_horn");
        addSorry(width, color);
    } else {
        SoundPlayer::playEffect("good_melody");
        addColumns(color);
        addMultiplierNote(multiplier, width, height);
    }
    addCloseButton(height, color);
}

void DialogMinigameEnded::addTitle(float backgroundHeight) {
    auto title = DialogParts::centredText(200.0f, 36.0f, "Results", GameConstants::FONT_CANDAL_SHADOW_STROKE,
                                          28, GameConstants::COLOR_PLATINUM);
    title->setY(-backgroundHeight / 2.0f + kTitleTopInset);
    addChild(title);
}

void DialogMinigameEnded::addColumns(std::uint32_t labelColor) {
    // Spreads the columns evenly around x = 0: one stands at 0, two at -45 and 45, three at -90, 0
    // and 90. The list must not be empty, because size() - 1 is unsigned and would wrap round; the
    // constructor calls this only when there is a column.
    const float firstX = -kColumnSpacing * static_cast<float>(columns_.size() - 1) / 2.0f;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const Column& column = columns_[i];
        const float x = firstX + kColumnSpacing * static_cast<float>(i);
        auto picture = RewardImage::getRewardImage(column.rewardType, column.shownAmount);
        picture->setPosition(x, -kPicturesAboveCentre);
        addChild(picture);

        const bool credits = column.rewardType == GameConstants::CREDITS;
        // The label of a credits column is only the word, so the amount reaches the player through
        // the picture, which is given it too. Other kinds repeat it, as in "x6".
        auto label = DialogParts::centredText(kLabelWidth, kLabelHeight,
                                              credits ? "Credits" : "x" + std::to_string(column.shownAmount),
                                              GameConstants::FONT_CANDAL_SHADOW, 12, labelColor);
        label->setPosition(x, -kPicturesAboveCentre + kLabelBelowPicture);
        addChild(label);
        labels_.push_back(std::move(label));
    }
}

void DialogMinigameEnded::addSorry(float backgroundWidth, std::uint32_t labelColor) {
    sorry_ = DialogParts::centredText(backgroundWidth - 60.0f, 40.0f, "Sorry! Better luck next time!",
                                      GameConstants::FONT_CANDAL_SHADOW, 28, labelColor);
    addChild(sorry_);
}

void DialogMinigameEnded::addMultiplierNote(int multiplier, float backgroundWidth, float backgroundHeight) {
    // A multiplier of 1 or less skips the lookup, as the amounts shown are then the plain counts.
    const auto* powerup =
        multiplier > 1 ? MultiplierDefinitions::getInstance().getMultiplierByFactor(multiplier) : nullptr;
    if (!powerup) {
        return;  // no powerup has this factor: the amounts say it all
    }
    const float badgeX = -backgroundWidth / 2.0f + kBadgeInset;
    const float badgeY = -backgroundHeight / 2.0f + kBadgeInset;
    auto badge = PowerupImage::imageFromPowerupType(powerup->multiplierString);
    badge->setPosition(badgeX, badgeY);
    addChild(badge);

    // The powerup's own verb completes the sentence, so the wording follows the badge beside it.
    winnings_ = engine::TextField::create(kWinningsWidth, kWinningsHeight,
                                          "Winnings\nhave been\n" + powerup->actionVerb + "!",
                                          std::string(GameConstants::FONT_HELVETICA), 12, kWinningsGrey);
    winnings_->setAutoScale(true);
    // Raised by half the text's height, 22.5, to bring the middle of the text level with the
    // badge's centre.
    winnings_->setPosition(badgeX + kWinningsGap, badgeY - kWinningsHeight / 2.0f);
    addChild(winnings_);
}

void DialogMinigameEnded::addCloseButton(float backgroundHeight, std::uint32_t color) {
    close_ = DialogParts::button("Close", color);
    close_->setY(backgroundHeight / 2.0f - kCloseBottomInset);
    addChild(close_);
    // The handler holds a bare `this`, so the subscription is kept in a member that destroy can
    // cancel.
    closePressed_ = close_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) {
        closePressed_.cancel();  // one close; the game's callback follows the slide
        dismissDialog(true);
    });
}

// Cancels the press first, so that no late tap can start a dismissal on a dialog being taken
// apart, then lets go of the pieces before the base class cleans up.
void DialogMinigameEnded::destroy() {
    closePressed_.cancel();
    labels_.clear();
    sorry_.reset();
    winnings_.reset();
    close_.reset();
    ModalDialog::destroy();
}
