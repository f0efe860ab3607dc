// The result log STATS.csv: its 81 columns, the line formats, and the one reader of the log.
// The scoring program writes the log; the tally tool only reads it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kalv {

inline constexpr int kStatsColumns = 81;
inline constexpr int kLoggedRounds = 30;

// Column positions; readers address the log by position.
namespace col {
enum : int {
    REC_INDEX = 0,
    GAME_KIND = 1,
    GAME_NAME = 2,
    PLAYER_NAME = 3,
    PLAYER_NUM = 4,
    PLAYER_MAX = 5,
    PLAYER_WIN = 6,
    DATETIME = 7,
    SCORE = 8,
    SCOREAVG_80 = 9,
    SCOREAVG_100 = 10,
    MARKAVG_80 = 11,
    MARKAVG_100 = 12,
    MARKS_20 = 13,  // MARKS_20 .. MARKS_15, then MARKS_BULL
    MARKS_BULL = 19,
    COUNT_T20 = 20,  // COUNT_T20 .. COUNT_T15
    COUNT_DBULL = 26,
    COUNT_SBULL = 27,
    HIT_SINGLE = 28,
    HIT_DOUBLE = 29,
    HIT_TRIPLE = 30,
    ROUND = 31,
    DARTS = 32,
    DARTS_HIT = 33,
    DARTS_LOST = 34,
    HITPER = 35,
    SCORE_R01 = 36,  // SCORE_R01 .. SCORE_R30
    TON80 = 66,      // the twelve award counters, in the order of StatsColumnNames
    TEMP_01 = 78,
    TEMP_02 = 79,
    TEMP_03 = 80,
};
}  // namespace col

// Widths the fixed-width cells are brought to.
inline constexpr int kGameKindWidth = 7;
inline constexpr int kGameNameWidth = 50;
inline constexpr int kPlayerNameWidth = 14;

using StatsRow = std::array<std::string, kStatsColumns>;

const std::array<std::string_view, kStatsColumns>& StatsColumnNames();

// Every column name followed by "," (so the line ends with a comma), without a line break.
std::string StatsHeaderLine();

// The cells joined by ", ", without a line break.
std::string StatsDataLine(const StatsRow& row);

// The text brought to exactly `width` bytes of the Japanese ANSI code page (ASCII and half-width
// katakana take one, every other character two): padded with blanks on the right, or cut, a
// character split by the cut becoming one blank.
std::string FixWidthText(std::string_view text, int width);

struct StatsLogRead {
    bool opened = false;
    std::int64_t rows = 0;     // whole rows in the log
    std::int64_t skipped = 0;  // lines that were not a whole row (the header is not counted)
};

// Reads the log once from start to end and hands every whole row, its cells trimmed of
// blanks, to onRow. Each line is read as UTF-8 when it is valid UTF-8, otherwise as CP932 (logs
// carried over from older installations), so a log that changes encoding reads whole. A whole row
// has exactly 81 cells and ends with a line break; anything else (a torn last line, a short line)
// is skipped and counted.
StatsLogRead ReadStatsLog(const std::string& path,
                          const std::function<void(const StatsRow&)>& onRow);

// The same read handing over only the rows whose PLAYER_NAME, trimmed, is `player`; the other
// rows are checked for being whole but not split, which is most of a big log's cost. onBytes
// hears after every block how many bytes of the file have been read.
StatsLogRead ReadStatsLogOf(const std::string& path, std::string_view player,
                            const std::function<void(const StatsRow&)>& onRow,
                            const std::function<void(std::int64_t bytesRead)>& onBytes = {});

// Appends one game's rows to the log, each ended by CRLF, in a single write on a descriptor
// opened for appending, then flushes them to the disk. A new or empty log gets the header line
// first; a log whose last line lacks its line break (a writer that died halfway) gets one first,
// so the torn line stays a line of its own. The log is never read. When the write fails the
// log is cut back to its old length; false then.
bool AppendStatsRows(const std::string& path, const std::vector<StatsRow>& rows);

// Appends the text in a single write on a descriptor opened for appending, then flushes it to
// the disk; cut back and false when it fails.
bool AppendWholeText(const std::string& path, std::string_view text);

}  // namespace kalv
