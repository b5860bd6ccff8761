#pragma once

#include <memory>
#include <vector>

#include "engine/animation/Animatable.h"
#include "engine/display/Image.h"

namespace engine {

// A frame-by-frame picture animation: its textures shown one after another at a fixed frame
// rate while a juggler drives it. Each frame shows for 1 / fps seconds; when the last frame has
// had its time the clip sends Event::COMPLETE, then either starts over (looping) or stops on
// the last frame. A clip starts paused; play() starts it. A listener of the complete event may
// release the clip.
class MovieClip : public Image, public Animatable {
public:
    MovieClip(std::vector<std::shared_ptr<Texture>> frames, double fps);
    static std::shared_ptr<MovieClip> create(std::vector<std::shared_ptr<Texture>> frames, double fps) {
        return std::make_shared<MovieClip>(std::move(frames), fps);
    }

    void play();
    void pause();
    // Pauses and goes back to the first frame.
    void stop();
    bool isPlaying() const { return playing_; }

    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    double fps() const { return fps_; }
    // Not positive: the clip stays where it is.
    void setFps(double fps);

    int numFrames() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return currentFrame_; }
    // Shows that frame from its start (clamped to the frames there are).
    void setCurrentFrame(int frame);
    double totalTime() const;

    void advanceTime(double seconds) override;

private:
    void showFrame(int frame);

    std::vector<std::shared_ptr<Texture>> frames_;
    double fps_;
    bool loop_ = true;
    bool playing_ = false;
    int currentFrame_ = 0;
    double frameTime_ = 0.0;  // seconds the current frame has been shown
};

}  // namespace engine
