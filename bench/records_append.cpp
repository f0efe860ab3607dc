// The cost of appending one game's rows to a result log of 100,000 rows: the append never
// reads the log, so it costs what a small log costs. Beside it, the floor the disk sets: one
// byte appended to a small file and flushed. Usage: records_append [rows] [games].
#include <fcntl.h>
#include <unistd.h>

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

namespace {

void Report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms) sum += m;
    std::printf("%s: mean %.3f ms, median %.3f ms, 95th %.3f ms, max %.3f ms\n", what,
                sum / static_cast<double>(ms.size()), ms[ms.size() / 2], ms[ms.size() * 95 / 100],
                ms.back());
}

double Since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kalv;
    const int logRows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int games = argc > 2 ? std::atoi(argv[2]) : 100;
    if (games <= 0) return 2;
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
    // The log is on the disk before the clock runs, as a log of earlier games is.
    sync();

    const std::string floorFile = (folder.path() / "floor").string();
    const int floorFd = open(floorFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (floorFd < 0) return 2;
    std::vector<double> append;
    std::vector<double> floor;
    for (int g = 0; g < games; ++g) {
        auto t0 = std::chrono::steady_clock::now();
        if (!AppendStatsRows(log, {row, row})) return 2;
        append.push_back(Since(t0));
        t0 = std::chrono::steady_clock::now();
        if (write(floorFd, "x", 1) != 1 || fsync(floorFd) != 0) return 2;
        floor.push_back(Since(t0));
    }
    close(floorFd);
    std::printf("log of %d rows (%.1f MB), %d appends of a two-player game\n", logRows,
                static_cast<double>(std::filesystem::file_size(log)) / 1e6, games);
    Report("append", append);
    Report("floor ", floor);
    std::sort(append.begin(), append.end());
    return append[append.size() / 2] < 5.0 ? 0 : 1;
}
