#include "basIniFileAPI.h"

#include <cmath>

namespace kalv {

std::string TwoDigits(int n) {
    std::string digits = std::to_string(n);
    if (n >= 0 && n < 10) digits.insert(digits.begin(), '0');
    return digits;
}

std::string FormatFixed(double value, int width, int decimals, bool round, bool zeroPad) {
    const double scale = std::pow(10.0, decimals);
    double v = std::fabs(value) * scale;
    v = round ? v + 0.5 : std::floor(v);
    v /= scale;
    const double whole = std::floor(v);
    const long long fraction = static_cast<long long>(std::floor((v - whole) * scale));

    std::string digits = std::to_string(static_cast<long long>(whole));
    const bool negative = value < 0 && (whole != 0 || fraction != 0);
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    // With zeros the sign leads the field; with blanks it stands right before the digits.
    const std::size_t room = negative && zeroPad && w > 0 ? w - 1 : w;
    if (negative && !zeroPad) digits.insert(digits.begin(), '-');
    if (digits.size() > room) digits.erase(0, digits.size() - room);
    std::string body;
    if (negative && zeroPad) body.push_back('-');
    body.append(room - digits.size(), zeroPad ? '0' : ' ');
    body.append(digits);
    if (decimals > 0) {
        std::string frac = std::to_string(fraction);
        if (frac.size() < static_cast<std::size_t>(decimals)) {
            frac.insert(0, static_cast<std::size_t>(decimals) - frac.size(), '0');
        }
        body.push_back('.');
        body.append(frac);
    }
    return body;
}

}  // namespace kalv
