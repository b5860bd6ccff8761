/*
 * Holds two slots, one per kind of notice, and puts each notice beside the panel under the panel's
 * own parent. `show` fills an empty slot and fades the card in. `remove` empties the slot at once
 * and lets the card fade out unowned by it, so a new notice of that kind can be shown during the
 * fade. `removeAll` skips the fade and destroys what the slots still hold.
 */
#include "Leaderboard/LeaderboardNotices.h"

#include "Leaderboard/LeaderboardNotification.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/runtime/Log.h"

namespace {

bool isTourneyOver(const std::string& type) {
    return type == LeaderboardNotification::NOTIFICATION_TOURNEY_OVER;
}

}  // namespace

// A type that is not the tourney-over string falls to the refresh slot, and `show` builds the card
// by the same test.
std::shared_ptr<LeaderboardNotification>& LeaderboardNotices::slotFor(const std::string& type) {
    return isTourneyOver(type) ? tourneyOver_ : refresh_;
}

void LeaderboardNotices::show(const std::string& type, const engine::DisplayObject& panel,
                              std::function<void()> answer) {
    auto* parent = panel.parent();
    auto& slot = slotFor(type);
    if (slot || parent == nullptr) {
        return;
    }
    slot = LeaderboardNotification::create(isTourneyOver(type)
                                               ? LeaderboardNotification::NOTIFICATION_TOURNEY_OVER
                                               : LeaderboardNotification::NOTIFICATION_REFRESH);
    slot->slotMachine = std::move(answer);
    const float y = panel.y() + kBelowPanel;
    // Starts kSlide below its resting place: with the panel at y 11 the card rises from 201 to
    // 181.
    slot->setPosition(panel.x(), y + kSlide);
    slot->setAlpha(0.0f);
    parent->addChild(slot);
    GameServices::juggler().tween(slot, kFadeSeconds).fadeTo(1.0f).yTo(y);
    engine::Log::debug("LeaderboardNotices", "notice shown: " + slot->titleText());
}

void LeaderboardNotices::remove(const std::string& type) {
    // The move leaves the slot null, so a second call returns just below.
    auto notice = std::move(slotFor(type));
    if (!notice) {
        return;
    }
    notice->beginClosing();
    const std::weak_ptr<LeaderboardNotification> leaving = notice;
    auto& juggler = GameServices::juggler();
    // Drops a fade-in still running, which would pull alpha and y against the fade-out.
    juggler.removeTweens(notice);
    juggler.tween(notice, kFadeSeconds).fadeTo(0.0f).yTo(notice->y() + kSlide).onComplete(leaving, [leaving] {
        if (const auto gone = leaving.lock()) {
            gone->destroy();
        }
    });
}

bool LeaderboardNotices::isShown(const std::string& type) const {
    return shown(type) != nullptr;
}

LeaderboardNotification* LeaderboardNotices::shown(const std::string& type) const {
    return (isTourneyOver(type) ? tourneyOver_ : refresh_).get();
}

void LeaderboardNotices::removeAll() {
    for (auto* slot : {&tourneyOver_, &refresh_}) {
        if (*slot) {
            GameServices::juggler().removeTweens(*slot);
            (*slot)->destroy();
            slot->reset();
        }
    }
}
