/*
 * Keeps one player's rows from the result log in compact shared blocks and decides which rows
 * count where. ReadPlayer streams the log through ReadStatsLogOf and rewrites each row's
 * MARKAVG_100 cell as three times its value. It packs the row into a LogRow carved from a
 * per-thread block and hands it to a keep function. LoadStatsRows sorts the rows into the period
 * and rating tables, while LoadPlayerRows keeps them all; FirstChars and LastChars cut text by
 * UTF-8 characters rather than bytes.
 */
#include "basTallyRows.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "basIniFileAPI.h"

namespace kalv {

namespace {

// A block of memory for rows, on a huge-page boundary so the kernel may back it with huge pages:
// faulting in a big log's rows page by page costs more than reading the log.
std::shared_ptr<char> NewBlock(std::size_t size) {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    void* memory = nullptr;
    if (posix_memalign(&memory, kHugePage, size) != 0) throw std::bad_alloc();
    madvise(memory, size, MADV_HUGEPAGE);
    return std::shared_ptr<char>(static_cast<char*>(memory), [](char* p) { std::free(p); });
}

// Room for one row from the current block; a row larger than a block gets a block of its own.
std::shared_ptr<char> RowRoom(std::size_t size) {
    constexpr std::size_t kBlock = std::size_t{4} << 20;
    // Each thread fills its own block, so no lock is needed; starting used at kBlock makes the
    // first request open a fresh block.
    thread_local std::shared_ptr<char> block;
    thread_local std::size_t used = kBlock;
    // A row above 4 MiB takes a block of its own and leaves the current block untouched.
    if (size > kBlock) return NewBlock(size);
    if (!block || used + size > kBlock) {
        block = NewBlock(kBlock);
        used = 0;
    }
    // Aliasing constructor: the pointer is this row's offset, while ownership is the whole block.
    std::shared_ptr<char> room(block, block.get() + used);
    // Sizes are not rounded up, so later rows start at any byte offset; End therefore reads
    // offsets with memcpy.
    used += size;
    return room;
}

}  // namespace

LogRow::LogRow(const StatsRow& row, int column, std::string_view replacement) {
    // Cell c comes from row except in the replaced column; the default column -1 matches none.
    const auto text = [&](int c) { return c == column ? replacement : std::string_view(row[c]); };
    // The room is the offset table followed by all cells' text back to back, with no separators.
    std::size_t size = kTextStart;
    for (int c = 0; c < kStatsColumns; ++c) size += text(c).size();
    std::shared_ptr<char> room = RowRoom(size);
    std::uint32_t at = 0;
    for (int c = 0; c < kStatsColumns; ++c) {
        const std::string_view cell = text(c);
        std::memcpy(room.get() + kTextStart + at, cell.data(), cell.size());
        at += static_cast<std::uint32_t>(cell.size());
        // Each stored offset is the running end after cell c: cells "ab", "", "c" store 2, 2, 3,
        // so cell(1) spans 2..2 and is empty.
        std::memcpy(room.get() + static_cast<std::size_t>(c) * sizeof at, &at, sizeof at);
    }
    data_ = std::move(room);
}

double LogRow::number(int column) const { return ProfileNumber(cell(column)); }

std::string GeneralNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    // A leading zero before the point is how such numbers are read back; "-0" is 0.
    if (text == "-0") text = "0";
    return text;
}

// FirstChars counts characters, so a multibyte prefix still yields eight characters rather than
// eight bytes.
double RowDate(const LogRow& row) { return ProfileNumber(FirstChars(row.cell(col::REC_INDEX), 8)); }

bool IsPlainZeroOne(std::string_view kind) {
    return kind == "301_FSS" || kind == "501_FSS" || kind == "701_FSS" || kind == "901_FSS" ||
           kind == "B01_FSS" || kind == "F01_FSS";
}

bool IsCricket(std::string_view kind) { return kind == "SCR_SN_" || kind == "SCR_SC_"; }

bool IsRatingRow(const LogRow& row) {
    const std::string_view kind = row.cell(col::GAME_KIND);
    // Cricket kinds test the 80% marks figure and the listed zero-one kinds the 80% score average;
    // any other kind is never a rating row.
    if (IsCricket(kind)) return row.number(col::MARKAVG_80) > 0;
    return IsPlainZeroOne(kind) && row.number(col::SCOREAVG_80) > 0;
}

namespace {

std::int64_t FileSize(const std::string& path) {
    struct stat info {};
    // A failed stat gives 0, which the progress below treats as an unknown size.
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : 0;
}

// Reads the player's rows, handing each to keep.
TallyLoad ReadPlayer(const std::string& path, std::string_view player,
                     const std::function<bool(double)>& onProgress,
                     const std::function<void(TallyLoad&, LogRow&&)>& keep) {
    TallyLoad load;
    const double total = static_cast<double>(FileSize(path));
    const auto onBytes = [&](std::int64_t bytes) {
        // A file that grows while it is read reads as almost done.
        const double done = total > 0 ? std::min(static_cast<double>(bytes) / total, 0.99) : 0.99;
        // With no callback the read always goes on; a false from onProgress stops ReadStatsLogOf.
        return !onProgress || onProgress(done);
    };
    const StatsLogRead read = ReadStatsLogOf(
        path, player,
        [&](const StatsRow& row) {
            // A cell of 1.5 becomes 4.5, written by GeneralNumber; every other cell is kept as
            // read.
            const double marks = ProfileNumber(row[col::MARKAVG_100]) * 3;
            keep(load, LogRow(row, col::MARKAVG_100,
                              marks == 0 ? std::string("0") : GeneralNumber(marks)));
        },
        onBytes);
    load.opened = read.opened;
    load.notRegular = read.notRegular;
    load.rows = read.rows;
    load.skipped = read.skipped;
    // Only a log that opened reports 1.0 at the end, and its return value is ignored since the
    // read is over.
    if (onProgress && read.opened) onProgress(1.0);
    return load;
}

}  // namespace

TallyLoad LoadStatsRows(const std::string& path, std::string_view player, double from, double to,
                        const std::function<bool(double)>& onProgress) {
    return ReadPlayer(path, player, onProgress, [&](TallyLoad& load, LogRow&& row) {
        const double date = RowDate(row);
        const bool inPeriod = from <= date && date <= to;
        // The rating copy is taken before the move below, which would otherwise leave an emptied
        // row; the copy shares the row's block. The date bounds are inclusive, and a row may land
        // in both tables, one, or neither.
        if (IsRatingRow(row)) load.strRatingRows.push_back(row);
        if (inPeriod) load.strPeriodRows.push_back(std::move(row));
    });
}

TallyLoad LoadPlayerRows(const std::string& path, std::string_view player,
                         const std::function<bool(double)>& onProgress) {
    return ReadPlayer(path, player, onProgress, [](TallyLoad& load, LogRow&& row) {
        // Every kept row goes to strPeriodRows in file order; strRatingRows stays empty.
        load.strPeriodRows.push_back(std::move(row));
    });
}

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string_view FirstChars(std::string_view text, int n) {
    std::size_t end = 0;
    // Each step passes one lead byte and its continuation bytes: with é taking two bytes,
    // FirstChars("éa", 1) ends at 2 and gives "é". An n of 0 or less gives an empty view, and an n
    // past the end gives the whole text.
    for (int i = 0; i < n && end < text.size(); ++i) {
        ++end;
        while (end < text.size() && IsContinuation(text[end])) ++end;
    }
    return text.substr(0, end);
}

std::string_view LastChars(std::string_view text, int n) {
    std::size_t begin = text.size();
    // Walks back to each lead byte: LastChars("aéb", 2) stops at byte 1 and gives "éb".
    for (int i = 0; i < n && begin > 0; ++i) {
        --begin;
        while (begin > 0 && IsContinuation(text[begin])) --begin;
    }
    return text.substr(begin);
}

}  // namespace kalv
