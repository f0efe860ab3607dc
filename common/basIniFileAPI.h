// Shared text helpers of all programs.
#pragma once

#include <string>

namespace kalv {

// A number as fixed-width text: the whole part right-aligned in `width` characters (blanks, or
// zeros with zeroPad; extra digits are cut on the left), then `decimals` digits. With `round`
// half of the last digit is added before the digits are cut.
// A number as at least two digits with a leading zero ("06").
std::string TwoDigits(int n);

std::string FormatFixed(double value, int width, int decimals, bool round, bool zeroPad = false);

}  // namespace kalv
