// The dartboard of the board-picture window: drawn from the board's geometry at any of the
// window's sizes, and the segment under a point.
#pragma once

#include <vector>

#include "forms/Controls.h"

namespace kalv {

// At full size the picture is this many twips square, with the bull's centre at kBoardCentre.
inline constexpr int kBoardSide = 7200;
inline constexpr int kBoardCentre = 3595;

// The key slot of the segment under (x, y), in twips on a picture shrunk by `divisor` (1 full
// size, 2 half, 3 third, 4 quarter); -1 off the board and on the wires between segments.
int BoardSlotAt(int x, int y, int divisor);

// The whole board, and the segment of a slot filled in the highlight colour.
std::vector<DrawOp> BoardDrawing(int divisor);
std::vector<DrawOp> SegmentHighlight(int keySlot, int divisor);

}  // namespace kalv
