#pragma once

#include <string>
#include <string_view>
#include <vector>

class Game;

// Puts one of the common dialogs on the game's modal layer by name, over whatever the game shows, so that a
// scripted headless run can look at it: "error" (with its code), "confirmation" (with the feature list),
// "loading", "facebook-connecting", "hud" (the heads-up widgets over a plain backdrop), and the
// objectives screens over a stand-in machine ("quests", "quest-piece", "quest-popups"), "reels", a
// machine's reels and controls spinning, the tournament panel ("leaderboard",
// "leaderboard-still-here", "leaderboard-over"), the level-up and move-on dialogs of StepForwardPreview,
// the sample minigame screens of MinigamePreview, the gift center of GiftCenterPreview and the
// friend picker's outcomes of InviteFriendsPreview.
// The dialog then lives as any other item of the modal layer.
class DialogPreview {
public:
    // False for a name it does not know.
    static bool show(Game& game, const std::string& name, int errorCode);
    static bool knows(const std::string& name);
    // Every name it knows, in the order the help lists them.
    static const std::vector<std::string_view>& names();
};
