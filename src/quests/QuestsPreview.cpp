/*
 * Plays one prepared spin through the objectives code and shows the outcome. Opening it ties the
 * owner's callbacks to the dialog host and queues the machine's files. Once they are loaded, the
 * entry reply and then the spin reply are applied to a fresh ObjectiveInfo, StarEvaluation judges
 * the result, and the name picks what is shown. The widgets work from the same objective info and
 * are put on one machine layer.
 */
#include "quests/QuestsPreview.h"

#include <array>

#include "GameDisplayHelpers.h"
#include "SlotMachineSingleton.h"
#include "engine/display/Sprite.h"
#include "quests/CollectionPieceFlight.h"
#include "quests/ObjectiveButton.h"
#include "quests/ObjectiveInfo.h"
#include "quests/ObjectiveReply.h"
#include "quests/ObjectivesDialogHost.h"
#include "quests/ObjectivesOwner.h"
#include "quests/QuestPopup.h"
#include "quests/QuestType.h"
#include "quests/StarEvaluation.h"

namespace {

// The ids are those used as slot_item_id in the replies below; id 2 has no progress entry there.
const std::vector<ObjectiveReply::CollectableSymbol> kSymbols = {
    {1, "shell"}, {2, "starfish"}, {3, "seahorse"}, {4, "octopus"}, {5, "shark"}, {6, "pearl"}};

// The machine as it stood before the spin the preview presents.
const nlohmann::json kOnEntry = {
    {"credits_won", 9200},
    {"credit_target", 10000},
    {"win_only_quantity", 6},
    {"win_only_target", 20},
    {"puzzle_row_size", 5},
    {"prize_order", {7, 3, 12, 0, 19, 9, 14, 1, 16, 5, 10, 18, 2, 6, 11, 4, 15, 8, 13, 17}},
    {"reel_item_progress",
     {{{"slot_item_id", 1}, {"quantity", 12}, {"target", 12}},
      {{"slot_item_id", 3}, {"quantity", 4}, {"target", 10}},
      {{"slot_item_id", 4}, {"quantity", 2}, {"target", 8}},
      {{"slot_item_id", 5}, {"quantity", 1}, {"target", 6}},
      {{"slot_item_id", 6}, {"quantity", 1500}, {"target", 2500}}}},
};

// One winning spin: credits over the target, two reel items up and a collection piece.
const nlohmann::json kSpin = {
    {"credits_won", 10400},
    {"credit_target", 10000},
    {"win_only_quantity", 7},
    {"win_only_target", 20},
    {"won_win_only", true},
    {"reel_item_progress",
     {{{"slot_item_id", 3}, {"quantity", 7}, {"target", 10}},
      {{"slot_item_id", 4}, {"quantity", 8}, {"target", 8}}}},
};
// Must match the rise in credits_won, 10400 - 9200 = 1200. StarEvaluation subtracts it to find the
// total before the spin; a win of 300 would give 10100, already past the 10000 target, and no
// star.
constexpr std::int64_t kSpinWin = 1200;

}  // namespace

QuestsPreview::QuestsPreview(std::string name)
    : name_(std::move(name)),
      owner_(std::make_shared<ObjectivesOwner>()),
      machineLayer_(engine::Sprite::create()) {
    addChild(machineLayer_);
}

// Defined here, where the host and flight types are complete: the header only declares them, and
// unique_ptr needs the full type to delete its object.
QuestsPreview::~QuestsPreview() = default;

// Cannot run from the constructor: shared_from_this needs an owning shared_ptr, which exists by
// the time create() calls this.
void QuestsPreview::openMachine() {
    const auto self = std::static_pointer_cast<QuestsPreview>(shared_from_this());
    host_ = std::make_unique<ObjectivesDialogHost>(owner_, self, machineLayer_);
    owner_->objectiveButtonTouched = [this] { host_->showObjectives(); };
    owner_->dialogQuestsIsClosing = [this] { host_->dialogQuestsIsClosing(); };

    auto& machine = SlotMachineSingleton::getInstance();
    machine.machineId = kMachineId;
    machine.setMachineColors({"1B4F72", "2874A6", "7D3C98", "B03A2E", "1E8449"});
    machine.assetManager().enqueueMachineAssets(kMachineId, {});
    // The weak pointer lets the preview be dropped while files still load; progress below 1.0 is
    // ignored.
    machine.assetManager().loadQueue([weak = std::weak_ptr(self)](double ratio) {
        const auto preview = weak.lock();
        if (preview && ratio >= 1.0) {
            preview->onMachineLoaded();
        }
    });
}

void QuestsPreview::fillObjectives() {
    owner_->objectiveInfo = std::make_shared<ObjectiveInfo>(14, 18);
    ObjectiveReply::fillOnEntry(*owner_->objectiveInfo, kOnEntry, kSymbols);
}

void QuestsPreview::onMachineLoaded() {
    fillObjectives();
    auto& info = *owner_->objectiveInfo;
    // The entry figures have to be in place before this, since the spin reply lists only two of
    // the five reel items.
    const auto winOnly = ObjectiveReply::updateOnSpin(info, kSpin);
    const auto popups = StarEvaluation::afterSpin(info, winOnly.has_value(), kSpinWin);
    if (name_ == "quest-popups") {
        showPopups();
        for (const auto& popup : popups) {
            machineLayer_->addChild(QuestPopup::create(popup));
        }
        // StarEvaluation returns no prize-set popup, so this one is made by hand: target 20, with
        // 6 pieces before the spin and 7 after, as in the two replies.
        machineLayer_->addChild(QuestPopup::create(QuestInfo(QuestType::PRIZE_SET, 20, 6, 7)));
    } else if (name_ == "quest-piece") {
        flyPiece();
    } else {
        info.justEarnedCollectionPiece = false;  // shown in place: this preview flies nothing
        host_->showObjectives();
    }
}

void QuestsPreview::showPopups() {
    auto button = ObjectiveButton::create(owner_);
    const auto screen = GameDisplayHelpers::ScreenSize();
    button->setX(screen.width - button->width() - 8.0f);
    button->setY(screen.height / 2.0f);
    machineLayer_->addChild(button);
    button->updateStars();  // the credit star this spin earned fills in
}

void QuestsPreview::flyPiece() {
    // The carrier stands where the opened chest would be, on the middle reel.
    auto carrier = engine::Sprite::create();
    const auto screen = GameDisplayHelpers::ScreenSize();
    carrier->setX(screen.width / 2.0f);
    carrier->setY(screen.height / 2.0f);
    machineLayer_->addChild(carrier);
    // Kept in a member so that the flight outlives this call and destroy() can end it.
    flight_ = std::make_unique<CollectionPieceFlight>(owner_->objectiveInfo, *host_, machineLayer_,
                                                      CollectionPieceFlight::Hooks{});
    flight_->start(carrier, owner_->objectiveInfo->machineWinOnlyCount);
}

// The flight goes first because it was given the host. Either may be null: the flight is made only
// for "quest-piece", and only after loading.
void QuestsPreview::destroy() {
    if (flight_) {
        flight_->destroy();
    }
    if (host_) {
        host_->destroy();
    }
    Sprite::destroy();
}
