/*
 * Table-driven checks of the three-character hit codes, where the letter gives the multiplier and
 * the rest the number, or BL for the bull. Each code is checked for its parsed parts, marks,
 * points and double or master rules in both bull modes, and for its display text. The game-kind
 * table is checked for its titles, key words and rounds, for its out-of-range kinds, and for which
 * kinds are zero-one.
 */
#include <gtest/gtest.h>

#include "basGameKind.h"
#include "basSegment.h"

namespace kalv {
namespace {

struct SegmentCase {
    const char* code;
    int multiplier;
    int number;
    int pointsSeparate;
    // Points when the bull is not split: the single bull scores 50 then, and also satisfies
    // double.
    int pointsFat;
    bool doubleSeparate;
    bool doubleFat;
    bool master;
    const char* text;
};

TEST(SegmentCode, ParsesPointsMarksAndRules) {
    const SegmentCase cases[] = {
        {"S01", 1, 1, 1, 1, false, false, false, "SINGLE 1"},
        {"S20", 1, 20, 20, 20, false, false, false, "SINGLE 20"},
        {"D16", 2, 16, 32, 32, true, true, true, "DOUBLE 16"},
        {"T20", 3, 20, 60, 60, false, false, true, "TRIPLE 20"},
        {"T05", 3, 5, 15, 15, false, false, true, "TRIPLE 5"},
        {"SBL", 1, 25, 25, 50, false, true, false, "S-BULL"},
        {"DBL", 2, 25, 50, 50, true, true, true, "D-BULL"},
        {"   ", 0, 0, 0, 0, false, false, false, "0"},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.code);
        const SegmentHit hit = ParseSegment(c.code);
        EXPECT_EQ(hit.multiplier, c.multiplier);
        EXPECT_EQ(hit.number, c.number);
        EXPECT_EQ(SegmentMarks(c.code), c.multiplier);
        EXPECT_EQ(SegmentPoints(c.code, false), c.pointsSeparate);
        EXPECT_EQ(SegmentPoints(c.code, true), c.pointsFat);
        EXPECT_EQ(SatisfiesDouble(c.code, false), c.doubleSeparate);
        EXPECT_EQ(SatisfiesDouble(c.code, true), c.doubleFat);
        // The expectation ORs in doubleSeparate, so any code that satisfies double also satisfies
        // master.
        EXPECT_EQ(SatisfiesMaster(c.code, false), c.master || c.doubleSeparate);
        EXPECT_EQ(HitDisplayText(c.code, false), c.text);
    }
}

TEST(SegmentCode, BullsShowPlainUnderOneBullMode) {
    EXPECT_EQ(HitDisplayText("SBL", true), "BULL");
    EXPECT_EQ(HitDisplayText("DBL", true), "BULL");
    EXPECT_EQ(HitDisplayText("T20", true), "TRIPLE 20");
}

TEST(SegmentCode, PadsCodesAndFillersToThree) {
    // Codes are padded on the right with spaces to three characters; a code of three is returned
    // unchanged.
    EXPECT_EQ(PadCode(""), "   ");
    EXPECT_EQ(PadCode("BST"), "BST");
    EXPECT_EQ(PadCode("S1"), "S1 ");
}

TEST(GameKinds, TitlesKeyWordsAndRounds) {
    EXPECT_STREQ(GameKindOf(game::G501).title, "  501");
    EXPECT_STREQ(GameKindOf(game::Cricket).title, "  NORMAL CRICKET");
    EXPECT_STREQ(GameKindOf(game::EaglesEye).keyWord, "EAGLE");
    EXPECT_STREQ(GameKindOf(game::CricketCountUp).keyWord, "CRI_CU");
    EXPECT_EQ(GameKindOf(game::G301).standardRounds, 10);
    EXPECT_EQ(GameKindOf(game::G501).standardRounds, 15);
    EXPECT_EQ(GameKindOf(game::G1501).standardRounds, 20);
    EXPECT_STREQ(GameKindOf(0).title, "");
    EXPECT_STREQ(GameKindOf(16).title, "");
    for (GameKind k = 1; k <= kGameKinds; ++k) {
        // rfind with start 0 only matches a prefix, so every valid kind's title must begin with
        // two spaces.
        EXPECT_EQ(std::string(GameKindOf(k).title).rfind("  ", 0), 0u) << k;
    }
}

TEST(GameKinds, ZeroOneKinds) {
    for (GameKind k = 1; k <= kGameKinds; ++k) {
        const bool expected = k == 5 || k == 6 || k == 7 || k == 11 || k == 12 || k == 13;
        EXPECT_EQ(IsZeroOne(k), expected) << k;
    }
}

}  // namespace
}  // namespace kalv
