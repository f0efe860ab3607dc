#include "basCSVFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "TextCodec.h"

namespace kalv {

const std::array<std::string_view, kStatsColumns>& StatsColumnNames() {
    static const std::array<std::string_view, kStatsColumns> names = {
        "REC_INDEX",   "GAME_KIND",   "GAME_NAME",   "PLAYER_NAME", "PLAYER_NUM",   "PLAYER_MAX",
        "PLAYER_WIN",  "DATETIME",    "SCORE",       "SCOREAVG_80", "SCOREAVG_100", "MARKAVG_80",
        "MARKAVG_100", "MARKS_20",    "MARKS_19",    "MARKS_18",    "MARKS_17",     "MARKS_16",
        "MARKS_15",    "MARKS_BULL",  "COUNT_T20",   "COUNT_T19",   "COUNT_T18",    "COUNT_T17",
        "COUNT_T16",   "COUNT_T15",   "COUNT_DBULL", "COUNT_SBULL", "HIT_SINGLE",   "HIT_DOUBLE",
        "HIT_TRIPLE",  "ROUND",       "DARTS",       "DARTS_HIT",   "DARTS_LOST",   "HITPER",
        "SCORE_R01",   "SCORE_R02",   "SCORE_R03",   "SCORE_R04",   "SCORE_R05",    "SCORE_R06",
        "SCORE_R07",   "SCORE_R08",   "SCORE_R09",   "SCORE_R10",   "SCORE_R11",    "SCORE_R12",
        "SCORE_R13",   "SCORE_R14",   "SCORE_R15",   "SCORE_R16",   "SCORE_R17",    "SCORE_R18",
        "SCORE_R19",   "SCORE_R20",   "SCORE_R21",   "SCORE_R22",   "SCORE_R23",    "SCORE_R24",
        "SCORE_R25",   "SCORE_R26",   "SCORE_R27",   "SCORE_R28",   "SCORE_R29",    "SCORE_R30",
        "TON80",       "3INTHEBLACK", "HATTRICK",    "WHITEHORSE",  "3INABED",      "HIGHTON",
        "LOWTON",      "5COUNT",      "6COUNT",      "7COUNT",      "8COUNT",       "9COUNT",
        "TEMP_01",     "TEMP_02",     "TEMP_03"};
    return names;
}

std::string StatsHeaderLine() {
    std::string line;
    for (std::string_view name : StatsColumnNames()) {
        line.append(name);
        line.push_back(',');
    }
    return line;
}

std::string StatsDataLine(const StatsRow& row) {
    std::string line;
    for (int c = 0; c < kStatsColumns; ++c) {
        if (c > 0) line.append(", ");
        line.append(row[c]);
    }
    return line;
}

namespace {

// Length in bytes of the UTF-8 character that starts with `lead` (1 for a stray byte).
std::size_t CharLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

int CharWidth(std::string_view ch) {
    if (ch.size() == 1) return 1;
    // U+FF61..U+FF9F, half-width katakana: EF BD A1..EF BD BF and EF BE 80..EF BE 9F.
    if (ch.size() == 3 && static_cast<unsigned char>(ch[0]) == 0xEF) {
        const auto b1 = static_cast<unsigned char>(ch[1]);
        const auto b2 = static_cast<unsigned char>(ch[2]);
        if ((b1 == 0xBD && b2 >= 0xA1) || (b1 == 0xBE && b2 <= 0x9F)) return 1;
    }
    return 2;
}

template <class Visit>
void ForEachChar(std::string_view text, Visit visit) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = CharLength(static_cast<unsigned char>(text[i]));
        if (i + n > text.size()) n = 1;
        visit(text.substr(i, n));
        i += n;
    }
}

}  // namespace

std::string FixWidthText(std::string_view text, int width) {
    std::string out;
    int used = 0;
    bool full = false;
    ForEachChar(text, [&](std::string_view ch) {
        if (full) return;
        const int w = CharWidth(ch);
        if (used + w > width) {
            full = true;
            return;
        }
        out.append(ch);
        used += w;
    });
    if (used < width) out.append(static_cast<std::size_t>(width - used), ' ');
    return out;
}

namespace {

std::string_view Trimmed(std::string_view cell) {
    const std::size_t first = cell.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return cell.substr(first, cell.find_last_not_of(' ') - first + 1);
}

// Whether the line is UTF-8, as IsValidUtf8 tells, looking at its non-ASCII runs only: an ASCII
// byte ends any character, so the line is valid exactly when each run is. Runs of ASCII are
// skipped eight bytes at a time.
bool IsUtf8Line(std::string_view line) {
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end) {
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ULL) != 0) break;
            p += 8;
        }
        while (p < end && static_cast<unsigned char>(*p) < 0x80) ++p;
        const char* run = p;
        while (p < end && static_cast<unsigned char>(*p) >= 0x80) ++p;
        if (run != p && !IsValidUtf8(std::string_view(run, static_cast<std::size_t>(p - run)))) {
            return false;
        }
    }
    return true;
}

// Splits a decoded line into the row; false unless it has exactly the log's columns. Cells are
// short, so one pass over the bytes finds the commas and the blanks around each cell.
bool SplitRow(std::string_view line, StatsRow& row) {
    const char* p = line.data();
    const char* const end = p + line.size();
    int c = 0;
    while (true) {
        if (c == kStatsColumns) return false;
        const char* first = p;
        while (p < end && *p != ',') ++p;
        const char* last = p;
        while (first < last && *first == ' ') ++first;
        while (last > first && last[-1] == ' ') --last;
        row[c++].assign(first, static_cast<std::size_t>(last - first));
        if (p == end) break;
        ++p;
    }
    return c == kStatsColumns;
}

}  // namespace

namespace {

// The trimmed cell `column` of a line with exactly the log's columns; false for any other line.
bool WholeRowCell(std::string_view line, int column, std::string_view& cell) {
    // Counted into a byte-sized total per block so the compiler can do it many bytes at a time.
    int commas = 0;
    for (std::size_t i = 0; i < line.size(); i += 128) {
        unsigned char block = 0;
        const std::size_t end = std::min(line.size(), i + 128);
        for (std::size_t j = i; j < end; ++j) block += line[j] == ',';
        commas += block;
    }
    if (commas != kStatsColumns - 1) return false;
    std::size_t start = 0;
    for (int c = 0; c < column; ++c) start = line.find(',', start) + 1;
    cell = Trimmed(line.substr(start, line.find(',', start) - start));
    return true;
}

bool IsHeader(std::string_view line) {
    return Trimmed(line).substr(0, StatsColumnNames()[col::REC_INDEX].size()) ==
           StatsColumnNames()[col::REC_INDEX];
}

std::string_view WithoutCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// One pass over the file's non-blank lines, each as UTF-8 text without its line break; a last
// line without one was cut off while being written and is counted as skipped. Only a regular
// file is read: a pipe would block the open, a device or a folder never ends or never begins.
template <class TakeText>
StatsLogRead ReadLogLines(const std::string& path, TakeText takeText,
                          const std::function<bool(std::int64_t)>& onBytes) {
    StatsLogRead read;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return read;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        read.notRegular = true;
        ::close(fd);
        return read;
    }
    read.opened = true;
    std::string decoded;
    const auto takeLine = [&](std::string_view line) {
        line = WithoutCr(line);
        if (Trimmed(line).empty()) return;
        // A UTF-8 line is used where it lies; only an old CP932 line is decoded first.
        if (IsUtf8Line(line)) return takeText(line, read);
        decoded = DecodeCp932(line);
        takeText(std::string_view(decoded), read);
    };
    // The start of a line that goes on in the next block; an overlong line is dropped as it
    // comes and only remembered as such until its end.
    std::string pending;
    bool overlong = false;
    const auto endLine = [&](std::string_view rest) {
        if (overlong || pending.size() + rest.size() > kMaxLogLineBytes) {
            ++read.skipped;
        } else if (pending.empty()) {
            takeLine(rest);
        } else {
            pending.append(rest);
            takeLine(std::string_view(pending));
        }
        pending.clear();
        overlong = false;
    };
    std::int64_t total = 0;
    std::vector<char> buffer(1 << 20);
    while (true) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        std::string_view chunk(buffer.data(), static_cast<std::size_t>(got));
        std::size_t newline;
        while ((newline = chunk.find('\n')) != std::string_view::npos) {
            endLine(chunk.substr(0, newline));
            chunk.remove_prefix(newline + 1);
        }
        if (overlong || pending.size() + chunk.size() > kMaxLogLineBytes) {
            overlong = true;
            pending.clear();
        } else {
            pending.append(chunk);
        }
        total += got;
        if (onBytes && !onBytes(total)) break;
    }
    ::close(fd);
    if (overlong || !Trimmed(pending).empty()) ++read.skipped;
    return read;
}

}  // namespace

StatsLogRead ReadStatsLog(const std::string& path,
                          const std::function<void(const StatsRow&)>& onRow) {
    StatsRow row;
    const auto takeText = [&](std::string_view text, StatsLogRead& read) {
        if (SplitRow(text, row)) {
            ++read.rows;
            onRow(row);
        } else if (!IsHeader(text)) {
            ++read.skipped;
        }
    };
    return ReadLogLines(path, takeText, {});
}

StatsLogRead ReadStatsLogOf(const std::string& path, std::string_view player,
                            const std::function<void(const StatsRow&)>& onRow,
                            const std::function<bool(std::int64_t)>& onBytes) {
    StatsRow row;
    // A longer name is logged cut to the column's width.
    const std::string cut = FixWidthText(Trimmed(player), kPlayerNameWidth);
    const std::string_view wanted = Trimmed(cut);
    const auto takeText = [&](std::string_view text, StatsLogRead& read) {
        std::string_view name;
        if (!WholeRowCell(text, col::PLAYER_NAME, name)) {
            if (!IsHeader(text)) ++read.skipped;
            return;
        }
        ++read.rows;
        if (name == wanted && SplitRow(text, row)) onRow(row);
    };
    return ReadLogLines(path, takeText, onBytes);
}

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Reads exactly n bytes at `at`; false when the file holds fewer.
bool ReadAt(int fd, std::int64_t at, std::size_t n, std::string& out) {
    out.resize(n);
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, out.data() + got, n - got,
                                  static_cast<off_t>(at) + static_cast<off_t>(got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        got += static_cast<std::size_t>(r);
    }
    return true;
}

enum class Completion { kDone, kFailed, kChanged };

// Writes what of the planned bytes the file lacks after `at`, on a descriptor that is not
// blocking (a pipe in the log's place must not stop the game), then flushes it to the disk.
Completion Complete(const std::string& path, const LogAppend& plan) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return Completion::kFailed;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Completion::kFailed;
    }
    const std::string bytes = plan.prefix + plan.text;
    const std::int64_t size = info.st_size;
    const std::int64_t length = static_cast<std::int64_t>(bytes.size());
    const std::size_t there =
        size < plan.at ? 0 : static_cast<std::size_t>(std::min(size - plan.at, length));
    std::string found;
    if (size < plan.at || !ReadAt(fd, plan.at, there, found) ||
        std::string_view(bytes).substr(0, there) != found) {
        ::close(fd);
        return Completion::kChanged;
    }
    if (there == bytes.size()) return ::close(fd) == 0 ? Completion::kDone : Completion::kFailed;
    std::string_view rest = std::string_view(bytes).substr(there);
    std::int64_t offset = size;
    bool ok = true;
    while (ok && !rest.empty()) {
        const ssize_t n = ::pwrite(fd, rest.data(), rest.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            rest.remove_prefix(static_cast<std::size_t>(n));
            offset += n;
        }
    }
    ok = ok && ::fsync(fd) == 0;
    if (!ok && offset > size) {
        // A short write (disk full) would leave half a line for the next game to follow.
        const int cut = ::ftruncate(fd, static_cast<off_t>(size));
        static_cast<void>(cut);
    }
    return ::close(fd) == 0 && ok ? Completion::kDone : Completion::kFailed;
}

bool EndsWith(const std::string& path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    std::string tail;
    const off_t length = static_cast<off_t>(text.size());
    const bool ends = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      info.st_size >= length &&
                      ReadAt(fd, info.st_size - length, text.size(), tail) && tail == text;
    ::close(fd);
    return ends;
}

}  // namespace

LogAppend PlanLogAppend(const std::string& path, std::string text, bool bStatsLog) {
    LogAppend plan{.bStatsLog = bStatsLog, .at = 0, .prefix = {}, .text = std::move(text)};
    // Only a regular file is looked into; anything else fails when it is written.
    char last = '\n';
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            plan.at = info.st_size;
            if (::pread(fd, &last, 1, info.st_size - 1) != 1) last = '\n';
        }
        ::close(fd);
    }
    if (bStatsLog && last != '\n') plan.prefix.append(kLineEnd);
    if (bStatsLog && plan.at == 0) plan.prefix.append(StatsHeaderLine()).append(kLineEnd);
    return plan;
}

bool CompleteLogAppend(const std::string& path, const LogAppend& plan) {
    switch (Complete(path, plan)) {
        case Completion::kDone:
            return true;
        case Completion::kFailed:
            return false;
        case Completion::kChanged:
            break;
    }
    if (EndsWith(path, plan.text)) return true;
    return Complete(path, PlanLogAppend(path, plan.text, plan.bStatsLog)) == Completion::kDone;
}

bool AppendStatsRows(const std::string& path, const std::vector<StatsRow>& rows) {
    return CompleteLogAppend(path, PlanLogAppend(path, StatsDataLines(rows), true));
}

bool AppendWholeText(const std::string& path, std::string_view text) {
    return CompleteLogAppend(path, PlanLogAppend(path, std::string(text), false));
}

std::string StatsDataLines(const std::vector<StatsRow>& rows) {
    std::string lines;
    for (const StatsRow& row : rows) lines.append(StatsDataLine(row)).append(kLineEnd);
    return lines;
}

}  // namespace kalv
