#pragma once

#include <memory>

namespace engine {
class Texture;
}

// One cell of the collection puzzle: its number in row-major order, its part of the machine's
// puzzle picture and its top-left corner inside the puzzle. The Puzzle owns its twenty pieces.
struct PuzzlePiece {
    PuzzlePiece(int pieceIndex, std::shared_ptr<engine::Texture> image, int positionX, int positionY);

    int pieceIndex;
    std::shared_ptr<engine::Texture> puzzleImage;
    int positionX;
    int positionY;
};
