/*
 * Animates a won puzzle piece from the reels into the objectives dialog. start() decides whether a
 * flight is possible, dresses the carrier sprite with a frame and the piece's picture and asks for
 * the dialog. flyOffTheMachine() then moves it over the machine layer, handOver() puts it into the
 * dialog and aims it at its cell, and land() adds the sound and the sparkles. Each later stage
 * starts from the completion callback of the one before, under lifetime_, so destroy() cuts the
 * chain.
 */
#include "quests/CollectionPieceFlight.h"

#include "GameDisplayHelpers.h"
#include "SoundPlayer.h"
#include "common/GameServices.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "quests/DialogQuests.h"
#include "quests/ObjectiveInfo.h"
#include "quests/ObjectivesDialogHost.h"
#include "quests/Puzzle.h"
#include "quests/QuestSparkles.h"

namespace {

constexpr float kFrameBorder = 2.0f;
const engine::Rectangle kFrameSlice{2, 2, 2, 2};
const engine::CurvePoint kOffTheMachineVia{150.0f, 40.0f};
const engine::CurvePoint kOffTheMachineTo{250.0f, 25.0f};
const engine::CurvePoint kIntoTheDialogVia{180.0f, -10.0f};

// Moves the object into another container, keeping where it stands on screen.
void reparent(engine::DisplayObject& object, engine::DisplayObjectContainer& into) {
    // Worked out before the removal, while the old parent can still convert the position. An
    // object without a parent is taken to hold global coordinates already.
    const auto global = object.parent() ? object.parent()->localToGlobal({object.x(), object.y()})
                                        : engine::Point{object.x(), object.y()};
    // Keeps the object alive between the two parents, as the old one may hold the last reference.
    const auto keep = object.shared_from_this();
    object.removeFromParent();
    const auto local = into.globalToLocal(global);
    object.setX(local.x);
    object.setY(local.y);
    into.addChild(keep);
}

}  // namespace

CollectionPieceFlight::CollectionPieceFlight(std::shared_ptr<ObjectiveInfo> info, ObjectivesDialogHost& host,
                                             std::weak_ptr<engine::DisplayObjectContainer> machineLayer,
                                             Hooks hooks)
    : info_(std::move(info)), host_(host), machineLayer_(std::move(machineLayer)), hooks_(std::move(hooks)) {}

void CollectionPieceFlight::dropWinOnlyInfo() {
    if (hooks_.dropWinOnlyInfo) {
        hooks_.dropWinOnlyInfo();
    }
}

void CollectionPieceFlight::start(std::shared_ptr<engine::Sprite> carrier, int quantity) {
    if (host_.hasDialog()) {
        // The player has the dialog open already: the piece shows in its puzzle next time.
        dropWinOnlyInfo();
        // Delayed because start() is itself called from the chain, so a direct call would re-enter
        // it.
        GameServices::juggler().delayedCall(lifetime_.token(), kRetrySeconds, [this] {
            if (hooks_.runPostSpinChain) {
                hooks_.runPostSpinChain();
            }
        });
        return;
    }
    const auto layer = machineLayer_.lock();
    const auto puzzle = Puzzle::create(*info_);  // never shown: only cut for the newest piece
    // The quantity counts from 1 and the pieces from 0: with 3 held, the newest is piece 2.
    const auto* piece = puzzle->getPiece(quantity - 1);
    if (!carrier || !layer || piece == nullptr || !piece->puzzleImage) {
        // Nothing can fly (no chest on the reels, no such piece): the count stands and the dialog
        // shows the piece in its place.
        info_->justEarnedCollectionPiece = false;
        dropWinOnlyInfo();
        host_.showObjectives(true, kDialogDelay);
        return;
    }
    reparent(*carrier, *layer);
    const float width = static_cast<float>(puzzle->pieceWidth);
    const float height = static_cast<float>(puzzle->pieceHeight);
    frame_ = std::static_pointer_cast<engine::Image>(
        GameDisplayHelpers::slicedPicture("color_swatch_yellow_coin", kFrameSlice));
    // The border adds 2 on each side, so a piece of 50 by 40 gets a frame of 54 by 44. Frame and
    // picture are both centred on the carrier's origin, which keeps the border even and lets the
    // flight aim at the centre of the cell.
    frame_->setSize(width + 2 * kFrameBorder, height + 2 * kFrameBorder);
    frame_->setX(-frame_->width() / 2.0f);
    frame_->setY(-frame_->height() / 2.0f);
    // Added before the picture, so that the picture lies on top and only the border shows.
    carrier->addChild(frame_);
    auto picture = engine::Image::create(piece->puzzleImage);
    picture->setSize(width, height);
    picture->setX(-width / 2.0f);
    picture->setY(-height / 2.0f);
    carrier->addChild(picture);

    // handOver() looks for the dialog when the first flight ends, 2.0 + 0.3 = 2.3 seconds from
    // now, so the dialog delay of 2.2 and the flight times have to be changed together.
    host_.showObjectives(true, kDialogDelay, carrier);
    flyOffTheMachine(carrier, quantity);
}

void CollectionPieceFlight::shedSparks(engine::DisplayObjectContainer& layer, const engine::Sprite& carrier) {
    // The layer must be the carrier's parent: both the position and the child index are taken
    // relative to it.
    QuestSparkles::shedSpark(layer, carrier.x(), carrier.y(), layer.getChildIndex(&carrier));
}

void CollectionPieceFlight::flyOffTheMachine(const std::shared_ptr<engine::Sprite>& carrier, int quantity) {
    auto& juggler = GameServices::juggler();
    carrier->setAlpha(0.0f);
    // The fade takes the first second and the rise the first two. The curve is delayed by the
    // length of the rise, so the two never move the carrier at the same time.
    juggler.tween(carrier, kFadeInSeconds, engine::Ease::linear).fadeTo(1.0f);
    juggler.tween(carrier, kRiseSeconds, engine::Ease::linear).yBy(-kRise);
    // The callbacks hold the carrier weakly: they do not keep it alive, and they skip their work
    // once it is gone.
    const std::weak_ptr<engine::Sprite> weakCarrier = carrier;
    juggler.tween(carrier, kFlightSeconds, engine::Ease::linear)
        .moveAlong({kOffTheMachineVia, kOffTheMachineTo})
        .delay(kRiseSeconds)
        .onUpdate(lifetime_.token(),
                  [weakCarrier] {
                      const auto flying = weakCarrier.lock();
                      if (flying && flying->parent()) {
                          shedSparks(*flying->parent(), *flying);
                      }
                  })
        .onComplete(lifetime_.token(), [this, weakCarrier, quantity] {
            // Runs even if the carrier is gone, so that the play state does not keep holding the
            // piece.
            dropWinOnlyInfo();
            if (const auto flying = weakCarrier.lock()) {
                handOver(flying, quantity);
            }
        });
}

void CollectionPieceFlight::handOver(const std::shared_ptr<engine::Sprite>& carrier, int quantity) {
    const auto dialog = host_.dialog();
    // Looked up in the dialog's own puzzle, since the one cut in start() was local to that call
    // and has no place on screen.
    const auto* piece =
        dialog && dialog->collectionPuzzle() ? dialog->collectionPuzzle()->getPiece(quantity - 1) : nullptr;
    if (piece == nullptr) {
        carrier->removeFromParent(true);  // the dialog is gone: nothing to hand the piece to
        return;
    }
    const auto& layer = dialog->baseLayer();
    reparent(*carrier, *layer);
    carrier->setY(carrier->y() + kHandOverDrop);
    const auto& puzzle = *dialog->collectionPuzzle();
    // The centre of the cell, in the base layer's coordinates: a puzzle at 100 with a cell at 60
    // and a piece width of 50 gives 100 + 60 + 25 = 185.
    const float x =
        puzzle.x() + static_cast<float>(piece->positionX) + static_cast<float>(puzzle.pieceWidth) / 2.0f;
    const float y =
        puzzle.y() + static_cast<float>(piece->positionY) + static_cast<float>(puzzle.pieceHeight) / 2.0f;
    auto& juggler = GameServices::juggler();
    const std::weak_ptr<engine::Sprite> weakCarrier = carrier;
    juggler.tween(carrier, kFlightSeconds, engine::Ease::linear)
        .moveAlong({kIntoTheDialogVia, {x, y}})
        .onUpdate(lifetime_.token(),
                  [weakCarrier] {
                      const auto flying = weakCarrier.lock();
                      if (flying && flying->parent()) {
                          shedSparks(*flying->parent(), *flying);
                      }
                  })
        .onComplete(lifetime_.token(), [this, weakCarrier, x, y] {
            if (const auto landed = weakCarrier.lock()) {
                land(landed, x, y);
            }
        });
    // When this piece completes the puzzle, its frame fades out 1 second from now, about 0.7
    // seconds after the landing. Otherwise the frame stays.
    if (puzzle.isComplete() && frame_) {
        juggler.tween(frame_, kFrameFadeSeconds, engine::Ease::linear).fadeTo(0.0f).delay(kFrameFadeDelay);
    }
}

void CollectionPieceFlight::land(const std::shared_ptr<engine::Sprite>& carrier, float x, float y) {
    SoundPlayer::playEffect("twinkle");
    // The burst uses the cell centre from handOver(), which is relative to this parent. A carrier
    // removed in the meantime gets the sound but no burst.
    if (auto* layer = carrier->parent()) {
        QuestSparkles::burst(*layer, x, y, QuestSparkles::kPieceLanding);
    }
}
