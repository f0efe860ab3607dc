// The history list: the recent games behind the per-period window's first bar, oldest first.
#pragma once

#include <string>
#include <vector>

#include "basTallyRows.h"
#include "forms/Chart.h"
#include "forms/Form.h"

namespace kalv {

// The WIN/VS cell of a row: place and opponents, or "---" for a game alone.
std::string WinVsText(const LogRow& row);

class frmHistory : public Form {
  public:
    static constexpr int kWidth = 10500;
    static constexpr int kHeight = 7200;

    frmHistory(Host& host, std::string player, std::string gameName, int gameType, bool stats80,
               std::vector<LogRow> rows);

    Label lblPlayer{this, "lblPlayer"};
    Label lblGame{this, "lblGame"};
    Label lblRemark{this, "lblRemark"};
    ListView lstHistory{this, "lstHistory"};
    Button btnClose{this, "btnClose"};

    std::string m_strPlayer;
    std::string m_strGameName;
    int m_iGameType;

  private:
    void Layout();
    void FillList(std::vector<LogRow> rows, bool stats80);
};

}  // namespace kalv
