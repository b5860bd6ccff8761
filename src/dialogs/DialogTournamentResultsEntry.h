#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Leaderboard/TournamentResultInfo.h"
#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"
#include "engine/geom/Point.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class Button;
class Image;
class TextField;
class Timeline;
class TouchEvent;
}  // namespace engine

// One finished tournament in the results list: the tier's picture, what became of it (a pulsing
// "Claim!" for a prize still to collect, "Didn't Place", or what was won), the prize picture and
// how long ago it ended. The whole row is one touch target; a touch that hardly moved is a tap,
// which the row reports to the list that owns it. It shows the lobby's own record, so a list
// built after a claim reads what the claim wrote.
class DialogTournamentResultsEntry : public engine::Sprite {
public:
    using Tapped = std::function<void(DialogTournamentResultsEntry& row)>;

    static constexpr float TOUCH_MOVEMENT_TOLERANCE_X = 10.0f;
    static constexpr float TOUCH_MOVEMENT_TOLERANCE_Y = 4.0f;
    static constexpr double kPulseCycleSeconds = 1.6;
    static constexpr float kClaimScale = 0.6f;
    static constexpr float kPulseGrowth = 1.1f;

    explicit DialogTournamentResultsEntry(std::shared_ptr<TournamentResultInfo> resultInfo);
    static std::shared_ptr<DialogTournamentResultsEntry> create(
        std::shared_ptr<TournamentResultInfo> resultInfo) {
        return std::make_shared<DialogTournamentResultsEntry>(std::move(resultInfo));
    }

    // What a row of that record says: "Claim!", "Didn't Place", "You won 5,000 credits" or, while
    // its prize is being collected, "Collecting...".
    static std::string statusFor(const TournamentResultInfo& result, bool collecting);

    // The list that owns the row hears its taps here.
    void setOnTapped(Tapped onTapped) { onTapped_ = std::move(onTapped); }
    // Shows the record as it stands; while its prize is being collected nothing is offered.
    void refresh(bool collecting);

    const std::shared_ptr<TournamentResultInfo>& resultInfo() const { return resultInfo_; }
    // Null unless the row offers its prize.
    const std::shared_ptr<engine::Button>& claimButton() const { return claim_; }
    // Null while the claim button shows.
    const std::shared_ptr<engine::TextField>& statusText() const { return status_; }
    const std::shared_ptr<engine::TextField>& endedText() const { return ended_; }
    const std::shared_ptr<engine::Image>& background() const { return background_; }

    void destroy() override;

private:
    void build();
    void clearStatus();
    void addStatusText(const std::string& text, const char* font, float size);
    void addClaimButton();
    void startPulse();
    void stopPulse();
    void onPulseCycle();
    void onTouch(engine::TouchEvent& event);

    std::shared_ptr<TournamentResultInfo> resultInfo_;
    Tapped onTapped_;
    std::shared_ptr<engine::Image> background_;
    std::shared_ptr<engine::Button> claim_;
    std::shared_ptr<engine::TextField> status_;
    std::shared_ptr<engine::TextField> ended_;
    enum class Status { none, collecting, claimable, didNotPlace, won };
    Status shown_ = Status::none;
    std::shared_ptr<engine::Timeline> pulse_;
    int finishedCycles_ = 0;
    bool showsAmount_ = false;
    std::optional<engine::Point> touchStart_;
    engine::Subscription touch_;
    engine::Lifetime alive_;
};
