// The cost of appending one game's rows to a result log of 100,000 rows: the append never
// reads the log, so it costs what a small log costs. Usage: records_append [rows] [games].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "basCSVFormat.h"

int main(int argc, char** argv) {
    using namespace kalv;
    const int logRows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int games = argc > 2 ? std::atoi(argv[2]) : 100;
    test::TempFolder folder;
    const std::string log = (folder.path() / "STATS.csv").string();

    StatsRow row;
    for (std::string& cell : row) cell = "0";
    row[col::REC_INDEX] = "2026121314051";
    row[col::GAME_KIND] = "501_SSD";
    row[col::GAME_NAME] = FixWidthText("ZERO ONE 501 [ BullSeparate DoubleOut ]", kGameNameWidth);
    row[col::PLAYER_NAME] = FixWidthText("PLAYER1", kPlayerNameWidth);
    for (int r = 0; r < kLoggedRounds; ++r) row[col::SCORE_R01 + r] = "T20-T20-T20";
    {
        std::ofstream out(log, std::ios::binary);
        out << StatsHeaderLine() << "\r\n";
        const std::string line = StatsDataLine(row) + "\r\n";
        for (int i = 0; i < logRows; ++i) out << line;
    }

    std::vector<double> ms;
    for (int g = 0; g < games; ++g) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!AppendStatsRows(log, {row, row})) return 2;
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms) sum += m;
    std::printf("log of %d rows (%.1f MB), %d appends of a two-player game:\n", logRows,
                static_cast<double>(std::filesystem::file_size(log)) / 1e6, games);
    std::printf("mean %.3f ms, median %.3f ms, 95th %.3f ms, max %.3f ms\n", sum / games,
                ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
    return ms[ms.size() / 2] < 5.0 ? 0 : 1;
}
