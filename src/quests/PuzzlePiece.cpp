/*
 * Stores the values of one puzzle cell and takes over the passed texture reference.
 */
#include "quests/PuzzlePiece.h"

#include "engine/textures/Texture.h"

PuzzlePiece::PuzzlePiece(int pieceIndex, std::shared_ptr<engine::Texture> image, int positionX, int positionY)
    : pieceIndex(pieceIndex), puzzleImage(std::move(image)), positionX(positionX), positionY(positionY) {}
