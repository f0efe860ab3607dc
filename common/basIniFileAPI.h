// Profile files and the text helpers shared by all programs.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalv {

// A value of a profile file in the program folder (empty file name: KALVENDO.ini). Sections
// and keys match in any case, the first match wins; blanks around the value are dropped and so
// is every double quote; at most 254 characters come back. A missing file, section or key, and
// the exact text "not found", read as the empty text. Every call sees the file as it is now.
std::string ReadProfileValue(std::string_view section, std::string_view key,
                             std::string_view file = "");
// Several keys of one section, each as ReadProfileValue reads it, from one look at the file.
std::vector<std::string> ReadProfileValues(std::string_view section,
                                           std::span<const std::string_view> keys,
                                           std::string_view file = "");

// Stores " " + value under the key, creating the file, section or key as needed and keeping
// every other line as it was. A write that fails (read-only folder, full disk) changes nothing
// and is said by ReportNotWritten.
void WriteProfileValue(std::string_view section, std::string_view key, std::string_view value,
                       std::string_view file = "");

struct ProfileValue {
    std::string section;
    std::string key;
    std::string value;
};

// Stores each value as WriteProfileValue does, all of them in one replace of the file.
void WriteProfileValues(const std::vector<ProfileValue>& values, std::string_view file = "");
// The same in the file at `path`; false when not every value was stored.
bool WriteProfileValuesIn(const std::filesystem::path& path,
                          const std::vector<ProfileValue>& values);

// The leading number of a text, as settings values are read: blanks are skipped, "&H" and
// "&O" start hex and octal numbers, anything else that is not a number reads as 0.
double ProfileNumber(std::string_view text);
// The same, rounded to a whole number (halves to even) and kept within the int range.
int ProfileInt(std::string_view text);

// Keys, names and commands as the files and the programs spell them: ASCII letters compared,
// or lowered, without regard to case.
bool SameIgnoringCase(std::string_view a, std::string_view b);
std::string LowerAscii(std::string_view text);

// The text without the blanks around it.
std::string_view TrimSpaces(std::string_view text);

// A number as at least two digits with a leading zero ("06").
std::string TwoDigits(int n);

// A number as fixed-width text: the whole part right-aligned in `width` characters (blanks, or
// zeros with zeroPad; extra digits are cut on the left), then `decimals` digits. With `round`
// half of the last digit is added before the digits are cut.
std::string FormatFixed(double value, int width, int decimals, bool round, bool zeroPad = false);

// hits / (hits + misses) as a rounded percentage by FormatFixed, then "%"; "---" when nothing
// was thrown.
std::string FormatPercent(int hits, int misses, int width, int decimals);

}  // namespace kalv
