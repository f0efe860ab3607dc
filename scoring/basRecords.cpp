/*
 * Builds the cells and text of a finished game's records from GameState. Per-player counts come
 * from the dart codes in strHistCode, alongside the round cells and the award counters. Start and
 * end times are formatted in local time to stamp the rows and head the report. Players run
 * 1..iPlayers, rounds 1..kLoggedRounds and darts 1..kDarts.
 */
#include "basRecords.h"

#include <cstdlib>
#include <ctime>

#include "basIniFileAPI.h"

namespace kalv {

void ClearStatsData(StatsTable& rows) {
    for (StatsRow& row : rows) row.fill(std::string());
}

std::string ReportRoundLine(const GameState& g, int p, int r) {
    const auto& codes = g.strHistCode[p][r];
    return " ROUND:" + TwoDigits(r) + "[" + codes[1] + "," + codes[2] + "," + codes[3] + "]";
}

std::string RoundCell(const GameState& g, int p, int r) {
    std::string cell;
    for (int d = 1; d <= kDarts; ++d) {
        std::string entry = g.strHistCode[p][r][d];
        // An empty entry becomes three spaces, so a dart not thrown keeps the cell's width.
        if (entry.size() < 3) entry.append(3 - entry.size(), ' ');
        if (d > 1) cell += "-";
        cell += entry;
    }
    return cell;
}

std::string WinMark(bool won) { return won ? "○" : "×"; }

namespace {

// The award counters in the order of the log's columns TON80 .. 9COUNT.
constexpr Award kAwardColumns[kAwards] = {TON80,       THREEINTHEBLACK, HATTRICK, WHITEHORSE,
                                          THREEINABED, HIGHTON,         LOWTON,   COUNT5,
                                          COUNT6,      COUNT7,          COUNT8,   COUNT9};

}  // namespace

void FillCommonStats(StatsTable& rows, const GameState& g, const MarkTable& marks) {
    for (int p = 1; p <= g.iPlayers; ++p) {
        StatsRow& row = rows[p];
        row[col::PLAYER_NUM] = std::to_string(p);
        row[col::PLAYER_MAX] = std::to_string(g.iPlayers);
        for (int n = 0; n < 7; ++n)
            row[col::MARKS_20 + n] = std::to_string(marks[p][static_cast<std::size_t>(n)]);

        std::array<int, 6> trebles{};
        int inner = 0, outer = 0, singles = 0, doubles = 0, triples = 0;
        for (int r = 1; r <= kLoggedRounds; ++r) {
            for (int d = 1; d <= kDarts; ++d) {
                const std::string& code = g.strHistCode[p][r][d];
                // The inner bull "DBL" counts as a double. The outer bull "SBL" counts as a
                // single, and also as a double when bFatBull is set.
                if (code == "DBL") {
                    ++inner;
                    ++doubles;
                } else if (code == "SBL") {
                    ++outer;
                    ++singles;
                    if (g.bFatBull) ++doubles;
                } else if (code.size() != 3) {
                    continue;  // a dart not thrown
                } else if (code[0] == 'S') {
                    ++singles;
                } else if (code[0] == 'D') {
                    ++doubles;
                } else if (code[0] == 'T') {
                    ++triples;
                    // The digits after the letter give the number. T20 lands in index 0 and T15 in
                    // index 5, the order of the COUNT_T20 columns. Other trebles count only in
                    // triples.
                    const int number = std::atoi(code.c_str() + 1);
                    if (number >= 15 && number <= 20)
                        ++trebles[static_cast<std::size_t>(20 - number)];
                }
            }
        }
        for (int i = 0; i < 6; ++i)
            row[col::COUNT_T20 + i] = std::to_string(trebles[static_cast<std::size_t>(i)]);
        row[col::COUNT_DBULL] = std::to_string(inner);
        row[col::COUNT_SBULL] = std::to_string(outer);
        row[col::HIT_SINGLE] = std::to_string(singles);
        row[col::HIT_DOUBLE] = std::to_string(doubles);
        row[col::HIT_TRIPLE] = std::to_string(triples);
        // Round r goes to column SCORE_R01 + r - 1.
        for (int r = 1; r <= kLoggedRounds; ++r) row[col::SCORE_R01 + r - 1] = RoundCell(g, p, r);
        // kAwardColumns turns the column order into award counters, so column TON80 + 7 holds
        // COUNT5.
        for (int i = 0; i < kAwards; ++i)
            row[col::TON80 + i] = std::to_string(g.awards.Of(p, kAwardColumns[i]));
    }
}

namespace {

std::string Formatted(std::chrono::system_clock::time_point t, const char* format) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    // strftime returns 0 when the text does not fit, which gives an empty string. The formats here
    // need at most 19 characters.
    return std::string(text, std::strftime(text, sizeof text, format, &local));
}

}  // namespace

std::string RecordIndexTime(std::chrono::system_clock::time_point t) {
    return Formatted(t, "%Y%m%d%H%M");
}
std::string RecordDateTime(std::chrono::system_clock::time_point t) {
    return Formatted(t, "%Y/%m/%d %H:%M:%S");
}
std::string RecordClock(std::chrono::system_clock::time_point t) {
    return Formatted(t, "%H:%M:%S");
}

void StampRows(StatsTable& rows, const GameState& g, std::chrono::system_clock::time_point end) {
    const std::string index = RecordIndexTime(g.dtGameStart);
    // One text for all rows: the start date and time, " - ", and the end clock.
    const std::string when = RecordDateTime(g.dtGameStart) + " - " + RecordClock(end);
    for (int p = 1; p <= g.iPlayers; ++p) {
        // The index is the twelve-digit start stamp followed by the player number, so each row of
        // a game has its own index.
        rows[p][col::REC_INDEX] = index + std::to_string(p);
        rows[p][col::DATETIME] = when;
    }
}

std::string GameReport(const GameState& g, std::chrono::system_clock::time_point end) {
    std::string report = std::string(50, '-') + "\r\n";
    report += RecordDateTime(g.dtGameStart) + " - " + RecordClock(end) + "\r\n";
    for (int p = 1; p <= g.iPlayers; ++p) report += g.strResultText[p] + "\r\n";
    return report;
}

}  // namespace kalv
