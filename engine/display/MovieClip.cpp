#include "engine/display/MovieClip.h"

#include <algorithm>
#include <cmath>

#include "engine/events/Event.h"

namespace engine {
namespace {

// Frame times summed over many frames fall a hair short of the frame length.
constexpr double kTimeSlack = 1e-9;

}  // namespace

MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> frames, double fps)
    : Image(frames.empty() ? nullptr : frames.front()),
      frames_(std::move(frames)),
      fps_(fps > 0.0 ? fps : 0.0) {}

void MovieClip::play() {
    playing_ = true;
}

void MovieClip::pause() {
    playing_ = false;
}

void MovieClip::stop() {
    playing_ = false;
    setCurrentFrame(0);
}

void MovieClip::setFps(double fps) {
    fps_ = fps > 0.0 ? fps : 0.0;
}

void MovieClip::setCurrentFrame(int frame) {
    if (frames_.empty()) {
        return;
    }
    showFrame(std::clamp(frame, 0, numFrames() - 1));
    frameTime_ = 0.0;
}

double MovieClip::totalTime() const {
    return fps_ > 0.0 ? numFrames() / fps_ : 0.0;
}

void MovieClip::advanceTime(double seconds) {
    if (!playing_ || frames_.empty() || fps_ <= 0.0 || !(seconds > 0.0)) {
        return;
    }
    // A complete listener may release the clip; it stays alive until this call returns.
    const auto self = weak_from_this().lock();
    const double frameLength = 1.0 / fps_;
    frameTime_ += seconds;
    if (loop_ && frameTime_ > totalTime() + frameLength) {
        // A stalled clock owes many rounds: show where they end and report one completion.
        frameTime_ = std::fmod(frameTime_, totalTime());
        dispatchEventWith(Event::COMPLETE);
    }
    while (playing_ && frameTime_ + kTimeSlack >= frameLength) {
        if (currentFrame_ + 1 < numFrames()) {
            frameTime_ -= frameLength;
            showFrame(currentFrame_ + 1);
            continue;
        }
        // The last frame has had its time.
        frameTime_ -= frameLength;
        if (loop_) {
            showFrame(0);
        } else {
            playing_ = false;
            frameTime_ = 0.0;
        }
        dispatchEventWith(Event::COMPLETE);
    }
    if (frameTime_ < 0.0) {
        frameTime_ = 0.0;
    }
}

void MovieClip::showFrame(int frame) {
    currentFrame_ = frame;
    setTexture(frames_[static_cast<std::size_t>(frame)]);
}

}  // namespace engine
