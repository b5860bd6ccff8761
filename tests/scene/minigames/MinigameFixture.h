#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/controls/Button.h"
#include "engine/events/Event.h"
#include "minigames/Minigame.h"
#include "support/GameTest.h"

namespace minigame_testing {

// A game that awards what the test tells it to and submits at once, so the base's road from
// submission to the host's callback can be driven without a game's own rules in between.
class PickedGame : public Minigame {
public:
    explicit PickedGame(const MinigameInfo& offer) : Minigame(offer) {}

    void win(const std::vector<MinigameOption>& options) {
        for (const auto& option : options) {
            tallyOption(option);
        }
    }
};

// The host's side of a game: it puts the game on the stage and counts the callbacks; by default
// it disposes the game inside the callback, as the play state does.
struct MinigameTest : GameTest {
    void host(const std::shared_ptr<Minigame>& game, bool destroyInCallback = true) {
        game->onGameCompleteCallback = [this, destroyInCallback](const std::shared_ptr<Minigame>& ended) {
            ++callbacks;
            endedGame = ended;
            if (destroyInCallback && ended) {
                ended->removeFromParent();
                ended->destroy();
            }
        };
        stage->addChild(game);
    }

    // The newest child of that kind that the game shows over itself.
    template <class T>
    static std::shared_ptr<T> shownOn(const engine::DisplayObjectContainer& holder) {
        for (int i = holder.numChildren() - 1; i >= 0; --i) {
            if (auto found = std::dynamic_pointer_cast<T>(holder.childAt(i))) {
                return found;
            }
        }
        return nullptr;
    }

    void tapButton(const std::shared_ptr<engine::Button>& button) {
        const engine::Point centre = button->localToGlobal({button->pivotX(), button->pivotY()});
        tap(centre.x, centre.y);
    }

    static std::string acceptedReply(std::int64_t balance) {
        return signedReply(
            {{"success", true}, {"credit_balance", balance}, {"multipliers", nlohmann::json::array()}});
    }
    static std::string refusal(int code) {
        return nlohmann::json{{"error", 1}, {"code", code}, {"message", "no"}}.dump();
    }

    int callbacks = 0;
    std::shared_ptr<Minigame> endedGame;
};

}  // namespace minigame_testing
