#pragma once

#include <functional>
#include <memory>

#include "engine/animation/Tween.h"
#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

struct ModalDialogDelegate;

// The frame of every dialog: a black layer over the whole screen that dims what lies beneath and
// a content layer centred on the screen. The first arrival on the stage slides the content in;
// dismissDialog slides it out and tells the hooks and the delegate. Content added to the dialog
// goes into the content layer, so it is placed relative to the screen centre.
class ModalDialog : public engine::Sprite {
public:
    using Hook = std::function<void()>;
    // Makes the tween that moves the content layer: an opening one running, a closing one paused.
    using AnimationFactory = std::function<std::shared_ptr<engine::Tween>()>;

    static constexpr double kSlideSeconds = 0.3;
    static constexpr double kFadeInSeconds = 0.3;
    static constexpr double kFadeOutSeconds = 0.2;
    static constexpr float kDefaultBackgroundOpacity = 0.3f;

    ModalDialog();
    ~ModalDialog() override;

    // Redirected into the content layer, except for the dialog's own two layers.
    void addChild(std::shared_ptr<engine::DisplayObject> child) override;
    void addChildAt(std::shared_ptr<engine::DisplayObject> child, int index);

    const std::shared_ptr<engine::Sprite>& baseLayer() const { return baseLayer_; }
    const std::shared_ptr<engine::Sprite>& modalBackground() const { return modalBackground_; }

    float modalBackgroundOpacity() const { return modalBackgroundOpacity_; }
    // Also sets the dimming layer's opacity at once.
    void setModalBackgroundOpacity(float opacity);

    int dialogPriority() const { return dialogPriority_; }
    void setDialogPriority(int priority) { dialogPriority_ = priority; }

    std::shared_ptr<ModalDialogDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ModalDialogDelegate> delegate) { delegate_ = std::move(delegate); }

    // Hands the dialog to the delegate's queue; without a delegate that queues, it is never shown.
    void addToModalQueue();

    // Closes the dialog. Animated, it slides out first and then runs the hooks; at once, it skips
    // the slide and the hooks. Either way the dialog finishes exactly once, however the two are
    // mixed or repeated.
    void dismissDialog(bool animated = true);

    bool isClosing() const { return closing_; }
    bool isFinished() const { return finished_; }

    // The stock slides of the content layer, for openAnimation and closeAnimation.
    std::shared_ptr<engine::Tween> OPEN_ANIMATION_FROM_BOTTOM();
    std::shared_ptr<engine::Tween> OPEN_ANIMATION_FROM_TOP();
    std::shared_ptr<engine::Tween> CLOSE_ANIMATION_TO_BOTTOM();
    std::shared_ptr<engine::Tween> CLOSE_ANIMATION_TO_TOP();

    // Releases the background and all content. Subclasses release their own things first and
    // end by calling this; a second call finds nothing to do.
    void destroy() override;

    bool animateOpen = true;
    Hook onOpenAnimationComplete;
    Hook onDialogWillClose;
    Hook onCloseComplete;
    AnimationFactory openAnimation;
    AnimationFactory closeAnimation;

private:
    // A factory that calls one of this dialog's stock slides for as long as the dialog lives.
    AnimationFactory stockAnimation(std::shared_ptr<engine::Tween> (ModalDialog::*slide)());
    void onFirstArrival();
    std::shared_ptr<engine::Tween> slideFrom(float startY);
    std::shared_ptr<engine::Tween> slideTo(float endY);
    void finishClosing();

    std::shared_ptr<engine::Sprite> modalBackground_;
    std::shared_ptr<engine::Sprite> baseLayer_;
    float layerPlaceY_ = 0.0f;
    float modalBackgroundOpacity_ = kDefaultBackgroundOpacity;
    int dialogPriority_;
    std::weak_ptr<ModalDialogDelegate> delegate_;
    engine::Subscription arrival_;
    bool arrived_ = false;
    bool closing_ = false;   // an animated close has begun
    bool finished_ = false;  // removed, told and destroyed
};
