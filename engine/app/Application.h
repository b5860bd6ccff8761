#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/animation/Juggler.h"
#include "engine/app/FrameStep.h"
#include "engine/app/RedrawGate.h"
#include "engine/display/Stage.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/FixedStepTimer.h"
#include "engine/runtime/MainQueue.h"
#include "engine/runtime/StageMetrics.h"

union SDL_Event;

namespace engine {

struct ApplicationOptions {
    std::string title;  // the program's name (AppIdentity)
    int windowWidth = 960;
    int windowHeight = 540;
    // No window and no video driver: frames go to an off-screen surface and time is virtual
    // (a ManualClock moved one logic step per frame, as fast as the machine allows).
    bool headless = false;
    bool vsync = true;
};

// What the game hooks into the frame loop; every member may be left empty.
struct ApplicationHooks {
    // Runs at the start of every logic step, before the juggler and the stage's enter-frame event.
    std::function<void(double stepSeconds)> step;
    std::function<void()> activate;
    std::function<void()> deactivate;
};

// The window (or headless target), its letterboxed stage and the frame loop: each frame runs the
// frame step (the main queue, then the fixed 60 Hz logic steps that are due), then draws the
// stage once if anything shown changed (see RedrawGate), then waits for the next step unless
// presenting already waited for the display.
// The left mouse button is touch 0 on the stage; the wheel pinches about the pointer (PinchGesture).
class Application {
public:
    // How much one notch of the wheel spreads (or closes) its pinch.
    static constexpr double kWheelZoomStep = 1.1;

    // Throws std::runtime_error when SDL, the window or the renderer cannot be created.
    explicit Application(const ApplicationOptions& options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    bool headless() const { return headless_; }
    const StageMetrics& metrics() const { return metrics_; }
    Clock& clock() { return *clock_; }
    MainQueue& mainQueue() { return mainQueue_; }
    RenderTarget& target() { return *target_; }
    const std::shared_ptr<Stage>& stage() const { return stage_; }
    // The one juggler of the game, advanced every logic step; nothing advances in the background.
    Juggler& juggler() { return juggler_; }
    DebugOverlay& debugOverlay() { return overlay_; }
    // What the last drawn frame cost, without the debug overlay.
    RenderStats lastFrameStats() const { return lastFrameStats_; }
    // Frames the window has shown, and turns of its loop: an unchanged screen adds turns only.
    long presentedFrames() const { return presentedFrames_; }
    long loopTurns() const { return loopTurns_; }
    void setHooks(ApplicationHooks hooks);
    // Headless only: while `outstanding` says real-world work is under way (a reply on the wire,
    // pictures decoding), frames drain the main queue but virtual time stands still, so a
    // scripted run sees the same order of events however fast the machine is. A hold lasts
    // at most `maxHoldSeconds` of real time, so nothing can stop a run for ever.
    void setHeadlessHold(std::function<bool()> outstanding, double maxHoldSeconds = 30.0);

    // Whether the game is in the foreground; in the background nothing steps or draws.
    bool active() const { return active_; }
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // One turn of the loop. Returns false once a quit was asked for.
    bool runFrame();
    // Runs until quit.
    void run();
    // Runs until the game clock has moved on by `seconds` or a quit was asked for.
    void runFor(double seconds);

    // Draws the current frame and returns its pixels (the window is not presented).
    FrameCapture captureFrame();

    // Target pixels to stage points, through the letterboxed viewport.
    double toStageX(double pixelX) const;
    double toStageY(double pixelY) const;

    // Handles one SDL event the way the loop does (tests feed events through here).
    void handleEvent(const SDL_Event& event);

private:
    void setActive(bool active);
    bool holdsForOutstandingWork();
    void refitViewport();
    void stepLogic(int steps);
    void drawFrame();
    void presentIfChanged();
    void waitForNextStep();
    Point mouseOnStage(int windowX, int windowY) const;
    void handleMouse(const SDL_Event& event);
    void handleWheel(const SDL_Event& event);
    bool pointsAtButton(Point pointer) const;
    void liftMouseTouch();

    bool headless_;
    SdlSubsystems sdl_;
    SdlWindowPtr window_;
    std::optional<RenderTarget> target_;
    StageMetrics metrics_;
    std::shared_ptr<Stage> stage_;
    Juggler juggler_;
    std::optional<SdlPainter> painter_;
    DebugOverlay overlay_;
    RenderStats lastFrameStats_;
    std::unique_ptr<Clock> ownedClock_;
    Clock* clock_ = nullptr;
    ManualClock* manualClock_ = nullptr;
    FixedStepTimer stepTimer_;
    MainQueue mainQueue_;
    std::optional<FrameStep> frameStep_;
    std::optional<RedrawGate> redrawGate_;
    long presentedFrames_ = 0;
    double lastPresentSeconds_ = 0.0;
    long loopTurns_ = 0;
    ApplicationHooks hooks_;
    std::function<bool()> headlessHold_;
    double maxHoldSeconds_ = 30.0;
    std::optional<std::chrono::steady_clock::time_point> holdingSince_;
    bool active_ = true;
    bool quitRequested_ = false;
    bool mouseDown_ = false;
    Point lastMouse_;
};

}  // namespace engine
