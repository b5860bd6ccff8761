/*
 * Builds the "Earn Stars!" dialog and plays the drop of newly earned stars into it. The
 * constructor reads the owner's objectiveInfo once to lay out frame, panels, stars and columns, so
 * bars and captions keep the numbers they were built with. processStarEarned() queues one
 * animateStarEarned() per just-earned star; each announces STAR_EARNED and drops a full star over
 * the empty one, and onStarLanded() adds the sound, shake and sparkles. The owner is held weakly
 * and locked at each use, so the dialog does not keep it alive. onCloseTapped() and destroy() both
 * cut that link.
 */
#include "quests/DialogQuests.h"

#include <algorithm>
#include <string>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "SlotMachineSingleton.h"
#include "SoundPlayer.h"
#include "common/GameServices.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "quests/ObjectiveInfo.h"
#include "quests/ObjectiveMeter.h"
#include "quests/ObjectivesOwner.h"
#include "quests/Puzzle.h"
#include "quests/QuestProgressBar.h"
#include "quests/QuestSparkles.h"
#include "quests/ReelItemsGrid.h"
#include "quests/StarDrop.h"

namespace {

// Columns from the dialog's centre; the credit star stands higher than the other two.
constexpr float kCreditX = 0.0f;
constexpr float kReelItemsX = -140.0f;
constexpr float kCollectionX = 140.0f;
constexpr float kStarY = -62.0f;
constexpr float kCreditRise = 20.0f;
constexpr float kCaptionDrop = 40.0f;
constexpr float kCaptionSize = 10.0f;
// Dark enough to read on the dialog's cream face.
constexpr std::uint32_t kCaptionGrey = 0x666666;
constexpr std::uint32_t kCaptionOrange = 0x9A5A00;
// Centred on -140 and 140, the two panels span -218 to -62 and 62 to 218, which leaves 124 between
// them for the credit column.
constexpr float kPanelWidth = 156.0f;
constexpr float kPanelHeight = 170.0f;
constexpr float kPanelTop = -24.0f;
constexpr float kPanelOpacity = 0.03f;
constexpr float kPuzzleTop = 43.0f;
const engine::Rectangle kPanelSlice{10, 10, 2, 2};
// The frame: the huge background runs off the bottom of the screen.
constexpr float kFrameInset = 12.0f;
constexpr float kFrameExtraHeight = 60.0f;
constexpr float kFrameTop = 47.0f;
constexpr float kFrameMargin = 14.0f;
constexpr float kTitleSize = 24.0f;
// A drop lasts 0.6 s but the next starts after 0.5 s, so two neighbouring drops overlap for 0.1 s.
constexpr StarDrop kDrop{-60.0f, -180.0f, 3.0f, DialogQuests::kDropSeconds, engine::Ease::quadIn};
// In the order of ObjectiveMeter::Style: bar scale, count size, target size, check mark scale.
constexpr ObjectiveMeter::Style kCreditMeter{1.0f, 12.0f, 8.0f, 0.5f};
constexpr float kCreditBarGap = 8.0f;
constexpr int kCoinCount = 6;
constexpr float kCoinSpacing = 15.0f;
constexpr float kCoinsLeft = 50.0f;
constexpr float kCoinScale = 0.8f;
constexpr float kCollectionBarScaleY = 0.8f;
constexpr float kCollectionCountSize = 11.0f;
constexpr float kCollectionCheckScale = 0.4f;

// Callers must pass 1 to 3: the cast turns the -1 that star 0 gives into a huge index.
std::size_t slot(int starNumber) {
    return static_cast<std::size_t>(starNumber - 1);
}

}  // namespace

DialogQuests::DialogQuests(std::weak_ptr<ObjectivesOwner> owner) : owner_(std::move(owner)) {
    buildFrame();
    // Held for the whole build, because info below is a reference into what the owner holds.
    const auto held = owner_.lock();
    if (!held || !held->objectiveInfo) {
        return;  // a dialog of a machine already left shows only its frame and closes as usual
    }
    const auto& info = *held->objectiveInfo;
    // Children added later are drawn on top, so the panels go in before the stars and columns that
    // stand on them.
    buildPanel(kReelItemsX);
    buildPanel(kCollectionX);
    buildStar(ObjectiveInfo::kCreditStar, info, kCreditX, kStarY - kCreditRise);
    buildStar(ObjectiveInfo::kReelStar, info, kReelItemsX, kStarY);
    buildStar(ObjectiveInfo::kCollectionStar, info, kCollectionX, kStarY);
    buildCreditColumn(info);
    buildReelItemsColumn(info);
    buildCollectionColumn(info);
}

// Coordinates count from the dialog's centre. On a 480 x 320 screen the frame is 468 x 380 with
// its left edge at -234 and its top at 47 - 160 = -113, so it ends at 267, which is 107 below the
// screen's bottom edge at any height.
void DialogQuests::buildFrame() {
    const auto screen = GameDisplayHelpers::ScreenSize();
    auto frame = engine::Image::create(Assets::GetTexture("dialog_bg_huge"));
    frame->setSize(screen.width - kFrameInset, screen.height + kFrameExtraHeight);
    frame->setX(-frame->width() / 2.0f);
    const float top = kFrameTop - screen.height / 2.0f;
    frame->setY(top);
    addChild(frame);

    auto title = engine::TextField::create(160, 32, "Earn Stars!",
                                           std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE), kTitleSize,
                                           GameConstants::COLOR_PLATINUM);
    title->setAutoScale(true);
    title->setHorizontalAlign(engine::HorizontalAlign::Left);
    title->setX(frame->x() + kFrameMargin);
    title->setY(top + kFrameMargin / 2.0f);
    title->setTouchable(false);
    addChild(title);

    closeButton_ = engine::Button::create(Assets::GetTexture("button_close"));
    GameDisplayHelpers::SetPivotPointToCenter(*closeButton_);
    // The pivot is the button's centre, so half its size is added back: its right edge ends 14
    // inside the frame and its top edge 14 - 6 = 8 below the frame's top.
    closeButton_->setX(frame->x() + frame->width() - kFrameMargin - closeButton_->width() / 2.0f);
    closeButton_->setY(top + kFrameMargin + closeButton_->height() / 2.0f - 6.0f);
    addChild(closeButton_);
    // The listener holds a bare this, as shared_from_this() cannot be used in a constructor;
    // destroy() therefore has to cancel the subscription.
    closeTapped_ =
        closeButton_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { onCloseTapped(); });
}

void DialogQuests::buildPanel(float centreX) {
    auto panel = GameDisplayHelpers::slicedPicture("scale_black_rounded_20", kPanelSlice);
    panel->setSize(kPanelWidth, kPanelHeight);
    panel->setX(centreX - kPanelWidth / 2.0f);
    panel->setY(kPanelTop);
    panel->setAlpha(kPanelOpacity);
    panel->setTouchable(false);
    addChild(panel);
}

void DialogQuests::buildStar(int starNumber, const ObjectiveInfo& info, float x, float y) {
    // A just-earned star shows empty until its drop fills it.
    const bool full = info.earned(starNumber) && !info.justEarned(starNumber);
    auto star = engine::Image::create(Assets::GetTexture(full ? "star_full" : "star_empty"));
    GameDisplayHelpers::SetPivotPointToCenter(*star);
    star->setX(x);
    star->setY(y);
    star->setTouchable(false);
    addChild(star);
    // Kept so that the drop knows where to land; the full star is laid over this picture.
    stars_[slot(starNumber)] = star;
    static constexpr const char* kCaptions[] = {"Credit Winnings", "Reel Items", "Finish Collection"};
    // The caption goes by earned alone, so a just-earned star already has its orange caption while
    // its picture still waits empty for the drop.
    buildCaption(kCaptions[slot(starNumber)], info.earned(starNumber), x, y + kCaptionDrop);
}

void DialogQuests::buildCaption(const char* text, bool earned, float x, float y) {
    auto caption =
        engine::TextField::create(kPanelWidth, 14, text, std::string(GameConstants::FONT_CANDAL_TINY),
                                  kCaptionSize, earned ? kCaptionOrange : kCaptionGrey);
    GameDisplayHelpers::SetPivotPointToCenter(*caption);
    caption->setX(x);
    caption->setY(y);
    caption->setTouchable(false);
    addChild(caption);
}

// An earned star shows a full bar and the target as its count, even if the credits won are below
// it. Otherwise 2,500 of 10,000 gives a fraction of 0.25. A target of 0 counts as reached, which
// also avoids dividing by zero.
void DialogQuests::buildCreditColumn(const ObjectiveInfo& info) {
    const bool earned = info.earnedCreditStar();
    const double target = static_cast<double>(info.machineCreditsWonTarget);
    const double won = static_cast<double>(info.machineCreditsWon);
    const double shown = earned ? target : std::min(won, target);
    const double fraction = earned || target <= 0 ? 1.0 : won / target;
    const float barY = kStarY - kCreditRise + kCaptionDrop + kCreditBarGap;
    // The coins peek out from behind the bar.
    for (int i = 0; i < kCoinCount; ++i) {
        auto coin = engine::Image::create(Assets::GetTexture("icon_coin"));
        GameDisplayHelpers::SetPivotPointToCenter(*coin);
        coin->setScale(kCoinScale);
        // Six coins run from x = -50 to 25 in steps of 15. They must be added before the meter, or
        // they would cover the bar.
        coin->setX(kCreditX - kCoinsLeft + kCoinSpacing * static_cast<float>(i));
        coin->setY(barY + QuestProgressBar::kTrackDrop - 10.0f);
        coin->setTouchable(false);
        addChild(coin);
    }
    ObjectiveMeter::add(*baseLayer(), kCreditMeter, kCreditX, barY, fraction, shown, target);
}

void DialogQuests::buildReelItemsColumn(const ObjectiveInfo& info) {
    // The definitions are dereferenced unchecked, so they must not be null; ObjectiveInfo starts
    // out with an empty set of its own.
    auto grid = ReelItemsGrid::create(*info.reelItemDefinitions, info.earnedReelStar());
    grid->setX(kReelItemsX);
    grid->setY(kStarY + kCaptionDrop + ReelItemsGrid::kTopGap);
    addChild(grid);
}

void DialogQuests::buildCollectionColumn(const ObjectiveInfo& info) {
    const int target = info.machineWinOnlyTarget;
    // Only the label's number is capped: 7 of 6 reads "6/6" and gets the check mark.
    const int shown = std::min(info.machineWinOnlyCount, target);
    auto bar =
        QuestProgressBar::create(target > 0 ? static_cast<double>(info.machineWinOnlyCount) / target : 1.0);
    bar->setScaleY(kCollectionBarScaleY);
    bar->setX(kCollectionX);
    // Taking off the scaled track drop puts the track itself, not the bar's origin, at -62 + 40 +
    // 20 = -2, whatever kTrackDrop is.
    bar->setY(kStarY + kCaptionDrop - QuestProgressBar::kTrackDrop * kCollectionBarScaleY + 20.0f);
    addChild(bar);
    const float trackY = bar->y() + QuestProgressBar::kTrackDrop * kCollectionBarScaleY;
    // The bar is squeezed in height only, so trackRight() needs no scaling here, neither for the
    // label's width nor for the check mark.
    auto count = engine::TextField::create(bar->trackRight() * 2.0f, 20,
                                           std::to_string(shown) + "/" + std::to_string(target),
                                           std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE_SMALL),
                                           kCollectionCountSize, GameConstants::COLOR_PLATINUM);
    GameDisplayHelpers::SetPivotPointToCenter(*count);
    count->setX(kCollectionX);
    count->setY(trackY);
    count->setTouchable(false);
    addChild(count);
    // A target of 0 fills the bar but gets no check mark, unlike the credit column, where the
    // meter marks it as reached.
    if (target > 0 && shown == target) {
        ObjectiveMeter::addCheckMark(*baseLayer(), kCollectionX + bar->trackRight(), trackY,
                                     kCollectionCheckScale);
    }

    collectionPuzzle_ = Puzzle::create(info);
    const float panelLeft = kCollectionX - kPanelWidth / 2.0f;
    // Centres the puzzle in its panel, then moves it right by its background's padding: a width of
    // 120 and a padding of 4 give 62 + 4 + 18 = 84.
    collectionPuzzle_->setX(panelLeft + static_cast<float>(collectionPuzzle_->puzzleBgPadding) +
                            (kPanelWidth - static_cast<float>(collectionPuzzle_->puzzleWidth)) / 2.0f);
    collectionPuzzle_->setY(kPuzzleTop);
    addChild(collectionPuzzle_);
}

// Needs a dialog already held by a shared_ptr, since shared_from_this() throws otherwise. Call it
// once per showing: the just-earned flags stay set here, so a second call would queue the same
// drops again.
void DialogQuests::processStarEarned() {
    const auto owner = owner_.lock();
    if (!owner || !owner->objectiveInfo) {
        return;
    }
    double at = kFirstDropSeconds;
    const std::weak_ptr<DialogQuests> self = std::static_pointer_cast<DialogQuests>(shared_from_this());
    for (int star = ObjectiveInfo::kCreditStar; star <= ObjectiveInfo::kCollectionStar; ++star) {
        if (!owner->objectiveInfo->justEarned(star)) {
            continue;
        }
        // The delay grows only for stars that do drop: with just 2 and 3 earned they start at 1.0
        // and 1.5 s. The calls are queued under this dialog's weak pointer, the same key destroy()
        // uses to remove them.
        GameServices::juggler().delayedCall(self, at, [this, star] { animateStarEarned(star); });
        at += kDropSpacingSeconds;
    }
}

void DialogQuests::animateStarEarned(int starNumber) {
    if (starNumber < ObjectiveInfo::kCreditStar || starNumber > ObjectiveInfo::kCollectionStar ||
        !stars_[slot(starNumber)]) {
        return;
    }
    // Sent as the drop starts, not when it lands; ObjectiveButton listens for it and fills its own
    // star.
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::STAR_EARNED,
                                                     {{"starNumber", starNumber}});
    const std::weak_ptr<DialogQuests> self = std::static_pointer_cast<DialogQuests>(shared_from_this());
    // The landing callback holds the dialog weakly, so a drop that outlives it does nothing.
    landedStars_[slot(starNumber)] = kDrop.layOver(*stars_[slot(starNumber)], [self, starNumber] {
        if (const auto dialog = self.lock()) {
            dialog->onStarLanded(starNumber);
        }
    });
}

void DialogQuests::onStarLanded(int starNumber) {
    SoundPlayer::playEffect("thud");
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::SHAKE_MACHINE);
    const auto& landed = landedStars_[slot(starNumber)];
    // Sound and shake need no picture, but the sparkles need the landed star's position, and after
    // destroy() the slot is empty.
    if (!landed || !landed->parent()) {
        return;
    }
    QuestSparkles::burst(*baseLayer(), landed->x(), landed->y(), QuestSparkles::kStarLanding);
    // Raises the star to the last child index, above the sparkles just added and any later drop
    // still in flight.
    baseLayer()->setChildIndex(landed.get(), baseLayer()->numChildren() - 1);
}

// Returns a reference to the slot itself, which destroy() empties; copy the pointer to keep the
// picture. A number outside 1 to 3 gives a shared empty pointer.
const std::shared_ptr<engine::Image>& DialogQuests::star(int starNumber) const {
    static const std::shared_ptr<engine::Image> none;
    return starNumber >= ObjectiveInfo::kCreditStar && starNumber <= ObjectiveInfo::kCollectionStar
               ? stars_[slot(starNumber)]
               : none;
}

// The owner hears of the close first (it may open a move-on dialog), then the dialog slides out,
// and the chain's continuation runs at once rather than after the slide.
void DialogQuests::onCloseTapped() {
    // Keeps the dialog alive to the end of this method, as the callbacks below may release its
    // last other holder.
    const auto self = shared_from_this();
    closeTapped_.cancel();
    const auto owner = owner_.lock();
    owner_.reset();
    if (owner && owner->dialogQuestsIsClosing) {
        owner->dialogQuestsIsClosing();
    }
    dismissDialog(true);
    // Copied and cleared before the call, so it runs at most once and the running function
    // survives a change to the member.
    const auto completion = completionBlock;
    completionBlock = nullptr;
    if (completion) {
        completion();
    }
}

void DialogQuests::destroy() {
    owner_.reset();
    closeTapped_.cancel();
    completionBlock = nullptr;
    // Queued drops hold a bare this, so they have to go before the dialog does. weak_from_this()
    // does not throw when no shared_ptr owns the dialog.
    GameServices::juggler().removeAllOf(weak_from_this());
    collectionPuzzle_.reset();
    stars_ = {};
    landedStars_ = {};
    closeButton_.reset();
    ModalDialog::destroy();
}
