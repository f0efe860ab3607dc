// The result log as the tally tool reads it: one player's rows, kept compact, and the rules
// that say which rows take part in which figure.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "basCSVFormat.h"

namespace kalv {

// One log row: its 81 trimmed cells, shared by the copies of the row (a row is often in both
// tables). Rows are packed into large blocks, so keeping a big log's rows costs no allocation
// per row and few page faults; a block lives while any of its rows does.
class LogRow {
  public:
    // The row's cells, one of them (column) replaced.
    explicit LogRow(const StatsRow& row, int column = -1, std::string_view replacement = {});
    std::string_view cell(int column) const {
        const std::uint32_t begin = column == 0 ? 0 : End(column - 1);
        return std::string_view(data_.get() + kTextStart + begin, End(column) - begin);
    }
    // The cell read as a number, as a typed figure is read (0 when it is none).
    double number(int column) const;

  private:
    // The cells' end offsets, then their text.
    static constexpr std::size_t kTextStart = kStatsColumns * sizeof(std::uint32_t);
    std::uint32_t End(int column) const {
        std::uint32_t end;
        std::memcpy(&end, data_.get() + static_cast<std::size_t>(column) * sizeof end, sizeof end);
        return end;
    }
    std::shared_ptr<const char> data_;
};

// A number written in full, as a general number reads: up to 15 significant digits, no
// trailing zeros (1.71, 6, 0.333333333333333).
std::string GeneralNumber(double value);

// The date a row belongs to: the number of the first 8 characters of REC_INDEX.
double RowDate(const LogRow& row);

// Zero-one with Fat Bull, straight in and straight out, at any start score.
bool IsPlainZeroOne(std::string_view gameKind);
bool IsCricket(std::string_view gameKind);
// A row that can take part in a rating: plain zero-one or cricket with its 80% figure above 0.
bool IsRatingRow(const LogRow& row);

struct TallyLoad {
    bool opened = false;
    bool notRegular = false;            // a folder, a pipe or a device in the log's place
    std::vector<LogRow> strPeriodRows;  // the player's rows dated from..to
    std::vector<LogRow> strRatingRows;  // the player's rating rows of all dates
    std::int64_t rows = 0;              // whole rows in the log
    std::int64_t skipped = 0;           // lines that were not whole rows
};

// Reads the log once and keeps the player's rows; MARKAVG_100 comes back as marks per round
// (times 3). onProgress is called now and then with the part of the file read so far (0..1);
// false stops the read there (the window was closed meanwhile).
TallyLoad LoadStatsRows(const std::string& path, std::string_view player, double from, double to,
                        const std::function<bool(double done)>& onProgress = {});

// Every row of the player (trimmed names equal), in file order, MARKAVG_100 as marks per round.
TallyLoad LoadPlayerRows(const std::string& path, std::string_view player,
                         const std::function<bool(double done)>& onProgress = {});

// The first and the last n characters of a text, counting characters rather than bytes.
std::string_view FirstChars(std::string_view text, int n);
std::string_view LastChars(std::string_view text, int n);

}  // namespace kalv
