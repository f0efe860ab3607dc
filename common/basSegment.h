// Segment codes: the three-character text every hit is reduced to before a game sees it.
#pragma once

#include <string>
#include <string_view>

namespace kalv {

// The out-board (miss) code.
inline const std::string kOutBoard = "   ";

struct SegmentHit {
    int multiplier = 0;  // 0..3
    int number = 0;      // 1..20, 25 for a bull, 0 for a miss
    bool isBull() const { return number == 25; }
};

// The two parsing rules: first character gives the multiplier, the last two the number
// ("BL" is the bull).
SegmentHit ParseSegment(std::string_view code);

// Points of a hit. Bulls: "SBL" 25 (50 under Fat Bull), "DBL" 50; No Bulls is the game's business.
int SegmentPoints(std::string_view code, bool fatBull);

// Cricket marks of a hit: the multiplier.
inline int SegmentMarks(std::string_view code) { return ParseSegment(code).multiplier; }

// Counts as a double for Double In / Double Out ("SBL" only under Fat Bull).
bool SatisfiesDouble(std::string_view code, bool fatBull);
// Counts for Master In / Master Out: a double or a triple.
bool SatisfiesMaster(std::string_view code, bool fatBull);

// Dart box text: "TRIPLE 20", "DOUBLE 5", "SINGLE 1", "0" for a miss; bulls "BULL" when
// plainBull (both bulls alike), otherwise "S-BULL" / "D-BULL".
std::string HitDisplayText(std::string_view code, bool plainBull);

// A code or history filler padded with blanks on the right to three characters.
std::string PadCode(std::string_view code);

}  // namespace kalv
