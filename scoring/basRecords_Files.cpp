// The files a game end writes, as one step: the pending file holds all of them until each is
// written, so a kill between two of them is completed at the next start.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "ProfileFile.h"
#include "basProgramFolder.h"
#include "basRanking.h"
#include "basRecords.h"

namespace kalv {

namespace fs = std::filesystem;

namespace {

// The first line of a pending file; the number changes with its layout.
constexpr std::string_view kPendingTitle = "KALVENDO pending records 1\n";
constexpr std::string_view kEnd = "end ";
// One game's records take a few kilobytes.
constexpr std::size_t kMaxPendingBytes = 4 * 1024 * 1024;

std::uint64_t Checksum(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}

// The layout: the title, then blocks, each a line of its name, its numbers and the lengths of
// its texts, then the texts and a line break; then "end" and the checksum of all before it.
// Texts go as they are, so any byte of a report or a name comes back.
struct BlockKind {
    std::string_view name;
    std::size_t numbers;
    std::size_t texts;
};
constexpr BlockKind kValue{"value", 0, 3};  // section, key, value of HISCORE.ini
constexpr BlockKind kReport{"report", 0, 1};
constexpr BlockKind kLog{"log", 1, 2};  // at; prefix, text
constexpr BlockKind kStats{"stats", 1, 2};

void PutBlock(std::string& out, const BlockKind& kind, std::initializer_list<std::int64_t> numbers,
              std::initializer_list<std::string_view> texts) {
    out.append(kind.name);
    for (const std::int64_t n : numbers) out.append(" ").append(std::to_string(n));
    for (const std::string_view t : texts) out.append(" ").append(std::to_string(t.size()));
    out.append("\n");
    for (const std::string_view t : texts) out.append(t);
    out.append("\n");
}

void PutAppend(std::string& out, const BlockKind& kind, const LogAppend& append) {
    PutBlock(out, kind, {append.at}, {append.prefix, append.text});
}

std::string PendingText(const PendingRecords& records) {
    std::string out(kPendingTitle);
    for (const ProfileValue& v : records.ranking)
        PutBlock(out, kValue, {}, {v.section, v.key, v.value});
    PutBlock(out, kReport, {}, {records.report});
    if (records.logText) PutAppend(out, kLog, *records.logText);
    if (records.statsLog) PutAppend(out, kStats, *records.statsLog);
    char end[32];
    std::snprintf(end, sizeof end, "%016llx\n", static_cast<unsigned long long>(Checksum(out)));
    return out.append(kEnd).append(end);
}

// A whole number of the layout: digits only.
bool TakeNumber(std::string_view& text, int base, std::uint64_t& n) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n, base);
    if (ec != std::errc() || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

class PendingParser {
  public:
    explicit PendingParser(std::string_view file) : file_(file), rest_(file) {}

    // The records, or nothing when the file is not whole.
    std::optional<PendingRecords> Parse() {
        if (!rest_.starts_with(kPendingTitle)) return std::nullopt;
        rest_.remove_prefix(kPendingTitle.size());
        PendingRecords records;
        bool report = false;
        while (!rest_.starts_with(kEnd)) {
            std::vector<std::string_view> texts;
            std::uint64_t at = 0;
            const BlockKind* kind = TakeBlock(texts, at);
            if (kind == &kValue) {
                records.ranking.push_back(
                    {std::string(texts[0]), std::string(texts[1]), std::string(texts[2])});
            } else if (kind == &kReport && !report) {
                records.report = texts[0];
                report = true;
            } else if ((kind == &kLog && !records.logText) ||
                       (kind == &kStats && !records.statsLog)) {
                (kind == &kLog ? records.logText : records.statsLog) =
                    LogAppend{.bStatsLog = kind == &kStats,
                              .at = static_cast<std::int64_t>(at),
                              .prefix = std::string(texts[0]),
                              .text = std::string(texts[1])};
            } else {
                return std::nullopt;
            }
        }
        const std::string_view summed = file_.substr(0, file_.size() - rest_.size());
        rest_.remove_prefix(kEnd.size());
        std::uint64_t checksum = 0;
        if (!report || !TakeNumber(rest_, 16, checksum) || rest_ != "\n" ||
            checksum != Checksum(summed))
            return std::nullopt;
        return records;
    }

  private:
    // One block: its kind (null when it is none or not whole), its texts and its number.
    const BlockKind* TakeBlock(std::vector<std::string_view>& texts, std::uint64_t& at) {
        const std::size_t lineEnd = rest_.find('\n');
        if (lineEnd == std::string_view::npos) return nullptr;
        std::string_view line = rest_.substr(0, lineEnd);
        rest_.remove_prefix(lineEnd + 1);
        const BlockKind* kind = nullptr;
        for (const BlockKind* k : {&kValue, &kReport, &kLog, &kStats}) {
            if (line.starts_with(k->name)) kind = k;
        }
        if (kind == nullptr) return nullptr;
        line.remove_prefix(kind->name.size());
        std::vector<std::uint64_t> numbers;
        while (!line.empty()) {
            std::uint64_t n = 0;
            if (line.front() != ' ') return nullptr;
            line.remove_prefix(1);
            if (!TakeNumber(line, 10, n)) return nullptr;
            numbers.push_back(n);
        }
        if (numbers.size() != kind->numbers + kind->texts) return nullptr;
        if (kind->numbers > 0) at = numbers[0];
        if (at > static_cast<std::uint64_t>(INT64_MAX)) return nullptr;
        for (std::size_t i = kind->numbers; i < numbers.size(); ++i) {
            if (numbers[i] > rest_.size()) return nullptr;
            texts.push_back(rest_.substr(0, numbers[i]));
            rest_.remove_prefix(numbers[i]);
        }
        if (!rest_.starts_with('\n')) return nullptr;
        rest_.remove_prefix(1);
        return kind;
    }

    std::string_view file_;
    std::string_view rest_;
};

enum class PendingFile { kNone, kRead, kUnreadable };

// Only a regular file of sane size is read: anything else in its place is not ours.
PendingFile ReadPending(const fs::path& file, std::string& bytes) {
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? PendingFile::kNone : PendingFile::kUnreadable;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<std::uint64_t>(info.st_size) <= kMaxPendingBytes;
    char buffer[1 << 16];
    while (ok) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        ok = n >= 0 && bytes.size() + static_cast<std::size_t>(n) <= kMaxPendingBytes;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return ok ? PendingFile::kRead : PendingFile::kUnreadable;
}

// A file that cannot be written is said, on stderr and in the window; play goes on.
bool Said(bool ok, const fs::path& file) {
    if (!ok) ReportNotWritten(file);
    return ok;
}

void Write(const RecordFiles& files, const PendingRecords& records) {
    // A profile file that cannot be written is said by its writer.
    if (!records.ranking.empty()) WriteProfileValuesIn(files.hiScore, records.ranking);
    Said(ReplaceFileContent(files.tmpText, records.report), files.tmpText);
    if (records.logText) {
        Said(CompleteLogAppend(files.logText.string(), *records.logText), files.logText);
    }
    if (records.statsLog) {
        Said(CompleteLogAppend(files.statsLog.string(), *records.statsLog), files.statsLog);
    }
}

}  // namespace

RecordFiles ProgramRecordFiles() {
    return {.hiScore = ProgramPath(kRankingFile),
            .tmpText = ProgramPath("tmp.txt"),
            .logText = ProgramPath("log.txt"),
            .statsLog = ProgramPath("STATS.csv"),
            .pending = ProgramPath(".KALVENDO.pending")};
}

bool SavePendingRecords(const RecordFiles& files, const PendingRecords& records) {
    return ReplaceFileContent(files.pending, PendingText(records));
}

void WriteRecordFiles(const RecordFiles& files, std::vector<ProfileValue> ranking,
                      const std::string& report, StatsTable rows, int players, bool bKeepLog,
                      bool bStatsLog) {
    PendingRecords records{
        .ranking = std::move(ranking), .report = report, .logText = {}, .statsLog = {}};
    if (bKeepLog) records.logText = PlanLogAppend(files.logText.string(), report, false);
    if (bStatsLog) {
        std::vector<StatsRow> lines;
        for (int p = 1; p <= players; ++p) {
            StatsRow& row = rows[p];
            row[col::GAME_KIND] = FixWidthText(row[col::GAME_KIND], kGameKindWidth);
            row[col::GAME_NAME] = FixWidthText(row[col::GAME_NAME], kGameNameWidth);
            row[col::PLAYER_NAME] = FixWidthText(row[col::PLAYER_NAME], kPlayerNameWidth);
            lines.push_back(row);
        }
        records.statsLog = PlanLogAppend(files.statsLog.string(), StatsDataLines(lines), true);
    }
    const bool pending = Said(SavePendingRecords(files, records), files.pending);
    Write(files, records);
    // Each file is written or said not to be: nothing is left for the next start.
    std::error_code ec;
    if (pending) fs::remove(files.pending, ec);
}

void CompletePendingRecords(const RecordFiles& files) {
    std::string bytes;
    const PendingFile read = ReadPending(files.pending, bytes);
    if (read == PendingFile::kNone) return;
    const std::optional<PendingRecords> records =
        read == PendingFile::kRead ? PendingParser(bytes).Parse() : std::nullopt;
    if (!records) {
        const fs::path aside = files.pending.string() + ".damaged";
        std::error_code ec;
        fs::rename(files.pending, aside, ec);
        std::fprintf(stderr, "%s: %s: damaged, the records in it are not written%s%s\n",
                     program_invocation_short_name, files.pending.c_str(), ec ? "" : "; kept as ",
                     ec ? "" : aside.c_str());
        return;
    }
    Write(files, *records);
    std::error_code ec;
    fs::remove(files.pending, ec);
    std::fprintf(stderr, "%s: %s: the records of a game end cut short are completed\n",
                 program_invocation_short_name, files.pending.c_str());
}

}  // namespace kalv
