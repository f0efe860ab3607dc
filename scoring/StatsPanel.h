// The statistics panel of the result screen: a title, an optional column of row names and one
// column per player. Its controls belong to the main window under these names.
#pragma once

#include "basGames.h"
#include "forms/Controls.h"

namespace kalv {

class frmMainWindow;

class StatsPanel {
  public:
    explicit StatsPanel(frmMainWindow& w);

    Frame fraStats;
    Label lblStatsTitle;
    Label lblStatsColumn;
    ControlArray<Label> lblStatsAverage;
    ControlArray<Label> lblStatsScore;
    ControlArray<Label> lblStatsDetail;
    Button btnDisplaySW;

    // Fills and shows the panel for the players.
    void Show(const StatsPanelView& view, int players);
    void Hide();
};

// The panel of zero-one and cricket. In a two-player game at view 0 the head-to-head frame: per
// player the name over "POSITION", the score, and the six values (from the 100% set with
// STATS100) at the width, one decimal, cut. Otherwise per player the name over the average
// (width, one decimal, rounded or cut) and the award summary.
StatsPanelView HeadToHeadOrAverages(const frmMainWindow& w, int view, const std::string& title,
                                    const PerPlayer<double>& averages, int width, bool round);

// The same with each player's average per round: `averages` as the game took them, or with
// STATS100 three times the average per dart, the title then marked "(100%)".
StatsPanelView RoundAveragesPanel(const frmMainWindow& w, int view, const std::string& title,
                                  const PerPlayer<double>& averages, int width, bool round);

}  // namespace kalv
