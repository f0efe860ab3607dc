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
    bool notRegular = false;   // the name is a folder, a pipe or a device: nothing was read
    std::int64_t rows = 0;     // whole rows in the log
    std::int64_t skipped = 0;  // lines that were not a whole row (the header is not counted)
};

// A line longer than this is no row: it is skipped and counted without being held whole.
inline constexpr std::size_t kMaxLogLineBytes = 64 * 1024;

// Reads the log, a regular file only, once from start to end and hands every whole row, its
// cells trimmed of blanks, to onRow. Each line is read as UTF-8 when it is valid UTF-8, otherwise
// as CP932 (logs carried over from older installations), so a log that changes encoding reads
// whole. A whole row has exactly 81 cells and ends with a line break; anything else (a torn last
// line, a short line) is skipped and counted.
StatsLogRead ReadStatsLog(const std::string& path,
                          const std::function<void(const StatsRow&)>& onRow);

// The same read handing over only the rows whose PLAYER_NAME, trimmed, is `player` as the log
// stores it (cut to the column's width); the other rows are checked for being whole but not
// split, which is most of a big log's cost. onBytes hears after every block how many bytes of
// the file have been read; false stops the read there.
StatsLogRead ReadStatsLogOf(const std::string& path, std::string_view player,
                            const std::function<void(const StatsRow&)>& onRow,
                            const std::function<bool(std::int64_t bytesRead)>& onBytes = {});

// The cells of each row joined by ", ", each line ended by CRLF.
std::string StatsDataLines(const std::vector<StatsRow>& rows);

// One append to a log, planned before it is made, so that it can be made whole again after the
// writer was killed halfway: where it goes (the log's length when planned) and what goes there
// (what the log needs first, then the text). In STATS.csv a new or empty log gets the header line
// first, and a log whose last line lacks its line break (a writer that died halfway) gets one
// first, so the torn line stays a line of its own; other logs get the text as given.
struct LogAppend {
    bool bStatsLog = false;
    std::int64_t at = 0;
    std::string prefix;
    std::string text;
};
LogAppend PlanLogAppend(const std::string& path, std::string text, bool bStatsLog);

// Makes the log hold the planned append: writes the part of it that is missing (all of it, or
// the rest after a writer was killed halfway), nothing when all of it is there. A log changed
// otherwise since the plan (by hand, between a kill and the next start) gets the text at its
// end as a new plan puts it, unless it already ends with it. Only the planned place of the log
// is read (and its end, when it changed). The write is flushed to the disk, and cut back when it
// fails: false then, as when the log cannot be written at all.
bool CompleteLogAppend(const std::string& path, const LogAppend& plan);

// One game's rows, each ended by CRLF, planned and made at once.
bool AppendStatsRows(const std::string& path, const std::vector<StatsRow>& rows);

// The text appended as given, planned and made at once.
bool AppendWholeText(const std::string& path, std::string_view text);

}  // namespace kalv
