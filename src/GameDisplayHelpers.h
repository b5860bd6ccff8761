#pragma once

#include <cstdint>
#include <memory>

#include "engine/geom/Point.h"
#include "engine/geom/Rectangle.h"

namespace engine {
class TextInput;
class DisplayObject;
class DisplayObjectContainer;
class Image;
class Quad;
class Sprite;
class TextField;
}  // namespace engine

// The helpers of the display side that every screen calls: the screen's geometry, placing and
// scaling objects, the plain rectangle and sliced pictures, and the game's small recurring
// effects. They keep no state; only the animations they start outlive a call, and those belong
// to the objects they animate.
class GameDisplayHelpers {
public:
    // The stage in design points: (0, 0, width, 320).
    static engine::Rectangle ScreenSize();
    static engine::Point ScreenCenter();
    static engine::Point ScreenLeft();
    static engine::Point ScreenRight();

    // Degrees clockwise from straight up: the turn that points an upright picture (the hint
    // arrow) standing at `from` at `to`.
    static float degreesToward(engine::Point from, engine::Point to);
    // The pivot goes to the middle of the object's unscaled size; its scale stays as it was.
    static void SetPivotPointToCenter(engine::DisplayObject& object);
    // Sized to the screen, then scaled evenly: to cover it (fillWidth) or to fit inside it.
    static void scaleToFitScreenSize(engine::DisplayObject& object, bool fillWidth = true);

    // The toolkit's filled rectangle: the packaged square tinted and sized. Without the packaged
    // picture a plain quad of the colour stands in, so backings never vanish.
    static std::shared_ptr<engine::Quad> drawRectangle(std::uint32_t color, int width = 100,
                                                       int height = 100);
    // The black layer behind every dialog, as large as the screen.
    static std::shared_ptr<engine::Quad> drawModalBackground();
    // A packaged picture whose `centre` (in its points) stretches while its corners keep their size.
    static std::shared_ptr<engine::Image> slicedPicture(const char* name, engine::Rectangle centre);
    // The centre of the packaged field plates "entry_bg" and "entry_bg_hl" (91 by 28): their rim
    // is 3 points deep all round.
    static constexpr engine::Rectangle kEntryPlateCentre{3.0f, 3.0f, 85.0f, 14.0f};
    // The packaged field plate "entry_bg", its rim kept as drawn.
    static std::shared_ptr<engine::Image> entryPlate();
    // A one-line text input on the field plate (focused and disabled alike), its text centred in
    // the game's plain face.
    static std::shared_ptr<engine::TextInput> entryInput(float width, float height, float fontSize);

    // The label's letters as white pictures, one child per glyph, laid out as the label shows
    // them. The container takes the label's position, pivot, rotation, touchability and
    // visibility.
    static std::shared_ptr<engine::Sprite> spriteFromTextfield(const engine::TextField& label);

    // Swaps the label for its letters (in the label's place, on top of its parent) and pops them.
    static std::shared_ptr<engine::Sprite> animateLabel(const std::shared_ptr<engine::TextField>& label,
                                                        double delay = 0.25);
    // Each glyph grows to 1.3 times and back, left to right, 0.03 s apart after the delay.
    static void animateLabelSprite(const std::shared_ptr<engine::Sprite>& container, double delay = 0.25);
    // One 0.16 s wiggle: +10 degrees, -10, back to 0.
    static void wiggleMe(const std::shared_ptr<engine::DisplayObject>& object);
    // A sheen sweeps over the node now and every 6 s for as long as the node has a parent. Type 2
    // is the wide sheen; any other type the normal one.
    static void addSheen(const std::shared_ptr<engine::DisplayObjectContainer>& node, int type = 1);
    // "coin1" or "coin2", each half of the time.
    static void playCoinSound();

    static constexpr double kSheenInterval = 6.0;
    static constexpr double kSheenFps = 30.0;
};
