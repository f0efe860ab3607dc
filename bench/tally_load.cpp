// The tally tool's load of a big result log.
//   tally_load generate FILE [ROWS]  writes a log of ROWS rows (200000): six players, every
//                                    game code, a few broken lines and a few in CP932
//   tally_load load FILE [PLAYER]    loads the player's rows (PLAYER1) as the main window does,
//                                    and prints the time, rows per second and peak memory
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "basCSVFormat.h"
#include "basIniFileAPI.h"
#include "basTallyFigures.h"
#include "basTallyRows.h"

namespace {

using namespace kalv;

// A game code and the game name written beside it in each generated row.
struct Code {
    const char* kind;
    const char* name;
};

const Code kCodes[] = {
    {"301_FSS", "ZERO ONE 301 [ FatBull ]"},
    {"501_FSS", "ZERO ONE 501 [ FatBull ]"},
    {"501_FSD", "ZERO ONE 501 [ FatBull DoubleOut ]"},
    {"701_FSS", "ZERO ONE 701 [ FatBull ]"},
    {"901_FSS", "ZERO ONE 901 [ FatBull ]"},
    {"B01_FSS", "ZERO ONE 1101 [ FatBull ]"},
    {"F01_FSS", "ZERO ONE 1501 [ FatBull ]"},
    {"SCR_SN_", "NORMAL CRICKET"},
    {"SCR_SC_", "CUT THROAT CRICKET"},
    {"CU__F__", "COUNTUP"},
    {"CU__S__", "COUNTUP[Bull Separate]"},
    {"CU__L__", "LOWSCORE COUNTUP"},
    {"EE__S__", "EAGLE'S EYE"},
    {"CCU_S__", "CRICKET COUNTUP"},
    {"HLF_S__", "HALF-IT"},
    {"ROT_S__", "ROTATION"},
    {"RTC__S1", "ROUND THE CLOCK [1 HIT]"},
    {"ARR_F3_", "ARRANGE MANIA [LV3] [ FatBull ]"},
};

// The fixed seed makes the same ROWS give the same rows on each run; writes the header, then one
// CRLF-ended line per row, and returns 1 when the stream has failed.
int Generate(const char* path, long rows) {
    std::mt19937 random(21);
    std::ofstream out(path, std::ios::binary);
    out << StatsHeaderLine() << "\r\n";
    const char* players[] = {"PLAYER1", "PLAYER2", "山田", "Anna", "ROBO LV4", "Bob"};
    for (long i = 0; i < rows; ++i) {
        // Each row draws one of the eighteen codes by taking random() modulo their count.
        const Code& code = kCodes[random() % (sizeof kCodes / sizeof kCodes[0])];
        // Zero-one codes carry "01" at positions 1 and 2: "B01_FSS" counts, "CU__F__" does not;
        // cricket codes are those starting with 'S'.
        const bool zeroOne = code.kind[1] == '0' && code.kind[2] == '1';
        const bool cricket = code.kind[0] == 'S';
        StatsRow row;
        // Years spread evenly over the run. With rows 200000 and i 100000, 100000*11/200000 = 5,
        // giving 2020; the last row gives 2025.
        const int year = 2015 + static_cast<int>(i * 11 / rows);
        char index[32];
        // The index is the drawn date and time followed by 1 + i % 4, the same number PLAYER_NUM
        // gets.
        std::snprintf(index, sizeof index, "%04d%02d%02d%02d%02d%ld", year,
                      static_cast<int>(1 + random() % 12), static_cast<int>(1 + random() % 28),
                      static_cast<int>(random() % 24), static_cast<int>(random() % 60), 1 + i % 4);
        row[col::REC_INDEX] = index;
        row[col::GAME_KIND] = FixWidthText(code.kind, kGameKindWidth);
        row[col::GAME_NAME] = FixWidthText(code.name, kGameNameWidth);
        // With 200000 rows this marks five rows: i = 11, 40011, 80011, 120011, 160011.
        const bool old = i % 40000 == 11;  // a row of an older installation, in CP932
        row[col::PLAYER_NAME] = FixWidthText(old ? "山田" : players[i % 6], kPlayerNameWidth);
        row[col::PLAYER_NUM] = std::to_string(1 + i % 4);
        row[col::PLAYER_MAX] = std::to_string(1 + random() % 4);
        // A win takes one draw, and only when that draw does not take the first branch is a second
        // draw used for the other two marks.
        row[col::PLAYER_WIN] = random() % 5 == 0 ? "○R4" : random() % 2 ? "○" : "×";
        row[col::DATETIME] = "2020/01/01 12:00:00 - 12:10:00";
        row[col::SCORE] = std::to_string(random() % 1000);
        row[col::SCOREAVG_80] =
            zeroOne ? FormatFixed(30 + random() % 700 / 10.0, 3, 1, false) : "0";
        row[col::SCOREAVG_100] = FormatFixed(10 + random() % 1500 / 100.0, 3, 2, true);
        row[col::MARKAVG_80] = cricket ? FormatFixed(1 + random() % 30 / 10.0, 1, 1, true) : "0";
        row[col::MARKAVG_100] = cricket ? FormatFixed(random() % 1000 / 1000.0, 1, 3, true) : "0";
        // These columns are filled by position, through every column between two named ones.
        for (int c = col::MARKS_20; c < col::SCORE_R01; ++c) row[c] = std::to_string(random() % 10);
        for (int c = col::SCORE_R01; c < col::TON80; ++c) row[c] = "T20-S20-S05";
        for (int c = col::TON80; c < col::TEMP_01; ++c) row[c] = std::to_string(random() % 3);
        std::string line = StatsDataLine(row);
        // With 200000 rows, i = 7, 50007, 100007 and 150007 are cut to their first half. Since 7
        // and 11 differ by 4, which 10000 does not divide, no row is both torn and old.
        if (i % 50000 == 7) line = line.substr(0, line.size() / 2);  // a torn line
        if (old) {
            // 山田 = 8E 52 93 63, ○ = 81 9B, × = 81 7E in CP932.
            line.replace(line.find("山田"), std::strlen("山田"), "\x8E\x52\x93\x63");
            // Only the first occurrence of each mark in the line is replaced.
            for (const auto& [utf8, cp932] :
                 {std::pair{"○", "\x81\x9B"}, std::pair{"×", "\x81\x7E"}}) {
                if (const std::size_t at = line.find(utf8); at != std::string::npos) {
                    line.replace(at, std::strlen(utf8), cp932);
                }
            }
        }
        out << line << "\r\n";
    }
    return out ? 0 : 1;
}

// The time covers both the load and the rating computation. The date range takes in every year
// Generate writes, and the progress callback counts its calls and always returns true.
int Load(const char* path, const char* player) {
    const auto start = std::chrono::steady_clock::now();
    int calls = 0;
    const TallyLoad load =
        LoadStatsRows(path, player, 20000101, 20991231, [&](double) { return ++calls > 0; });
    const auto ratings = ComputeRatings(load.strRatingRows, true);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("rows %lld, skipped %lld, player rows %zu, rating rows %zu, progress calls %d\n",
                static_cast<long long>(load.rows), static_cast<long long>(load.skipped),
                load.strPeriodRows.size(), load.strRatingRows.size(), calls);
    std::printf("load %.1f ms, %.0f rows/s, peak memory %ld MB, total rating %.2f\n", ms,
                load.rows / (ms / 1000.0), usage.ru_maxrss / 1024, ratings[0].total);
    // The exit status depends only on whether the log was opened, not on how many rows were
    // skipped.
    return load.opened ? 0 : 1;
}

}  // namespace

// Extra arguments are ignored; a missing ROWS gives 200000, a missing PLAYER gives PLAYER1, and an
// unknown command prints usage and returns 2.
int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "generate") == 0) {
        return Generate(argv[2], argc >= 4 ? std::atol(argv[3]) : 200000);
    }
    if (argc >= 3 && std::strcmp(argv[1], "load") == 0) {
        return Load(argv[2], argc >= 4 ? argv[3] : "PLAYER1");
    }
    std::fprintf(stderr, "usage: tally_load generate FILE [ROWS] | load FILE [PLAYER]\n");
    return 2;
}
