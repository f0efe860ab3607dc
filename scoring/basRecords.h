// The records of a finished game: the result row table the games fill, the cells every game
// shares, the readable report, and the files written at every game end.
#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "GameState.h"
#include "basCSVFormat.h"
#include "basIniFileAPI.h"

namespace kalv {

using StatsTable = PerPlayer<StatsRow>;
// Marks of each player on 20, 19, 18, 17, 16, 15 and the bull.
using MarkTable = PerPlayer<std::array<int, 7>>;

// Every cell of every player empty.
void ClearStatsData(StatsTable& rows);

// For players 1..n: PLAYER_NUM, PLAYER_MAX, the marks, the treble, bull and ring counts of
// rounds 1..30, the rounds' darts, and the award counters.
void FillCommonStats(StatsTable& rows, const GameState& g, const MarkTable& marks);

// A round's three entries, each filled to three characters, joined by "-" ("T20-S20-S05").
std::string RoundCell(const GameState& g, int p, int r);
// The report's line of a round without its line break: " ROUND:03[T20,S20,S05]".
std::string ReportRoundLine(const GameState& g, int p, int r);
// PLAYER_WIN: "○" for the winner, "×" for the others.
std::string WinMark(bool won);
// A figure of a game not using it.
inline const std::string kUnused = "0";

// The date and time texts of the records, in local time.
std::string RecordIndexTime(std::chrono::system_clock::time_point t);  // YYYYMMDDhhnn
std::string RecordDateTime(std::chrono::system_clock::time_point t);   // YYYY/MM/DD hh:nn:ss
std::string RecordClock(std::chrono::system_clock::time_point t);      // hh:nn:ss

// REC_INDEX and DATETIME of rows 1..n, from the game's start and the end given.
void StampRows(StatsTable& rows, const GameState& g, std::chrono::system_clock::time_point end);

// The report of tmp.txt and log.txt: a line of 50 "-", start and end time, then each player's
// result text followed by an empty line.
std::string GameReport(const GameState& g, std::chrono::system_clock::time_point end);

struct RecordFiles {
    std::filesystem::path hiScore;   // HISCORE.ini
    std::filesystem::path tmpText;   // rewritten with the last game
    std::filesystem::path logText;   // the reports, game after game
    std::filesystem::path statsLog;  // STATS.csv
    std::filesystem::path pending;   // a game end's records until all of them are written
};
RecordFiles ProgramRecordFiles();

// Everything one game end writes, decided before the first of it is written.
struct PendingRecords {
    std::vector<ProfileValue> ranking;  // the high-score lists entered, for HISCORE.ini
    std::string report;                 // tmp.txt
    std::optional<LogAppend> logText;
    std::optional<LogAppend> statsLog;
};

// Writes a game's records as one step. First all of them go to the pending file, replaced in
// one rename; then the ranking goes to HISCORE.ini, the report to tmp.txt (replaced whole) and,
// unless bKeepLog is false, to the end of log.txt; with bStatsLog the rows 1..n, their names
// brought to their widths, go to STATS.csv in one append; then the pending file goes. A kill at
// any moment leaves none of the records written, or the pending file for the next start to
// complete. A file that cannot be written is said on stderr; the others are still written.
void WriteRecordFiles(const RecordFiles& files, std::vector<ProfileValue> ranking,
                      const std::string& report, StatsTable rows, int players, bool bKeepLog,
                      bool bStatsLog);

// The records in the pending file, replaced in one rename; false when it cannot be written.
bool SavePendingRecords(const RecordFiles& files, const PendingRecords& records);

// At start-up, before a game can end: completes the records of a game end that was cut short
// (by a kill or a crash) without writing twice what is there, and removes the pending file. A
// pending file that is not whole is not used: it is kept aside as <name>.damaged, said on stderr.
void CompletePendingRecords(const RecordFiles& files);

}  // namespace kalv
