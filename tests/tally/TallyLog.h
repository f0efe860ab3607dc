// Result logs for the tally tool's tests: rows as the scoring program writes them, named by
// the cells that matter.
#pragma once

#include <string>
#include <vector>

#include "basCSVFormat.h"
#include "basIniFileAPI.h"
#include "basTallyRows.h"

namespace kalv::test {

struct Game {
    std::string day = "20251213";  // YYYYMMDD
    std::string time = "1200";
    std::string kind = "501_FSS";
    std::string name = "ZERO ONE 501 [ FatBull ]";
    std::string player = "ALICE";
    int num = 1;
    int max = 1;
    std::string win = "○";
    std::string score = "0";
    std::string avg80 = "0";
    std::string avg100 = "0";
    std::string mark80 = "0";
    std::string mark100 = "0";
    int ton80 = 0;
    int hatTrick = 0;
    int dbull = 0;
    int t20 = 0;
};

inline StatsRow RowOf(const Game& g) {
    StatsRow row;
    for (std::string& cell : row) cell = "0";
    row[col::REC_INDEX] = g.day + g.time + std::to_string(g.num);
    row[col::GAME_KIND] = FixWidthText(g.kind, kGameKindWidth);
    row[col::GAME_NAME] = FixWidthText(g.name, kGameNameWidth);
    row[col::PLAYER_NAME] = FixWidthText(g.player, kPlayerNameWidth);
    row[col::PLAYER_NUM] = std::to_string(g.num);
    row[col::PLAYER_MAX] = std::to_string(g.max);
    row[col::PLAYER_WIN] = g.win;
    row[col::SCORE] = g.score;
    row[col::SCOREAVG_80] = g.avg80;
    row[col::SCOREAVG_100] = g.avg100;
    row[col::MARKAVG_80] = g.mark80;
    row[col::MARKAVG_100] = g.mark100;
    row[col::TON80] = std::to_string(g.ton80);
    row[col::TON80 + 2] = std::to_string(g.hatTrick);
    row[col::COUNT_DBULL] = std::to_string(g.dbull);
    row[col::COUNT_T20] = std::to_string(g.t20);
    row[col::TEMP_01] = "";
    row[col::TEMP_02] = "";
    row[col::TEMP_03] = "";
    return row;
}

// The row as the log reader hands it on: every cell trimmed.
inline LogRow LogRowOf(const Game& g) {
    StatsRow row = RowOf(g);
    for (std::string& cell : row) cell = std::string(TrimSpaces(cell));
    return LogRow(row);
}

// The header, then one line per game, each ending with a line break.
inline std::string LogOf(const std::vector<Game>& games) {
    std::string text = StatsHeaderLine() + "\r\n";
    for (const Game& g : games) text += StatsDataLine(RowOf(g)) + "\r\n";
    return text;
}

}  // namespace kalv::test
