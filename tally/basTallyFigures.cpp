/*
 * Computes every figure the tally tool shows from parsed log rows, with no state kept between
 * calls. For a statistics frame, FrameValues picks the values, DescribeValues reduces them, and
 * FrameTexts formats the result with the frame's entry in RuleOf's table. ComputeRatings splits
 * rating rows into four groups, averages each group's last 30 entries, and hands the averages to
 * RateGroup; FlightOf then maps a rating to its class. For the monthly chart, MonthKeys supplies
 * the month keys, and SelectionAdmits and SelectionValue decide which rows ComputePeriodChart
 * counts and what they contribute. SumAwards totals the award columns listed by AwardColumns over
 * a date range.
 */
#include "basTallyFigures.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "basIniFileAPI.h"

namespace kalv {

std::string FormatRounded(double value, int width, int decimals) {
    return FormatFixed(value, width, decimals, true, false);
}

namespace {

template <class T>
std::vector<T> LastOf(std::vector<T> values, bool recent) {
    if (recent && values.size() > static_cast<std::size_t>(kRecentGames)) {
        values.erase(values.begin(), values.end() - kRecentGames);
    }
    return values;
}

std::string_view KindCode(StatsFrame frame) {
    // Only the four count-up-family frames map to a single game code; Cricket and ZeroOne yield an
    // empty view, and FrameValues handles those two in their own cases.
    switch (frame) {
        case StatsFrame::CountUp:
            return "CU__F__";
        case StatsFrame::CricketCountUp:
            return "CCU_S__";
        case StatsFrame::EaglesEye:
            return "EE__S__";
        case StatsFrame::HalfIt:
            return "HLF_S__";
        case StatsFrame::Cricket:
        case StatsFrame::ZeroOne:
            break;
    }
    return {};
}

}  // namespace

const FrameRule& RuleOf(StatsFrame frame) {
    // The table is indexed by the enum's value, so its order must follow StatsFrame's enumerators;
    // mode buckets are 10 for the count-up family, 0.1 for cricket and 1 for zero-one.
    static const FrameRule kRules[] = {
        {.title = "COUNTUP",
         .bucket = 10,
         .meanWidth = 4,
         .meanDecimals = 2,
         .width = 4,
         .decimals = 0},
        {.title = "CRICKET COUNTUP",
         .bucket = 10,
         .meanWidth = 4,
         .meanDecimals = 2,
         .width = 4,
         .decimals = 0},
        {.title = "EAGLE'S EYE",
         .bucket = 10,
         .meanWidth = 4,
         .meanDecimals = 2,
         .width = 4,
         .decimals = 0},
        {.title = "HALF-IT",
         .bucket = 10,
         .meanWidth = 4,
         .meanDecimals = 2,
         .width = 4,
         .decimals = 0},
        {.title = "CRICKET",
         .bucket = 0.1,
         .meanWidth = 1,
         .meanDecimals = 3,
         .width = 1,
         .decimals = 2},
        {.title = "01", .bucket = 1, .meanWidth = 3, .meanDecimals = 2, .width = 3, .decimals = 2},
    };
    return kRules[static_cast<int>(frame)];
}

std::vector<double> FrameValues(const std::vector<LogRow>& rows, StatsFrame frame, bool stats80,
                                bool recent) {
    std::vector<double> values;
    for (const LogRow& row : rows) {
        const std::string_view kind = row.cell(col::GAME_KIND);
        switch (frame) {
            case StatsFrame::ZeroOne:
                // A row is admitted by its 80% column even when stats80 is false and the 100%
                // value is the one taken.
                if (IsPlainZeroOne(kind) && row.number(col::SCOREAVG_80) > 0) {
                    values.push_back(row.number(stats80 ? col::SCOREAVG_80 : col::SCOREAVG_100));
                }
                break;
            case StatsFrame::Cricket:
                if (IsCricket(kind) && row.number(col::MARKAVG_80) > 0) {
                    values.push_back(row.number(stats80 ? col::MARKAVG_80 : col::MARKAVG_100));
                }
                break;
            default:
                // Rows with a score of 0 or below are left out.
                if (kind == KindCode(frame) && row.number(col::SCORE) > 0) {
                    values.push_back(row.number(col::SCORE));
                }
                break;
        }
    }
    // Filtering comes before trimming, so the result holds the last 30 matching rows, not the
    // matches among the last 30 rows.
    return LastOf(std::move(values), recent);
}

GameStats DescribeValues(std::vector<double> values, double bucket) {
    GameStats stats;
    stats.n = static_cast<int>(values.size());
    // With no values, n is 0 and every other figure stays 0, with no mode.
    if (values.empty()) return stats;
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (double v : values) sum += v;
    stats.mean = sum / stats.n;
    stats.maximum = values.back();
    stats.minimum = values.front();
    // For n = 5, floor(3 + 0.5) = 3 takes values[2], the true middle; for n = 4, floor(2.5 + 0.5)
    // = 3 takes values[2], the upper of the two middle values.
    const int middle = static_cast<int>(std::floor((stats.n + 1) / 2.0 + 0.5));
    stats.median = values[static_cast<std::size_t>(middle - 1)];

    // Visited in ascending order, a tie keeps the lower bucket.
    std::map<long long, int> counts;
    long long best = 0;
    int bestCount = 0;
    for (double v : values) {
        // Bucket index by floor: with bucket 10, a value of 87.3 falls in bucket 8, whose lower
        // edge 80 becomes the mode.
        const long long b = static_cast<long long>(std::floor(v / bucket));
        const int count = ++counts[b];
        if (count > bestCount) {
            best = b;
            bestCount = count;
        }
    }
    stats.mode = static_cast<double>(best) * bucket;
    // A fullest bucket holding a single value, or with a lower edge of 1 or below, leaves hasMode
    // false, and FrameTexts then shows "----".
    stats.hasMode = stats.mode > 1 && bestCount >= 2;
    return stats;
}

std::array<std::string, 5> FrameTexts(StatsFrame frame, const GameStats& s) {
    const FrameRule& rule = RuleOf(frame);
    auto text = [&](double v) { return FormatRounded(v, rule.width, rule.decimals); };
    return {FormatRounded(s.mean, rule.meanWidth, rule.meanDecimals), text(s.maximum),
            text(s.minimum), text(s.median), s.hasMode ? text(s.mode) : std::string("----")};
}

GroupRating RateGroup(int m, double a01, int p, double acr, bool stats80) {
    GroupRating g{.m = m, .p = p, .a01 = a01, .acr = acr};
    // Worked example: a01 = 60 gives live01 (60−40)·0.2+2 = 6 and elite01 (60−10)/2+1 = 26; acr =
    // 2.3 gives liveCricket (2.3−1.3)·5+2 = 7.
    g.live01 = (a01 - 40) * 0.2 + 2;
    g.liveCricket = (acr - 1.3) * 5 + 2;
    g.velmar01 = a01 / 5 - 7;
    g.velmarCricket = acr * 5 - 5.5;
    g.elite01 = (a01 - 10) / 2 + 1;
    g.eliteCricket = (acr - 1) * 4 + 1;
    if (m + p > 0) {
        const double z = stats80 ? g.live01 : g.elite01;
        const double k = stats80 ? g.liveCricket : g.eliteCricket;
        // Weights by entry counts: with stats80, m = 20, p = 10, z = 6 and k = 7, the total is
        // 6·20/30 + 7·10/30 ≈ 6.33; z·m is a double, so no integer division occurs. With no
        // entries, total stays 0.
        g.total = z * m / (m + p) + k * p / (m + p);
    }
    return g;
}

std::array<GroupRating, kRatingGroups> ComputeRatings(const std::vector<LogRow>& ratingRows,
                                                      bool stats80) {
    struct Entry {
        bool cricket;
        double value;
    };
    std::array<std::vector<Entry>, kRatingGroups> rings;
    for (const LogRow& row : ratingRows) {
        // A kind starting "SCR_" is treated as cricket and every other row as zero-one; no row is
        // dropped for a zero average.
        const bool cricket = row.cell(col::GAME_KIND).substr(0, 4) == "SCR_";
        const int column = cricket ? (stats80 ? col::MARKAVG_80 : col::MARKAVG_100)
                                   : (stats80 ? col::SCOREAVG_80 : col::SCOREAVG_100);
        const Entry entry{cricket, row.number(column)};
        const std::string_view win = row.cell(col::PLAYER_WIN);
        const double players = row.number(col::PLAYER_MAX);
        // Every row joins Total; the two prefixed win marks route a row to VsRobo, while the two
        // exact marks route it to Vs2 when there are two players and to VsN when there are more
        // than one, so a two-player row lands in both. Any other win cell counts toward Total
        // only.
        rings[static_cast<int>(RatingGroup::Total)].push_back(entry);
        if (win.starts_with("○R") || win.starts_with("×R")) {
            rings[static_cast<int>(RatingGroup::VsRobo)].push_back(entry);
        } else if (win == "○" || win == "×") {
            if (players == 2) rings[static_cast<int>(RatingGroup::Vs2)].push_back(entry);
            if (players > 1) rings[static_cast<int>(RatingGroup::VsN)].push_back(entry);
        }
    }
    std::array<GroupRating, kRatingGroups> groups;
    for (int g = 0; g < kRatingGroups; ++g) {
        int m = 0, p = 0;
        double sum01 = 0, sumCricket = 0;
        // The last 30 entries of a group mix both kinds, so m + p never exceeds 30; a kind with no
        // entries passes a mean of 0.
        for (const Entry& e : LastOf(rings[g], true)) {
            (e.cricket ? p : m) += 1;
            (e.cricket ? sumCricket : sum01) += e.value;
        }
        groups[g] = RateGroup(m, m > 0 ? sum01 / m : 0, p, p > 0 ? sumCricket / p : 0, stats80);
    }
    return groups;
}

std::string FlightOf(double r) {
    // Thresholds are half-open: 6.33 is at least 6 and below 8, so it gives "B".
    if (r < 1) return "--";
    if (r < 4) return "C";
    if (r < 6) return "CC";
    if (r < 8) return "B";
    if (r < 10) return "BB";
    if (r < 13) return "A";
    if (r < 19) return "AA";
    return "AA+";
}

bool SelectionAdmits(const GameSelection& s, const LogRow& row) {
    const std::string_view kind = row.cell(col::GAME_KIND);
    switch (s.kind) {
        // Kinds 3 and 4 match a whole family, while 1 and 2 match the exact code; these four
        // require a positive 80% average. Kind 0 and any unlisted kind require the exact code and
        // a positive score.
        case 3:
            return IsPlainZeroOne(kind) && row.number(col::SCOREAVG_80) > 0;
        case 4:
            return IsCricket(kind) && row.number(col::MARKAVG_80) > 0;
        case 1:
            return kind == s.code && row.number(col::SCOREAVG_80) > 0;
        case 2:
            return kind == s.code && row.number(col::MARKAVG_80) > 0;
        default:
            return kind == s.code && row.number(col::SCORE) > 0;
    }
}

double SelectionValue(const GameSelection& s, const LogRow& row, bool stats80) {
    // The value follows the same split as SelectionAdmits: score averages for kinds 1 and 3, mark
    // averages for 2 and 4, and the score otherwise.
    switch (s.kind) {
        case 1:
        case 3:
            return row.number(stats80 ? col::SCOREAVG_80 : col::SCOREAVG_100);
        case 2:
        case 4:
            return row.number(stats80 ? col::MARKAVG_80 : col::MARKAVG_100);
        default:
            return row.number(col::SCORE);
    }
}

std::array<int, kChartMonths> MonthKeys(int today) {
    int year = today / 10000;
    int month = today / 100 % 100;
    std::array<int, kChartMonths> keys{};
    for (int& key : keys) {
        key = year * 100 + month;
        // Steps back one month per key, moving to December of the year before after January: a
        // March date gives its own March, then February, January and the previous December.
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    return keys;
}

PeriodChart ComputePeriodChart(const std::vector<LogRow>& rows, const GameSelection& selection,
                               bool stats80, const std::array<int, kChartMonths>& months) {
    PeriodChart chart;
    chart.opened = true;
    std::vector<const LogRow*> recent;
    std::array<double, kChartMonths> sums{};
    std::array<int, kChartMonths> counts{};
    for (const LogRow& row : rows) {
        if (!SelectionAdmits(selection, row)) continue;
        recent.push_back(&row);
        const double date = RowDate(row);
        for (int m = 0; m < kChartMonths; ++m) {
            // Key·100 up to key·100+99 covers every YYYYMMDD day of that month; a row outside all
            // twelve months still counts toward the recent mean.
            if (months[m] * 100.0 <= date && date <= months[m] * 100.0 + 99) {
                sums[m] += SelectionValue(selection, row, stats80);
                ++counts[m];
            }
        }
    }
    // recent holds pointers into rows, which must stay unchanged until history has copied the kept
    // rows.
    recent = LastOf(std::move(recent), true);
    double sum = 0;
    for (const LogRow* row : recent) {
        sum += SelectionValue(selection, *row, stats80);
        chart.history.push_back(*row);
    }
    chart.means[0] = recent.empty() ? 0 : sum / static_cast<double>(recent.size());
    for (int m = 0; m < kChartMonths; ++m) {
        // means[m + 1] belongs to months[m]; a month without rows shows 0 rather than being
        // skipped.
        chart.means[m + 1] = counts[m] > 0 ? sums[m] / counts[m] : 0;
    }
    return chart;
}

std::array<int, kAwardCounts> AwardColumns() {
    std::array<int, kAwardCounts> columns{};
    // The code relies on TON80's twelve columns and COUNT_T20's six being consecutive in col;
    // together with the two bull columns they make the 20 slots of kAwardCounts.
    for (int i = 0; i < 12; ++i) columns[i] = col::TON80 + i;
    columns[12] = col::COUNT_DBULL;
    columns[13] = col::COUNT_SBULL;
    for (int i = 0; i < 6; ++i) columns[14 + i] = col::COUNT_T20 + i;
    return columns;
}

AwardSums SumAwards(const std::vector<LogRow>& rows, double from, double to) {
    AwardSums totals;
    // A to of 0 is replaced by 99999999, so there is no upper bound; a from of 0 admits every date
    // not below 0.
    const double upper = to == 0 ? 99999999 : to;
    const std::array<int, kAwardCounts> columns = AwardColumns();
    for (const LogRow& row : rows) {
        const double date = RowDate(row);
        if (date < from || date > upper) continue;
        ++totals.rows;
        // firstDate starts at 99999999 and lastDate at 0, and both stay there when no row is in
        // range.
        totals.firstDate = std::min(totals.firstDate, date);
        totals.lastDate = std::max(totals.lastDate, date);
        for (int i = 0; i < kAwardCounts; ++i) {
            // A cell beyond a 32-bit counter is broken input; it counts as far as one goes.
            const double v = std::round(row.number(columns[i]));
            totals.sums[i] +=
                static_cast<std::int64_t>(std::clamp(v, double(INT_MIN), double(INT_MAX)));
        }
    }
    return totals;
}

}  // namespace kalv
