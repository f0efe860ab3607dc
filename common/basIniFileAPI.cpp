/*
 * Turns settings-file text into numbers and numbers into fixed-width text. ProfileNumber first
 * drops every blank, then reads either an "&H"/"&O" number through RadixNumber or the longest
 * decimal prefix through strtod; ProfileInt rounds and clamps that result. The case helpers only
 * touch ASCII letters, and FormatFixed builds each field from one scaled whole number, which
 * FormatPercent reuses for hit rates.
 */
#include "basIniFileAPI.h"

#include <cctype>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <limits>

namespace kalv {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "&H1F", "&O17": digits in the given base, an optional closing "&".
double RadixNumber(std::string_view text, int base) {
    double value = 0;
    for (char c : text) {
        if (IsBlank(c)) continue;
        // A character that is neither a decimal nor a hex digit gets the value `base`, so the
        // check below ends the loop. For example, "1F&" in base 16 reads 31, and "19" in base 8
        // reads 1.
        const int digit = std::isdigit(static_cast<unsigned char>(c))
                              ? c - '0'
                              : std::isxdigit(static_cast<unsigned char>(c))
                                    ? std::toupper(static_cast<unsigned char>(c)) - 'A' + 10
                                    : base;
        if (digit >= base) break;
        value = value * base + digit;
    }
    return value;
}

}  // namespace

double ProfileNumber(std::string_view text) {
    std::string compact;
    for (char c : text) {
        if (!IsBlank(c)) compact.push_back(c);
    }
    // The character after "&" picks the base, so "&h ff" compacts to "&hff" and reads 255; any
    // other letter there reads 0.
    if (compact.size() >= 2 && compact[0] == '&') {
        const char radix = static_cast<char>(std::toupper(static_cast<unsigned char>(compact[1])));
        if (radix == 'H') return RadixNumber(std::string_view(compact).substr(2), 16);
        if (radix == 'O') return RadixNumber(std::string_view(compact).substr(2), 8);
        return 0;
    }
    // Sign, digits, one decimal point, an exponent: the longest prefix that reads as a number.
    std::size_t i = 0;
    if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) ++i;
    const std::size_t digitsStart = i;
    while (i < compact.size() && std::isdigit(static_cast<unsigned char>(compact[i]))) ++i;
    if (i < compact.size() && compact[i] == '.') {
        ++i;
        while (i < compact.size() && std::isdigit(static_cast<unsigned char>(compact[i]))) ++i;
    }
    // No digits at all, or a lone point, reads 0: ".", "-" and "-." give 0, while "-.5" and "5."
    // pass.
    if (i == digitsStart || (i == digitsStart + 1 && compact[digitsStart] == '.')) return 0;
    std::size_t end = i;
    // The exponent counts only with at least one digit, so "12e" and "12e+" read 12 and "1.5e3"
    // reads 1500.
    if (i < compact.size() && (compact[i] == 'E' || compact[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < compact.size() && (compact[j] == '+' || compact[j] == '-')) ++j;
        const std::size_t expStart = j;
        while (j < compact.size() && std::isdigit(static_cast<unsigned char>(compact[j]))) ++j;
        if (j > expStart) end = j;
    }
    // strtod gets only the checked prefix, and an overflow such as "1e999" comes back infinite and
    // reads 0 below.
    const double value = std::strtod(compact.substr(0, end).c_str(), nullptr);
    return std::isfinite(value) ? value : 0;
}

int ProfileInt(std::string_view text) {
    // In the default rounding mode, 2.5 rounds to 2 and 3.5 to 4.
    const double rounded = std::nearbyint(ProfileNumber(text));
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // The clamp comes before the cast because converting a double outside the int range to int is
    // undefined.
    return static_cast<int>(std::clamp(rounded, lo, hi));
}

namespace {

// Only A to Z change, so non-ASCII bytes, such as those of UTF-8 text, pass through unchanged.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = AsciiLower(c);
    return lower;
}

std::string_view TrimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    // Only the space character is trimmed, so tabs stay. find_last_not_of cannot fail here because
    // a non-space was found above.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string TwoDigits(int n) {
    std::string digits = std::to_string(n);
    // Negative numbers get no padding: -5 gives "-5".
    if (n >= 0 && n < 10) digits.insert(digits.begin(), '0');
    return digits;
}

std::string FormatFixed(double value, int width, int decimals, bool round, bool zeroPad) {
    // The work is done on the magnitude, and the sign is added separately below. For -121.875 with
    // 2 decimals and round, scaled is 12187.5, units is 12188, whole is 121 and fraction is 88.
    const double scaled = std::fabs(value) * std::pow(10.0, decimals);
    // Whole part and fraction come from one whole number: dividing back by the scale in floating
    // point could turn 121.88 into 121.87.
    const long long units = static_cast<long long>(std::floor(round ? scaled + 0.5 : scaled));
    // llround makes the power of ten exact: 2 decimals give 100.
    const long long unit = static_cast<long long>(std::llround(std::pow(10.0, decimals)));
    const long long whole = units / unit;
    const long long fraction = units % unit;

    std::string digits = std::to_string(whole);
    // The minus appears only when a nonzero digit shows, so -0.004 with 2 decimals gives "0.00".
    const bool negative = value < 0 && (whole != 0 || fraction != 0);
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    // With zeros the sign leads the field; with blanks it stands right before the digits.
    const std::size_t room = negative && zeroPad && w > 0 ? w - 1 : w;
    if (negative && !zeroPad) digits.insert(digits.begin(), '-');
    // Extra leading characters are cut, so 12345 in width 3 gives "345", and with blank padding
    // the minus is cut first. A width of 0 leaves no room, so the whole part is dropped.
    if (digits.size() > room) digits.erase(0, digits.size() - room);
    std::string body;
    if (negative && zeroPad) body.push_back('-');
    body.append(room - digits.size(), zeroPad ? '0' : ' ');
    body.append(digits);
    if (decimals > 0) {
        std::string frac = std::to_string(fraction);
        // The fraction is padded on the left with zeros: 5 with 2 decimals gives "05".
        if (frac.size() < static_cast<std::size_t>(decimals)) {
            frac.insert(0, static_cast<std::size_t>(decimals) - frac.size(), '0');
        }
        body.push_back('.');
        body.append(frac);
    }
    return body;
}

std::string FormatPercent(int hits, int misses, int width, int decimals) {
    const int thrown = hits + misses;
    // "---" comes back without "%" and without the field width.
    if (thrown <= 0) return "---";
    // For example, 3 hits and 1 miss at width 3 with 1 decimal give " 75.0%".
    return FormatFixed(static_cast<double>(hits) / thrown * 100.0, width, decimals, true) + "%";
}

}  // namespace kalv
