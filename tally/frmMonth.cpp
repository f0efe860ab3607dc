/*
 * Drives the per-period chart window. ChoiceOf turns a list item into a game selection, a bar
 * scale and a label format. btnShow_Click loads every row of the player and has ComputePeriodChart
 * average them for the recent games and for each month key from MonthKeys. It draws the means and
 * keeps the rows behind the first bar, which btnHistory_Click passes to the history list along
 * with the choice's kind. Picking another item disables the history button until the chart is
 * shown again.
 */
#include "frmMonth.h"

#include <cstdio>
#include <utility>

#include "basIniFileAPI.h"
#include "basStatisticsMain.h"
#include "frmHistory.h"
#include "host/Host.h"

namespace kalv {

namespace {

const std::vector<std::string> kStandardItems = {
    "01", "CRICKET", "COUNTUP", "CRICKET COUNTUP", "EAGLE'S EYE", "HALF-IT"};
const std::vector<std::string> kDetailItems = {
    "301", "501", "701", "901", "1101", "1501", "NORMAL CRICKET", "CUT THROAT CRICKET"};

// Bar scale 180, labels of width 3 with 2 decimals; used for the standard 01 item, for any
// standard item ChoiceOf does not name, and as the chart's opening scale.
const ChartChoice kZeroOneChoice{
    .selection = {.kind = 3, .code = ""}, .fullScale = 180, .width = 3, .decimals = 2};

}  // namespace

ChartChoice ChoiceOf(const std::string& item, bool standard) {
    if (standard) {
        // Standard CRICKET is kind 4 with no code, scaled to 9 marks with 3 decimals.
        if (item == "CRICKET")
            return {
                .selection = {.kind = 4, .code = ""}, .fullScale = 9, .width = 1, .decimals = 3};
        const std::pair<const char*, const char*> countUps[] = {{"COUNTUP", "CU__F__"},
                                                                {"CRICKET COUNTUP", "CCU_S__"},
                                                                {"EAGLE'S EYE", "EE__S__"},
                                                                {"HALF-IT", "HLF_S__"}};
        // Count-up style games are kind 0, selected by their code, on a 1440 scale with width 4.
        for (const auto& [name, code] : countUps) {
            if (item == name) {
                return {.selection = {.kind = 0, .code = code},
                        .fullScale = 1440,
                        .width = 4,
                        .decimals = 2};
            }
        }
        return kZeroOneChoice;
    }
    // Detail crickets are kind 2, told apart by code SCR_SN_ or SCR_SC_, the kinds IsCricket
    // accepts.
    if (item == "NORMAL CRICKET" || item == "CUT THROAT CRICKET") {
        return {.selection = {.kind = 2, .code = item == "NORMAL CRICKET" ? "SCR_SN_" : "SCR_SC_"},
                .fullScale = 9,
                .width = 1,
                .decimals = 3};
    }
    // Zero-one items become kind 1 with a code of prefix plus _FSS: 501 gives 501_FSS, while 1101
    // and 1501 become B01_FSS and F01_FSS, matching the codes IsPlainZeroOne lists.
    std::string prefix = item;
    if (item == "1101") prefix = "B01";
    if (item == "1501") prefix = "F01";
    return {.selection = {.kind = 1, .code = prefix + "_FSS"},
            .fullScale = 180,
            .width = 3,
            .decimals = 2};
}

frmMonth::frmMonth(Host& host, std::string player, bool stats80)
    : Form(host, "frmMonth", kWidth, kHeight),
      m_strPlayer(std::move(player)),
      bStats80Mode(stats80) {
    root().caption = "MONTHLY STATISTICS";
    Layout();
    months_ = MonthKeys(TodayNumber(host));
    // Category 0 is the recent games, followed by one category per month key written as key / 100
    // and key % 100, so 123405 gives 1234/05.
    std::vector<std::string> categories = {"直近"};
    for (int key : months_) {
        char label[16];
        std::snprintf(label, sizeof label, "%04d/%02d", key / 100, key % 100);
        categories.push_back(label);
    }
    chtMonth.categories = categories;
    // Until the first show the chart holds an all-zero series of kChartMonths + 1 bars, scaled for
    // the 01 item selected at start.
    chtMonth.series = {ChartSeries{.name = "",
                                   .values = std::vector<double>(kChartMonths + 1, 0.0),
                                   .labels = std::vector<std::string>(kChartMonths + 1)}};
    chtMonth.axisMax = kZeroOneChoice.fullScale;
    chtMonth.axisDecimals = kZeroOneChoice.decimals;

    onUnload = [this] { bUnloaded_ = true; };
    optGameKind[0].onClick = [this] { optGameKind_Click(0); };
    optGameKind[1].onClick = [this] { optGameKind_Click(1); };
    cboStandard.onClick = [this] { List_Change(); };
    cboDetail.onClick = [this] { List_Change(); };
    btnShow.onClick = [this] { btnShow_Click(); };
    btnHistory.onClick = [this] { btnHistory_Click(); };
    btnClose.onClick = [this] { Close(); };
}

void frmMonth::Layout() {
    root().backColor = colors::ButtonFace;
    PlaceTitle(lblPlayer, m_strPlayer, 4200);
    optGameKind[0].move(120, 660, 900, 330);
    optGameKind[0].caption = "標準";
    optGameKind[0].value = true;
    cboStandard.move(1080, 660, 2400, 330);
    cboStandard.items = kStandardItems;
    cboStandard.listIndex = 0;
    optGameKind[1].move(3660, 660, 900, 330);
    optGameKind[1].caption = "詳細";
    cboDetail.move(4620, 660, 2400, 330);
    cboDetail.items = kDetailItems;
    cboDetail.listIndex = 0;
    cboDetail.enabled = false;
    btnShow.move(7260, 120, 1320, 420);
    btnShow.caption = "読込表示";
    btnHistory.move(7260, 600, 1320, 420);
    btnHistory.caption = "直近一覧";
    btnHistory.enabled = false;
    btnClose.move(8700, 120, 1380, 420);
    btnClose.caption = "CLOSE";
    chtMonth.move(120, 1140, 9960, 6540);
}

void frmMonth::optGameKind_Click(int index) {
    optGameKind[index].value = true;
    // The two option buttons are kept exclusive here, and only the matching list is enabled.
    optGameKind[1 - index].value = false;
    cboStandard.enabled = index == 0;
    cboDetail.enabled = index == 1;
}

// Stored history rows belong to the previous item, so the list window is withheld until the chart
// is shown again.
void frmMonth::List_Change() { btnHistory.enabled = false; }

void frmMonth::btnShow_Click() {
    const BusyForm busy(*this);
    const bool standard = optGameKind[0].value;
    const ComboBox& list = standard ? cboStandard : cboDetail;
    const auto& items = list.items.get();
    const int index = list.listIndex;
    m_strGameName =
        index >= 0 && index < static_cast<int>(items.size()) ? items[index] : items.front();
    const ChartChoice choice = ChoiceOf(m_strGameName, standard);
    // The kind is kept for the history window, which picks its value column from it.
    m_iGameType = choice.selection.kind;

    PeriodChart chart;
    if (!TrimSpaces(m_strPlayer).empty()) {
        // doEvents keeps the window live; closing it makes the callback return false and stops the
        // read.
        TallyLoad load = LoadPlayerRows(StatsLogPath(), m_strPlayer, [this](double) {
            host().doEvents();
            return !bUnloaded_;
        });
        if (!load.opened) {
            TellNoLog(host(), root().caption, load.notRegular);
        } else {
            chart = ComputePeriodChart(load.strPeriodRows, choice.selection, bStats80Mode, months_);
        }
    }
    ChartSeries series;
    series.values.assign(chart.means.begin(), chart.means.end());
    for (double mean : chart.means) {
        // Bars with a mean of 0 or less get no label; the rest are rounded to the item's width and
        // decimals.
        series.labels.push_back(mean > 0 ? FormatRounded(mean, choice.width, choice.decimals) : "");
    }
    chtMonth.series = {series};
    chtMonth.axisMax = choice.fullScale;
    chtMonth.axisDecimals = choice.decimals;
    // The rows behind the first bar are moved in for btnHistory_Click.
    strHistoryRows = std::move(chart.history);
    btnHistory.enabled = true;
}

void frmMonth::btnHistory_Click() {
    // The history window gets a copy of the rows, but LogRow copies share their cell data, so no
    // text is duplicated.
    frmHistory history(host(), m_strPlayer, m_strGameName, m_iGameType, bStats80Mode,
                       strHistoryRows);
    host().showModal(history);
}

}  // namespace kalv
