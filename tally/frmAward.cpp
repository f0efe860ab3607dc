/*
 * Shows one player's award and feat counters, summed over a date range. The constructor lays out
 * the grid and wires the handlers. On activation the form sums either today alone, or the range 0
 * to 0 with setDates, which then writes the first and last dates the sums report into the boxes.
 * AwardTotals loads every row of the player, passes them to SumAwards, and shows each slot's
 * counter in the order AwardOrder gives.
 */
#include "frmAward.h"

#include <utility>

#include "basIniFileAPI.h"
#include "basStatisticsMain.h"
#include "host/Host.h"

namespace kalv {

namespace {

// Slot i sits in column i / 7 and row i % 7: slot 9 is column 1, row 2, placed at x 3360, y 2280.
constexpr int kPerColumn = 7;

std::string Whole(double v) { return GeneralNumber(v); }

}  // namespace

const std::array<AwardPlace, kAwardCounts>& AwardOrder() {
    // Maps each shown slot to a counter index; the shown order differs from the counters' order,
    // so slot 2 shows counter 3.
    static const std::array<AwardPlace, kAwardCounts> kOrder = {{
        {"Ton 80", 0},     {"3 IN THE BLACK", 1}, {"WHITE HORSE", 3}, {"3 IN A BED", 4},
        {"HAT TRICK", 2},  {"HIGH TON", 5},       {"LOW TON", 6},     {"9 COUNT", 11},
        {"8 COUNT", 10},   {"7 COUNT", 9},        {"6 COUNT", 8},     {"5 COUNT", 7},
        {"D-BULL", 12},    {"S-BULL", 13},        {"TRIPLE 20", 14},  {"TRIPLE 19", 15},
        {"TRIPLE 18", 16}, {"TRIPLE 17", 17},     {"TRIPLE 16", 18},  {"TRIPLE 15", 19},
    }};
    return kOrder;
}

frmAward::frmAward(Host& host, std::string player, bool today)
    : Form(host, "frmAward", kWidth, kHeight), m_strPlayer(std::move(player)), m_iToday(today) {
    root().caption = "AWARDS&FEATS";
    Layout();
    onActivate = [this] { Form_Activate(); };
    btnRecount.onClick = [this] { btnRecount_Click(); };
    chkToday.onClick = [this] { chkToday_Click(); };
    btnClose.onClick = [this] { Close(); };
    // Set on unload so the load callback in AwardTotals returns false and the read stops.
    onUnload = [this] { bUnloaded_ = true; };
}

void frmAward::Layout() {
    root().backColor = colors::ButtonFace;
    PlaceTitle(lblPlayer, "", 4200);
    chkToday.move(120, 660, 900, 330);
    chkToday.caption = "本日";
    chkToday.tabStop = true;
    PlacePeriod(txtDateFrom, lblTilde, txtDateTo, 1080, 660);
    btnRecount.move(4140, 600, 1320, 420);
    btnRecount.caption = "再集計";
    btnClose.move(8100, 120, 1380, 420);
    btnClose.caption = "CLOSE";
    for (int i = 0; i < kAwardCounts; ++i) {
        const int column = i / kPerColumn;
        const int row = i % kPerColumn;
        Label& name = lblAwardName[i];
        name.move(240 + column * 3120, 1260 + row * 510, 1800, 360);
        name.caption = AwardOrder()[i].caption;
        name.fontSize = 10;
        Label& count = lblAwardCount[i];
        count.move(2040 + column * 3120, 1230 + row * 510, 960, 390);
        count.alignment = Align::Right;
        count.fontName = "MS Gothic";
        count.fontSize = 12;
        count.fontBold = true;
        count.backColor = 0xF8F8F8;
        count.caption = "0";
    }
}

void frmAward::ShowToday() {
    const std::string today = std::to_string(TodayNumber(host()));
    const bool on = chkToday.value;
    // When checked, both boxes get today and are locked; unchecking leaves their text as it is and
    // unlocks them.
    if (on) {
        txtDateFrom.caption = today;
        txtDateTo.caption = today;
    }
    for (TextBox* box : {&txtDateFrom, &txtDateTo}) {
        box->enabled = !on;
        box->foreColor = on ? kTallyGray : colors::Black;
    }
}

void frmAward::Form_Activate() {
    lblPlayer.caption = m_strPlayer;
    if (m_iToday) {
        chkToday.value = true;
        ShowToday();
        const double today = TodayNumber(host());
        AwardTotals(today, today, false);
    } else {
        AwardTotals(0, 0, true);
    }
}

void frmAward::chkToday_Click() { ShowToday(); }

void frmAward::btnRecount_Click() {
    // The boxes pass through FillEmptyPeriod before their text is read as numbers.
    FillEmptyPeriod(txtDateFrom, txtDateTo);
    AwardTotals(ProfileNumber(txtDateFrom.caption.get()), ProfileNumber(txtDateTo.caption.get()),
                false);
}

void frmAward::AwardTotals(double from, double to, bool setDates) {
    const BusyForm busy(*this);
    AwardSums totals;
    if (!TrimSpaces(m_strPlayer).empty()) {
        // doEvents keeps the window live while reading; closing it meanwhile ends the read at the
        // next callback.
        const TallyLoad load = LoadPlayerRows(StatsLogPath(), m_strPlayer, [this](double) {
            host().doEvents();
            return !bUnloaded_;
        });
        // With a blank player or a log that fails to open, totals stays default-built and the
        // labels show that.
        if (!load.opened) {
            TellNoLog(host(), root().caption, load.notRegular);
        } else {
            totals = SumAwards(load.strPeriodRows, from, to);
        }
    }
    for (int i = 0; i < kAwardCounts; ++i) {
        lblAwardCount[i].caption = std::to_string(totals.sums[AwardOrder()[i].counter]);
    }
    if (setDates) {
        // Whole prints a date number in full, with no exponent or fraction part.
        txtDateFrom.caption = Whole(totals.firstDate);
        txtDateTo.caption = Whole(totals.lastDate);
    }
}

}  // namespace kalv
