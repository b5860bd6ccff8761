#include "engine/app/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/app/PinchGesture.h"
#include "engine/controls/Button.h"
#include "engine/controls/TextInput.h"
#include "engine/display/TouchPhase.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

unsigned int subsystemsFor(bool headless) {
    return headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
}

SdlWindowPtr createWindow(const ApplicationOptions& options) {
    SdlWindowPtr window(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, options.windowWidth, options.windowHeight,
                                         SDL_WINDOW_RESIZABLE));
    if (!window) {
        throwSdlError("cannot open the window");
    }
    return window;
}

}  // namespace

Application::Application(const ApplicationOptions& options)
    : headless_(options.headless), sdl_(subsystemsFor(options.headless)) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (headless_) {
        target_.emplace(RenderTarget::offscreen(options.windowWidth, options.windowHeight));
        auto manual = std::make_unique<ManualClock>();
        manualClock_ = manual.get();
        ownedClock_ = std::move(manual);
    } else {
        window_ = createWindow(options);
        target_.emplace(RenderTarget::forWindow(window_.get(), options.vsync));
        // A player watching reels spin for minutes must not see the screen blank.
        SDL_DisableScreenSaver();
        ownedClock_ = std::make_unique<RealClock>();
    }
    clock_ = ownedClock_.get();
    metrics_ = computeStageMetrics(target_->width(), target_->height());
    stage_ =
        Stage::create(static_cast<float>(metrics_.designWidth), static_cast<float>(metrics_.designHeight));
    frameStep_.emplace(mainQueue_, juggler_, stage_);
    redrawGate_.emplace(*stage_);
    painter_.emplace(target_->renderer());
    painter_->setViewport(metrics_.viewport, stage_->stageWidth(), stage_->stageHeight());
    stepTimer_.reset(clock_->seconds());
}

Application::~Application() {
    if (!headless_) {
        // What an idle screen cost, for the benchmark that watches one.
        const double idle = clock_->seconds() - lastPresentSeconds_;
        Log::debug("Application", std::to_string(presentedFrames_) + " frames presented in " +
                                      std::to_string(loopTurns_) +
                                      " turns of the frame loop; none in the last " +
                                      std::to_string(static_cast<int>(idle * 1000.0)) + " ms");
    }
    // Display objects and animations may hold textures of this renderer: they go first.
    juggler_.purge();
    stage_->destroy();
}

bool Application::runFrame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handleEvent(event);
    }
    frameStep_->drainQueue();

    if (headless_) {
        if (holdsForOutstandingWork()) {
            return !quitRequested_;
        }
        overlay_.countFrame(clock_->seconds());
        // Virtual time moves even in the background, so a headless run always ends.
        manualClock_->advance(stepTimer_.stepSeconds());
        if (active_) {
            stepLogic(1);
        }
        return !quitRequested_;
    }
    if (!active_) {
        // Nothing to draw in the background: sleep until the window manager says something.
        SDL_WaitEventTimeout(nullptr, 100);
        return !quitRequested_;
    }
    ++loopTurns_;
    stepLogic(stepTimer_.takeDueSteps(clock_->seconds()));
    presentIfChanged();
    waitForNextStep();
    return !quitRequested_;
}

void Application::presentIfChanged() {
    if (!redrawGate_->frameNeedsDrawing(overlay_.visible())) {
        return;  // the frame on screen is still right
    }
    overlay_.countFrame(clock_->seconds());
    drawFrame();
    target_->present();
    ++presentedFrames_;
    lastPresentSeconds_ = clock_->seconds();
}

void Application::waitForNextStep() {
    // Where vsync holds presenting to the display the next step is due by now. Without it, or
    // after a frame left undrawn, the loop would spin: it sleeps until the step is due or
    // input arrives, which caps the frame rate at the logic's 60 Hz.
    const double seconds = stepTimer_.secondsToNextStep(clock_->seconds());
    const int milliseconds = static_cast<int>(std::ceil(seconds * 1000.0));
    if (milliseconds > 0) {
        SDL_WaitEventTimeout(nullptr, milliseconds);
    }
}

void Application::setHooks(ApplicationHooks hooks) {
    hooks_ = std::move(hooks);
    frameStep_->setHook(hooks_.step);
}

void Application::setHeadlessHold(std::function<bool()> outstanding, double maxHoldSeconds) {
    headlessHold_ = std::move(outstanding);
    maxHoldSeconds_ = maxHoldSeconds;
    holdingSince_.reset();
}

bool Application::holdsForOutstandingWork() {
    if (!headlessHold_ || !headlessHold_()) {
        holdingSince_.reset();
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!holdingSince_) {
        holdingSince_ = now;
    }
    if (std::chrono::duration<double>(now - *holdingSince_).count() > maxHoldSeconds_) {
        return false;  // waited long enough: let time run on, whatever is still out there
    }
    // The work held for answers through the main queue; a few milliseconds at most, so a hold
    // that ends without a task (a request cancelled) is noticed too.
    mainQueue_.waitForTask(std::chrono::milliseconds(5));
    return true;
}

void Application::run() {
    while (runFrame()) {
    }
}

void Application::runFor(double seconds) {
    // A sliver of slack so that sixty steps of 1/60 s count as one second.
    const double end = clock_->seconds() + seconds - stepTimer_.stepSeconds() * 1e-3;
    while (!quitRequested_ && clock_->seconds() < end) {
        runFrame();
    }
}

FrameCapture Application::captureFrame() {
    drawFrame();
    return target_->capture();
}

double Application::toStageX(double pixelX) const {
    const PixelRect& viewport = metrics_.viewport;
    return viewport.width > 0.0 ? (pixelX - viewport.x) * metrics_.designWidth / viewport.width : 0.0;
}

double Application::toStageY(double pixelY) const {
    const PixelRect& viewport = metrics_.viewport;
    return viewport.height > 0.0 ? (pixelY - viewport.y) * metrics_.designHeight / viewport.height : 0.0;
}

void Application::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            handleMouse(event);
            break;
        case SDL_MOUSEWHEEL:
            handleWheel(event);
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F3) {
                overlay_.toggle();
                redrawGate_->invalidate();  // shown or taken away, the overlay needs a frame
            } else if (const auto input = TextInput::focusedInput()) {
                input->handleEvent(event);
            }
            break;
        case SDL_TEXTINPUT:
            if (const auto input = TextInput::focusedInput()) {
                input->handleEvent(event);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setActive(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setActive(true);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    setActive(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    setActive(true);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    refitViewport();
                    redrawGate_->invalidate();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    redrawGate_->invalidate();  // what covered the window took its picture
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

Point Application::mouseOnStage(int windowX, int windowY) const {
    // Window coordinates become target pixels (they differ on high-density screens).
    float pixelsPerUnit = 1.0f;
    if (window_) {
        int windowWidth = 0;
        SDL_GetWindowSize(window_.get(), &windowWidth, nullptr);
        pixelsPerUnit = windowWidth > 0 ? static_cast<float>(target_->width()) / windowWidth : 1.0f;
    }
    return {static_cast<float>(toStageX(windowX * pixelsPerUnit)),
            static_cast<float>(toStageY(windowY * pixelsPerUnit))};
}

void Application::handleMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        if (!mouseDown_) {
            return;
        }
        lastMouse_ = mouseOnStage(event.motion.x, event.motion.y);
        stage_->injectTouch(0, TouchPhase::Moved, lastMouse_.x, lastMouse_.y);
        return;
    }
    if (event.button.button != SDL_BUTTON_LEFT) {
        return;
    }
    lastMouse_ = mouseOnStage(event.button.x, event.button.y);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        mouseDown_ = true;
        stage_->injectTouch(0, TouchPhase::Began, lastMouse_.x, lastMouse_.y);
    } else {
        liftMouseTouch();
    }
}

// The wheel pinches about the pointer with two made-up fingers, so whatever zooms under a
// player's two fingers zooms under the wheel through the same touch handling.
void Application::handleWheel(const SDL_Event& event) {
    int notches = event.wheel.y;
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        notches = -notches;
    }
    if (notches == 0 || mouseDown_) {
        return;  // a held button is a finger already: a second gesture would fight it
    }
    const Point pointer = mouseOnStage(event.wheel.mouseX, event.wheel.mouseY);
    if (pointsAtButton(pointer)) {
        return;  // a wheel turned over a button must not press it
    }
    const PinchGesture pinch{pointer, static_cast<float>(std::pow(kWheelZoomStep, notches))};
    pinch.injectAtOnce(*stage_);
}

bool Application::pointsAtButton(Point pointer) const {
    const auto hit = stage_->hitTest(pointer);
    for (const DisplayObject* object = hit.get(); object; object = object->parent()) {
        if (dynamic_cast<const Button*>(object)) {
            return true;
        }
    }
    return false;
}

void Application::liftMouseTouch() {
    if (mouseDown_) {
        mouseDown_ = false;
        stage_->injectTouch(0, TouchPhase::Ended, lastMouse_.x, lastMouse_.y);
    }
}

void Application::setActive(bool active) {
    if (active == active_) {
        return;
    }
    if (!active) {
        // A button released while the window was away must not stay pressed for ever.
        liftMouseTouch();
    }
    active_ = active;
    if (active_) {
        redrawGate_->invalidate();
        // Time spent in the background is not owed to the logic.
        stepTimer_.reset(clock_->seconds());
        if (hooks_.activate) {
            hooks_.activate();
        }
    } else if (hooks_.deactivate) {
        hooks_.deactivate();
    }
}

void Application::refitViewport() {
    const PixelRect viewport = fitViewport(metrics_.targetWidth, target_->width(), target_->height());
    if (viewport == metrics_.viewport || viewport.width <= 0.0) {
        return;
    }
    metrics_.viewport = viewport;
    metrics_.contentScaleFactor = viewport.width / metrics_.designWidth;
    painter_->setViewport(metrics_.viewport, stage_->stageWidth(), stage_->stageHeight());
}

void Application::stepLogic(int steps) {
    for (int i = 0; i < steps && !quitRequested_; ++i) {
        frameStep_->step(stepTimer_.stepSeconds());
    }
}

void Application::drawFrame() {
    target_->clear(0x000000);  // the letterbox bands
    target_->fill(metrics_.viewport, stage_->color());
    painter_->begin();
    // Whatever reaches past the stage (a tall tower, a backdrop) stays out of the bands: there it
    // would show undimmed beside a dialog's dim, which covers only the stage.
    painter_->pushClipRect({0.0f, 0.0f, stage_->stageWidth(), stage_->stageHeight()});
    stage_->renderTree(*painter_);
    painter_->popClipRect();
    painter_->end();
    lastFrameStats_ = painter_->stats();
    overlay_.setFrameStats(lastFrameStats_);
    if (overlay_.visible()) {
        overlay_.draw(painter_->batcher(),
                      static_cast<float>(std::max(1.0, std::floor(metrics_.contentScaleFactor))));
        painter_->batcher().flush();
    }
}

}  // namespace engine
