/*
 * Tests that a click on the dartboard picture maps to the right key slot at full and reduced
 * sizes. Named points, including wires, the gap between the bulls and spots off the board, must
 * give their slot or -1. Each number's aiming points must land on that number's treble, double and
 * singles. Every point of the board drawing and of each segment highlight must stay within the
 * picture's side. Positions are written in full-size twips and divided by the divisor before
 * `BoardSlotAt` receives that same divisor.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "basBoardPicture.h"
#include "basKeyStateAPI.h"

namespace kalv {
namespace {

// One test point: a label for the failure trace, a full-size position, and the slot `BoardSlotAt`
// must return for it.
struct Click {
    const char* what;
    int x, y;  // twips at full size
    int slot;  // -1: nothing
};

// A point at `radius` twips from the centre, `degrees` clockwise from the top.
Click At(const char* what, double radius, double degrees, int slot) {
    // Converts degrees to radians. The sine gives the offset to the right and minus the cosine the
    // offset upwards, since screen y grows downwards. For 9 degrees at radius 1800 that is x =
    // centre + 282 and y = centre − 1778 after rounding.
    const double a = degrees * std::numbers::pi / 180.0;
    return {what, static_cast<int>(std::lround(kBoardCentre + radius * std::sin(a))),
            static_cast<int>(std::lround(kBoardCentre - radius * std::cos(a))), slot};
}

TEST(BoardPicture, ClicksLandOnTheSegmentUnderThePointer) {
    // Most entries use the picture's own coordinates. The `At` entries sit one degree either side
    // of the 20/1 wire, or on a ring's wire, and pin down where a segment ends.
    const Click clicks[] = {
        {.what = "T20 point", .x = 3600, .y = 2175, .slot = slot::Treble(20)},
        {.what = "D20 point", .x = 3600, .y = 1305, .slot = slot::Double(20)},
        {.what = "outer S20", .x = 3600, .y = 1770, .slot = slot::Single(20)},
        {.what = "inner S20 near the bull", .x = 3600, .y = 3100, .slot = slot::Single(20)},
        {.what = "T3", .x = 3600, .y = 4965, .slot = slot::Treble(3)},
        {.what = "D3", .x = 3600, .y = 5835, .slot = slot::Double(3)},
        {.what = "outer S3", .x = 3600, .y = 5385, .slot = slot::Single(3)},
        {.what = "T6", .x = 4965, .y = 3585, .slot = slot::Treble(6)},
        {.what = "D6", .x = 5850, .y = 3555, .slot = slot::Double(6)},
        {.what = "inner S6", .x = 4000, .y = 3595, .slot = slot::Single(6)},
        {.what = "T11", .x = 2205, .y = 3600, .slot = slot::Treble(11)},
        {.what = "D11", .x = 1320, .y = 3600, .slot = slot::Double(11)},
        {.what = "50 from the centre", .x = 3645, .y = 3595, .slot = slot::DBL},
        {.what = "110 from the centre: between the bulls", .x = 3595, .y = 3705, .slot = -1},
        {.what = "200 from the centre", .x = 3595, .y = 3795, .slot = slot::SBL},
        {.what = "just outside the doubles", .x = 3600, .y = 1230, .slot = -1},
        {.what = "on the number ring", .x = 3600, .y = 800, .slot = -1},
        {.what = "picture corner", .x = 100, .y = 100, .slot = -1},
        At("wire between 20 and 1, outer singles", 1800, 9, -1),
        At("wire between 20 and 1, trebles", 1390, 9, -1),
        At("wire between 20 and 5, doubles", 2265, -9, -1),
        At("beside the 20/1 wire, in 20", 1800, 8, slot::Single(20)),
        At("beside the 20/1 wire, in 1", 1800, 10, slot::Single(1)),
        At("wire between trebles and inner singles", 1295, 0, -1),
        At("wire between doubles and outer singles", 2195, 180, -1),
        At("wire around the outer bull", 310, 45, -1),
    };
    // Each point is checked at full size and at half size. The trace prints `divisor - 1`, so
    // "size 0" means full size and "size 1" means half size.
    for (int divisor : {1, 2}) {
        for (const Click& c : clicks) {
            SCOPED_TRACE(std::string(c.what) + " at size " + std::to_string(divisor - 1));
            // `lround` rounds halves away from zero, so 3595 becomes 1798 at half size rather than
            // 1797.
            const int x = static_cast<int>(std::lround(static_cast<double>(c.x) / divisor));
            const int y = static_cast<int>(std::lround(static_cast<double>(c.y) / divisor));
            EXPECT_EQ(BoardSlotAt(x, y, divisor), c.slot);
        }
    }
}

// The aiming points of the original picture (treble, double and outer single of each number,
// full size): every one lies on its own segment at every size, and so does each single's inner
// point a quarter of the way from the treble towards the centre.
struct Points {
    int number;
    int tx, ty, dx, dy, sx, sy;
};
constexpr std::array<Points, 20> kAimingPoints = {{
    {20, 3600, 2175, 3600, 1305, 3600, 1770}, {19, 3180, 4890, 2910, 5745, 3045, 5340},
    {18, 4410, 2460, 4935, 1740, 4650, 2085}, {17, 4020, 4905, 4290, 5730, 4155, 5310},
    {16, 2460, 4395, 1740, 4905, 2145, 4650}, {15, 4695, 4365, 5415, 4905, 5055, 4635},
    {14, 2250, 3150, 1440, 2880, 1845, 2985}, {13, 4890, 3135, 5745, 2880, 5295, 3015},
    {12, 2790, 2445, 2265, 1755, 2505, 2100}, {11, 2205, 3600, 1320, 3600, 1770, 3600},
    {10, 4905, 4020, 5730, 4290, 5310, 4140}, {9, 2445, 2760, 1755, 2235, 2085, 2520},
    {8, 2265, 3990, 1440, 4290, 1875, 4125},  {7, 2790, 4695, 2250, 5415, 2505, 5025},
    {6, 4965, 3585, 5850, 3555, 5430, 3585},  {5, 3180, 2235, 2910, 1425, 3015, 1830},
    {4, 4710, 2745, 5445, 2265, 5085, 2505},  {3, 3600, 4965, 3600, 5835, 3600, 5385},
    {2, 4425, 4725, 4965, 5415, 4650, 5085},  {1, 4005, 2220, 4275, 1410, 4140, 1860},
}};

TEST(BoardPicture, EveryAimingPointLiesOnItsSegmentAtEverySize) {
    // Unlike the first test, these coordinates are scaled by integer division, which truncates.
    // Divisors up to 4 are covered, so the points also pass under the other rounding and at
    // smaller sizes.
    for (int divisor = 1; divisor <= 4; ++divisor) {
        for (const Points& p : kAimingPoints) {
            SCOPED_TRACE("number " + std::to_string(p.number) + ", divisor " +
                         std::to_string(divisor));
            auto at = [divisor](int x, int y) {
                return BoardSlotAt(x / divisor, y / divisor, divisor);
            };
            EXPECT_EQ(at(p.tx, p.ty), slot::Treble(p.number));
            EXPECT_EQ(at(p.dx, p.dy), slot::Double(p.number));
            EXPECT_EQ(at(p.sx, p.sy), slot::Single(p.number));
            // The quarter point is worked out at full size first and only then divided by the
            // divisor inside `at`.
            EXPECT_EQ(at((3 * p.tx + kBoardCentre) / 4, (3 * p.ty + kBoardCentre) / 4),
                      slot::Single(p.number));
        }
    }
}

TEST(BoardPicture, DrawingAndHighlightsStayOnThePicture) {
    for (int divisor = 1; divisor <= 4; ++divisor) {
        // The side is truncated like the coordinates. A point exactly on `side` still passes,
        // because the bound is inclusive.
        const int side = kBoardSide / divisor;
        std::vector<DrawOp> ops = BoardDrawing(divisor);
        for (int s = 0; s < slot::kSegments; ++s) {
            // Every slot below `slot::kSegments` must give a non-empty highlight. A failure names
            // the slot through `KeySlotName`.
            const std::vector<DrawOp> highlight = SegmentHighlight(s, divisor);
            EXPECT_FALSE(highlight.empty()) << KeySlotName(s);
            ops.insert(ops.end(), highlight.begin(), highlight.end());
        }
        // The board's drawing and all the highlights are checked together against the same bounds.
        for (const DrawOp& op : ops) {
            for (const auto& [x, y] : op.points) {
                EXPECT_GE(x, 0);
                EXPECT_GE(y, 0);
                EXPECT_LE(x, side);
                EXPECT_LE(y, side);
            }
        }
    }
}

}  // namespace
}  // namespace kalv
