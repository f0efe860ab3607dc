/*
 * Checks the number-to-text helpers against tables of inputs and expected strings. FormatFixed
 * lays out a value with set counts of whole and decimal digits, and FormatPercent shows hits as a
 * share of all throws. TwoDigits zero-pads, while ProfileNumber and ProfileInt read numbers from
 * settings text.
 */
#include <gtest/gtest.h>

#include "basIniFileAPI.h"

namespace kalv {
namespace {

// Width is the count of whole digits shown and decimals the count after the point. round picks
// rounding over cutting, and zeroPad fills the whole part with zeros instead of blanks.
struct FormatCase {
    double value;
    int width;
    int decimals;
    bool round;
    bool zeroPad;
    const char* expected;
};

TEST(FormatFixed, WidthDecimalsRoundingAndPadding) {
    // Only the rightmost whole digits fit, so 1234.5 at width 3 shows 234.5. 99.96 rounded to one
    // decimal is 100.0, which at width 2 shows 00.0.
    const FormatCase cases[] = {
        {45.67, 3, 1, false, false, " 45.6"},
        {45.67, 3, 1, true, false, " 45.7"},
        {0.7666, 1, 3, true, false, "0.767"},
        {7, 2, 0, false, true, "07"},
        {12.34, 1, 1, false, false, "2.3"},  // the whole part keeps its last digit
        {0, 3, 2, true, false, "  0.00"},
        {167.0 / 9.0, 3, 2, true, false, " 18.56"},
        {-5.5, 3, 1, false, false, " -5.5"},
        {-5.5, 3, 1, false, true, "-05.5"},
        {975.0 / 8.0, 3, 2, true, false, "121.88"},  // half up, not a hundredth short
        // 0.285 is held as a hair below it, so it rounds down.
        {0.285, 1, 2, true, false, "0.28"},
        {70.5, 3, 1, false, false, " 70.5"},
        {1234.5, 3, 1, true, false, "234.5"},
        {99.96, 2, 1, true, false, "00.0"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals, c.round, c.zeroPad), c.expected);
    }
}

TEST(FormatPercent, RoundedPercentOrDashesWhenNothingWasThrown) {
    struct Case {
        int hits;
        int misses;
        int width;
        int decimals;
        const char* expected;
    };
    // The share is hits over hits plus misses. 1 and 7 give 12.5, shown as 13; 2 and 1 give 66.67,
    // shown as 66.7 with one decimal.
    const Case cases[] = {
        {.hits = 0, .misses = 0, .width = 3, .decimals = 0, .expected = "---"},
        {.hits = 1, .misses = 2, .width = 3, .decimals = 0, .expected = " 33%"},
        {.hits = 2, .misses = 1, .width = 3, .decimals = 1, .expected = " 66.7%"},
        {.hits = 5, .misses = 0, .width = 3, .decimals = 0, .expected = "100%"},
        {.hits = 0, .misses = 7, .width = 3, .decimals = 1, .expected = "  0.0%"},
        {.hits = 1, .misses = 7, .width = 3, .decimals = 0, .expected = " 13%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hits) + "/" + std::to_string(c.misses));
        EXPECT_EQ(FormatPercent(c.hits, c.misses, c.width, c.decimals), c.expected);
    }
}

TEST(TwoDigits, PadsToTwo) {
    EXPECT_EQ(TwoDigits(6), "06");
    EXPECT_EQ(TwoDigits(15), "15");
    EXPECT_EQ(TwoDigits(0), "00");
}

}  // namespace
}  // namespace kalv

namespace kalv {
namespace {

TEST(ProfileNumber, ReadsTheLeadingNumber) {
    // Blanks between digits are dropped, so "1 2 3" reads 123. &H and &O read hex and octal in
    // either case, and text with no digits at the front reads 0.
    const std::pair<const char*, double> cases[] = {
        {"300", 300},    {" 300", 300},  {"1 2 3", 123}, {"12abc", 12},   {"abc", 0},
        {"", 0},         {"-2.5", -2.5}, {"+7", 7},      {"1e3", 1000},   {"2E", 2},
        {".5", 0.5},     {".", 0},       {"-", 0},       {"&H3E8", 1000}, {"&hff&", 255},
        {"&O17", 15},    {"&X1", 0},     {"1.5.3", 1.5},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_DOUBLE_EQ(ProfileNumber(text), expected) << '"' << text << '"';
    }
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values past the int range clamp
// to its ends.
TEST(ProfileInt, RoundsHalvesToEvenAndStaysInRange) {
    EXPECT_EQ(ProfileInt("2.5"), 2);
    EXPECT_EQ(ProfileInt("3.5"), 4);
    EXPECT_EQ(ProfileInt("-1.5"), -2);
    EXPECT_EQ(ProfileInt("99999999999"), 2147483647);
    EXPECT_EQ(ProfileInt("-99999999999"), -2147483647 - 1);
}

}  // namespace
}  // namespace kalv
