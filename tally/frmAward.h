// The award totals: the player's award and feat counters summed over a date range.
#pragma once

#include <string>

#include "basTallyFigures.h"
#include "forms/Form.h"

namespace kalv {

class frmAward : public Form {
  public:
    static constexpr int kWidth = 9600;
    static constexpr int kHeight = 5100;

    frmAward(Host& host, std::string player, bool today);

    Label lblPlayer{this, "lblPlayer"};
    CheckBox chkToday{this, "chkToday"};
    TextBox txtDateFrom{this, "txtDateFrom"};
    Label lblTilde{this, "lblTilde"};
    TextBox txtDateTo{this, "txtDateTo"};
    Button btnRecount{this, "btnRecount"};
    Button btnClose{this, "btnClose"};
    // Three columns of captions and sums, in the order shown (see AwardOrder).
    ControlArray<Label> lblAwardName{this, "lblAwardName", 0, kAwardCounts - 1};
    ControlArray<Label> lblAwardCount{this, "lblAwardCount", 0, kAwardCounts - 1};

    std::string m_strPlayer;
    bool m_iToday;

    void Form_Activate();
    void btnRecount_Click();
    void chkToday_Click();

  private:
    void Layout();
    void AwardTotals(double from, double to, bool setDates);
    void ShowToday();
    // The window was closed: a load under way stops.
    bool bUnloaded_ = false;
};

// The caption of each shown place and the counter (index into AwardColumns) it shows.
struct AwardPlace {
    const char* caption;
    int counter;
};
const std::array<AwardPlace, kAwardCounts>& AwardOrder();

}  // namespace kalv
