#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/geom/Point.h"
#include "quests/PuzzlePiece.h"

class ObjectiveInfo;

namespace engine {
class Image;
class TextField;
}  // namespace engine

// The machine's collection as a grid cut from its "puzzle-hd" picture: held pieces show their
// part of the picture, missing ones a "?". It reflects the objectives at the moment it is built
// and never updates itself; the objectives dialog builds one each time it opens, and the piece
// flight builds one it never shows, only to take the newest piece's picture.
class Puzzle : public engine::Sprite {
public:
    static constexpr int kPieceCount = 20;
    static constexpr int kPictureWidth = 120;
    static constexpr int kPictureHeight = 96;

    explicit Puzzle(const ObjectiveInfo& objectiveInfo);
    static std::shared_ptr<Puzzle> create(const ObjectiveInfo& objectiveInfo) {
        return std::make_shared<Puzzle>(objectiveInfo);
    }

    bool isComplete() const;
    // The (k+1)-th piece won: the cell named by entry k of the reveal order; null when the order
    // has no such entry or it names no cell of the grid.
    const PuzzlePiece* getPiece(int k) const;
    std::optional<engine::Point> getPiecePoint(int k) const;
    // The shown picture of a cell (null for a cell outside the grid).
    std::shared_ptr<engine::Image> pieceImage(int pieceIndex) const;

    int pieceGap = 1;
    int puzzleBgPadding = 3;
    int piecesPerRow = 1;
    int rowCount = 1;
    int pieceWidth = 0;
    int pieceHeight = 0;
    int puzzleWidth = 0;
    int puzzleHeight = 0;
    std::vector<PuzzlePiece> pieceArray;

    void destroy() override;

private:
    void cutPieces();
    void buildPuzzle();
    bool isInGrid(int pieceIndex) const;
    bool isShown(int pieceIndex) const;

    int winOnlyCount_;
    int winOnlyTarget_;
    bool hideNewest_;
    std::vector<int> order_;
    std::shared_ptr<engine::Texture> baseImage_;
    std::vector<std::shared_ptr<engine::Image>> pieceImages_;
};
