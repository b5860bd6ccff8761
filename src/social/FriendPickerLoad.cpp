/*
 * Runs the load as a small state machine: step_ names the one answer being waited for, and the bus
 * listeners act only when it matches. start() uses the friends the player model holds or asks for
 * them, loadExcluded() fetches the ids to leave out, and onExcluded() filters, orders and reports
 * through outcomes_. A failure at either stage ends in fail().
 */
#include "social/FriendPickerLoad.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Database.h"
#include "GameHelpers.h"
#include "UserInfo.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/runtime/Log.h"
#include "social/FacebookHelper.h"

namespace {

constexpr std::string_view kLogPrefix = "FriendPickerLoad";

// An id the server sends as a number is compared by its decimal text, as the network's ids are.
std::string idText(const nlohmann::json& id) {
    // Dumping a text would put quotes around it, hence the two branches: the number 1234 and the
    // text "1234" both come out as 1234.
    return id.is_string() ? id.get<std::string>() : id.dump();
}

template <class Handler>
void call(const Handler& handler) {
    if (handler) {
        // The copy keeps the function alive if the handler drops this load, and outcomes_ with it,
        // while it is still running.
        const auto keep = handler;
        keep();
    }
}

}  // namespace

FriendPickerLoad::FriendPickerLoad(Outcomes outcomes, std::function<void()> loadFriends)
    : outcomes_(std::move(outcomes)), loadFriends_(std::move(loadFriends)) {
    auto& bus = QuillmoorEventDispatcher::getInstance();
    friendsLoaded_ =
        bus.addEventListener(QuillmoorEvent::FACEBOOK_FRIENDS_LOADED, [this](const QuillmoorEvent&) {
            if (step_ == Step::Friends) {
                loadExcluded();
            }
        });
    friendsLoadError_ =
        bus.addEventListener(QuillmoorEvent::FACEBOOK_FRIENDS_LOAD_ERROR, [this](const QuillmoorEvent&) {
            if (step_ == Step::Friends) {
                fail();
            }
        });
    // Heard only while this load's own request waits, so another picker's answer starts nothing here.
    permissionAdded_ = bus.addEventListener(QuillmoorEvent::FACEBOOK_USER_FRIENDS_PERMISSION_ADDED,
                                            [this](const QuillmoorEvent&) {
                                                if (step_ == Step::Permission) {
                                                    start();
                                                }
                                            });
}

void FriendPickerLoad::start() {
    // Looked at before this load listens: a first look may build the model, which announces its
    // empty list.
    const bool held = !UserInfo::getInstance().facebookFriends().empty();
    // Set before loadFriends_() runs, so an announcement made during that call is already
    // accepted.
    step_ = Step::Friends;
    if (held) {
        loadExcluded();
    } else if (loadFriends_) {
        loadFriends_();
    }
}

void FriendPickerLoad::requestPermission() {
    step_ = Step::Permission;
    FacebookHelper::requestPermissionUserFriends();
}

void FriendPickerLoad::loadExcluded() {
    step_ = Step::Excluded;
    Database::loadRecentlyInvitedFriends(
        alive_.token(), [this](const nlohmann::json& excludeIds) { onExcluded(excludeIds); },
        [this](const DatabaseError& error) {
            engine::Log::debug(
                kLogPrefix, "the friends to leave out did not load, code " + std::to_string(error.errorID));
            fail();
        });
}

void FriendPickerLoad::onExcluded(const nlohmann::json& excludeIds) {
    // Idle comes before any outcome, so a handler that calls start() or requestPermission() keeps
    // the step it sets.
    step_ = Step::Idle;
    // This is the model's own list, not a copy: the exclusion and the ordering below both change
    // it.
    std::vector<Friend>& held = UserInfo::getInstance().facebookFriends();
    removeExcluded(held, excludeIds);
    std::vector<Friend> friends = orderForPicker(held);
    if (!friends.empty()) {
        const auto show = outcomes_.friendsToAsk;
        if (show) {
            show(std::move(friends));
        }
    } else if (FacebookHelper::hasPermissionUserFriends()) {
        call(outcomes_.noFriends);
        // A static call that touches no member, so it still works when the handler above has
        // released this load.
        FacebookHelper::refreshPermissions();
    } else {
        call(outcomes_.permissionMissing);
    }
}

void FriendPickerLoad::fail() {
    step_ = Step::Idle;
    call(outcomes_.loadFailed);
}

std::vector<Friend> FriendPickerLoad::orderForPicker(std::vector<Friend>& friends) {
    std::vector<Friend> ordered = GameHelpers::ShuffleArray(friends);
    // Stable, so friends of one first name keep the shuffle's random order.
    std::ranges::stable_sort(
        ordered, [](const Friend& a, const Friend& b) { return GameHelpers::NameSorter(a, b) < 0; });
    return ordered;
}

void FriendPickerLoad::removeExcluded(std::vector<Friend>& friends, const nlohmann::json& excludeIds) {
    // A reply of any other shape, null included, excludes nobody.
    if (!excludeIds.is_array()) {
        return;
    }
    for (const auto& id : excludeIds) {
        const std::string text = idText(id);
        const auto match = std::ranges::find_if(
            friends, [&text](const Friend& candidate) { return candidate.facebookUserId == text; });
        // One id removes one friend at most: ids 7, 8, 7 with 7 excluded leave 8, 7. The search
        // starts anew for the next id, so the iterators that erase() invalidates are not used
        // again.
        if (match != friends.end()) {
            friends.erase(match);
        }
    }
}
