#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DailyBonusInfo.h"
#include "MinigameInfo.h"
#include "MinigameRewards.h"
#include "engine/display/Sprite.h"
#include "engine/runtime/Lifetime.h"

struct DatabaseError;
class ModalDialog;
namespace engine {
class TextField;
}  // namespace engine

// The base of every minigame a spin (or the daily bonus) offers. It keeps the offer and the
// tally, sends the tally to the server, shows the results dialog and tells its host, once, that
// the game is over. The host builds the game, sets `machineId` and `onGameCompleteCallback`
// before showing it, puts it on the screen with its origin at the screen's top-left corner, and
// calls `destroy` after taking it off; nothing of the game runs after that.
class Minigame : public engine::Sprite {
public:
    // Regular mode: the game itself, after the results dialog has slid away. Daily mode: null,
    // once the daily reply has been stored. Either way it is also the way out of a submission the
    // server refused, without results.
    using GameComplete = std::function<void(const std::shared_ptr<Minigame>& game)>;

    static constexpr float kFrameWidth = 430.0f;
    static constexpr float kFrameHeight = 300.0f;
    static constexpr float kFrameOpacity = 0.7f;
    static constexpr float kBadgeLeftOfCentre = 135.0f;
    static constexpr float kBadgeY = 50.0f;
    static constexpr float kTitleWidth = 300.0f;
    static constexpr float kTitleFontSize = 36.0f;
    static constexpr float kTitleGapToBadge = 4.0f;

    explicit Minigame(const MinigameInfo& minigameInfo);
    ~Minigame() override;

    // The one rule for a won option: its amount goes to the count of its type; a type that no
    // count names adds nothing, and a negative amount (which the server would refuse) counts 0.
    // The offer's multiplier never enters the tally.
    static void addToTally(MinigameRewards& tally, const MinigameOption& option);

    const MinigameInfo& minigameInfo() const { return minigameInfo_; }
    std::int64_t gameId() const { return gameId_; }
    const MinigameRewards& rewards() const { return rewards_; }
    bool isSubmitting() const { return submitting_; }
    // The server took the tally (and paid it); false after a refusal.
    bool wasAccepted() const { return accepted_; }
    bool isDestroyed() const { return destroyed_; }
    // The badge of the offer's powerup; null when the offer multiplies by nothing with a badge.
    const std::shared_ptr<engine::DisplayObject>& badge() const { return badge_; }

    // Sends the tally with "SUBMIT_MINIGAME_RESULTS". A retry sends the very same tally; a call
    // while a submission is under way, after the server accepted one or after destroy does
    // nothing.
    void sendRewardToServer();
    // The daily bonus wheel's submission ("SUBMIT_DAILY_SPIN_RESULTS", no machine id).
    void sendDailyRewardToServer();

    // Ends every timer, reply and dialog of the game; subclasses destroy their pieces and then
    // call this.
    void destroy() override;

    std::int64_t machineId = 0;
    // Daily mode only: the host's record, which the daily reply's six figures are written into.
    std::shared_ptr<DailyBonusInfo> dailyBonusInfo;
    GameComplete onGameCompleteCallback;

protected:
    // A game that reorders the offer's options (a shuffle) puts the new order in its place.
    void setOptions(std::vector<MinigameOption> options) { minigameInfo_.options = std::move(options); }
    // What a game tallies when the player wins an option.
    void tallyOption(const MinigameOption& option) { addToTally(rewards_, option); }
    // The dark panel, the powerup badge of the offer's multiplier and the title; returns the title.
    std::shared_ptr<engine::TextField> addCommonFrame(const std::string& titleText, float titleY,
                                                      float titleHeight);
    // Leaves the layer as it stands when its pieces lie inside the frame below `areaTop`; else
    // shrinks them together into that area, centred (a third row would stand below the screen).
    static void fitInFrame(engine::Sprite& layer, float areaTop, float inset);
    // What the game's own timers and replies are bound to; dead after destroy.
    engine::OwnerToken alive() const { return alive_.token(); }
    // The screen's width (the stage in design points).
    static float screenWidth();
    // How wide a title centred on the screen may be on the badge's row and stay clear of the
    // badge; the frame's own title width when the offer shows no badge.
    float titleWidthBesideBadge() const;

private:
    void onSubmitted(bool success, std::int64_t creditBalance);
    void onDailySubmitted(bool success, std::int64_t creditBalance, const DailyBonusInfo& figures);
    void onSubmitFailed(const DatabaseError& error, bool daily);
    void showResults();
    void showOnGame(const std::shared_ptr<ModalDialog>& dialog, bool daily);
    void finish(bool withGame);

    MinigameInfo minigameInfo_;
    std::shared_ptr<engine::DisplayObject> badge_;
    std::int64_t gameId_;
    MinigameRewards rewards_;
    bool submitting_ = false;
    bool accepted_ = false;
    bool finished_ = false;
    bool destroyed_ = false;
    engine::Lifetime alive_;
};
