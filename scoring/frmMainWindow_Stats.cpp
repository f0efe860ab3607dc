// The records of a finished game: the result rows, the statistics panel with its "Display SW"
// and the report and log files.
#include <algorithm>
#include <utility>

#include "StatsPanel.h"
#include "basHiScore.h"
#include "basRecords.h"
#include "basStats.h"
#include "frmMainWindow.h"

namespace kalv {

namespace {

constexpr Color kTitleBack = 0x00602000;
// Full panel width; the player columns share what is left after the head-to-head names column.
constexpr int kPanelWidth = 15120;
constexpr int kColumnWidth = 4320;  // the row names of the head-to-head frame

}  // namespace

// Builds the panel's controls on the main window with the labels inside fraStats, styles them, and
// leaves everything hidden.
StatsPanel::StatsPanel(frmMainWindow& w)
    : fraStats(&w, "fraStats"),
      lblStatsTitle(&w, "lblStatsTitle"),
      lblStatsColumn(&w, "lblStatsColumn"),
      lblStatsAverage(&w, "lblStatsAverage", 1, kMaxPlayers),
      lblStatsScore(&w, "lblStatsScore", 1, kMaxPlayers),
      lblStatsDetail(&w, "lblStatsDetail", 1, kMaxPlayers),
      btnDisplaySW(&w, "btnDisplaySW") {
    // Over the board's figures, leaving the players' scores and names and the footer below it.
    fraStats.parent = &w.picBackFrame;
    fraStats.move(120, 600, kPanelWidth, 6720);
    fraStats.border = false;
    Style(fraStats, colors::White, colors::Black, 12);
    lblStatsTitle.parent = &fraStats;
    lblStatsTitle.move(0, 0, kPanelWidth, 600);
    Style(lblStatsTitle, colors::White, kTitleBack, 24);
    lblStatsColumn.parent = &fraStats;
    Style(lblStatsColumn, colors::White, colors::Black, 20, Align::Right);
    for (int p = 1; p <= kMaxPlayers; ++p) {
        const Color color = kPlayerColor[static_cast<std::size_t>(p)];
        for (Label* label : {&lblStatsAverage[p], &lblStatsScore[p], &lblStatsDetail[p]}) {
            label->parent = &fraStats;
            Style(*label, color, colors::Black, 18);
        }
    }
    btnDisplaySW.caption = "Display SW";
    // Under STATS Display Hold, off the board.
    btnDisplaySW.move(6480, 11040, 2220, 420);
    Style(btnDisplaySW, colors::Black, colors::ButtonFace, 11);
    btnDisplaySW.visible = false;
    // Forwards to the window, which flips between the two views.
    btnDisplaySW.onClick = [&w] { w.btnDisplaySW_Click(); };
    Hide();
}

// Splits the width left after the optional names column equally among the players. For example,
// with the column and 2 players each gets (15120 - 4320) / 2 = 5400; with no column and 4 players,
// 3780. Labels beyond the player count are still placed and captioned but stay hidden.
void StatsPanel::Show(const StatsPanelView& view, int players) {
    lblStatsTitle.caption = view.strTitle;
    const bool column = !view.strFirstColumn.empty();
    const int first = column ? kColumnWidth : 0;
    // The max keeps a player count of 0 from dividing by zero.
    const int width = (kPanelWidth - first) / std::max(players, 1);
    // The head-to-head frame puts the score between the name and the six values.
    const int detailTop = view.bHeadToHead ? 2760 : 2160;
    lblStatsColumn.caption = view.strFirstColumn;
    lblStatsColumn.move(0, detailTop, kColumnWidth - 240, 6720 - detailTop);
    lblStatsColumn.visible = column;
    for (int p = 1; p <= kMaxPlayers; ++p) {
        const int left = first + (p - 1) * width;
        const bool shown = p <= players;
        lblStatsAverage[p].caption = view.strAverage[p];
        lblStatsAverage[p].fontSize = view.bHeadToHead ? 22 : 30;
        lblStatsAverage[p].move(left, 660, width, view.bHeadToHead ? 1200 : 1500);
        lblStatsAverage[p].visible = shown;
        lblStatsScore[p].caption = view.strScore[p];
        lblStatsScore[p].fontSize = 40;
        lblStatsScore[p].move(left, 1860, width, 900);
        // The score row appears only in the head-to-head view.
        lblStatsScore[p].visible = shown && view.bHeadToHead;
        lblStatsDetail[p].caption = view.strDetail[p];
        lblStatsDetail[p].fontSize = view.bHeadToHead ? 20 : 22;
        // Details are centred in the head-to-head view or whenever the names column shows, and
        // left-aligned otherwise.
        lblStatsDetail[p].alignment = view.bHeadToHead || column ? Align::Center : Align::Left;
        lblStatsDetail[p].move(left, detailTop, width, 6720 - detailTop);
        lblStatsDetail[p].visible = shown;
    }
    fraStats.visible = true;
}

void StatsPanel::Hide() {
    fraStats.visible = false;
    btnDisplaySW.visible = false;
}

StatsPanelView HeadToHeadOrAverages(const frmMainWindow& w, int view, const std::string& title,
                                    const PerPlayer<double>& averages, int width, bool round) {
    StatsPanelView panel;
    panel.strTitle = title;
    // The head-to-head form is used only for two players with view 0. Any other count or view
    // gives each player their name, their average with one decimal, and their award summary.
    if (w.g.iPlayers != 2 || view != 0) {
        for (int p = 1; p <= w.g.iPlayers; ++p) {
            panel.strAverage[p] =
                w.strPlayerName[p] + "\r\n" +
                std::string(TrimSpaces(FormatFixed(averages[p], width, 1, round)));
            panel.strDetail[p] = AwardSummaryText(w.g.awards, p, kPanelPrefix);
        }
        return panel;
    }
    // Head-to-head gives a names column and, for each player, their name over POSITION, the score,
    // and six HeadToHead values broken into the same groups as the names, so the rows line up.
    panel.bHeadToHead = true;
    std::string names;
    for (std::size_t i = 0; i < kHeadToHeadNames.size(); ++i) {
        // Singles, the doubles and the trios each make a group of lines.
        if (i == 1 || i == 3) names += "\r\n";
        names += std::string(kHeadToHeadNames[i]) + "\r\n";
    }
    panel.strFirstColumn = names;
    for (int p = 1; p <= w.g.iPlayers; ++p) {
        panel.strAverage[p] = w.strPlayerName[p] + "\r\nPOSITION";
        panel.strScore[p] = std::to_string(w.g.iScore[p]);
        const std::array<double, 6> values = HeadToHead(w.g, p, w.settings.STATS100);
        std::string text;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Breaks after the first and third values, matching the names column.
            if (i == 1 || i == 3) text += "\r\n";
            text += std::string(TrimSpaces(FormatFixed(values[i], width, 1, false))) + "\r\n";
        }
        panel.strDetail[p] = text;
    }
    return panel;
}

StatsPanelView RoundAveragesPanel(const frmMainWindow& w, int view, const std::string& title,
                                  const PerPlayer<double>& averages, int width, bool round) {
    // With STATS100, each player's average becomes three times their per-dart figure and the title
    // gains "(100%)"; for example, fPerDart 21.5 gives 64.5.
    if (!w.settings.STATS100) return HeadToHeadOrAverages(w, view, title, averages, width, round);
    PerPlayer<double> hundred{};
    for (int p = 1; p <= w.g.iPlayers; ++p) hundred[p] = w.g.fPerDart[p] * 3;
    return HeadToHeadOrAverages(w, view, title + "(100%)", hundred, width, round);
}

void frmMainWindow::FillGameRecords(const GameEnd& end) {
    // Clears the stats rows and fills the common cells unless the round count was changed;
    // families with bCommonCellsAlways fill them anyway. A family without a marks function gets an
    // empty MarkTable. The family's own rows come last.
    const GameRecords& records = FamilyOf(g.iGameKind).records;
    ClearStatsData(strStatsData);
    if (!g.bRoundChanged || records.bCommonCellsAlways) {
        FillCommonStats(strStatsData, g, records.marks ? records.marks(*this) : MarkTable{});
    }
    if (records.fillRows) records.fillRows(*this, end);
}

void frmMainWindow::ShowStatsPanel(int view) {
    const GameRecords& records = FamilyOf(g.iGameKind).records;
    // Families without a statsPanel function show nothing and leave iStatsView as it was.
    if (!records.statsPanel) return;
    iStatsView = view;
    statsPanel->Show(records.statsPanel(*this, view), g.iPlayers);
    // Display SW shows only for two players in families that allow the switch.
    statsPanel->btnDisplaySW.visible = records.bDisplaySwitch && g.iPlayers == 2;
}

void frmMainWindow::btnDisplaySW_Click() {
    // Flips between views 0 and 1, and only while a finished game's results are up.
    if (g.bGameOver) ShowStatsPanel(iStatsView == 0 ? 1 : 0);
}

void frmMainWindow::EnterRankings() {
    // Names may change while rankings are entered. For each renamed player, the first "Player:p
    // (old name)" in their result text takes the new name, and the panel is redrawn once if anyone
    // was renamed.
    const PerPlayer<std::string> before = strPlayerName;
    RefreshRanking(*this, true, false);
    bool renamed = false;
    for (int p = 1; p <= g.iPlayers; ++p) {
        if (strPlayerName[p] == before[p]) continue;
        renamed = true;
        // The result text was written with the name the player had.
        std::string& text = g.strResultText[p];
        const std::string line = "Player:" + std::to_string(p) + " (";
        const std::size_t at = text.find(line + before[p] + ")");
        if (at != std::string::npos) text.replace(at + line.size(), before[p].size(), strPlayerName[p]);
    }
    if (renamed) ShowStatsPanel(iStatsView);
}

void frmMainWindow::WriteGameRecords(bool writeCsv) {
    // One wall time stamps both the rows and the report.
    const auto end = host().wallNow();
    StampRows(strStatsData, g, end);
    if (writeCsv) {
        // With writeCsv, the rows take the players' current names.
        for (int p = 1; p <= g.iPlayers; ++p) strStatsData[p][col::PLAYER_NAME] = strPlayerName[p];
    }
    // std::exchange hands rankingEntered over and leaves it empty, so those entries are written
    // once. The CSV is written only when writeCsv is set and there was no round change and no
    // handicap.
    WriteRecordFiles(ProgramRecordFiles(), std::exchange(rankingEntered, {}), GameReport(g, end),
                     strStatsData, g.iPlayers, !settings.REMOVE,
                     writeCsv && !g.bRoundChanged && !g.bHandicap);
}

}  // namespace kalv
