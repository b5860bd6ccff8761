/*
 * Measures the stage, builds display pieces that several screens share and runs short animations
 * on them. Stage size and juggler come from GameServices and pictures come from Assets by name, so
 * both must be ready before these helpers are used. For animated text, animateLabel has
 * spriteFromTextfield turn a text field into a sprite of letter images, puts that in the field's
 * place and passes it to animateLabelSprite. addSheen plays a clip over a node and books its own
 * next run.
 */
#include "GameDisplayHelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Assets.h"
#include "GameConstants.h"
#include "GameHelpers.h"
#include "SoundPlayer.h"
#include "common/GameServices.h"
#include "engine/controls/TextInput.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/NineSliceImage.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/text/DeviceTextField.h"
#include "engine/text/TextField.h"
#include "engine/textures/SubTexture.h"

namespace {

constexpr float kGlyphPopScale = 1.3f;
constexpr double kGlyphPopGap = 0.03;
constexpr double kGlyphGrowSeconds = 0.1;
constexpr double kGlyphShrinkSeconds = 0.2;

// Type 2 selects the wide set of 27 frames; every other type gets the normal 21. Names count from
// 1 without padding, as in "ButtonSheen1". A frame with no texture is left out, so the clip may be
// shorter, and the list is empty when none is found.
std::vector<std::shared_ptr<engine::Texture>> sheenFrames(int type) {
    const bool wide = type == 2;
    const std::string prefix = wide ? "ButtonSheenWide" : "ButtonSheen";
    const int count = wide ? 27 : 21;
    std::vector<std::shared_ptr<engine::Texture>> frames;
    for (int frame = 1; frame <= count; ++frame) {
        if (auto texture = Assets::GetTexture(prefix + std::to_string(frame))) {
            frames.push_back(std::move(texture));
        }
    }
    return frames;
}

}  // namespace

engine::Rectangle GameDisplayHelpers::ScreenSize() {
    return {0.0f, 0.0f, GameServices::stageWidth(), GameServices::stageHeight()};
}

engine::Point GameDisplayHelpers::ScreenCenter() {
    return {GameServices::stageWidth() / 2.0f, GameServices::stageHeight() / 2.0f};
}

// ScreenLeft and ScreenRight are the top corners (y is 0), not points at half height.
engine::Point GameDisplayHelpers::ScreenLeft() {
    return {0.0f, 0.0f};
}

engine::Point GameDisplayHelpers::ScreenRight() {
    return {GameServices::stageWidth(), 0.0f};
}

float GameDisplayHelpers::degreesToward(engine::Point from, engine::Point to) {
    // Zero points up the screen and angles grow clockwise, since y runs downward. From (0, 0), a
    // target at (10, 0) gives 90 and one at (0, 10) gives 180. Equal points give 0.
    return static_cast<float>(std::atan2(to.x - from.x, from.y - to.y) * 180.0 / std::numbers::pi);
}

void GameDisplayHelpers::SetPivotPointToCenter(engine::DisplayObject& object) {
    // Measured in the object's own space, so neither its scale nor its rotation counts.
    const engine::Rectangle local = object.getBounds(&object);
    // This is the middle for content whose bounds begin at the object's own origin, because
    // local.x and local.y are not added.
    object.setPivot(local.width / 2.0f, local.height / 2.0f);
}

void GameDisplayHelpers::scaleToFitScreenSize(engine::DisplayObject& object, bool fillWidth) {
    const engine::Rectangle screen = ScreenSize();
    // Width and height are set only to learn the scale each axis would need; one of the two is
    // then applied to both, keeping the proportions. A 100 by 100 object on a 480 by 320 screen
    // needs 4.8 and 3.2: fillWidth makes it 480 by 480, overhanging in height, and otherwise it
    // becomes 320 by 320 and fits inside.
    object.setWidth(screen.width);
    object.setHeight(screen.height);
    const float scale =
        fillWidth ? std::max(object.scaleX(), object.scaleY()) : std::min(object.scaleX(), object.scaleY());
    object.setScale(scale);
}

std::shared_ptr<engine::Quad> GameDisplayHelpers::drawRectangle(std::uint32_t color, int width, int height) {
    std::shared_ptr<engine::Quad> rectangle;
    if (auto square = Assets::GetTexture("modal_square")) {
        rectangle = engine::Image::create(std::move(square));
    } else {
        // Stands in when the texture is not available. Its 1 by 1 size does not matter, as both
        // kinds are resized below.
        rectangle = engine::Quad::create(1.0f, 1.0f);
    }
    rectangle->setSize(static_cast<float>(width), static_cast<float>(height));
    rectangle->setColor(color);
    return rectangle;
}

std::shared_ptr<engine::Quad> GameDisplayHelpers::drawModalBackground() {
    const engine::Rectangle screen = ScreenSize();
    auto background = drawRectangle(0x000000);
    // Sized again here because drawRectangle takes whole numbers and would cut off the fraction of
    // a stage size.
    background->setSize(screen.width, screen.height);
    return background;
}

std::shared_ptr<engine::Image> GameDisplayHelpers::slicedPicture(const char* name, engine::Rectangle centre) {
    return engine::NineSliceImage::create(Assets::GetTexture(name), centre);
}

std::shared_ptr<engine::Image> GameDisplayHelpers::entryPlate() {
    return slicedPicture("entry_bg", kEntryPlateCentre);
}

std::shared_ptr<engine::TextInput> GameDisplayHelpers::entryInput(float width, float height, float fontSize) {
    auto input = engine::TextInput::create(GameServices::assets().renderer, width, height);
    // Each entryPlate call makes a new picture, so the three skins never share one display object.
    input->setBackgroundSkin(entryPlate());
    input->setBackgroundDisabledSkin(entryPlate());
    input->setBackgroundFocusedSkin(entryPlate());
    input->textDisplay()->setFontName(std::string(GameConstants::FONT_HELVETICA));
    input->textDisplay()->setFontSize(fontSize);
    input->textDisplay()->setHorizontalAlign(engine::HorizontalAlign::Center);
    input->refresh();
    return input;
}

std::shared_ptr<engine::Sprite> GameDisplayHelpers::spriteFromTextfield(const engine::TextField& label) {
    auto letters = engine::Sprite::create();
    for (const engine::TextField::GlyphQuad& glyph : label.glyphQuads()) {
        if (!glyph.page || glyph.region.isEmpty()) {
            continue;  // blanks have no picture
        }
        auto letter = engine::Image::create(std::make_shared<engine::SubTexture>(glyph.page, glyph.region));
        // Centred pivots, so that a letter pops about its own middle.
        letter->setPivot(glyph.region.width / 2.0f, glyph.region.height / 2.0f);
        letter->setScale(glyph.scale);
        // The glyph position is a top left corner while the pivot is the centre, so half the
        // scaled size is added. A region 20 wide at scale 0.5 and x 100 is placed at 100 + 5 =
        // 105.
        letter->setPosition(glyph.position.x + glyph.region.width * glyph.scale / 2.0f,
                            glyph.position.y + glyph.region.height * glyph.scale / 2.0f);
        letters->addChild(letter);
    }
    // The letters are laid out in the label's own coordinates, so taking over its position, pivot
    // and rotation puts them where the text stood.
    letters->setPosition(label.x(), label.y());
    letters->setPivot(label.pivotX(), label.pivotY());
    letters->setRotation(label.rotation());
    letters->setTouchable(label.touchable());
    letters->setVisible(label.visible());
    return letters;
}

std::shared_ptr<engine::Sprite> GameDisplayHelpers::animateLabel(
    const std::shared_ptr<engine::TextField>& label, double delay) {
    if (!label) {
        return nullptr;
    }
    auto letters = spriteFromTextfield(*label);
    // The letters are appended on top of the parent's other children, not at the label's old
    // index. A label without a parent still yields animated letters, which the caller has to
    // place.
    if (auto* parent = label->parent()) {
        parent->addChild(letters);
        label->removeFromParent();
    }
    animateLabelSprite(letters, delay);
    return letters;
}

void GameDisplayHelpers::animateLabelSprite(const std::shared_ptr<engine::Sprite>& container, double delay) {
    if (!container || container->numChildren() == 0) {
        return;
    }
    auto& juggler = GameServices::juggler();
    // The first letter's scale serves as the resting scale of all, so the container's children
    // must share one scale.
    const float restScale = container->childAt(0)->scaleX();
    for (int i = 0; i < container->numChildren(); ++i) {
        const auto glyph = container->childAt(i);
        const std::weak_ptr<engine::DisplayObject> weakGlyph = glyph;
        // Letter i waits i gaps: the third (i = 2) starts 0.06 s after the delay. Shrinking is
        // started from the completion callback, so it begins at the full 1.3 size. That callback
        // holds the letter weakly and does not keep it alive.
        juggler.tween(glyph, kGlyphGrowSeconds)
            .delay(delay + kGlyphPopGap * i)
            .scaleTo(restScale * kGlyphPopScale)
            .onComplete(glyph, [weakGlyph, restScale] {
                GameServices::juggler().tween(weakGlyph.lock(), kGlyphShrinkSeconds).scaleTo(restScale);
            });
    }
}

void GameDisplayHelpers::wiggleMe(const std::shared_ptr<engine::DisplayObject>& object) {
    if (!object) {
        return;
    }
    auto& juggler = GameServices::juggler();
    // The three tweens follow on without overlap, from 0 to 0.04, 0.04 to 0.12 and 0.12 to 0.16 s;
    // the middle one is twice as long because it swings twice as far. The object ends at rotation
    // 0, whatever it had before.
    juggler.tween(object, 0.04).rotateTo(10.0f);
    juggler.tween(object, 0.08).delay(0.04).rotateTo(-10.0f);
    juggler.tween(object, 0.04).delay(0.12).rotateTo(0.0f);
}

void GameDisplayHelpers::addSheen(const std::shared_ptr<engine::DisplayObjectContainer>& node, int type) {
    // This check also ends the repetition: a run that finds the node gone or without a parent
    // returns before booking another. A node put back on the screen after that needs a new
    // addSheen call. Each outside call starts its own chain, so a second one for the same node
    // adds a second sheen.
    if (!node || node->parent() == nullptr) {
        return;
    }
    auto& juggler = GameServices::juggler();
    // With no frames the clip is skipped but the next run is still booked, so textures that arrive
    // later are picked up.
    if (auto frames = sheenFrames(type); !frames.empty()) {
        auto sheen = engine::MovieClip::create(std::move(frames), kSheenFps);
        sheen->setLoop(false);
        // Keeps the clip from taking touches meant for the node beneath it.
        sheen->setTouchable(false);
        const std::weak_ptr<engine::MovieClip> weakSheen = sheen;
        // The clip is released with the node or when it has played; the juggler holds it weakly,
        // and the clip itself holds the subscription to its own end.
        auto ended = std::make_shared<engine::Subscription>();
        *ended = sheen->addEventListener(engine::Event::COMPLETE, [weakSheen, ended](engine::Event&) {
            if (auto played = weakSheen.lock()) {
                played->removeFromParent(true);
            }
        });
        node->addChild(sheen);
        juggler.addWeak(sheen);
        sheen->play();
    }
    // Timed from this start, not from the end; bound to the node so it never outlives it.
    const std::weak_ptr<engine::DisplayObjectContainer> weakNode = node;
    juggler.delayedCall(node, kSheenInterval, [weakNode, type] { addSheen(weakNode.lock(), type); });
}

void GameDisplayHelpers::playCoinSound() {
    // The number drawn completes the effect's name, as in "coin1".
    SoundPlayer::playEffect("coin" + std::to_string(GameHelpers::RandomBetween(1, 2)));
}
