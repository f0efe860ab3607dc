/*
 * Builds the score list opened from the per-period window, one line per given row, sorted by
 * REC_INDEX. Each line holds its number, date, game name and WIN/VS text, then a figure chosen by
 * game type and 80/100% mode, then the bull and triple counts. The columns and lines are built in
 * full and assigned to the list view at the end.
 */
#include "frmHistory.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "basIniFileAPI.h"
#include "basStatisticsMain.h"

namespace kalv {

namespace {

// Column widths are given in pixels and converted here: 40 px is 600 twips.
constexpr int kTwipsPerPixel = 15;

std::string Ordinal(std::string_view number) {
    if (number == "1") return "1st";
    if (number == "2") return "2nd";
    if (number == "3") return "3rd";
    // Only 1, 2 and 3 get their own suffix; any other text, such as 4, gets th.
    return std::string(number) + "th";
}

}  // namespace

std::string WinVsText(const LogRow& row) {
    // A game with at most one player has no opponent to show.
    if (row.number(col::PLAYER_MAX) <= 1) return "---";
    const std::string_view win = row.cell(col::PLAYER_WIN);
    const std::string_view num = row.cell(col::PLAYER_NUM);
    // For robot games the text is WIN's first character, then the throw order from PLAYER_NUM (1
    // gives 1st, anything else 2nd), then WIN's last two characters. So WIN "○R4" with PLAYER_NUM
    // 2 gives "○[2nd]/R4", and counting characters keeps the multibyte mark whole.
    if (win.starts_with("○R") || win.starts_with("×R")) {
        return std::string(FirstChars(win, 1)) + "[" + (num == "1" ? "1st" : "2nd") + "]/" +
               std::string(LastChars(win, 2));
    }
    // Other games show WIN, the place and the player count: "×", 3 and 4 give "×[3rd]/4P".
    return std::string(win) + "[" + Ordinal(num) + "]/" + std::string(row.cell(col::PLAYER_MAX)) +
           "P";
}

frmHistory::frmHistory(Host& host, std::string player, std::string gameName, int gameType,
                       bool stats80, std::vector<LogRow> rows)
    : Form(host, "frmHistory", kWidth, kHeight),
      m_strPlayer(std::move(player)),
      m_strGameName(std::move(gameName)),
      m_iGameType(gameType) {
    root().caption = "SCORE LIST";
    Layout();
    FillList(std::move(rows), stats80);
    btnClose.onClick = [this] { Close(); };
}

void frmHistory::Layout() {
    root().backColor = colors::ButtonFace;
    PlaceTitle(lblPlayer, m_strPlayer, 4800);
    lblGame.move(5040, 180, 3600, 360);
    lblGame.caption = m_strGameName;
    lblGame.fontSize = 11;
    lblGame.fontBold = true;
    btnClose.move(8940, 120, 1380, 420);
    btnClose.caption = "CLOSE";
    lblRemark.move(120, 600, 10200, 480);
    lblRemark.caption =
        "※WIN/VS = 勝敗[投順]/対戦相手 (2P:2PLAYERS, R4:ROBO LV4...),\n"
        "  AVG = 01 AVERAGE,  MRK = CRICKET MARKS,  SCR = SCORE";
    lstHistory.move(120, 1140, 10260, 5940);
    lstHistory.fontName = "MS Gothic";
}

void frmHistory::FillList(std::vector<LogRow> rows, bool stats80) {
    // Game types 1 and 3 show a score average, 2 and 4 a marks average, and the rest the plain
    // SCORE cell; these are the kind values ChoiceOf assigns in the per-period window.
    const bool average = m_iGameType == 1 || m_iGameType == 3;
    const bool marks = m_iGameType == 2 || m_iGameType == 4;
    auto column = [](const char* title, int pixels, Align align) {
        return ListColumn{.title = title, .width = pixels * kTwipsPerPixel, .align = align};
    };
    std::vector<ListColumn> columns = {
        column("No.", 40, Align::Left), column("DATE", 75, Align::Left),
        column("GAME", 150, Align::Left), column("WIN/VS", 75, Align::Center),
        column(average ? "AVG"
               : marks ? "MRK"
                       : "SCR",
               40, Align::Right)};
    for (const char* title : {"SBL", "DBL", "T20", "T19", "T18", "T17", "T16", "T15"}) {
        columns.push_back(column(title, 35, Align::Right));
    }

    // The sort is stable, so rows with equal REC_INDEX numbers keep the order they came in.
    std::stable_sort(rows.begin(), rows.end(), [](const LogRow& a, const LogRow& b) {
        return a.number(col::REC_INDEX) < b.number(col::REC_INDEX);
    });
    const int valueColumn = average ? (stats80 ? col::SCOREAVG_80 : col::SCOREAVG_100)
                            : marks ? (stats80 ? col::MARKAVG_80 : col::MARKAVG_100)
                                    : col::SCORE;
    std::vector<std::vector<std::string>> lines;
    int i = 0;
    for (const LogRow& row : rows) {
        char number[16];
        // Lines are numbered from 00001 in sorted order.
        std::snprintf(number, sizeof number, "%05d", ++i);
        const std::string_view index = row.cell(col::REC_INDEX);
        auto part = [&](std::size_t from, std::size_t count) {
            // The start is clamped to the index length because string_view::substr throws past the
            // end, so a short index gives empty date parts.
            return std::string(index.substr(std::min(from, index.size()), count));
        };
        std::vector<std::string> line = {number,
                                         part(0, 4) + "/" + part(4, 2) + "/" + part(6, 2),
                                         std::string(row.cell(col::GAME_NAME)),
                                         WinVsText(row),
                                         std::string(row.cell(valueColumn)),
                                         std::string(row.cell(col::COUNT_SBULL)),
                                         std::string(row.cell(col::COUNT_DBULL))};
        // COUNT_T20 through COUNT_T15 are read as six consecutive column numbers, filling the last
        // six of the 13 headings.
        for (int t = 0; t < 6; ++t) line.emplace_back(row.cell(col::COUNT_T20 + t));
        lines.push_back(std::move(line));
    }
    lstHistory.columns = columns;
    lstHistory.rows = lines;
}

}  // namespace kalv
