#pragma once

#include <memory>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

class BalanceManager;
class ExperienceMeter;

// A developer's look at the heads-up widgets over a plain backdrop, put on the modal layer by a
// headless script ("show-dialog hud"): three balance bars (counting down, bonus due, a spin's cost
// just spent with coins flying in), two experience meters, the two kinds of chest, the star
// counter and the gifts button. To show every state at once it writes demo figures into the
// player model (a balance past two thousand million, the bonus timer, a sale when there is none),
// so it is for looking at, never for playing on.
class HudPreview : public engine::Sprite {
public:
    HudPreview();
    static std::shared_ptr<HudPreview> create();

    void destroy() override;

private:
    void addCaption(float x, float y, const char* text);
    void addBars(float width);
    void addMeters(float width);
    void addLobbyWidgets(float width);

    std::vector<std::shared_ptr<engine::DisplayObject>> widgets_;
    engine::Subscription shown_;
};
