// The figures: statistics of a game, ratings and flights, per-month means and award sums.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TallyLog.h"
#include "basTallyFigures.h"

namespace kalv {
namespace {

using test::Game;

// Builds rows as the log reader hands them on, cells trimmed, so the figure functions get exactly
// what a load would give them.
std::vector<LogRow> Rows(const std::vector<Game>& games) {
    std::vector<LogRow> rows;
    for (const Game& g : games) rows.push_back(test::LogRowOf(g));
    return rows;
}

// The median is the value at index n/2 of the sorted list, so four values give the third. The mode
// is the lower edge of the fullest bucket, the lowest one on a tie: 512 and 518 both fall in
// bucket 51 and give 510. The cases expect hasMode only where some bucket holds two values and the
// width is above 1; the 0.1 case shares a bucket yet leaves it unset.
TEST(DescribeValues, MedianIsTheUpperMiddleAndModeTheLowestFullestBucket) {
    struct Case {
        const char* name;
        std::vector<double> values;
        double bucket;
        GameStats expected;
    };
    const Case cases[] = {
        {.name = "even count: the upper middle",
         .values = {40, 10, 30, 20},
         .bucket = 10,
         .expected = {.n = 4, .mean = 25, .maximum = 40, .minimum = 10, .median = 30, .mode = 10}},
        {.name = "odd count: the middle",
         .values = {3, 1, 2},
         .bucket = 1,
         .expected = {.n = 3, .mean = 2, .maximum = 3, .minimum = 1, .median = 2, .mode = 1}},
        {.name = "buckets 51, 51, 53, 70: mode 510",
         .values = {512, 518, 533, 704},
         .bucket = 10,
         .expected = {.n = 4,
                      .mean = 566.75,
                      .maximum = 704,
                      .minimum = 512,
                      .median = 533,
                      .hasMode = true,
                      .mode = 510}},
        {.name = "a tie keeps the lower bucket",
         .values = {537, 512, 518, 533},
         .bucket = 10,
         .expected = {.n = 4,
                      .mean = 525,
                      .maximum = 537,
                      .minimum = 512,
                      .median = 533,
                      .hasMode = true,
                      .mode = 510}},
        {.name = "a bucket at 1 or below is no mode",
         .values = {0.55, 0.5},
         .bucket = 0.1,
         .expected =
             {.n = 2, .mean = 0.525, .maximum = 0.55, .minimum = 0.5, .median = 0.55, .mode = 0.5}},
        {.name = "nothing", .values = {}, .bucket = 1, .expected = {}},
    };
    // Every field is checked on its own and SCOPED_TRACE names the case in each failure, so one
    // broken row of the table does not hide the others.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameStats s = DescribeValues(c.values, c.bucket);
        EXPECT_EQ(s.n, c.expected.n);
        // The mean is a quotient, e.g. (512 + 518 + 533 + 704) / 4 = 2267 / 4 = 566.75, so it is
        // compared within a few ulps; maximum, minimum and median are input values passed through
        // and compared exactly.
        EXPECT_DOUBLE_EQ(s.mean, c.expected.mean);
        EXPECT_EQ(s.maximum, c.expected.maximum);
        EXPECT_EQ(s.minimum, c.expected.minimum);
        EXPECT_EQ(s.median, c.expected.median);
        EXPECT_EQ(s.hasMode, c.expected.hasMode);
        // The mode is a bucket number times the width, as 5 × 0.1 for 0.5, so it too is compared
        // within a few ulps.
        EXPECT_DOUBLE_EQ(s.mode, c.expected.mode);
    }
}

// Five texts per frame, in the order mean, maximum, minimum, median, mode. Count-up gives its mean
// two decimals and the rest none. Zero-one rounds 55.125 to 55.13, and its two values fall in
// different buckets, so its mode is '----'. Cricket shows 6.54 / 3 = 2.18 with three decimals and
// the rest with two. An empty GameStats still yields padded zeros.
TEST(FrameTexts, EachFrameHasItsWidthsAndDecimals) {
    EXPECT_EQ(FrameTexts(StatsFrame::CountUp, DescribeValues({512, 518, 533, 704}, 10)),
              (std::array<std::string, 5>{" 566.75", " 704", " 512", " 533", " 510"}));
    EXPECT_EQ(FrameTexts(StatsFrame::Cricket, DescribeValues({2.5, 2.0, 2.04}, 0.1)),
              (std::array<std::string, 5>{"2.180", "2.50", "2.00", "2.04", "2.00"}));
    EXPECT_EQ(FrameTexts(StatsFrame::ZeroOne, DescribeValues({60.25, 50}, 1)),
              (std::array<std::string, 5>{" 55.13", " 60.25", " 50.00", " 60.25", "----"}));
    EXPECT_EQ(FrameTexts(StatsFrame::HalfIt, GameStats{}),
              (std::array<std::string, 5>{"   0.00", "   0", "   0", "   0", "----"}));
}

// The third argument picks the 80% column (true) or the 100% one; the fourth keeps only the last
// 30 admitted values. The 501 row has 0 in its 80% cell and is left out even though its 100% cell
// is 20, so only the 35 games of the loop count.
TEST(FrameValues, AdmitsByThe80PercentColumnsAndKeepsTheLast30WhenRecent) {
    std::vector<Game> games = {
        {.kind = "501_FSS", .avg80 = "0", .avg100 = "20"},  // no 80% figure: left out
        {.kind = "SCR_SN_", .mark80 = "2.0", .mark100 = "0.6"},
        {.kind = "CU__S__", .score = "500"},  // bull separate: not the count-up frame
    };
    for (int i = 1; i <= 35; ++i) {
        games.push_back({.kind = "301_FSS", .avg80 = std::to_string(i), .avg100 = "1"});
    }
    const std::vector<LogRow> rows = Rows(games);
    EXPECT_EQ(FrameValues(rows, StatsFrame::ZeroOne, true, false).size(), 35u);
    const std::vector<double> recent = FrameValues(rows, StatsFrame::ZeroOne, true, true);
    ASSERT_EQ(recent.size(), 30u);
    // Of the values 1..35 the last 30 are 6..35, kept oldest first.
    EXPECT_EQ(recent.front(), 6);
    // With the 100% column, each of the last 30 games gives 1.
    EXPECT_EQ(FrameValues(rows, StatsFrame::ZeroOne, false, true), std::vector<double>(30, 1.0));
    // No row of this log belongs to the count-up frame, so it comes back empty.
    EXPECT_TRUE(FrameValues(rows, StatsFrame::CountUp, true, false).empty());
}

// The arguments are the zero-one count and mean, the cricket count and mean, then the 80% choice.
// The two ratings are weighted by their game counts: 6 × 20/30 + 8 × 10/30 = 6.67. With no
// zero-one games the total is the cricket rating alone.
TEST(Ratings, FormulasAndFlightsAtTheirThresholds) {
    // Only cricket at 2.0 marks per round.
    const GroupRating cricket = RateGroup(0, 0, 10, 2.0, true);
    EXPECT_DOUBLE_EQ(cricket.liveCricket, 5.5);
    EXPECT_DOUBLE_EQ(cricket.velmarCricket, 4.5);
    EXPECT_DOUBLE_EQ(cricket.total, 5.5);
    // Even with no zero-one games the zero-one rating is still worked out; it comes out below zero
    // and its zero weight keeps it out of the total.
    EXPECT_LT(cricket.live01, 0);
    // 20 zero-one games at 60 and 10 cricket at 2.5.
    const GroupRating mixed = RateGroup(20, 60, 10, 2.5, true);
    EXPECT_DOUBLE_EQ(mixed.live01, 6);
    EXPECT_DOUBLE_EQ(mixed.liveCricket, 8);
    EXPECT_EQ(FormatRounded(mixed.total, 2, 2), " 6.67");
    EXPECT_EQ(FlightOf(mixed.total), "B");
    // 100%: points per dart and marks per round.
    const GroupRating elite = RateGroup(1, 20, 1, 3, false);
    // ELITE for zero-one is (20 − 10) / 2 + 1 = 6 and for cricket (3 − 1) × 4 + 1 = 9; one game
    // each gives the plain mean 7.5.
    EXPECT_DOUBLE_EQ(elite.elite01, 6);
    EXPECT_DOUBLE_EQ(elite.eliteCricket, 9);
    EXPECT_DOUBLE_EQ(elite.total, 7.5);
    // No games at all give a total of 0.
    EXPECT_EQ(RateGroup(0, 0, 0, 0, true).total, 0);

    // Each flight starts at its lower bound, inclusive: below 1 is '--', and 19 and above is
    // 'AA+'.
    const std::pair<double, const char*> flights[] = {
        {0.8, "--"}, {0.999, "--"}, {1, "C"},    {3.99, "C"},  {4, "CC"}, {5.99, "CC"},
        {6, "B"},    {7.99, "B"},   {8, "BB"},   {9.99, "BB"}, {10, "A"}, {12.99, "A"},
        {13, "AA"},  {18.99, "AA"}, {19, "AA+"}, {25, "AA+"}};
    // The rating is streamed into the failure message, so a broken threshold names itself.
    for (const auto& [rating, flight] : flights) EXPECT_EQ(FlightOf(rating), flight) << rating;
}

// The log has 49 rows, so Total's last 30 drop 19 of the 40 solo games. Vs2 holds only the five
// human two-player games. VsN holds those and the three-player one, 5 + 1 = 6. The games whose win
// cell is '○R4' count in VsRobo and in neither of the other two; their three games at 80 rate 10.
TEST(Ratings, GroupsTakeTheirOwnRowsAndTheirOwnLast30) {
    std::vector<Game> games;
    // 40 games alone at 100, then 5 two-player games at 60, then 3 robo games at 80.
    for (int i = 0; i < 40; ++i) games.push_back({.max = 1, .avg80 = "100"});
    for (int i = 0; i < 5; ++i)
        games.push_back({.max = 2, .win = i % 2 ? "○" : "×", .avg80 = "60"});
    games.push_back({.max = 3, .win = "×", .avg80 = "40"});
    for (int i = 0; i < 3; ++i) games.push_back({.max = 2, .win = "○R4", .avg80 = "80"});
    const auto groups = ComputeRatings(Rows(games), true);
    const auto& total = groups[static_cast<int>(RatingGroup::Total)];
    EXPECT_EQ(total.m, 30);
    // The last 30: 21 at 100, 5 at 60, one at 40, 3 at 80.
    EXPECT_DOUBLE_EQ(total.a01, (21 * 100 + 5 * 60 + 40 + 3 * 80) / 30.0);
    EXPECT_EQ(groups[static_cast<int>(RatingGroup::Vs2)].m, 5);
    EXPECT_DOUBLE_EQ(groups[static_cast<int>(RatingGroup::Vs2)].a01, 60);
    EXPECT_EQ(groups[static_cast<int>(RatingGroup::VsN)].m, 6);
    EXPECT_EQ(groups[static_cast<int>(RatingGroup::VsRobo)].m, 3);
    EXPECT_DOUBLE_EQ(groups[static_cast<int>(RatingGroup::VsRobo)].total, 10);
}

// Forty November games at 50..89, five on 1 December at 90..94, a double-out game and one from a
// year before. MonthKeys counts twelve months back from the given day, newest first. means[k + 1]
// belongs to months[k], and means[0] is the mean of the last 30.
TEST(PeriodChart, RecentAndMonthlyMeansInOnePass) {
    std::vector<Game> games;
    for (int i = 0; i < 45; ++i) {
        games.push_back({.day = i < 40 ? "20251110" : "20251201",
                         .time = "1000",
                         .kind = "B01_FSS",
                         .avg80 = std::to_string(50 + i),
                         .avg100 = "15"});
    }
    games.push_back({.day = "20251202", .kind = "B01_FSD", .avg80 = "99"});  // not straight out
    games.push_back({.day = "20241202", .kind = "B01_FSS", .avg80 = "30"});  // a year before
    const std::array<int, kChartMonths> months = MonthKeys(20251213);
    EXPECT_EQ(months[0], 202512);
    EXPECT_EQ(months[1], 202511);
    EXPECT_EQ(months[11], 202501);

    const GameSelection b01{.kind = 1, .code = "B01_FSS"};
    const PeriodChart chart = ComputePeriodChart(Rows(games), b01, true, months);
    // The last 30 admitted games: 50+16 .. 50+44, and the one a year before.
    EXPECT_DOUBLE_EQ(chart.means[0], ((66 + 94) * 29 / 2.0 + 30) / 30);
    // December: the five games at 90..94; the double-out 99 is left out.
    EXPECT_DOUBLE_EQ(chart.means[1], (90 + 91 + 92 + 93 + 94) / 5.0);
    // November: the mean of the series 50..89 is (50 + 89) / 2 = 69.5.
    EXPECT_DOUBLE_EQ(chart.means[2], (50 + 89) / 2.0);
    // October holds no games and shows 0; the December 2024 game lies outside all twelve months
    // and counts only in the last 30.
    EXPECT_EQ(chart.means[3], 0);
    EXPECT_EQ(chart.history.size(), 30u);
    // With the 100% column, December gives its five 15s. Kind 3 with an empty code still leaves
    // out the double-out 99; had it counted, December would be 559 / 6 rather than 92.
    EXPECT_DOUBLE_EQ(ComputePeriodChart(Rows(games), b01, false, months).means[1], 15);
    // Any plain zero-one counts for "01".
    EXPECT_DOUBLE_EQ(
        ComputePeriodChart(Rows(games), {.kind = 3, .code = ""}, true, months).means[1], 92);
}

// Dates 0, 0 set no bound. sums[2] totals the cell RowOf fills at TON80 + 2, so hat-tricks sum to
// 2. Ton-80s are 1 + 2 + 5 = 8, double bulls 3 + 1 = 4, T20s 4 + 1 = 5.
TEST(AwardSums, SumsTheCountersOfTheDatesAndTellsTheFirstAndLastDay) {
    const std::vector<LogRow> rows = Rows({
        {.day = "20250105", .ton80 = 1, .hatTrick = 2, .dbull = 3, .t20 = 4},
        {.day = "20250301", .ton80 = 2, .dbull = 1},
        {.day = "20250601", .ton80 = 5, .t20 = 1},
    });
    const AwardSums all = SumAwards(rows, 0, 0);
    EXPECT_EQ(all.rows, 3);
    EXPECT_EQ(all.sums[0], 8);   // TON80
    EXPECT_EQ(all.sums[2], 2);   // HATTRICK
    EXPECT_EQ(all.sums[12], 4);  // COUNT_DBULL
    EXPECT_EQ(all.sums[14], 5);  // COUNT_T20
    EXPECT_EQ(all.firstDate, 20250105);
    EXPECT_EQ(all.lastDate, 20250601);
    // Of the three days, only 20250301 lies between these bounds, so only its 2 ton-80s count.
    const AwardSums spring = SumAwards(rows, 20250201, 20250531);
    EXPECT_EQ(spring.sums[0], 2);
    // With no rows, the first and last days keep their starting values, so any real day would
    // replace them as a minimum and a maximum.
    const AwardSums none = SumAwards({}, 0, 0);
    EXPECT_EQ(none.firstDate, 99999999);
    EXPECT_EQ(none.lastDate, 0);
}

}  // namespace
}  // namespace kalv
