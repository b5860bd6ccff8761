/*
 * Builds a small modal dialog that tells the player how a finished tournament went, and closes it.
 * The constructor keeps its own copy of the result and lays out everything in one pass, with two
 * static helpers turning rank and field size into the sentences shown. Positions are measured from
 * the dialog's centre, with y growing downward. After that only the Close button acts: its first
 * trigger starts the dismissal, and destroy() unhooks the button before the base class tears down.
 */
#include "dialogs/DialogTournamentConclusion.h"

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

constexpr float kTitleSize = 24.0f;
constexpr float kTitleHeight = 34.0f;
constexpr float kTitleBelowTop = 26.0f;
constexpr float kSideMargin = 24.0f;
constexpr float kPictureRoom = 60.0f;
constexpr float kStandingY = -38.0f;
constexpr float kStandingSize = 35.0f;
constexpr float kStandingWidth = 200.0f;
constexpr float kStandingHeight = 20.0f;
constexpr float kRankY = -8.0f;
constexpr float kEncouragementY = 28.0f;
constexpr float kLineHeight = 24.0f;
constexpr float kCloseAboveBottom = 14.0f;

}  // namespace

// resultInfo_ must be filled before build() runs, because the texts are made there once and not
// refreshed later.
DialogTournamentConclusion::DialogTournamentConclusion(const TournamentResultInfo& resultInfo)
    : resultInfo_(resultInfo) {
    setDialogPriority(kPriority);
    setModalBackgroundOpacity(kBackgroundOpacity);
    build();
}

std::string DialogTournamentConclusion::standingText(const TournamentResultInfo& result) {
    const int top = TournamentStanding::topShare(result.rank, result.usersPlayed);
    // Exactly 50 still reads as "top"; from 51 on the sentence switches to the share counted from
    // the other end of the field.
    if (top > 50) {
        return "You were in the BOTTOM " +
               std::to_string(TournamentStanding::bottomShare(result.rank, result.usersPlayed)) + "%";
    }
    return "You were only in the top " + std::to_string(top) + "%";
}

std::string DialogTournamentConclusion::rankText(const TournamentResultInfo& result) {
    return "You ranked #" + GameHelpers::AddCommas(result.rank) + " of " +
           GameHelpers::AddCommas(result.usersPlayed);
}

void DialogTournamentConclusion::build() {
    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_wide"));
    GameDisplayHelpers::SetPivotPointToCenter(*background);
    addChild(background);
    const float width = background->width();
    const float height = background->height();

    auto title = DialogParts::centredText(
        width - 2.0f * kSideMargin, kTitleHeight, "The Previous Tourney Ended!",
        GameConstants::FONT_CANDAL_SHADOW_STROKE, kTitleSize, GameConstants::COLOR_PLATINUM);
    title->setY(-height / 2.0f + kTitleBelowTop);
    addChild(title);

    auto picture = engine::Image::create(Assets::GetTexture("tier_0"));
    GameDisplayHelpers::SetPivotPointToCenter(*picture);
    picture->setPosition(-width / 2.0f + kSideMargin + kPictureRoom / 2.0f, kRankY);
    addChild(picture);

    // The lines stand in the room right of the picture, centred there.
    const float textLeft = -width / 2.0f + kSideMargin + kPictureRoom;
    // For a 400 wide background textLeft is -116 and textWidth 292, which puts textX at 30. The
    // width cancels out, so the centre of the lines stays half of kPictureRoom right of the
    // dialog's centre.
    const float textWidth = width / 2.0f - kSideMargin - textLeft;
    const float textX = textLeft + textWidth / 2.0f;
    standing_ =
        DialogParts::centredText(kStandingWidth, kStandingHeight, standingText(resultInfo_),
                                 GameConstants::FONT_CANDAL_SHADOW, kStandingSize, GameConstants::COLOR_GREY);
    standing_->setPosition(textX, kStandingY);
    addChild(standing_);

    rank_ = DialogParts::centredText(textWidth, kLineHeight, rankText(resultInfo_),
                                     GameConstants::FONT_HELVETICA, 12.0f, GameConstants::COLOR_GREY);
    rank_->setPosition(textX, kRankY);
    addChild(rank_);

    // The bounds are the first and last index of the six kEncouragements and must follow the
    // array's size. An index past the end makes at() throw instead of reading beyond it.
    const auto line = static_cast<std::size_t>(GameHelpers::RandomBetween(0, 5));
    encouragement_ =
        DialogParts::centredText(textWidth, 2.0f * kLineHeight, std::string(kEncouragements.at(line)),
                                 GameConstants::FONT_HELVETICA, 14.0f, GameConstants::COLOR_GREY);
    encouragement_->setPosition(textX, kEncouragementY);
    addChild(encouragement_);

    close_ = DialogParts::button("Close", GameConstants::COLOR_DARK_BLUE);
    close_->setY(height / 2.0f - kCloseAboveBottom - close_->height() / 2.0f);
    addChild(close_);
    closePressed_ =
        close_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { onCloseTapped(); });
}

void DialogTournamentConclusion::onCloseTapped() {
    // The button can trigger again while the dialog is still sliding out; the flag is never
    // lowered, so dismissDialog() is called from here once at most.
    if (closing_) {
        return;
    }
    closing_ = true;
    dismissDialog(true);
}

void DialogTournamentConclusion::destroy() {
    // The listener captures a bare this, so it is cancelled before the members it leads to are
    // released.
    closePressed_.cancel();
    if (close_) {
        close_->removeFromParent();
        close_.reset();
    }
    standing_.reset();
    rank_.reset();
    encouragement_.reset();
    ModalDialog::destroy();
}
