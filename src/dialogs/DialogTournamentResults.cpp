/*
 * Lays out a nearly full-screen list of finished tournaments beside a column of medal counts, and
 * passes a tap on an uncollected prize to the lobby. The constructor makes the rows first, then
 * background, medals, footer and list; the list comes last because it is placed by the title
 * height and column edge that the earlier steps store. Rows start out without knowledge of running
 * collects, and setLobby() brings them up to date. The lobby is held weakly and dropped as soon as
 * closing starts, which also stops further taps from claiming.
 */
#include "dialogs/DialogTournamentResults.h"

#include <algorithm>
#include <array>
#include <string>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "UserInfo.h"
#include "dialogs/DialogParts.h"
#include "dialogs/DialogTournamentResultsEntry.h"
#include "engine/controls/Button.h"
#include "engine/controls/ScrollContainer.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kBackgroundInset = 12.0f;
constexpr float kBackgroundOverhang = 40.0f;
constexpr float kTitleBelowTop = 28.0f;
constexpr float kTitleHeight = 40.0f;
constexpr float kTitleMaxWidth = 300.0f;
constexpr float kListBelowTitle = 50.0f;
constexpr float kEdgeMargin = 14.0f;
constexpr float kFirstMedalBelowTop = 75.0f;
constexpr float kMedalScale = 0.5f;
constexpr float kMedalTextLeft = 44.0f;
constexpr float kMedalTextWidth = 70.0f;
constexpr float kMedalTitleAbove = 10.0f;
constexpr float kMedalCountBelow = 8.0f;
constexpr float kCloseAboveBottom = 22.0f;
constexpr float kPlayerIdWidth = 200.0f;
constexpr float kPlayerIdAboveBottom = 12.0f;

// Only the vertical pivot moves to the middle, so a caller gives the left edge as x and the
// vertical centre as y.
std::shared_ptr<engine::TextField> leftText(const std::string& text, float width, float height, float size) {
    auto field = engine::TextField::create(
        width, height, text, std::string(GameConstants::FONT_CANDAL_SHADOW), size, GameConstants::COLOR_GREY);
    field->setHorizontalAlign(engine::HorizontalAlign::Left);
    field->setAutoScale(true);
    field->setPivotY(height / 2.0f);
    return field;
}

std::array<int, 4> medalCountsNow() {
    const UserInfo& user = UserInfo::getInstance();
    return {user.tier1MedalCount, user.tier2MedalCount, user.tier3MedalCount, user.tier4MedalCount};
}

}  // namespace

DialogTournamentResults::DialogTournamentResults(
    const std::vector<std::shared_ptr<TournamentResultInfo>>& results) {
    setDialogPriority(kPriority);
    setModalBackgroundOpacity(0.0f);
    for (const auto& result : results) {
        menuItems_.push_back(DialogTournamentResultsEntry::create(result));
    }
    buildBackground();
    buildMedals();
    buildFooter();
    buildList();
}

void DialogTournamentResults::buildBackground() {
    const auto screen = GameDisplayHelpers::ScreenSize();
    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_huge"));
    // With the picture centred, the overhang of 40 splits evenly: 20 points beyond the top of the
    // screen and 20 beyond the bottom.
    background->setSize(screen.width - kBackgroundInset, screen.height + kBackgroundOverhang);
    GameDisplayHelpers::SetPivotPointToCenter(*background);
    background->setTouchable(false);
    addChild(background);

    titleY_ = -screen.height / 2.0f + kTitleBelowTop;
    auto title = DialogParts::centredText(
        std::min(kTitleMaxWidth, screen.width - 2.0f * kMedalTextWidth), kTitleHeight, "Recent Tourneys",
        GameConstants::FONT_CANDAL_SHADOW_STROKE, 36.0f, GameConstants::COLOR_PLATINUM);
    title->setY(titleY_);
    addChild(title);
}

void DialogTournamentResults::buildMedals() {
    const auto screen = GameDisplayHelpers::ScreenSize();
    const auto counts = medalCountsNow();
    const float left = -screen.width / 2.0f + kEdgeMargin;
    for (int tier = 1; tier <= 4; ++tier) {
        // On a screen 320 high the four medals stand at -85, -25, 35 and 95.
        const float y =
            -screen.height / 2.0f + kFirstMedalBelowTop + kMedalSpacing * static_cast<float>(tier - 1);
        const std::string title = GameHelpers::getTitleForTier(tier);
        auto prize = engine::Image::create(Assets::GetTexture(GameHelpers::getPrizePictureForTier(tier)));
        GameDisplayHelpers::SetPivotPointToCenter(*prize);
        prize->setScale(kMedalScale);
        prize->setPosition(left + kMedalTextLeft / 2.0f, y);
        addChild(prize);

        auto name = leftText(title, kMedalTextWidth, 16.0f, 12.0f);
        // The name is 16 high around y - 10 and the count 20 high around y + 8, so they meet at y
        // - 2 without overlapping. A change to either height or offset has to keep that in
        // balance.
        name->setPosition(left + kMedalTextLeft, y - kMedalTitleAbove);
        addChild(name);
        auto count = leftText(std::to_string(counts[static_cast<std::size_t>(tier - 1)]), kMedalTextWidth,
                              20.0f, 16.0f);
        count->setPosition(left + kMedalTextLeft, y + kMedalCountBelow);
        addChild(count);
        // Pushed in tier order, so index 0 is tier 1; refreshRows() pairs these fields with
        // medalCountsNow() by index.
        medalCounts_.push_back(count);
    }
    // buildList() takes this as the left limit of its room, so the medals must be built before the
    // list.
    columnRight_ = left + kMedalTextLeft + kMedalTextWidth;
}

void DialogTournamentResults::buildFooter() {
    const auto screen = GameDisplayHelpers::ScreenSize();
    close_ = DialogParts::button("Close", GameConstants::COLOR_FACEBOOK_BLUE);
    close_->setPosition(-screen.width / 2.0f + kEdgeMargin + close_->width() / 2.0f,
                        screen.height / 2.0f - kCloseAboveBottom);
    addChild(close_);
    closePressed_ =
        close_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { closeDialog(); });

    // Without a player id the field is still created, with empty text, so playerId_ is set either
    // way.
    playerId_ = engine::TextField::create(
        kPlayerIdWidth, 16.0f, UserInfo::getInstance().playerId().value_or(""),
        std::string(GameConstants::FONT_CANDAL_TINY), 12.0f, GameConstants::COLOR_GREY_DARK);
    playerId_->setHorizontalAlign(engine::HorizontalAlign::Right);
    playerId_->setPivotY(8.0f);
    // The field's right edge lies kEdgeMargin inside the screen, and the right alignment makes ids
    // of different lengths end there.
    playerId_->setPosition(screen.width / 2.0f - kEdgeMargin - kPlayerIdWidth,
                           screen.height / 2.0f - kPlayerIdAboveBottom);
    addChild(playerId_);
}

// The rows stand one under the other without gaps; those scrolled wholly out of the window are
// hidden so a long list draws only what shows.
void DialogTournamentResults::buildList() {
    if (menuItems_.empty()) {
        return;
    }
    const auto screen = GameDisplayHelpers::ScreenSize();
    // The first row's size stands for all of them: it sets the list's width and the step from row
    // to row, so rows must be equally high to stack without gaps or overlap.
    const float rowWidth = menuItems_.front()->width();
    const float rowHeight = menuItems_.front()->height();
    list_ = engine::ScrollContainer::create(rowWidth, CONTAINER_HEIGHT);
    list_->setHidesChildrenOutsideView(true);
    const float roomLeft = columnRight_;
    const float roomRight = screen.width / 2.0f - kEdgeMargin;
    // On a 480 wide screen the room runs from -112 to 226. A row 300 wide leaves 38 over and
    // starts 19 in, at -93. A row wider than the room starts at its left edge and runs over on the
    // right, never under the medals.
    list_->setPosition(roomLeft + std::max(0.0f, (roomRight - roomLeft - rowWidth) / 2.0f),
                       titleY_ + kListBelowTitle);
    for (std::size_t k = 0; k < menuItems_.size(); ++k) {
        const auto& row = menuItems_[k];
        row->setY(rowHeight * static_cast<float>(k));
        // The handler holds a bare this; destroy() ends that link by destroying the rows, which
        // drop their handlers.
        row->setOnTapped([this](DialogTournamentResultsEntry& tapped) { onTournamentTouched(tapped); });
        list_->addChild(row);
    }
    list_->setVerticalScrollPosition(0.0f);
    addChild(list_);
}

void DialogTournamentResults::setLobby(std::weak_ptr<TournamentResultsLobby> lobby) {
    lobby_ = std::move(lobby);
    // The rows were built as if nothing was being collected, since isCollecting() can only answer
    // once a lobby is set.
    refreshRows();
}

// Answers false when the lobby is gone or has set no isCollecting function, so rows then go by
// their records alone.
bool DialogTournamentResults::isCollecting(const TournamentResultInfo& result) const {
    const auto owner = lobby_.lock();
    return owner && owner->isCollecting && owner->isCollecting(result);
}

void DialogTournamentResults::onTournamentTouched(DialogTournamentResultsEntry& row) {
    const auto owner = lobby_.lock();
    const auto& result = row.resultInfo();
    // Closing resets lobby_, so a second tap during the slide-out already fails on the missing
    // owner. The other checks turn away rows with nothing to collect: prize already claimed, no
    // placing, or a collect under way.
    if (!owner || isClosing() || result->claimed || result->tier <= 0 || isCollecting(*result)) {
        return;
    }
    const auto keep = shared_from_this();  // the lobby may let go of the list
    if (owner->claimReward) {
        // The lobby is told before closeDialog(), which forgets it; the local owner keeps it alive
        // through the call.
        owner->claimReward(result);
    }
    closeDialog();
}

void DialogTournamentResults::closeDialog() {
    lobby_.reset();
    dismissDialog(true);
}

void DialogTournamentResults::refreshRows() {
    for (const auto& row : menuItems_) {
        row->refresh(isCollecting(*row->resultInfo()));
    }
    // Read afresh from UserInfo, because a collected prize may have changed the counts since the
    // dialog was built.
    const auto counts = medalCountsNow();
    for (std::size_t k = 0; k < medalCounts_.size() && k < counts.size(); ++k) {
        medalCounts_[k]->setText(std::to_string(counts[k]));
    }
}

void DialogTournamentResults::destroy() {
    closePressed_.cancel();
    // Rows go before the list that contains them: each one detaches itself from its parent in its
    // own destroy().
    for (const auto& row : menuItems_) {
        row->destroy();
    }
    menuItems_.clear();
    if (list_) {
        list_->destroy();
        list_.reset();
    }
    close_.reset();
    medalCounts_.clear();
    playerId_.reset();
    lobby_.reset();
    ModalDialog::destroy();
}
