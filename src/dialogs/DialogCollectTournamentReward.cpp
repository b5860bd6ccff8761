/*
 * Shows a player's standing in a finished tournament and collects its prize. The constructor
 * builds the layout and starts the dots; the end of the opening animation calls collectReward,
 * which hands the request to the owner's requestCollect. The owner answers with showReward or
 * showFailure, and both are ignored unless awaitsReply holds. Three flags carry the state: asked_
 * limits the dialog to one request, loading_ to one answer, and gone_ shuts everything off once
 * the dialog closes or is destroyed.
 */
#include "dialogs/DialogCollectTournamentReward.h"

#include <algorithm>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "Leaderboard/TournamentStanding.h"
#include "dialogs/DialogParts.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kTitleSize = 28.0f;
constexpr float kTitleHeight = 36.0f;
// Offsets named after an edge are measured from that edge of the panel; build converts them to
// coordinates whose origin is the panel's centre.
constexpr float kTitleBelowTop = 26.0f;
constexpr float kSideMargin = 14.0f;
constexpr float kColumnWidth = 110.0f;
constexpr float kPrizeBelowTop = 90.0f;
constexpr float kColumnLineHeight = 26.0f;
constexpr float kCreditTitleWidth = 230.0f;
constexpr float kCreditTitleHeight = 40.0f;
constexpr float kCreditTitleRight = 12.0f;
constexpr float kNoteBelowCredits = 36.0f;
constexpr float kNoteHeight = 36.0f;
constexpr float kCloseAboveBottom = 14.0f;

}  // namespace

DialogCollectTournamentReward::DialogCollectTournamentReward(std::shared_ptr<TournamentResultInfo> resultInfo,
                                                             std::weak_ptr<BalanceManager> balanceManager)
    : resultInfo_(std::move(resultInfo)),
      steps_(std::move(balanceManager), CoinFlyOutSettings::tournamentPrize(), kDotSeconds) {
    setDialogPriority(kPriority);
    setModalBackgroundOpacity(kBackgroundOpacity);
    build();
    // The dots run while the dialog still waits its turn in the queue.
    steps_.startDots(creditTitle_);
    // requestCollect is read only when this runs, so the owner can set it after construction, as
    // long as that is before the opening animation ends.
    onOpenAnimationComplete = [this] { collectReward(); };
}

std::string DialogCollectTournamentReward::topShareText(const TournamentResultInfo& result) {
    return "Top " + std::to_string(TournamentStanding::topShare(result.rank, result.usersPlayed)) + "%";
}

std::string DialogCollectTournamentReward::rankText(const TournamentResultInfo& result) {
    return "Rank #" + GameHelpers::AddCommas(result.rank) + " of " +
           GameHelpers::AddCommas(result.usersPlayed);
}

void DialogCollectTournamentReward::build() {
    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_wide"));
    GameDisplayHelpers::SetPivotPointToCenter(*background);
    addChild(background);
    const float width = background->width();
    const float height = background->height();

    const std::string tier = GameHelpers::getTitleForTier(resultInfo_->tier);
    title_ = DialogParts::centredText(width - 2.0f * kSideMargin, kTitleHeight, tier + " Award!",
                                      GameConstants::FONT_CANDAL_SHADOW_STROKE, kTitleSize,
                                      GameConstants::COLOR_PLATINUM);
    // The top edge lies at -height / 2. For a panel 280 high the title's centre is at -140 + 26 =
    // -114.
    title_->setY(-height / 2.0f + kTitleBelowTop);
    addChild(title_);

    // Passes the left edge of the standing column, already inside the side margin, and the panel's
    // bare top edge.
    buildStanding(-width / 2.0f + kSideMargin, -height / 2.0f);

    // Coins burst under the credit title, which stays readable above them.
    coinLayer_ = engine::Sprite::create();
    // The layer covers part of the dialog while coins fly, and must not take taps meant for what
    // lies under it.
    coinLayer_->setTouchable(false);
    addChild(coinLayer_);
    creditTitle_ = DialogParts::centredText(kCreditTitleWidth, kCreditTitleHeight, "",
                                            GameConstants::FONT_CANDAL_SHADOW_STROKE, kTitleSize,
                                            GameConstants::COLOR_PLATINUM);
    // Left-aligned while loading, so the dots grow away from the word.
    creditTitle_->setHorizontalAlign(engine::HorizontalAlign::Left);
    // Gives the centre of a field whose right edge stays 12 inside the panel. For a width of 460
    // that is 230 - 12 - 115 = 103.
    const float creditX = width / 2.0f - kCreditTitleRight - kCreditTitleWidth / 2.0f;
    creditTitle_->setPosition(creditX, 0.0f);
    addChild(creditTitle_);
    note_ = DialogParts::centredText(kCreditTitleWidth, kNoteHeight, "", GameConstants::FONT_HELVETICA, 12.0f,
                                     GameConstants::COLOR_GREY);
    note_->setPosition(creditX, kNoteBelowCredits);
    addChild(note_);

    close_ = DialogParts::button("Close", DialogParts::machineColor());
    close_->setY(height / 2.0f - kCloseAboveBottom - close_->height() / 2.0f);
    addChild(close_);
    closePressed_ =
        close_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { onCloseTapped(); });
}

void DialogCollectTournamentReward::buildStanding(float left, float top) {
    // With a panel 460 wide, left is -230 + 14 = -216 and the column's centre is -216 + 55 = -161.
    const float centreX = left + kColumnWidth / 2.0f;
    const std::string tier = GameHelpers::getTitleForTier(resultInfo_->tier);
    auto prize =
        engine::Image::create(Assets::GetTexture(GameHelpers::getPrizePictureForTier(resultInfo_->tier)));
    GameDisplayHelpers::SetPivotPointToCenter(*prize);
    prize->setPosition(centreX, top + kPrizeBelowTop);
    addChild(prize);
    // The first line starts right under the picture, whatever its height: half the picture down
    // from its centre, then half a line to reach the text's own centre.
    const float below = top + kPrizeBelowTop + prize->height() / 2.0f + kColumnLineHeight / 2.0f;
    struct Line {
        std::string text;
        std::string_view font;
        float size;
    };
    const Line lines[] = {{tier, GameConstants::FONT_CANDAL_SHADOW, 28.0f},
                          {topShareText(*resultInfo_), GameConstants::FONT_CANDAL_SHADOW, 28.0f},
                          {rankText(*resultInfo_), GameConstants::FONT_HELVETICA, 12.0f}};
    float y = below;
    for (const Line& line : lines) {
        auto field = DialogParts::centredText(kColumnWidth, kColumnLineHeight, line.text, line.font,
                                              line.size, GameConstants::COLOR_GREY);
        field->setPosition(centreX, y);
        addChild(field);
        // Lines advance by 26 * 0.95 = 24.7, slightly less than a field's height, which draws the
        // three together.
        y += kColumnLineHeight * 0.95f;
    }
}

void DialogCollectTournamentReward::stopLoading() {
    // Clearing loading_ makes awaitsReply false, so a second reply of either kind is dropped.
    loading_ = false;
    steps_.stopDots();
    creditTitle_->setHorizontalAlign(engine::HorizontalAlign::Center);
}

void DialogCollectTournamentReward::collectReward() {
    // A dialog closed while it slid in asks for nothing; one request per dialog.
    if (gone_ || isClosing() || asked_ || !requestCollect) {
        return;
    }
    // Set before the call, so an owner that answers or calls back at once cannot cause a second
    // request.
    asked_ = true;
    // The callback takes a weak pointer, so an owner waiting for the server does not keep a closed
    // dialog alive.
    requestCollect(std::static_pointer_cast<DialogCollectTournamentReward>(shared_from_this()));
}

void DialogCollectTournamentReward::showReward() {
    // Also covers a reply arriving after Close, when the title must stay as it was.
    if (!awaitsReply()) {
        return;
    }
    stopLoading();
    creditTitle_->setText(GameHelpers::AddCommas(static_cast<double>(resultInfo_->rewardAmount)) +
                          " Credits!");
    steps_.fly(*coinLayer_, resultInfo_->rewardAmount);
}

void DialogCollectTournamentReward::showFailure() {
    if (!awaitsReply()) {
        return;
    }
    // Dots first, then the text: a running tick would write "Loading" over the result.
    stopLoading();
    creditTitle_->setText("Not Collected");
    note_->setText("The prize could not be collected.\nTry again from the list.");
}

void DialogCollectTournamentReward::onCloseTapped() {
    if (gone_ || isClosing()) {
        return;
    }
    // Holds the dialog until the method returns, since dismissing it may release the last outside
    // reference.
    const auto self = shared_from_this();
    // Rolls the bar up and stops the coins before the closing animation, so the balance is settled
    // while the dialog leaves.
    steps_.close();
    gone_ = true;
    dismissDialog(true);
}

void DialogCollectTournamentReward::destroy() {
    gone_ = true;
    closePressed_.cancel();
    steps_.release();
    // Frees whatever the owner bound into the callback; collectReward treats an empty one as
    // nothing to ask.
    requestCollect = nullptr;
    if (close_) {
        close_->removeFromParent();
        close_.reset();
    }
    ModalDialog::destroy();
}
