/*
 * Lays a picture out as a grid and shows the cells that are held. The constructor copies the
 * counts and the order, works out the sizes, cuts the pieces and then adds the display children;
 * each step reads what the one before has set. Two numberings are in use: a cell number, which
 * indexes pieceArray and pieceImages_, and a place in the reveal order, which order_ turns into a
 * cell number.
 */
#include "quests/Puzzle.h"

#include <algorithm>

#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "SlotMachineSingleton.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/text/TextField.h"
#include "engine/textures/SubTexture.h"
#include "quests/ObjectiveInfo.h"

namespace {

constexpr std::uint32_t kBackgroundColor = 0x000000;
constexpr float kBackgroundOpacity = 0.1f;
constexpr float kMarkSize = 7.0f;
constexpr std::uint32_t kMarkColor = 0x4D4D4D;
constexpr float kMarkWidth = 30.0f;
constexpr float kMarkHeight = 26.0f;

}  // namespace

Puzzle::Puzzle(const ObjectiveInfo& objectiveInfo)
    : winOnlyCount_(objectiveInfo.machineWinOnlyCount),
      winOnlyTarget_(objectiveInfo.machineWinOnlyTarget),
      hideNewest_(objectiveInfo.justEarnedCollectionPiece),
      order_(objectiveInfo.collectionPieceOrder),
      baseImage_(SlotMachineSingleton::getInstance().assetManager().getTexture("puzzle-hd")) {
    // A complete picture closes up without gaps. The gap has to be known before the sizes and
    // positions below are worked out.
    pieceGap = isComplete() ? 0 : 1;
    // A row size or a target too small for one whole row still makes a grid of one.
    piecesPerRow = std::max(1, objectiveInfo.puzzlePiecesPerRow);
    // Integer division: a target of 20 at 5 per row gives 4 rows, while a target of 3 gives 0 and
    // is raised to 1.
    rowCount = std::max(1, winOnlyTarget_ / piecesPerRow);
    pieceWidth = kPictureWidth / piecesPerRow;
    pieceHeight = kPictureHeight / rowCount;
    // With 5 by 4 cells of 24 by 24, a gap of 1 and a padding of 3, the puzzle is 5 * 24 + 4 + 6 =
    // 130 wide and 4 * 24 + 3 + 6 = 105 high.
    puzzleWidth = piecesPerRow * pieceWidth + (piecesPerRow - 1) * pieceGap + 2 * puzzleBgPadding;
    puzzleHeight = rowCount * pieceHeight + (rowCount - 1) * pieceGap + 2 * puzzleBgPadding;
    cutPieces();
    buildPuzzle();
}

bool Puzzle::isComplete() const {
    return winOnlyCount_ >= winOnlyTarget_;
}

// With 5 per row and 3 rows, cell 14 lies in row 2 and is inside, while cell 15 would be in row 3
// and is not. The bound on kPieceCount also keeps the number a valid index into pieceArray.
bool Puzzle::isInGrid(int pieceIndex) const {
    return pieceIndex >= 0 && pieceIndex < kPieceCount && pieceIndex / piecesPerRow < rowCount;
}

void Puzzle::cutPieces() {
    // The picture may come at another size than the area it stands for; cut in proportion.
    const float scaleX = baseImage_ ? baseImage_->width() / kPictureWidth : 1.0f;
    const float scaleY = baseImage_ ? baseImage_->height() / kPictureHeight : 1.0f;
    // A piece is made for each number up to kPieceCount, with a null texture outside the grid, so
    // that a cell number stays its index.
    for (int i = 0; i < kPieceCount; ++i) {
        const int column = i % piecesPerRow;
        const int row = i / piecesPerRow;
        std::shared_ptr<engine::Texture> part;
        if (baseImage_ && isInGrid(i)) {
            // A picture 240 wide has a scaleX of 2, so column 1 of 24-wide pieces is cut from x
            // 48, 48 wide.
            const engine::Rectangle region{static_cast<float>(column * pieceWidth) * scaleX,
                                           static_cast<float>(row * pieceHeight) * scaleY,
                                           static_cast<float>(pieceWidth) * scaleX,
                                           static_cast<float>(pieceHeight) * scaleY};
            part = std::make_shared<engine::SubTexture>(baseImage_, region);
        }
        // The drawn position includes the gaps, the cut region doesn't: column 2 is cut at 48 but
        // drawn at 50.
        pieceArray.emplace_back(i, std::move(part), column * (pieceWidth + pieceGap),
                                row * (pieceHeight + pieceGap));
    }
}

bool Puzzle::isShown(int pieceIndex) const {
    // The count is held between 0 and the length of the order, so the iterator below can't pass
    // the end.
    const int held = std::min<int>(std::max(winOnlyCount_, 0), static_cast<int>(order_.size()));
    const auto heldEnd = order_.begin() + held;
    if (std::find(order_.begin(), heldEnd, pieceIndex) == heldEnd) {
        return false;
    }
    // The newest piece is flying in and fills its cell when it lands.
    const auto* newest = hideNewest_ ? getPiece(winOnlyCount_ - 1) : nullptr;
    // With a count of 3 the newest piece is entry 2 of the order. If there is none to hide, each
    // held cell shows.
    return newest == nullptr || newest->pieceIndex != pieceIndex;
}

void Puzzle::buildPuzzle() {
    auto background = GameDisplayHelpers::drawRectangle(kBackgroundColor, puzzleWidth, puzzleHeight);
    background->setX(static_cast<float>(-puzzleBgPadding));
    background->setY(static_cast<float>(-puzzleBgPadding));
    background->setAlpha(kBackgroundOpacity);
    addChild(background);
    for (const auto& piece : pieceArray) {
        if (!isInGrid(piece.pieceIndex)) {
            // The empty entry keeps the later images at the index of their cell number.
            pieceImages_.push_back(nullptr);
            continue;
        }
        const float x = static_cast<float>(piece.positionX);
        const float y = static_cast<float>(piece.positionY);
        auto mark =
            engine::TextField::create(kMarkWidth, kMarkHeight, "?",
                                      std::string(GameConstants::FONT_CANDAL_TINY), kMarkSize, kMarkColor);
        GameDisplayHelpers::SetPivotPointToCenter(*mark);
        mark->setX(x + static_cast<float>(pieceWidth) / 2.0f);
        mark->setY(y + static_cast<float>(pieceHeight) / 2.0f);
        mark->setTouchable(false);
        // Added before the picture, so a visible picture covers the "?" and a hidden one leaves it
        // in view.
        addChild(mark);

        auto image = engine::Image::create(piece.puzzleImage);
        image->setSize(static_cast<float>(pieceWidth), static_cast<float>(pieceHeight));
        image->setX(x);
        image->setY(y);
        // The image is made even when hidden, so pieceImage() can hand it out for a cell that
        // isn't shown yet.
        image->setVisible(isShown(piece.pieceIndex));
        addChild(image);
        pieceImages_.push_back(std::move(image));
    }
}

const PuzzlePiece* Puzzle::getPiece(int k) const {
    // The order is read from the server's reply, so both the place and the cell number it names
    // are checked before they are used as indices.
    if (k < 0 || k >= static_cast<int>(order_.size()) || !isInGrid(order_[static_cast<std::size_t>(k)])) {
        return nullptr;
    }
    return &pieceArray[static_cast<std::size_t>(order_[static_cast<std::size_t>(k)])];
}

std::optional<engine::Point> Puzzle::getPiecePoint(int k) const {
    const auto* piece = getPiece(k);
    if (piece == nullptr) {
        return std::nullopt;
    }
    return engine::Point{static_cast<float>(piece->positionX), static_cast<float>(piece->positionY)};
}

std::shared_ptr<engine::Image> Puzzle::pieceImage(int pieceIndex) const {
    return pieceIndex >= 0 && pieceIndex < static_cast<int>(pieceImages_.size())
               ? pieceImages_[static_cast<std::size_t>(pieceIndex)]
               : nullptr;
}

void Puzzle::destroy() {
    pieceImages_.clear();
    Sprite::destroy();
}
