/*
 * Draws the dartboard and finds the segment under a point, both from one set of ring radii and
 * sector angles measured in full-size twips around kBoardCentre. BoardSlotAt turns a point into a
 * radius and a clockwise angle and maps them to a key slot. BoardDrawing lays coloured ring pieces
 * over a wire-coloured disc, leaving thin gaps where the wire shows through, then adds the bull
 * discs and the numbers. SegmentHighlight returns extra pieces to draw on top of that picture. All
 * three take the same divisor: full-size coordinates are divided by it and rounded, so the picture
 * and the hit test agree at every size.
 */
#include "basBoardPicture.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "basKeyStateAPI.h"

namespace kalv {

namespace {

// Numbers clockwise from the top.
constexpr std::array<int, 20> kOrder = {20, 1,  18, 4,  13, 6,  10, 15, 2,  17,
                                        3,  19, 7,  16, 8,  11, 14, 9,  12, 5};
// Ring edges in twips from the centre at full size: inner bull, outer bull, inner singles,
// trebles, outer singles, doubles. Each edge is a wire; so are the radial lines between numbers.
constexpr int kInnerBull = 110;
constexpr int kOuterBull = 310;
constexpr int kTrebleIn = 1295;
constexpr int kTrebleOut = 1485;
constexpr int kDoubleIn = 2195;
constexpr int kDoubleOut = 2335;
constexpr std::array<int, 6> kEdges = {kInnerBull, kOuterBull, kTrebleIn,
                                       kTrebleOut, kDoubleIn,  kDoubleOut};
// Half a wire's width. A point closer than this to a ring edge or a radial line counts as wire.
// Each piece is inset by this much on both sides, leaving a 20-twip gap where the backing disc
// shows.
constexpr double kHalfWire = 10.0;
// Beyond the outer double edge at 2335, so the numbers sit outside the scoring area.
constexpr int kNumberRadius = 2760;
// One twentieth of a turn (18 degrees) per number.
constexpr double kSector = 2.0 * std::numbers::pi / 20.0;

constexpr Color kBlackField = 0x202020;
constexpr Color kWhiteField = 0xC8E6F0;
constexpr Color kRed = 0x2828D0;
constexpr Color kGreen = 0x50A028;
constexpr Color kWire = 0xB4B4B4;
constexpr Color kHighlight = 0x00FFFF;

DrawOp Filled(DrawOp::Kind kind, Color color) {
    DrawOp op;
    op.kind = kind;
    op.color = color;
    op.filled = true;
    return op;
}

// Angle clockwise from the top, in [0, 2 pi), of a point seen from the centre.
double AngleOf(double dx, double dy) {
    // Screen y grows downward, so -dy points up. A point straight above gives atan2(0, 1) = 0, and
    // a point straight to the right gives atan2(1, 0) = pi/2, a quarter turn clockwise.
    const double a = std::atan2(dx, -dy);
    return a < 0 ? a + 2.0 * std::numbers::pi : a;
}

// The inverse of AngleOf, scaled down by the divisor. For example, radius 2335 at angle 0 with
// divisor 2 gives x = lround(3595 / 2.0) = 1798 and y = lround(1260 / 2.0) = 630.
std::pair<int, int> Point(double radius, double angle, int divisor) {
    return {static_cast<int>(std::lround((kBoardCentre + radius * std::sin(angle)) / divisor)),
            static_cast<int>(std::lround((kBoardCentre - radius * std::cos(angle)) / divisor))};
}

DrawOp Disc(double radius, Color color, int divisor) {
    DrawOp op = Filled(DrawOp::Kind::Ellipse, color);
    // The centre and the radius are each rounded on their own, so every disc at one divisor shares
    // the same centre pixel.
    const int c = static_cast<int>(std::lround(kBoardCentre / static_cast<double>(divisor)));
    const int r = static_cast<int>(std::lround(radius / divisor));
    op.points = {{c - r, c - r}, {c + r, c + r}};
    return op;
}

// A ring piece between two radii over the sector of the number at position `index`.
DrawOp Piece(int index, double inner, double outer, Color color, int divisor) {
    DrawOp op = Filled(DrawOp::Kind::Polygon, color);
    // Thirteen points run clockwise along the outer arc, then thirteen run back along the inner
    // arc, closing the outline. The sector is centred on index * kSector, so for index 0 (the 20)
    // it spans -9 to +9 degrees.
    constexpr int kSteps = 12;
    const double from = (index - 0.5) * kSector;
    for (int i = 0; i <= kSteps; ++i)
        op.points.push_back(Point(outer, from + kSector * i / kSteps, divisor));
    for (int i = kSteps; i >= 0; --i)
        op.points.push_back(Point(inner, from + kSector * i / kSteps, divisor));
    return op;
}

// Gives -1 for a number not on the board. SegmentHighlight only asks for 1 to 20.
int IndexOf(int number) {
    for (int i = 0; i < 20; ++i) {
        if (kOrder[static_cast<std::size_t>(i)] == number) return i;
    }
    return -1;
}

}  // namespace

int BoardSlotAt(int x, int y, int divisor) {
    // Undoes the shrink so the tests below work in full-size twips.
    const double dx = static_cast<double>(x) * divisor - kBoardCentre;
    const double dy = static_cast<double>(y) * divisor - kBoardCentre;
    const double r = std::hypot(dx, dy);
    // Ring wires are tested before the bulls. The radial-wire test comes after them, so the bulls
    // have no radial wires.
    for (int edge : kEdges) {
        if (std::abs(r - edge) < kHalfWire) return -1;
    }
    if (r < kInnerBull) return slot::DBL;
    if (r < kOuterBull) return slot::SBL;
    if (r > kDoubleOut) return -1;
    // The half-sector shift puts sector edges on whole numbers. An angle of -9 to 9 degrees
    // becomes turns 0 to 1 (index 0). Angles near 360 degrees reach 20.x, which the % 20 wraps
    // back to index 0.
    const double turns = AngleOf(dx, dy) / kSector + 0.5;
    const int index = static_cast<int>(turns) % 20;
    // Off the radial wire on either side.
    const double fromWire = std::min(turns - std::floor(turns), std::ceil(turns) - turns);
    if (r * std::sin(fromWire * kSector) < kHalfWire) return -1;
    const int number = kOrder[static_cast<std::size_t>(index)];
    // Everything between the treble ring and the double ring, and between the outer bull and the
    // treble ring, falls through to the single.
    if (r > kDoubleIn) return slot::Double(number);
    if (r > kTrebleIn && r < kTrebleOut) return slot::Treble(number);
    return slot::Single(number);
}

std::vector<DrawOp> BoardDrawing(int divisor) {
    std::vector<DrawOp> ops;
    // Drawn first and widest, so every gap left between later pieces shows the wire colour.
    ops.push_back(Disc(kDoubleOut + 2 * kHalfWire, kWire, divisor));
    for (int i = 0; i < 20; ++i) {
        // Even positions, starting with the 20 at the top, get a dark field and red rings; odd
        // positions get a light field and green rings.
        const bool dark = i % 2 == 0;
        const Color field = dark ? kBlackField : kWhiteField;
        const Color ring = dark ? kRed : kGreen;
        ops.push_back(Piece(i, kDoubleIn + kHalfWire, kDoubleOut - kHalfWire, ring, divisor));
        ops.push_back(Piece(i, kTrebleOut + kHalfWire, kDoubleIn - kHalfWire, field, divisor));
        ops.push_back(Piece(i, kTrebleIn + kHalfWire, kTrebleOut - kHalfWire, ring, divisor));
        ops.push_back(Piece(i, kOuterBull + kHalfWire, kTrebleIn - kHalfWire, field, divisor));
    }
    // The bull discs go on after the pieces: the green outer bull, then a wire-coloured disc that
    // makes the inner bull's wire, then the red inner bull.
    ops.push_back(Disc(kOuterBull - kHalfWire, kGreen, divisor));
    ops.push_back(Disc(kInnerBull + kHalfWire, kWire, divisor));
    ops.push_back(Disc(kInnerBull - kHalfWire, kRed, divisor));
    // The numbers around the board, each centred on its sector.
    const double fontSize = 14.0 / divisor;
    // 20 twips per point. The text box is placed from rough glyph sizes: 0.3 em per digit for the
    // half width and 0.6 em above the anchor. The anchor is found at full size and shifted before
    // the single division by the divisor.
    const double em = fontSize * 20.0;
    for (int i = 0; i < 20; ++i) {
        const std::string text = std::to_string(kOrder[static_cast<std::size_t>(i)]);
        auto [cx, cy] = Point(kNumberRadius, i * kSector, 1);
        const double halfWidth = 0.3 * em * static_cast<double>(text.size());
        DrawOp op;
        op.kind = DrawOp::Kind::Text;
        op.color = colors::White;
        op.text = text;
        op.fontSize = fontSize;
        op.points = {{static_cast<int>(std::lround((cx - halfWidth) / divisor)),
                      static_cast<int>(std::lround((cy - 0.6 * em) / divisor))}};
        ops.push_back(op);
    }
    return ops;
}

std::vector<DrawOp> SegmentHighlight(int keySlot, int divisor) {
    // An inner bull highlight is a single disc, inset from its wire.
    if (keySlot == slot::DBL) return {Disc(kInnerBull - kHalfWire, kHighlight, divisor)};
    if (keySlot == slot::SBL) {
        // The highlight disc fills both bulls. A black disc then covers the inner bull and its
        // wire, so only the outer bull ring lights.
        return {Disc(kOuterBull - kHalfWire, kHighlight, divisor),
                Disc(kInnerBull + kHalfWire, colors::Black, divisor)};
    }
    if (keySlot < 0 || keySlot >= 60) return {};
    // Slots 0 to 59 hold three per number, counting down from 20: slot % 3 gives 0 for the treble,
    // 1 for the double and 2 for the single. For example, slot 4 is number 20 - 1 = 19 with
    // remainder 1, the double 19. Any other slot gets an empty list.
    const int number = 20 - keySlot / 3;
    const int index = IndexOf(number);
    switch (keySlot % 3) {
        case 0:
            return {
                Piece(index, kTrebleIn + kHalfWire, kTrebleOut - kHalfWire, kHighlight, divisor)};
        case 1:
            return {
                Piece(index, kDoubleIn + kHalfWire, kDoubleOut - kHalfWire, kHighlight, divisor)};
        default:
            // A single has two pieces, inside and outside the treble ring.
            return {
                Piece(index, kOuterBull + kHalfWire, kTrebleIn - kHalfWire, kHighlight, divisor),
                Piece(index, kTrebleOut + kHalfWire, kDoubleIn - kHalfWire, kHighlight, divisor)};
    }
}

}  // namespace kalv
