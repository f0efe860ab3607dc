// The per-period window: one game's mean over the recent 30 games and over each of the last
// twelve months, as a bar chart.
#pragma once

#include <string>
#include <vector>

#include "basTallyFigures.h"
#include "forms/Chart.h"
#include "forms/Form.h"

namespace kalv {

// A list item of the window: what it selects, the bar's full scale and the label format.
struct ChartChoice {
    GameSelection selection;
    double fullScale;
    int width, decimals;
};
// The choice for an item of the "標準" list (standard) or of the "詳細" list.
ChartChoice ChoiceOf(const std::string& item, bool standard);

class frmMonth : public Form {
  public:
    static constexpr int kWidth = 10200;
    static constexpr int kHeight = 7800;

    frmMonth(Host& host, std::string player, bool stats80);

    Label lblPlayer{this, "lblPlayer"};
    ControlArray<OptionButton> optGameKind{this, "optGameKind", 0, 1};  // 標準, 詳細
    ComboBox cboStandard{this, "cboStandard"};
    ComboBox cboDetail{this, "cboDetail"};
    Button btnShow{this, "btnShow"};
    Button btnHistory{this, "btnHistory"};
    Button btnClose{this, "btnClose"};
    // Row 0 the recent 30 games, rows 1..12 the months, newest first.
    Chart chtMonth{this, "chtMonth"};

    std::string m_strPlayer;
    bool bStats80Mode;
    // For the history window: the games behind the first bar, the kind and the list text.
    std::vector<LogRow> strHistoryRows;
    int m_iGameType = 3;
    std::string m_strGameName;

    void btnShow_Click();
    void btnHistory_Click();
    void optGameKind_Click(int index);
    void List_Change();

  private:
    void Layout();
    std::array<int, kChartMonths> months_{};
    // The window was closed: a load under way stops.
    bool bUnloaded_ = false;
};

}  // namespace kalv
