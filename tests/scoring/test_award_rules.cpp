/*
 * Table-driven tests of each game's award rule, and of how an award slot becomes counted awards,
 * footer texts and the end-of-game summary. Each rule case builds a round's three dart codes and
 * per-dart points, calls that game's award function and compares the optional award call, where
 * nullopt means no award. The case name is streamed into every expectation, so a failing row names
 * itself. The counting tests feed a slot number and an AwardRound into AwardsCounted and
 * FooterAward. They then accumulate awards in AwardCounters and check the summary text built from
 * them.
 */
#include <gtest/gtest.h>

#include <optional>

#include "arrangemania/ArrangeManiaAwards.h"
#include "basAward.h"
#include "bullshoot/BullShootAwards.h"
#include "countup/CountUpAwards.h"
#include "cricket/CricketAwards.h"
#include "cricketcountup/CricketCountUpAwards.h"
#include "halfit/HalfItAwards.h"
#include "zeroone/ZeroOneAwards.h"

namespace kalv {
namespace {

// Index 0 is left empty so that dart n sits at index n, the 1-based dart numbering the award
// functions read.
RoundCodes Codes(const char* d1, const char* d2, const char* d3) { return {"", d1, d2, d3}; }
// Slot 0 stays zero for the same 1-based numbering; each value is narrowed to int16, so test
// points must fit that range.
PerDart<std::int16_t> Points(int p1, int p2, int p3) {
    return {0, static_cast<std::int16_t>(p1), static_cast<std::int16_t>(p2),
            static_cast<std::int16_t>(p3)};
}

// One zero-one row: the codes and points of darts 1 to 3 and the award expected, nullopt for none.
struct ZeroOneCase {
    const char* name;
    RoundCodes d;
    PerDart<std::int16_t> points;
    std::optional<AwardCall> expected;
};

// Points decide as much as codes here. Three bulls whose third dart scored 0 give nothing, and
// three T20 scoring 0 before the in rule opened give nothing. A single bed gives nothing while
// treble and double beds give Bed. Totals pick the ton: 60+57+34 = 151 is a high ton, 60+60+0 =
// 120 is a low ton, and 100 is none.
TEST(AwardRules, ZeroOne) {
    const ZeroOneCase cases[] = {
        {"three inner bulls", Codes("DBL", "DBL", "DBL"), Points(50, 50, 50), awardcall::Black},
        {"mixed bulls", Codes("SBL", "DBL", "SBL"), Points(25, 50, 25), awardcall::Hat},
        {"bulls, third scored nothing (No Bulls)", Codes("SBL", "SBL", "SBL"), Points(25, 25, 0),
         std::nullopt},
        {"three T20", Codes("T20", "T20", "T20"), Points(60, 60, 60), awardcall::Ton80},
        {"triple bed", Codes("T19", "T19", "T19"), Points(57, 57, 57), awardcall::Bed},
        {"double bed", Codes("D05", "D05", "D05"), Points(10, 10, 10), awardcall::Bed},
        {"single bed is none", Codes("S20", "S20", "S20"), Points(20, 20, 20), std::nullopt},
        {"T20 T20 miss is a low ton", Codes("T20", "T20", "   "), Points(60, 60, 0),
         awardcall::LowTon},
        {"151 is a high ton", Codes("T20", "T19", "D17"), Points(60, 57, 34), awardcall::HighTon},
        {"100 is nothing", Codes("T20", "S20", "S20"), Points(60, 20, 20), std::nullopt},
        {"before the in rule opened, a bed that scored nothing", Codes("T20", "T20", "T20"),
         Points(0, 0, 0), std::nullopt},
    };
    // Rows run independently, so one failing row does not hide the others.
    for (const ZeroOneCase& c : cases) EXPECT_EQ(ZeroOneAward(c.d, c.points), c.expected) << c.name;
}

// Defaulted members let each designated-initializer row set only the state its rule needs; every
// other flag and count stays zero or false.
struct CricketCase {
    const char* name;
    RoundCodes d;
    // Only the third dart's points are copied into the game state; darts 1 and 2 keep zero points.
    int thirdPoints = 0;
    int roundMarks = 0;
    int markingDarts = 0;
    bool marked = false;  // a dart marked or closed a number
    bool thirdClosed = false;
    std::array<int, 7> marks{};  // the player's marks after the round: 20..15, bull
    std::optional<AwardCall> expected;
};

// The rows separate the marks awards. Nine marks on three different trebles is Horse, while T20
// T20 T19 is Marks3. Three T20 with 60 points on the third dart is Ton80, but with the 20 dead
// (marks -1) and no round marks it is nothing. Five marks from two marking darts is Marks2, and
// four marks is nothing. The last row has trebles but no marked dart and zero round marks, so it
// gets nothing.
TEST(AwardRules, Cricket) {
    const CricketCase cases[] = {
        {.name = "three different trebles, nine marks",
         .d = Codes("T20", "T19", "T18"),
         .roundMarks = 9,
         .markingDarts = 3,
         .marked = true,
         .marks = {3, 3, 3},
         .expected = awardcall::Horse},
        {.name = "T20 T20 T19 nine marks",
         .d = Codes("T20", "T20", "T19"),
         .thirdPoints = 0,
         .roundMarks = 9,
         .markingDarts = 3,
         .marked = true,
         .marks = {3, 3},
         .expected = awardcall::Marks3},
        {.name = "three T20",
         .d = Codes("T20", "T20", "T20"),
         .thirdPoints = 60,
         .roundMarks = 9,
         .markingDarts = 3,
         .marked = true,
         .marks = {3},
         .expected = awardcall::Ton80},
        {.name = "three T20 on a dead 20",
         .d = Codes("T20", "T20", "T20"),
         .roundMarks = 0,
         .marks = {-1},
         .expected = std::nullopt},
        {.name = "D20 bed",
         .d = Codes("D20", "D20", "D20"),
         .roundMarks = 6,
         .markingDarts = 3,
         .marked = true,
         .marks = {3},
         .expected = awardcall::Bed},
        {.name = "T15 bed",
         .d = Codes("T15", "T15", "T15"),
         .roundMarks = 9,
         .markingDarts = 3,
         .marked = true,
         .marks = {0, 0, 0, 0, 0, 3},
         .expected = awardcall::Bed},
        {.name = "bed on a number outside cricket",
         .d = Codes("T10", "T10", "T10"),
         .marked = false,
         .expected = std::nullopt},
        {.name = "three inner bulls",
         .d = Codes("DBL", "DBL", "DBL"),
         .roundMarks = 6,
         .markingDarts = 3,
         .marked = true,
         .marks = {0, 0, 0, 0, 0, 0, 3},
         .expected = awardcall::Black},
        {.name = "bulls closing with the third",
         .d = Codes("SBL", "SBL", "SBL"),
         .roundMarks = 3,
         .markingDarts = 3,
         .marked = true,
         .thirdClosed = true,
         .marks = {0, 0, 0, 0, 0, 0, -1},
         .expected = awardcall::Hat},
        {.name = "five marks with two darts",
         .d = Codes("T20", "D19", "S03"),
         .roundMarks = 5,
         .markingDarts = 2,
         .marked = true,
         .marks = {3, 2},
         .expected = awardcall::Marks2},
        {.name = "four marks is nothing",
         .d = Codes("T20", "S19", "S03"),
         .roundMarks = 4,
         .markingDarts = 2,
         .marked = true,
         .marks = {3, 1},
         .expected = std::nullopt},
        {.name = "no qualifying dart",
         .d = Codes("T20", "T19", "T18"),
         .marks = {3, 3, 3},
         .expected = std::nullopt},
    };
    // Fresh state per row, so no flag or mark from an earlier row leaks into the next.
    for (const CricketCase& t : cases) {
        CricketState c;
        GameState g;
        g.strDartCode = t.d;
        g.iDartPoints[3] = static_cast<std::int16_t>(t.thirdPoints);
        c.iRoundMarks = static_cast<std::int16_t>(t.roundMarks);
        c.iMarkingDarts = static_cast<std::int16_t>(t.markingDarts);
        // The marked flag is stored at index 1 and the third-dart closed flag at index 3; the
        // other entries keep their defaults.
        c.bDartMarked[1] = t.marked;
        c.bDartClosed[3] = t.thirdClosed;
        // The row's marks go into player 1's row of iMarks, indexes 0..5 for 20..15 and 6 for
        // bull. Entries a row leaves out are zero because std::array{} zero-initialises.
        for (std::size_t n = 0; n < t.marks.size(); ++n)
            c.iMarks[1][n] = static_cast<std::int16_t>(t.marks[n]);
        // Player 1 is passed to match the marks row filled above.
        EXPECT_EQ(CricketAward(c, g, 1), t.expected) << t.name;
    }
}

struct CountUpCase {
    const char* name;
    RoundCodes d;
    int total;
    CountUpAwardOptions options;
    std::optional<AwardCall> expected;
};

// An empty options struct has bCountUp false, which is Eagle's Eye, so three T20 there is HighTon
// rather than Ton80. Each option moves the thresholds. Plain count-up: 151 high, 150 low, 100
// none. Multiple: 301 high, 201 low, 200 none. Low score inverts them: 5 high, 10 low, 11 none.
TEST(AwardRules, CountUpAndEaglesEye) {
    const CountUpAwardOptions countUp{.bCountUp = true};
    const CountUpAwardOptions low{.bCountUp = true, .bLowScore = true};
    const CountUpAwardOptions multiple{.bCountUp = true, .bMultiple = true};
    const CountUpCase cases[] = {
        {"three T20", Codes("T20", "T20", "T20"), 180, countUp, awardcall::Ton80},
        {"three T20 in Eagle's Eye is a high ton",
         Codes("T20", "T20", "T20"),
         180,
         {},
         awardcall::HighTon},
        {"inner bulls", Codes("DBL", "DBL", "DBL"), 150, countUp, awardcall::Black},
        {"S01 three times in low score", Codes("S01", "S01", "S01"), 3, low, awardcall::Hat},
        {"outer bulls in low score", Codes("SBL", "SBL", "SBL"), 75, low, awardcall::Bed},
        {"151 is high", Codes("T20", "T19", "D17"), 151, countUp, awardcall::HighTon},
        {"150 is low", Codes("T20", "T20", "S10"), 150, countUp, awardcall::LowTon},
        {"100 is nothing", Codes("T20", "S20", "S20"), 100, countUp, std::nullopt},
        {"multiple: 201 is low",
         Codes("T20", "T20", "T20"),
         201,
         {.bMultiple = true},
         awardcall::LowTon},
        {"multiple: 200 is nothing", Codes("T19", "T19", "S20"), 200, multiple, std::nullopt},
        {"multiple: 301 is high", Codes("T19", "T18", "S20"), 301, multiple, awardcall::HighTon},
        {"low score: 5 is high", Codes("S01", "S02", "S02"), 5, low, awardcall::HighTon},
        {"low score: 10 is low", Codes("S05", "S03", "S02"), 10, low, awardcall::LowTon},
        {"low score: 11 is nothing", Codes("S05", "S03", "S03"), 11, low, std::nullopt},
    };
    // The total is passed directly and is not summed from the codes.
    for (const CountUpCase& c : cases)
        EXPECT_EQ(CountUpAward(c.d, c.total, c.options), c.expected) << c.name;
}

// Games whose award functions take plain arguments, checked one call at a time. The last argument
// of CricketCountUpAward alone turns three scoring T20 from Ton80 (1) into Bed (5), and inner
// bulls scoring 0 give nothing.
TEST(AwardRules, CricketCountUpHalfItArrangeManiaBullShoot) {
    EXPECT_EQ(CricketCountUpAward(Codes("DBL", "DBL", "DBL"), Points(50, 50, 50), 7),
              awardcall::Black);
    EXPECT_EQ(CricketCountUpAward(Codes("DBL", "DBL", "DBL"), Points(0, 0, 0), 6), std::nullopt);
    EXPECT_EQ(CricketCountUpAward(Codes("T20", "T20", "T20"), Points(60, 60, 60), 1),
              awardcall::Ton80);
    EXPECT_EQ(CricketCountUpAward(Codes("T20", "T20", "T20"), Points(60, 60, 60), 5),
              awardcall::Bed);
    // 0 + 51 + 51 = 102 points, enough for a low ton.
    EXPECT_EQ(CricketCountUpAward(Codes("T17", "T17", "T17"), Points(0, 51, 51), 3),
              awardcall::LowTon);

    // The bull hat on the double round counts by default but not with bMaster; three T20 scoring 0
    // in round 1 give nothing.
    EXPECT_EQ(HalfItAward(Codes("SBL", "DBL", "SBL"), Points(0, 0, 0), kHalfItDoubleRound, {}),
              awardcall::Hat);
    EXPECT_EQ(HalfItAward(Codes("SBL", "DBL", "SBL"), Points(0, 0, 0), kHalfItDoubleRound,
                          {.bMaster = true}),
              std::nullopt);
    EXPECT_EQ(HalfItAward(Codes("T20", "T20", "T20"), Points(60, 60, 60), kHalfItTripleRound, {}),
              awardcall::Ton80);
    EXPECT_EQ(HalfItAward(Codes("T20", "T20", "T20"), Points(0, 0, 0), 1, {}), std::nullopt);

    // A third dart left blank still allows the high ton when the total passed is 151.
    EXPECT_EQ(ArrangeManiaAward(Codes("T20", "S01", "   "), 0, 151), awardcall::HighTon);
    EXPECT_EQ(ArrangeManiaAward(Codes("D10", "D10", "D10"), 20, 60), awardcall::Bed);

    // Three marking trebles on three different cricket numbers for nine marks is Horse. Six marks
    // from two marking darts is Marks2, and no cricket number with no marks is nothing.
    EXPECT_EQ(BullShootAward(Codes("T20", "T19", "T15"),
                             {.bCricketNumber = true, .iRoundMarks = 9, .iMarkingDarts = 3}),
              awardcall::Horse);
    EXPECT_EQ(BullShootAward(Codes("T20", "T19", "T14"),
                             {.bCricketNumber = true, .iRoundMarks = 6, .iMarkingDarts = 2}),
              awardcall::Marks2);
    EXPECT_EQ(BullShootAward(Codes("T20", "T20", "T20"), {.iRoundMarks = 0}), std::nullopt);
}

struct CountingCase {
    const char* name;
    int slot;
    AwardRound round;
    std::vector<Award> expected;
};

// The slot plus the round's context choose the awards counted. With cricket, slot 50 adds COUNT9
// only when the round made 9 marks. A bed (47) adds LOWTON at 120 or HIGHTON at 171, nothing extra
// under Multiple, and LOWTON for a low-score 9. A hat (48) adds LOWTON at 150 but nothing at 125,
// and HIGHTON when each low-score dart scored 1. Slots 54 and -1 count nothing even at 180 points.
TEST(AwardCounting, WhatEachSlotCounts) {
    const CountingCase cases[] = {
        {"count-up T20 x3",
         50,
         {.also = AlsoCounted::Other, .iPoints = 180},
         {TON80, HIGHTON, THREEINABED}},
        {"count-up inner bulls under Fat Bull",
         49,
         {.also = AlsoCounted::Other, .iPoints = 150},
         {THREEINTHEBLACK, HATTRICK, LOWTON, THREEINABED}},
        {"cricket T20 x3 of nine marks",
         50,
         {.also = AlsoCounted::Cricket, .iRoundMarks = 9},
         {TON80, THREEINABED, COUNT9}},
        {"cricket T20 x3 of fewer marks is no 9 COUNT",
         50,
         {.also = AlsoCounted::Cricket, .iRoundMarks = 3},
         {TON80, THREEINABED}},
        {"cricket white horse",
         51,
         {.also = AlsoCounted::Cricket, .iRoundMarks = 9},
         {WHITEHORSE, COUNT9}},
        {"white horse outside cricket counts only 9 COUNT",
         51,
         {.also = AlsoCounted::Other},
         {COUNT9}},
        {"bed of 120", 47, {.also = AlsoCounted::Other, .iPoints = 120}, {THREEINABED, LOWTON}},
        {"bed of 171", 47, {.also = AlsoCounted::Other, .iPoints = 171}, {THREEINABED, HIGHTON}},
        {"bed of 180 under Multiple",
         47,
         {.also = AlsoCounted::Other, .iPoints = 180, .bMultiple = true},
         {THREEINABED}},
        {"low score bed of 9",
         47,
         {.also = AlsoCounted::Other, .iPoints = 9, .bLowScore = true},
         {THREEINABED, LOWTON}},
        {"cricket bed of six marks",
         47,
         {.also = AlsoCounted::Cricket, .iPoints = 120, .iRoundMarks = 6},
         {THREEINABED, COUNT6}},
        {"hat of 150", 48, {.also = AlsoCounted::Other, .iPoints = 150}, {HATTRICK, LOWTON}},
        {"hat of 125", 48, {.also = AlsoCounted::Other, .iPoints = 125}, {HATTRICK}},
        {"low score hat of three ones",
         48,
         {.also = AlsoCounted::Other, .iPoints = 3, .iDartPoints = {0, 1, 1, 1}, .bLowScore = true},
         {HATTRICK, HIGHTON}},
        {"seven marks", 52, {.also = AlsoCounted::Cricket, .iRoundMarks = 7}, {COUNT7}},
        {"four marks", 53, {.also = AlsoCounted::Cricket, .iRoundMarks = 4}, {}},
        {"low ton", 55, {}, {LOWTON}},
        {"high ton", 56, {}, {HIGHTON}},
        {"bust", 54, {.iPoints = 180}, {}},
        {"halving", -1, {.iPoints = 180}, {}},
    };
    for (const CountingCase& c : cases)
        EXPECT_EQ(AwardsCounted(c.slot, c.round), c.expected) << c.name;
}

// FooterAward returns whether a footer exists and writes the chosen award into its out parameter;
// the HATTRICK start value only shows that the out parameter gets overwritten. Slot 53 with 6
// marks gives "6 MARKS!!!", while slot 52 with 4 marks and slot 54 give none.
TEST(AwardCounting, FooterTextsAndTheSummary) {
    Award footer = HATTRICK;
    ASSERT_TRUE(FooterAward(49, {}, footer));
    EXPECT_STREQ(InfoOf(footer).strFooter, "THREE IN THE BLACK!!!");
    ASSERT_TRUE(FooterAward(53, {.iRoundMarks = 6}, footer));
    EXPECT_STREQ(InfoOf(footer).strFooter, "6 MARKS!!!");
    EXPECT_FALSE(FooterAward(52, {.iRoundMarks = 4}, footer));
    EXPECT_FALSE(FooterAward(54, {}, footer));

    // Two Count calls for player 2 add up: TON80 reaches 2 and the others 1, and the summary lists
    // them as TON 80, HIGH TON, LOW TON, 9 COUNT. Player 1 counted nothing, so that summary is
    // empty.
    AwardCounters counters;
    counters.Count(2, {TON80, HIGHTON});
    counters.Count(2, {TON80, COUNT9, LOWTON});
    EXPECT_TRUE(counters.bRoundFlag[TON80]);
    EXPECT_FALSE(counters.bRoundFlag[HATTRICK]);
    EXPECT_EQ(AwardSummaryText(counters, 2, kResultPrefix),
              "      2  TON 80\r\n      1  HIGH TON\r\n      1  LOW TON\r\n      1  9 COUNT\r\n");
    // The panel prefix pads with full-width spaces, 3 bytes each in UTF-8, so 3+3+1+1 = 8 bytes
    // covers the padding and the count.
    EXPECT_EQ(AwardSummaryText(counters, 2, kPanelPrefix).substr(0, 8), "　　 2");
    EXPECT_EQ(AwardSummaryText(counters, 1, kResultPrefix), "");
}

}  // namespace
}  // namespace kalv
