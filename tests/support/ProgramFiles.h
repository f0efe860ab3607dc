// The files of a program folder as end-to-end tests prepare and read them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace kalv::test {

// The whole file, or nothing when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The settings text with the value of every line of this key replaced; the key must be there.
inline std::string SetValue(const std::string& ini, const std::string& key,
                            const std::string& value) {
    const std::regex line("(^|\n)" + key + "=[^\r\n]*");
    EXPECT_TRUE(std::regex_search(ini, line)) << key;
    return std::regex_replace(ini, line, "$1" + key + "=" + value);
}

// The shipped settings for a test at a player's pace: one player, 301, half a second of busy
// time after START and 100 ms of quiet before the next dart counts. Player 1 has a name, so a
// finished leg enters the high scores without asking for one.
inline std::string QuickGameSettings() {
    std::string ini = ReadFile(std::filesystem::path(KALVENDO_DATA_DIR) / "KALVENDO.ini");
    ini = SetValue(ini, "DEFNAME1", "\"Tester\"");
    ini = SetValue(ini, "BUSYTIME", "500");
    ini = SetValue(ini, "SCANTIME", "100");
    ini = SetValue(ini, "LASTGAME", "05");
    ini = SetValue(ini, "PLAYERS", "1");
    return ini;
}

}  // namespace kalv::test
