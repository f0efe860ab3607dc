/*
 * Exercises the count-up rule functions on bare state structs, with no window. Each test builds a
 * CountUpState and a GameState and calls NewCountUpGame with a CountUpRules set first. It then
 * drives one rule function and checks the fields that function writes. The variants covered are
 * fat or separate bull, low score, Eagle's Eye, and fixed or drawn multiplier orders. They are
 * checked through dart scoring, turn charging, guide text, forecasts, winners, game codes,
 * rankings and the result log. The tests index players, rounds and darts from 1.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "basSoundAPI.h"
#include "countup/CountUpRules.h"

namespace kalv {
namespace {

// Rule sets shared by the tests. A default CountUpRules behaves as the separate-bull count-up,
// scoring an outer bull 25 below.
const CountUpRules kFat{.bFatBull = true};
const CountUpRules kSeparate{};
const CountUpRules kLow{.bLowScore = true};
const CountUpRules kEagleFat{.bEaglesEye = true, .bFatBull = true};
const CountUpRules kEagle{.bEaglesEye = true};

// One dart scored under one rule set, with the points, display text, sound and hit number it
// should give. number stays 0 for bulls and misses. inBullSound asks for the inner bull to be told
// apart from the outer one. dart selects which of the three darts of the turn is thrown.
struct DartCase {
    const char* name;
    CountUpRules rules;
    const char* code;
    int points;
    const char* text;
    int sound;
    int number = 0;
    bool inBullSound = false;
    double order = -1;  // the draw of a Multiple2 order; -1 for none
    int dart = 1;
};

TEST(CountUpRules, PointsTextAndSoundOfEveryHit) {
    const CountUpRules multiple{.bMultipleRandom = true};
    // A draw of 0.5 lands in the fourth sixth of [0, 1), which the multiplier test maps to x3x1x2.
    const double x3x1x2 = 0.5;
    // Under low score a miss costs 60 and reads OUT. Under Eagle's Eye only bulls score, so a
    // triple 20 scores 0 with the miss sound. In the x3x1x2 cases dart 1 scores 20 × 3 = 60, dart
    // 2 scores 20 × 1, and dart 3 turns a separate outer bull of 25 into 50.
    const DartCase cases[] = {
        {.name = "triple",
         .rules = kFat,
         .code = "T20",
         .points = 60,
         .text = "TRIPLE 20",
         .sound = sound::CUP_TRIPLE,
         .number = 20},
        {.name = "double",
         .rules = kFat,
         .code = "D05",
         .points = 10,
         .text = "DOUBLE 5",
         .sound = sound::CUP_DOUBLE,
         .number = 5},
        {.name = "single",
         .rules = kSeparate,
         .code = "S01",
         .points = 1,
         .text = "SINGLE 1",
         .sound = sound::CUP_SINGLE,
         .number = 1},
        {.name = "fat outer bull",
         .rules = kFat,
         .code = "SBL",
         .points = 50,
         .text = "BULL",
         .sound = sound::BULL},
        {.name = "fat inner bull",
         .rules = kFat,
         .code = "DBL",
         .points = 50,
         .text = "BULL",
         .sound = sound::BULL},
        {.name = "fat outer bull, bulls told apart",
         .rules = kFat,
         .code = "SBL",
         .points = 50,
         .text = "S-BULL",
         .sound = sound::BULL,
         .inBullSound = true},
        {.name = "fat inner bull, bulls told apart",
         .rules = kFat,
         .code = "DBL",
         .points = 50,
         .text = "D-BULL",
         .sound = sound::INBULL,
         .inBullSound = true},
        {.name = "separate outer bull",
         .rules = kSeparate,
         .code = "SBL",
         .points = 25,
         .text = "S-BULL",
         .sound = sound::BULL},
        {.name = "separate inner bull",
         .rules = kSeparate,
         .code = "DBL",
         .points = 50,
         .text = "D-BULL",
         .sound = sound::INBULL},
        {.name = "miss",
         .rules = kFat,
         .code = "   ",
         .points = 0,
         .text = "0",
         .sound = sound::EAG_MISS},
        {.name = "low score miss",
         .rules = kLow,
         .code = "   ",
         .points = 60,
         .text = "OUT",
         .sound = sound::EAG_MISS},
        {.name = "low score single",
         .rules = kLow,
         .code = "S03",
         .points = 3,
         .text = "SINGLE 3",
         .sound = sound::CUP_SINGLE,
         .number = 3},
        {.name = "Eagle's Eye triple",
         .rules = kEagleFat,
         .code = "T20",
         .points = 0,
         .text = "TRIPLE 20",
         .sound = sound::EAG_MISS},
        {.name = "Eagle's Eye fat outer bull",
         .rules = kEagleFat,
         .code = "SBL",
         .points = 50,
         .text = "BULL",
         .sound = sound::BULL},
        {.name = "Eagle's Eye outer bull",
         .rules = kEagle,
         .code = "SBL",
         .points = 25,
         .text = "S-BULL",
         .sound = sound::BULL},
        {.name = "Eagle's Eye inner bull",
         .rules = kEagle,
         .code = "DBL",
         .points = 50,
         .text = "D-BULL",
         .sound = sound::INBULL},
        {.name = "Eagle's Eye miss",
         .rules = kEagle,
         .code = "   ",
         .points = 0,
         .text = "0",
         .sound = sound::EAG_MISS},
        {.name = "x3x1x2, first dart",
         .rules = multiple,
         .code = "S20",
         .points = 60,
         .text = "SINGLE 20",
         .sound = sound::CUP_SINGLE,
         .number = 20,
         .order = x3x1x2,
         .dart = 1},
        {.name = "x3x1x2, second dart",
         .rules = multiple,
         .code = "S20",
         .points = 20,
         .text = "SINGLE 20",
         .sound = sound::CUP_SINGLE,
         .number = 20,
         .order = x3x1x2,
         .dart = 2},
        {.name = "x3x1x2, bull on the third",
         .rules = multiple,
         .code = "SBL",
         .points = 50,
         .text = "S-BULL",
         .sound = sound::BULL,
         .order = x3x1x2,
         .dart = 3},
        {.name = "x3x1x2, a miss stays 0",
         .rules = multiple,
         .code = "   ",
         .points = 0,
         .text = "0",
         .sound = sound::EAG_MISS,
         .order = x3x1x2,
         .dart = 1},
    };
    for (const DartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh state, so no score, history or order carries over from an
        // earlier case.
        CountUpState s;
        GameState g;
        // Two players, so that the dart can be thrown for player 2 in round 1 and the checks below
        // read player 2's slots.
        g.iPlayers = 2;
        NewCountUpGame(s, g, c.rules);
        // An order is drawn only for the multiple cases, and only after the game is set up.
        if (c.order >= 0) PickMultiplierOrder(s, true, 2, c.order);
        // A start score of 100 shows that the dart's points are added to the running total, not
        // written over it.
        g.iScore[2] = 100;
        const CountUpDart dart = ThrowCountUpDart(s, g, 2, 1, c.dart, c.code, c.inBullSound);
        EXPECT_EQ(dart.points, c.points);
        EXPECT_EQ(dart.text, c.text);
        EXPECT_EQ(dart.sound, c.sound);
        EXPECT_EQ(dart.number, c.number);
        // The same points must appear in the total, in the per-dart slot of the thrown dart and in
        // player 2's round 1 score.
        EXPECT_EQ(g.iScore[2], 100 + c.points);
        EXPECT_EQ(g.iDartPoints[c.dart], c.points);
        EXPECT_EQ(g.strDartCode[c.dart], c.code);
        EXPECT_EQ(g.iRoundScore[2][1], c.points);
    }
}

TEST(CountUpRules, MultiplierOrdersDrawnAndFixed) {
    // The draws sit one in each sixth of [0, 1), so the order index is r × 6 rounded down. For
    // example, 0.67 × 6 = 4.02 picks the fifth order, x2x3x1.
    struct Case {
        double r;
        const char* order;
        // Slots 1 to 3 hold the multipliers of darts 1 to 3, and slots 0 and 4 repeat the first
        // dart's multiplier.
        std::array<std::int16_t, 5> slots;
    };
    const Case cases[] = {
        {0.0, "x1x2x3", {1, 1, 2, 3, 1}},  {1.0 / 6, "x1x3x2", {1, 1, 3, 2, 1}},
        {0.34, "x2x1x3", {2, 2, 1, 3, 2}}, {0.5, "x3x1x2", {3, 3, 1, 2, 3}},
        {0.67, "x2x3x1", {2, 2, 3, 1, 2}}, {0.999999, "x3x2x1", {3, 3, 2, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        CountUpState s;
        // One call both returns the order's name and writes the drawn player's slot array.
        EXPECT_EQ(PickMultiplierOrder(s, true, 3, c.r), c.order);
        EXPECT_EQ(s.iDartMultiplier[3], c.slots);
        // Only the player drawn for changes.
        EXPECT_EQ(s.iDartMultiplier[2], (std::array<std::int16_t, 5>{}));
    }

    // Without a draw, the fixed order x1x2x3 goes to every player, for round 1 only. The call
    // returns an empty string and ignores the draw value 0.9.
    CountUpState s;
    EXPECT_EQ(PickMultiplierOrder(s, false, 0, 0.9), "");
    for (int p = 1; p <= kMaxPlayers; ++p) {
        EXPECT_EQ(s.iDartMultiplier[p], (std::array<std::int16_t, 5>{1, 1, 2, 3, 1}));
        EXPECT_EQ(s.strMultiplierOrder[p][1], "x1x2x3");
        EXPECT_EQ(s.strMultiplierOrder[p][2], "");
    }
}

// A closed turn as stored in the history: (points, code) of darts 1..3.
struct TurnCase {
    const char* name;
    CountUpRules rules;
    std::array<int, 3> points;
    std::array<const char*, 3> codes;
    // charged is the extra score the turn should receive, and kept is the code each dart should
    // read afterwards.
    int charged;
    std::array<const char*, 3> kept;
};

TEST(CountUpRules, LowScoreChargesDartsNotThrown) {
    // Under low score, a slot with a blank code and no points counts as a dart not thrown. It is
    // charged 60 and stored as T20. A thrown miss already carries its 60 points, so it is left
    // alone. In the first case two unthrown slots add 2 × 60 = 120.
    const TurnCase cases[] = {
        {"one dart, then PLAYER CHANGE",
         kLow,
         {5, 0, 0},
         {"S05", "   ", "   "},
         120,
         {"S05", "T20", "T20"}},
        {"a thrown miss is already charged",
         kLow,
         {60, 2, 1},
         {"   ", "S02", "S01"},
         0,
         {"T20", "S02", "S01"}},
        {"no dart at all", kLow, {0, 0, 0}, {"   ", "   ", "   "}, 180, {"T20", "T20", "T20"}},
        {"without LowScore nothing changes",
         kFat,
         {5, 0, 0},
         {"S05", "   ", "   "},
         0,
         {"S05", "   ", "   "}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        CountUpState s;
        GameState g;
        NewCountUpGame(s, g, c.rules);
        // The running total and the round 4 score are set to the thrown points on top of 200, so
        // the checks below isolate the charge.
        const int thrown = c.points[0] + c.points[1] + c.points[2];
        g.iScore[1] = static_cast<std::int16_t>(200 + thrown);
        g.iRoundScore[1][4] = static_cast<std::int16_t>(thrown);
        for (int d = 1; d <= 3; ++d) {
            g.iHistPoints[1][4][d] =
                static_cast<std::int16_t>(c.points[static_cast<std::size_t>(d - 1)]);
            g.strHistCode[1][4][d] = c.codes[static_cast<std::size_t>(d - 1)];
        }
        // Charges player 1's round 4 from the history, adding the charge to both the running total
        // and that round's score.
        ChargeLowScoreTurn(s, g, 1, 4);
        EXPECT_EQ(g.iScore[1], 200 + thrown + c.charged);
        EXPECT_EQ(g.iRoundScore[1][4], thrown + c.charged);
        for (int d = 1; d <= 3; ++d)
            EXPECT_EQ(g.strHistCode[1][4][d], c.kept[static_cast<std::size_t>(d - 1)]);
    }
}

TEST(CountUpRules, GuideForTheNextDart) {
    struct Case {
        const char* name;
        CountUpRules rules;
        std::array<const char*, 4> guide;  // at the turn start and after darts 1, 2, 3
    };
    const Case cases[] = {
        {"plain count-up", kFat, {"", "", "", ""}},
        {"low score", kLow, {"SHOOT AT LOW SCORE", "", "", ""}},
        {"multiple",
         {.bMultiple = true},
         {"MULTIPLE COUNT X1", "MULTIPLE COUNT X2", "MULTIPLE COUNT X3", ""}},
        {"multiple2, x2x3x1",
         {.bMultipleRandom = true},
         {"MULTIPLE COUNT X2", "MULTIPLE COUNT X3", "MULTIPLE COUNT X1", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountUpState s;
        GameState g;
        NewCountUpGame(s, g, c.rules);
        if (c.rules.bMultiple) PickMultiplierOrder(s, false, 0, 0);
        // A draw of 0.7 × 6 = 4.2 picks the fifth order, x2x3x1, which the guide then names one
        // multiplier per dart.
        if (c.rules.bMultipleRandom) PickMultiplierOrder(s, true, 1, 0.7);
        // next is the dart about to be thrown; 4 means the turn is over, where every guide is
        // empty.
        for (int next = 1; next <= 4; ++next) {
            EXPECT_EQ(CountUpGuide(s, 1, next), c.guide[static_cast<std::size_t>(next - 1)])
                << next;
        }
    }
}

TEST(CountUpRules, ForecastFromTheDartsThrown) {
    struct Case {
        int score, darts, maxRound, game, round;
    };
    // The cases fit round = score × 3 ÷ darts and game = score × 3 × maxRound ÷ darts, both
    // rounded down. For example, 101 over 6 darts gives 50.5, rounded down to 50, and 101 × 24 ÷ 6
    // = 404. With no darts thrown both forecasts are 0.
    const Case cases[] = {
        {0, 0, 8, 0, 0},
        {180, 0, 8, 0, 0},
        {180, 3, 8, 1440, 180},
        {100, 3, 8, 800, 100},
        {101, 6, 8, 404, 50},
        {7, 2, 12, 126, 10},
        {1234, 24, 20, 3085, 154},
        // 25 / 9 x 36 is 100 exactly, though not in floating point.
        {25, 9, 12, 100, 8},
    };
    for (const Case& c : cases) {
        const CountUpForecast f = ForecastCountUp(c.score, c.darts, c.maxRound);
        EXPECT_EQ(f.game, c.game) << c.score << "/" << c.darts;
        EXPECT_EQ(f.round, c.round) << c.score << "/" << c.darts;
    }
}

TEST(CountUpRules, WinnerIsTheBestTotalAndTheEarlierOnATie) {
    struct Case {
        const char* name;
        CountUpRules rules;
        std::vector<int> totals;
        int winner;
    };
    // Ties go to the lower player number in both high and low score, so a game with all totals at
    // 0 goes to player 1.
    const Case cases[] = {
        {"highest", kFat, {120, 300, 250}, 2},
        {"tie goes to the earlier", kFat, {120, 300, 300, 10}, 2},
        {"all at 0", kFat, {0, 0, 0}, 1},
        {"low score: lowest, first among equals", kLow, {40, 25, 25}, 2},
        {"low score: one player", kLow, {480}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountUpState s;
        GameState g;
        NewCountUpGame(s, g, c.rules);
        // The player count is taken from the totals given and set after NewCountUpGame.
        g.iPlayers = static_cast<std::int16_t>(c.totals.size());
        for (std::size_t i = 0; i < c.totals.size(); ++i)
            g.iScore[i + 1] = static_cast<std::int16_t>(c.totals[i]);
        EXPECT_EQ(CountUpWinner(s, g), c.winner);
    }
}

TEST(CountUpRules, GameCodeAndName) {
    struct Case {
        CountUpRules rules;
        const char* code;
        const char* name;
    };
    // LowScore takes the code and the name over FatBull. The fixed multiple with fat bull and the
    // drawn multiple with separate bull both carry M beside their bull letter. Eagle's Eye names
    // the fat bull rather than the separate one.
    const Case cases[] = {
        {kFat, "CU__F__", "COUNTUP"},
        {kSeparate, "CU__S__", "COUNTUP[Bull Separate]"},
        {kLow, "CU__L__", "LOWSCORE COUNTUP"},
        {{.bFatBull = true, .bLowScore = true}, "CU__L__", "LOWSCORE COUNTUP"},
        {{.bFatBull = true, .bMultiple = true}, "CU__FM_", "MULTIPLE COUNTUP"},
        {{.bMultipleRandom = true}, "CU__SM_", "MULTIPLE COUNTUP[Bull Separate]"},
        {kEagleFat, "EE__F__", "EAGLE'S EYE[Fat Bull]"},
        {kEagle, "EE__S__", "EAGLE'S EYE"},
    };
    for (const Case& c : cases) {
        CountUpState s;
        GameState g;
        NewCountUpGame(s, g, c.rules);
        EXPECT_EQ(CountUpGameCode(s), c.code);
        EXPECT_EQ(CountUpGameName(s), c.name);
    }
}

TEST(CountUpRules, RankingTitleValueAndEntry) {
    struct Case {
        const char* code;
        int total;
        const char* title;
        int value;
        bool entered;
    };
    // The low score value is 10000 minus the total, for example 10000 − 599 = 9401, so a lower
    // total ranks higher. The pairs 300/299 and 599/600 bracket where entry starts for their
    // codes.
    const Case cases[] = {
        {"CU__F__", 300, "   COUNT UP RANKING", 300, true},
        {"CU__F__", 299, "   COUNT UP RANKING", 299, false},
        {"CU__S__", 450, "   COUNT UP [BULL SEPARATE] RANKING", 450, true},
        {"CU__FM_", 599, "   MULTIPLE COUNT UP RANKING", 599, false},
        {"CU__SM_", 600, "   MULTIPLE COUNT UP [BULL SEPARATE] RANKING", 600, true},
        {"CU__L__", 599, "   LOWSCORE COUNT UP RANKING", 9401, true},
        {"CU__L__", 600, "   LOWSCORE COUNT UP RANKING", 9400, false},
        {"EE__F__", 100, "   EAGLES EYE [FAT BULL] RANKING", 100, true},
        {"EE__S__", 99, "   EAGLES EYE RANKING", 99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.total));
        EXPECT_EQ(CountUpRankTitle(c.code), c.title);
        const CountUpRank rank = RankCountUp(c.code, c.total);
        EXPECT_EQ(rank.value, c.value);
        EXPECT_EQ(rank.bEntered, c.entered);
    }
}

TEST(CountUpRules, OrderTextOfTheResultLog) {
    CountUpState fixed;
    GameState g;
    NewCountUpGame(fixed, g, {.bMultiple = true});
    PickMultiplierOrder(fixed, false, 0, 0);
    // With the fixed order, one order stands for the whole game whatever player and round count
    // are passed.
    EXPECT_EQ(CountUpOrderText(fixed, 3, 8), "ORDER:x1x2x3");

    CountUpState drawn;
    NewCountUpGame(drawn, g, {.bMultipleRandom = true});
    // These draws map to x3x1x2, x1x2x3, x3x2x1 and x1x3x2, which the log joins with dashes in
    // round order.
    const double draws[] = {0.5, 0.0, 0.9, 0.3};
    for (int r = 1; r <= 4; ++r)
        drawn.strMultiplierOrder[2][r] = PickMultiplierOrder(drawn, true, 2, draws[r - 1]);
    // The draw for a round past the game's last is not the game's.
    drawn.strMultiplierOrder[2][5] = "x1x2x3";
    EXPECT_EQ(CountUpOrderText(drawn, 2, 4), "ORDER:x3x1x2-x1x2x3-x3x2x1-x1x3x2");

    CountUpState plain;
    NewCountUpGame(plain, g, kFat);
    // Without a multiple rule the log has no order line at all.
    EXPECT_EQ(CountUpOrderText(plain, 1, 8), "");
}

TEST(CountUpRules, ReportCountsTheBullsOfTheGame) {
    CountUpState s;
    GameState g;
    NewCountUpGame(s, g, kSeparate);
    g.iPlayers = 2;
    g.iMaxRound = 4;
    g.iScore[1] = 251;
    // Entry 0 is blank padding so that rounds can be indexed from 1.
    const std::array<std::array<const char*, 3>, 5> rounds = {{
        {"", "", ""},
        {"SBL", "DBL", "S01"},
        {"   ", "SBL", "SBL"},
        {"T20", "T20", "T20"},
        {"DBL", "D25", "   "},
    }};
    for (int r = 1; r <= 4; ++r) {
        for (int d = 1; d <= 3; ++d)
            g.strHistCode[1][r][d] =
                rounds[static_cast<std::size_t>(r)][static_cast<std::size_t>(d - 1)];
    }
    // A bull of a round past the game's last is not the game's.
    g.strHistCode[1][5][1] = "SBL";
    // Fills the per-player S-BULL and D-BULL counters from the history, up to the round given.
    // Here that is three SBL in rounds 1 and 2 and two DBL in rounds 1 and 4; player 2 stays at 0.
    CountBulls(s, g, 4);
    EXPECT_EQ(s.iSBullCount[1], 3);
    EXPECT_EQ(s.iDBullCount[1], 2);
    EXPECT_EQ(s.iSBullCount[2], 0);
    // The average is per round, 251 ÷ 4 = 62.75. It is followed by the bull counts and each
    // round's three codes as stored, blanks included.
    EXPECT_EQ(CountUpReportLines(s, g, 1, 4),
              "   AVE: 62.75\r\n"
              "S-BULL:3\r\n"
              "D-BULL:2\r\n"
              " ROUND:01[SBL,DBL,S01]\r\n"
              " ROUND:02[   ,SBL,SBL]\r\n"
              " ROUND:03[T20,T20,T20]\r\n"
              " ROUND:04[DBL,D25,   ]\r\n");
}

}  // namespace
}  // namespace kalv
