/*
 * Builds one line of the tournament panel from plates, counters and texts, then animates it when
 * figures change. A list row is made by buildRow and gets its colours later through
 * setCurrentTier; the next-tier row is made by buildCarrot and takes its colours straight from
 * styleFor on each update. The two layouts fill different members, so the shared code checks for
 * null where a part belongs to one of them. A climb must be told in order: setCurrentTier first,
 * then showMovingUp, because the encouragement is chosen from the current and the previous tier.
 */
#include "Leaderboard/LeaderboardItem.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "Leaderboard/LeaderboardMovingUp.h"
#include "Leaderboard/LeaderboardWinFlight.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "widgets/IncrementingTextField.h"

namespace {

constexpr float kRowFontSize = 12.0f;
constexpr float kCarrotFontSize = 10.0f;
constexpr float kCaptionFontSize = 12.0f;
constexpr float kCaptionHeight = 11.0f;
constexpr float kTitleFontSize = 18.0f;
constexpr float kAmountWidth = 44.0f;
constexpr float kTextHeight = 15.0f;
constexpr float kAmountInset = 3.0f;
// With a text height of 15 the amount's box runs from 11.5 down to 26.5, half a unit past the
// 26-unit plate.
constexpr float kAmountBottom = 26.5f;
// Room kept free at the right end of the next-tier row for the coin, so the reward ends at 194 -
// 20 = 174.
constexpr float kRewardInset = 20.0f;
// The row picture is a small nine-slice plate stretched across the panel's list.
constexpr float kRowWidth = 194.0f;
constexpr float kRowHeight = 26.0f;

std::shared_ptr<engine::Image> plate(const char* name) {
    auto picture = GameDisplayHelpers::slicedPicture(name, GameDisplayHelpers::kEntryPlateCentre);
    picture->setSize(kRowWidth, kRowHeight);
    return picture;
}

// Starts out platinum; restyle or updateWithCarrotTier tints the field later if it is one that
// follows the tier. Touch is off because these texts are for display and take no input.
std::shared_ptr<engine::TextField> text(float width, float height, std::string content, std::string_view font,
                                        float size, engine::HorizontalAlign align) {
    auto field = engine::TextField::create(width, height, std::move(content), std::string(font), size,
                                           GameConstants::COLOR_PLATINUM);
    field->setHorizontalAlign(align);
    field->setAutoScale(true);
    field->setTouchable(false);
    return field;
}

std::shared_ptr<IncrementingTextField> counter(float width, float height, std::string_view font, float size,
                                               const std::string& prefix, std::int64_t value) {
    // The field is created with whole-number sizes, so a fractional width or height would lose its
    // fraction here.
    auto field = IncrementingTextField::create(static_cast<int>(width), static_cast<int>(height), "",
                                               std::string(font), size, GameConstants::COLOR_PLATINUM);
    field->prefix = prefix;
    // The stored value and the drawn text are set together, so the field already shows its figure
    // before any count has run. The prefix has to be joined by hand because setText is given the
    // complete string.
    field->currentValue = value;
    field->setText(prefix + GameHelpers::AddCommas(static_cast<double>(value)));
    field->setAutoScale(true);
    field->setTouchable(false);
    return field;
}

}  // namespace

LeaderboardItem::TierStyle LeaderboardItem::styleFor(int tier) {
    using C = GameConstants;
    // The four colours follow the field order of TierStyle: background, text, highlight,
    // playerText. For tier 3 a rival's row is silver with black text, while the player's own row
    // has dark grey text on a yellow highlight.
    switch (tier) {
        case 1:
            return {C::COLOR_PLATINUM, C::COLOR_GREY_DARK, C::COLOR_NEGATIVE_RED, 0xFFFFFF};
        // White would read at about 2:1 on the three metal plates, and not at all on a row not yet
        // placed: those rivals' texts are dark.
        case 2:
            return {C::COLOR_GOLD, 0x000000, C::COLOR_NEGATIVE_RED, 0xFFFFFF};
        case 3:
            return {C::COLOR_SILVER, 0x000000, C::COLOR_YELLOW_COIN, C::COLOR_GREY_DARK};
        case 4:
            return {C::COLOR_BRONZE, 0x000000, C::COLOR_YELLOW_COIN, C::COLOR_GREY_DARK};
        case 5:
            return {C::COLOR_GREY, 0xFFFFFF, C::COLOR_YELLOW_COIN, C::COLOR_GREY_DARK};
        // Tier 0, which a row holds until setCurrentTier is called, ends up here together with any
        // number outside 1 to 5.
        default:
            return {0xFFFFFF, C::COLOR_GREY_DARK, C::COLOR_YELLOW_COIN, C::COLOR_GREY_DARK};
    }
}

// The row flag must be set before buildRow, which reads it to decide on the highlight plate. The
// result still has its starting colours: the caller has to follow with setCurrentTier to tint it.
std::shared_ptr<LeaderboardItem> LeaderboardItem::initWithPlayerData(const LeaderboardEntryData& data,
                                                                     bool isPlayersRow) {
    auto item = std::make_shared<LeaderboardItem>();
    item->isPlayersRow_ = isPlayersRow;
    item->buildRow(data);
    // The row owns the subscription and the listener refers back to the row, so the listener holds
    // a weak reference. A strong one would let the listener keep the row alive; with this one a
    // spin start after the row is gone does nothing.
    const std::weak_ptr<LeaderboardItem> weak = item;
    item->spinStarted_ = QuillmoorEventDispatcher::getInstance().addEventListener(
        QuillmoorEvent::MACHINE_SPIN_START, [weak](const auto&) {
            if (const auto alive = weak.lock()) {
                alive->expediteAnimation();
            }
        });
    return item;
}

std::shared_ptr<LeaderboardItem> LeaderboardItem::initWithDummyData(int rank, std::int64_t tokens,
                                                                    const std::string& name) {
    return initWithPlayerData(LeaderboardEntryData::simulated(rank, tokens, name), false);
}

// The figures are stored before buildCarrot because its counters read them for their first text.
// The update that follows then sets the tier's colour, title and percentage, which buildCarrot
// leaves blank.
std::shared_ptr<LeaderboardItem> LeaderboardItem::initWithCarrot(int tier, std::int64_t rank,
                                                                 std::int64_t percentage,
                                                                 std::int64_t reward) {
    auto item = std::make_shared<LeaderboardItem>();
    item->isCarrot_ = true;
    item->shownRank_ = rank;
    item->shownReward_ = reward;
    item->buildCarrot();
    item->updateWithCarrotTier(tier, rank, percentage, reward);
    return item;
}

// Children are added from back to front: stars, encouragement, plate, highlight, texts. Changing
// the order changes what covers what, and the player's texts must stay above the highlight.
void LeaderboardItem::buildRow(const LeaderboardEntryData& data) {
    // Beneath the background: the cheer shows as it drops out below the row.
    starLayer_ = engine::Sprite::create();
    starLayer_->setTouchable(false);
    addChild(starLayer_);
    encouragementLayer_ = engine::Sprite::create();
    encouragementLayer_->setTouchable(false);
    addChild(encouragementLayer_);
    background_ = plate("entry_bg");
    addChild(background_);
    if (isPlayersRow_) {
        highlight_ = plate("entry_bg_hl");
        // Centres the highlight on the background. Both plates are set to the same size, so this
        // comes to 0 and matters once the sizes differ.
        highlight_->setX((background_->width() - highlight_->width()) / 2.0f);
        addChild(highlight_);
    }
    rank_ = counter(38, kTextHeight, GameConstants::FONT_HELVETICA, kRowFontSize, "#", data.leaderboardRank);
    rank_->setHorizontalAlign(engine::HorizontalAlign::Left);
    rank_->setPosition(2, 5);
    addChild(rank_);
    // A row without a name gets no name field at all, so name_ stays null and restyle has to skip
    // it.
    if (data.playerName) {
        name_ = text(100, kTextHeight, *data.playerName, GameConstants::FONT_HELVETICA, kRowFontSize,
                     engine::HorizontalAlign::Left);
        name_->setPosition(46, 7);
        addChild(name_);
    }
    amount_ = counter(kAmountWidth, kTextHeight, GameConstants::FONT_HELVETICA, kRowFontSize, "",
                      data.leaderboardTokens);
    amount_->setHorizontalAlign(engine::HorizontalAlign::Right);
    // Pivot at the bottom right corner so the pop grows out of the row's edge.
    amount_->setPivot(kAmountWidth, kTextHeight);
    // The position is that of the pivot, not of the left edge: the pivot sits at 194 - 3 = 191, so
    // the 44-wide box starts at 147, just right of the name, which ends at 46 + 100 = 146.
    amount_->setPosition(background_->width() - kAmountInset, kAmountBottom);
    addChild(amount_);
}

// Creates neither star nor encouragement layer, no name and no highlight; the methods that serve
// both kinds of row rely on those members being null here. The title and percentage exist on this
// layout alone.
void LeaderboardItem::buildCarrot() {
    background_ = plate("entry_bg");
    addChild(background_);
    const float width = background_->width();
    const float height = background_->height();
    auto rankCaption = text(50, kCaptionHeight, "Rank", GameConstants::FONT_CANDAL_SHADOW_STROKE_SMALL,
                            kCaptionFontSize, engine::HorizontalAlign::Left);
    // The negative y puts the caption's box directly above the plate, from -11 to 0, outside the
    // row's own height.
    rankCaption->setPosition(2, -kCaptionHeight);
    addChild(rankCaption);
    rank_ = counter(50, height, GameConstants::FONT_HELVETICA_SMALL, kCarrotFontSize, "#", shownRank_);
    rank_->setHorizontalAlign(engine::HorizontalAlign::Left);
    rank_->setPosition(4, 0);
    addChild(rank_);
    // Title over the upper half of the row's middle, the share of the field under it.
    title_ = text(85, height * 0.6f, "", GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL, kTitleFontSize,
                  engine::HorizontalAlign::Center);
    title_->setPosition((width - 85) / 2.0f, 0);
    addChild(title_);
    percentage_ = text(70, height * 0.4f, "", GameConstants::FONT_HELVETICA_SMALL, kCarrotFontSize,
                       engine::HorizontalAlign::Center);
    percentage_->setPosition((width - 70) / 2.0f, height * 0.6f);
    addChild(percentage_);
    auto coin = engine::Image::create(Assets::GetTexture("icon_coin"));
    coin->setScale(0.5f);
    // Scaling comes before placing because the offsets are worked out from the coin's width and
    // height.
    coin->setPosition(width - coin->width() - 2, (height - coin->height()) / 2.0f);
    addChild(coin);
    auto rewardCaption = text(60, kCaptionHeight, "Reward", GameConstants::FONT_CANDAL_SHADOW_STROKE_SMALL,
                              kCaptionFontSize, engine::HorizontalAlign::Right);
    rewardCaption->setPosition(width - 62, -kCaptionHeight);
    addChild(rewardCaption);
    amount_ = counter(60, height, GameConstants::FONT_HELVETICA_SMALL, kCarrotFontSize, "", shownReward_);
    amount_->setHorizontalAlign(engine::HorizontalAlign::Right);
    amount_->setPosition(width - kRewardInset - 60, 0);
    addChild(amount_);
}

// Needs a row made by buildCarrot, since title_ and percentage_ are used unchecked. Also used by
// initWithCarrot for the first fill.
void LeaderboardItem::updateWithCarrotTier(int tier, std::int64_t rank, std::int64_t percentage,
                                           std::int64_t reward) {
    background_->setColor(styleFor(tier).background);
    // The first real figures replace the placeholders at once; later ones count.
    const bool counts = shownReward_ > 1;
    // The choice rests on the reward shown so far, not on the new one. From a shown reward of 1 to
    // 5000 the text jumps; from 5000 to 7500 it counts for one second. A row created with 5000
    // also takes the counting branch, from 5000 to 5000.
    if (counts) {
        rank_->increment(shownRank_, rank, kCountSeconds);
        amount_->increment(shownReward_, reward, kCountSeconds);
    } else {
        // The stored value is moved along with the text, so the counter and what it shows do not
        // drift apart.
        rank_->currentValue = rank;
        rank_->setText(rank_->prefix + GameHelpers::AddCommas(static_cast<double>(rank)));
        amount_->currentValue = reward;
        amount_->setText(GameHelpers::AddCommas(static_cast<double>(reward)));
    }
    percentage_->setText("Top " + std::to_string(percentage) + "%");
    title_->setText(GameHelpers::getTitleForTier(tier));
    // Remembered last, because the counts above start from the old figures. These are the targets,
    // not the figures on screen while a count is still running.
    shownRank_ = rank;
    shownReward_ = reward;
    const std::uint32_t textColor = styleFor(tier).text;
    rank_->setColor(textColor);
    percentage_->setColor(textColor);
    amount_->setColor(textColor);
}

// The old figures come from the caller; a list row keeps no copy of them. The amount pops on the
// player's row when it rises, so an equal or lower amount just counts.
void LeaderboardItem::updateWithPlayerData(int oldRank, std::int64_t oldTokens,
                                           const LeaderboardEntryData& data) {
    rank_->increment(oldRank, data.leaderboardRank, kCountSeconds);
    amount_->increment(oldTokens, data.leaderboardTokens, kCountSeconds);
    if (isPlayersRow_ && data.leaderboardTokens > oldTokens) {
        popAmount();
    }
}

void LeaderboardItem::popAmount() {
    // The new scale tween takes the scale over from a pop still running; removing the text's
    // tweens would also end the count it is running.
    auto& juggler = GameServices::juggler();
    // Held weakly so that the waiting completion does not keep the text alive. The pop grows to
    // 1.2 in 0.2 seconds and is back at 1.0 after another 0.1; at the peak the 44-wide box
    // measures 52.8, spreading left and up from the pivot.
    const std::weak_ptr<IncrementingTextField> amount = amount_;
    juggler.tween(amount_, kPopGrowSeconds, engine::Ease::backOut)
        .scaleTo(kPopScale)
        .onComplete(amount, [amount] {
            GameServices::juggler().tween(amount.lock(), kPopReturnSeconds).scaleTo(1.0f);
        });
}

// The old tier is saved before it is overwritten. Every call shifts it, even with an unchanged
// tier: after 4 then 3 the previous tier is 4, and a second call with 3 makes it 3 as well. A
// climb's text must therefore be drawn before the next call.
void LeaderboardItem::setCurrentTier(int tier, std::int64_t spotsToNextTier) {
    previousTier_ = currentTier_;
    currentTier_ = tier;
    spotsToNextTier_ = spotsToNextTier;
    restyle();
}

LeaderboardEncouragement::Candidates LeaderboardItem::encouragementCandidates(
    std::int64_t ranksMovedUp, const std::optional<std::string>& passedName) const {
    return LeaderboardEncouragement::candidatesFor(
        {ranksMovedUp, currentTier_, previousTier_, spotsToNextTier_, passedName});
}

// Draws at random on each call, so two calls with the same climb may give different texts.
std::string LeaderboardItem::getEncouragement(std::int64_t ranksMovedUp,
                                              const std::optional<std::string>& passedName) const {
    return LeaderboardEncouragement::pick(
        encouragementCandidates(ranksMovedUp, passedName),
        [](int min, int max) { return GameHelpers::RandomBetween(min, max); });
}

// The horizontal centre of the plate in the row's own coordinates, used to place both the stars
// and the encouragement.
float LeaderboardItem::middle() const {
    return background_->x() + background_->width() / 2.0f;
}

void LeaderboardItem::showMovingUp(std::int64_t ranksMovedUp, const std::optional<std::string>& passedName) {
    // The next-tier row has no layers to cheer on, so the call does nothing there. On a list row
    // both layers and the background exist together.
    if (!starLayer_) {
        return;
    }
    LeaderboardMovingUp::dropStars(starLayer_, middle(), background_->width());
    LeaderboardMovingUp::showEncouragement(encouragementLayer_, middle(),
                                           getEncouragement(ranksMovedUp, passedName));
}

int LeaderboardItem::starsShown() const {
    return starLayer_ ? starLayer_->numChildren() : 0;
}

std::vector<std::string> LeaderboardItem::encouragementTexts() const {
    std::vector<std::string> texts;
    // The null check sits in the loop condition, so a row without the layer gives an empty list.
    // Children that are not text fields are passed over.
    for (int i = 0; encouragementLayer_ && i < encouragementLayer_->numChildren(); ++i) {
        if (const auto* field =
                dynamic_cast<const engine::TextField*>(encouragementLayer_->childAt(i).get())) {
            texts.push_back(field->text());
        }
    }
    return texts;
}

void LeaderboardItem::flyWinAmtIn(std::int64_t winAmount, double duration, int multiplierUsed,
                                  bool tourneyTimeUp) {
    // The reset also fixes the order: without it the new flight would be constructed while the old
    // one still existed, since the assignment destroys the old one last.
    flight_.reset();  // a flight cut short lands nowhere and tells no one
    flight_ = std::make_unique<LeaderboardWinFlight>(
        *this, LeaderboardWinFlight::Plan{winAmount, duration, multiplierUsed, tourneyTimeUp});
}

void LeaderboardItem::expediteAnimation() {
    if (flight_) {
        flight_->expedite();
    }
}

void LeaderboardItem::restyle() {
    const TierStyle style = styleFor(currentTier_);
    background_->setColor(style.background);
    if (highlight_) {
        highlight_->setColor(style.highlight);
    }
    // The casts give the list a single pointer type, as the two counters are of a derived class.
    for (engine::TextField* field : {static_cast<engine::TextField*>(rank_.get()), name_.get(),
                                     static_cast<engine::TextField*>(amount_.get())}) {
        if (field != nullptr) {
            field->setColor(isPlayersRow_ ? style.playerText : style.text);
        }
    }
}

// Gives 0 before a plate exists, as the text getters below give an empty string and amountScale
// gives 1 for a missing field.
float LeaderboardItem::backgroundWidth() const {
    return background_ ? background_->width() : 0.0f;
}

std::string LeaderboardItem::rankText() const {
    return rank_ ? rank_->text() : std::string();
}
std::string LeaderboardItem::amountText() const {
    return amount_ ? amount_->text() : std::string();
}
float LeaderboardItem::amountScale() const {
    return amount_ ? amount_->scaleX() : 1.0f;
}

std::string LeaderboardItem::titleText() const {
    return title_ ? title_->text() : std::string();
}
std::string LeaderboardItem::percentageText() const {
    return percentage_ ? percentage_->text() : std::string();
}

// The subscription and the flight are dropped first, while the row and its fields still exist, as
// the flight was given a reference to this row. Then the animations tied to the row, its layers
// and its amount are taken off the juggler, and the base class finishes.
void LeaderboardItem::destroy() {
    spinStarted_ = {};
    flight_.reset();
    auto& juggler = GameServices::juggler();
    juggler.removeAllOf(weak_from_this());
    for (const auto& layer : {starLayer_, encouragementLayer_}) {
        // Both layers are null on the next-tier row.
        if (layer) {
            juggler.removeAllOf(layer);
        }
    }
    if (amount_) {
        juggler.removeTweens(amount_);
    }
    Sprite::destroy();
}
