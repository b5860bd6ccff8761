/*
 * Builds a panel for one of three quest types and runs it through a timed slide-in, bar run and
 * slide-out. The constructor makes the content, with each bar drawn at its start value and its end
 * value kept in barEnds_. Nothing moves until the popup reaches the stage; slideIn() then books
 * the steps with the shared juggler, and the last one removes and destroys the popup. The quest
 * type picks both the content and the path of the movement.
 */
#include "quests/QuestPopup.h"

#include <algorithm>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "SlotMachineSingleton.h"
#include "common/GameServices.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "quests/ObjectiveMeter.h"
#include "quests/QuestProgressBar.h"
#include "quests/QuestType.h"
#include "quests/ReelItemDefinitions.h"

namespace {

constexpr float kPanelWidth = 100.0f;
constexpr float kReelPanelBase = 45.0f;
constexpr float kRowPitch = 18.0f;
constexpr float kCreditPanelHeight = 63.0f;
constexpr float kPrizePanelHeight = 40.0f;
constexpr float kPrizePanelOpacity = 0.7f;
constexpr float kBarScale = 0.75f;
constexpr float kBarX = 8.0f;  // the bar a little right of the centre, its picture on the left
constexpr float kIconGap = 4.0f;
constexpr float kCheckScale = 0.4f;
constexpr float kSymbolScale = 0.25f;
constexpr float kCoinScale = 0.45f;
constexpr float kTitleSize = 12.0f;
constexpr float kTitleHeight = 16.0f;
constexpr float kFirstRowTrackY = 30.0f;
constexpr float kCreditTitleY = 20.0f;
constexpr float kCreditTrackY = 46.0f;
constexpr float kPrizeTrackY = 26.0f;
const engine::Rectangle kPanelSlice{10, 10, 2, 2};

}  // namespace

QuestPopup::QuestPopup(QuestInfo questInfo) : questInfo_(std::move(questInfo)) {
    switch (questInfo_.questType()) {
        case QuestType::REEL_ITEM:
            buildReelItems();
            break;
        case QuestType::CREDIT_GOAL:
            buildCreditGoal();
            break;
        case QuestType::PRIZE_SET:
            buildPrizeSet();
            break;
        default:
            break;  // an unknown kind shows nothing and still leaves by itself
    }
    arrival_ = addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) {
        // Cancelled on the first arrival, so that being added again can't start a second timeline.
        arrival_.cancel();
        slideIn();
    });
}

void QuestPopup::buildPanel(float height, float opacity) {
    panelHeight_ = height;
    auto panel = GameDisplayHelpers::slicedPicture("scale_white_rounded_20", kPanelSlice);
    panel->setSize(kPanelWidth, height);
    // The panel is centred on x 0 with its top at y 0, so the popup's own position is the panel's
    // top centre.
    panel->setX(-kPanelWidth / 2.0f);
    panel->setAlpha(opacity);
    addChild(panel);
}

void QuestPopup::addTitle(const char* title, float y) {
    auto label =
        engine::TextField::create(kPanelWidth - 8.0f, kTitleHeight, title,
                                  std::string(GameConstants::FONT_CANDAL_TINY), kTitleSize, 0x000000);
    label->setAutoScale(true);
    label->setX(-label->width() / 2.0f);
    label->setY(y);
    addChild(label);
}

std::shared_ptr<QuestProgressBar> QuestPopup::addBar(double start, double end, float trackY, bool numbered,
                                                     double startNumber, double endNumber, double target) {
    auto bar = QuestProgressBar::create(start, numbered, startNumber, endNumber, target);
    bar->setScale(kBarScale);
    bar->setX(kBarX);
    // `trackY` is the wanted centre of the track inside the popup. The track lies kTrackDrop below
    // the bar's origin, and that distance shrinks with the bar's scale, so the scaled drop is
    // taken off.
    bar->setY(trackY - QuestProgressBar::kTrackDrop * kBarScale);
    addChild(bar);
    bars_.push_back(bar);
    // Grows in step with bars_, since runBars() pairs the two by index.
    barEnds_.push_back(end);
    return bar;
}

void QuestPopup::addCheckMark(const QuestProgressBar& bar) {
    // The bar reports its track in its own unscaled units, so they are multiplied by kBarScale to
    // place the mark at the track's right end in the popup's coordinates.
    ObjectiveMeter::addCheckMark(*this, bar.x() + bar.trackRight() * kBarScale,
                                 bar.y() + bar.trackCentreY() * kBarScale, kCheckScale);
}

void QuestPopup::addIcon(std::shared_ptr<engine::Texture> texture, float scale, const QuestProgressBar& bar) {
    auto icon = engine::Image::create(std::move(texture));
    GameDisplayHelpers::SetPivotPointToCenter(*icon);
    icon->setScale(scale);
    // The track is centred on the bar's x, so its left end is as far to the left as trackRight()
    // is to the right. The icon is placed by its centre, hence the further half width and gap.
    icon->setX(bar.x() - bar.trackRight() * kBarScale - icon->width() / 2.0f - kIconGap);
    icon->setY(bar.y() + bar.trackCentreY() * kBarScale);
    addChild(icon);
}

void QuestPopup::buildReelItems() {
    const auto& definitions = questInfo_.reelItemDefinitions;
    const int rows = definitions ? definitions->numberIncreasedValue() : 0;
    // The height must fit the rows added below: two risen items give 45 + 2 * 18 = 81.
    buildPanel(kReelPanelBase + kRowPitch * static_cast<float>(rows), 1.0f);
    addTitle("Reel Item Completion", 2.0f);
    if (!definitions) {
        return;
    }
    float trackY = kFirstRowTrackY;
    for (const auto& item : definitions->reelItemArray) {
        // Skipped items don't move trackY on, so the rows stay close together: the first at 30,
        // the second at 48.
        if (!item.hasIncreased) {
            continue;
        }
        const double requirement = item.inventoryRequirement;
        // A rise from 2 to 4 with a requirement of 5 runs the bar from 0.4 to 0.8.
        const auto bar = addBar(fractionOfTarget(item.inventoryPrevious, requirement),
                                fractionOfTarget(item.inventory, requirement), trackY, true,
                                item.inventoryPrevious, item.inventory, requirement);
        addIcon(SlotMachineSingleton::getInstance().assetManager().getTexture(item.imageURLFilenameLocal),
                kSymbolScale, *bar);
        // The mark is judged by the new count and is there from the start, before the bar has run.
        if (item.isComplete()) {
            addCheckMark(*bar);
        }
        trackY += kRowPitch;
    }
}

void QuestPopup::buildCreditGoal() {
    buildPanel(kCreditPanelHeight, 1.0f);
    addTitle("Credits Won Completion", kCreditTitleY);
    const auto bar = addBar(questInfo_.progressStartValue(), questInfo_.progressEndValue(), kCreditTrackY,
                            true, questInfo_.startNumber, questInfo_.endNumber, questInfo_.target());
    addIcon(Assets::GetTexture("icon_coin"), kCoinScale, *bar);
    if (questInfo_.endNumber >= questInfo_.target()) {
        addCheckMark(*bar);
    }
}

void QuestPopup::buildPrizeSet() {
    buildPanel(kPrizePanelHeight, kPrizePanelOpacity);
    addTitle("Collection Completion", 2.0f);
    // The bar has no label, so the numbers keep their defaults and only the fractions matter.
    addBar(questInfo_.progressStartValue(), questInfo_.progressEndValue(), kPrizeTrackY, false);
}

QuestPopup::Movement QuestPopup::movement() const {
    const auto screen = GameDisplayHelpers::ScreenSize();
    const float h = panelHeight_;
    switch (questInfo_.questType()) {
        case QuestType::REEL_ITEM:
            // Comes up from below: on a screen 480 high, a panel of 81 starts at 546 and stops at
            // 414, leaving its lowest 15 units past the edge.
            return {-105.0f, screen.height + h - 15.0f, screen.height - h + 15.0f, 0.3, 0.5};
        case QuestType::CREDIT_GOAL:
            // Comes down from above: a panel of 63 starts at -68 and stops at -17, so its top 17
            // units stay out of view and the title at 20 appears 3 below the edge.
            return {-137.0f, -h - 5.0f, -17.0f, 0.3, 0.5};
        default:
            return {0.0f, -h - 5.0f, 10.0f, 0.5, 1.0};
    }
}

// The whole timeline is laid out on arrival, so that the exit comes exactly when it should
// instead of a frame late after each step that started the next.
void QuestPopup::slideIn() {
    const auto move = movement();
    setX(GameDisplayHelpers::ScreenSize().width / 2.0f + move.x);
    setY(move.startY);
    // shared_from_this() needs a shared_ptr that already owns the popup, so this can't run from
    // the constructor.
    const auto self = std::static_pointer_cast<QuestPopup>(shared_from_this());
    const std::weak_ptr<QuestPopup> owner = self;
    auto& juggler = GameServices::juggler();
    juggler.tween(self, move.slideSeconds, engine::Ease::quadOut).yTo(move.shownY);
    juggler.delayedCall(owner, move.slideSeconds, [this] { runBars(); });
    // The exit goes back to the start position. For reel items it begins after 0.3 + 1.5 + 0.5 =
    // 2.3 seconds and takes 0.3 more; for the collection it begins after 3.0 and takes 0.5.
    juggler.tween(self, move.slideSeconds, engine::Ease::quadIn)
        .yTo(move.startY)
        .delay(move.slideSeconds + kBarsSeconds + move.waitSeconds)
        .onComplete(owner, [this] {
            // Leaving the parent may drop the last other reference; this one keeps the popup alive
            // until destroy() has returned.
            const auto keep = shared_from_this();
            removeFromParent();
            destroy();
        });
}

void QuestPopup::runBars() {
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        bars_[i]->setProgress(barEnds_[i]);
    }
}

void QuestPopup::destroy() {
    arrival_.cancel();
    // Drops the steps still booked, so an early destroy() also ends the timeline before the bars
    // are released.
    GameServices::juggler().removeAllOf(weak_from_this());
    bars_.clear();
    Sprite::destroy();
}
