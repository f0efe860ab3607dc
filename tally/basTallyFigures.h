// The figures of the tally tool as plain functions over log rows: the statistics of a game,
// ratings and flights, the per-month means and the award totals.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basTallyRows.h"

namespace kalv {

// Rating and statistics views keep the most recent games only.
inline constexpr int kRecentGames = 30;

// FormatFixed with rounding and blank fill.
std::string FormatRounded(double value, int width, int decimals);

// --- statistics frames ---

enum class StatsFrame { CountUp, CricketCountUp, EaglesEye, HalfIt, Cricket, ZeroOne };
inline constexpr std::array<StatsFrame, 6> kStatsFrames = {
    StatsFrame::CountUp, StatsFrame::CricketCountUp, StatsFrame::EaglesEye,
    StatsFrame::HalfIt,  StatsFrame::Cricket,        StatsFrame::ZeroOne};

struct FrameRule {
    const char* title;
    double bucket;  // width of the mode's buckets
    int meanWidth, meanDecimals, width, decimals;
};
const FrameRule& RuleOf(StatsFrame frame);

// The values a frame takes from the rows, in file order; with recent only the last 30.
std::vector<double> FrameValues(const std::vector<LogRow>& rows, StatsFrame frame, bool stats80,
                                bool recent);

struct GameStats {
    int n = 0;
    double mean = 0, maximum = 0, minimum = 0, median = 0;
    bool hasMode = false;  // a bucket above 1 holding at least two values
    double mode = 0;       // the lower edge of the fullest bucket
};
GameStats DescribeValues(std::vector<double> values, double bucket);

// Mean, maximum, minimum, median and mode as the frame shows them.
std::array<std::string, 5> FrameTexts(StatsFrame frame, const GameStats& stats);

// --- ratings ---

enum class RatingGroup { Total, Vs2, VsN, VsRobo };
inline constexpr int kRatingGroups = 4;

struct GroupRating {
    int m = 0, p = 0;         // zero-one and cricket entries held
    double a01 = 0, acr = 0;  // their means
    double live01 = 0, liveCricket = 0, velmar01 = 0, velmarCricket = 0, elite01 = 0,
           eliteCricket = 0;
    double total = 0;  // LIVE (80%) or ELITE (100%) weighted by the entries
};

// The four groups, each over its last 30 entries of the rating rows.
std::array<GroupRating, kRatingGroups> ComputeRatings(const std::vector<LogRow>& ratingRows,
                                                      bool stats80);
GroupRating RateGroup(int m, double a01, int p, double acr, bool stats80);

// "--", "C", "CC", "B", "BB", "A", "AA" or "AA+".
std::string FlightOf(double rating);

// --- the per-month chart ---

// What the chart shows: kind 0 count-up family, 1 one zero-one start score, 2 one cricket,
// 3 any plain zero-one, 4 any cricket; code is the game code kinds 0..2 look for.
struct GameSelection {
    int kind = 3;
    std::string code;
};
bool SelectionAdmits(const GameSelection& selection, const LogRow& row);
double SelectionValue(const GameSelection& selection, const LogRow& row, bool stats80);

inline constexpr int kChartMonths = 12;
struct PeriodChart {
    bool opened = false;
    // [0] the recent 30 games, [1..12] the months of monthKeys, newest first.
    std::array<double, kChartMonths + 1> means{};
    std::vector<LogRow> history;  // the recent games behind means[0], in file order
};
// The month keys YYYYMM of the month of `today` (YYYYMMDD) and the eleven before it.
std::array<int, kChartMonths> MonthKeys(int today);
// One pass over the player's rows in file order.
PeriodChart ComputePeriodChart(const std::vector<LogRow>& playerRows,
                               const GameSelection& selection, bool stats80,
                               const std::array<int, kChartMonths>& months);

// --- award totals ---

// TON80 .. 9COUNT, COUNT_DBULL, COUNT_SBULL, COUNT_T20 .. COUNT_T15 in this order.
inline constexpr int kAwardCounts = 20;
struct AwardSums {
    std::array<std::int64_t, kAwardCounts> sums{};
    double firstDate = 99999999, lastDate = 0;  // of the rows summed
    int rows = 0;
};
std::array<int, kAwardCounts> AwardColumns();
// Rows dated from..to; a bound of 0 is no bound.
AwardSums SumAwards(const std::vector<LogRow>& playerRows, double from, double to);

}  // namespace kalv
