#pragma once

#include <functional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Friend.h"
#include "common/EventSubscription.h"
#include "engine/runtime/Lifetime.h"

struct DatabaseError;

// Finds the friends the friend picker offers: the player model's friends (loaded from the social
// network when the model holds none), less those the game server names as asked recently, in
// order of first name. It reports exactly one outcome per load. The picker owns it while it is
// open and drops it when it starts to close; replies and events after that change nothing.
class FriendPickerLoad {
public:
    struct Outcomes {
        std::function<void(std::vector<Friend> friends)> friendsToAsk;
        std::function<void()> loadFailed;
        // Nobody left to ask, with the friend-list permission granted.
        std::function<void()> noFriends;
        // Nobody left to ask, and the network may not show the friend list.
        std::function<void()> permissionMissing;
    };

    // `loadFriends` loads the player's friends from the social network into the player model,
    // which announces them (or the load's failure) on the event bus.
    FriendPickerLoad(Outcomes outcomes, std::function<void()> loadFriends);
    FriendPickerLoad(const FriendPickerLoad&) = delete;
    FriendPickerLoad& operator=(const FriendPickerLoad&) = delete;

    void start();
    // Asks for the friend-list permission; the load starts again when this request has ended,
    // whatever the player answered. Other permission news does not count.
    void requestPermission();

private:
    enum class Step { Idle, Friends, Excluded, Permission };

    // The friends in the picker's order: `ShuffleArray`, then by first name. Takes every friend
    // out of `friends`.
    static std::vector<Friend> orderForPicker(std::vector<Friend>& friends);
    // Removes, for each id in turn, the first friend whose id equals it as text.
    static void removeExcluded(std::vector<Friend>& friends, const nlohmann::json& excludeIds);

    void loadExcluded();
    void onExcluded(const nlohmann::json& excludeIds);
    void fail();

    Outcomes outcomes_;
    std::function<void()> loadFriends_;
    Step step_ = Step::Idle;
    EventSubscription friendsLoaded_;
    EventSubscription friendsLoadError_;
    EventSubscription permissionAdded_;
    engine::Lifetime alive_;
};
