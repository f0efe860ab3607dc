// The tally tool's windows as the renderer shows them: the chart drawn from its series, the
// history and help lists, the figures of the main window. Screenshots go to the temp folder.
#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarSet>
#include <QChartView>
#include <QLabel>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <string>

#include "TallyFixture.h"
#include "frmAward.h"
#include "frmHistory.h"
#include "frmMonth.h"
#include "frmStats.h"
#include "frmStatsHelp.h"
#include "qt/FormWindow.h"

namespace kalv::test {
namespace {

using qt::FormWindow;

class Rendered : public TallyTest {
  protected:
    void SetUp() override {
        std::vector<Game> games;
        for (int i = 0; i < 40; ++i) {
            const std::string day = i < 20 ? "20251020" : i < 30 ? "20251115" : today;
            games.push_back({.day = day,
                             .time = std::to_string(1000 + i),
                             .kind = "501_FSS",
                             .max = 2,
                             .win = i % 3 ? "○" : "×",
                             .avg80 = std::to_string(45 + i),
                             .avg100 = "16.25",
                             .t20 = i % 4});
            games.push_back({.day = day,
                             .time = std::to_string(1100 + i),
                             .kind = "SCR_SN_",
                             .name = "NORMAL CRICKET",
                             .max = 2,
                             .win = "○R5",
                             .mark80 = i % 2 ? "2.1" : "2.6",
                             .mark100 = "0.75"});
            games.push_back({.day = day,
                             .time = std::to_string(1200 + i),
                             .kind = "CU__F__",
                             .name = "COUNTUP",
                             .score = std::to_string(480 + 7 * i),
                             .ton80 = i % 5 == 0});
        }
        WriteLog(games);
    }

    static void Show(FormWindow& window) {
        window.resize(qt::InitialWindowSize(window.form()));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (window.form().onActivate) window.form().onActivate();
        window.sync();
        QApplication::processEvents();
    }

    static void Save(QWidget& window, const std::string& name) {
        window.grab().save(QString::fromStdString(::testing::TempDir() + "tally-" + name + ".png"));
    }
};

TEST_F(Rendered, TheMainWindowShowsTheFiguresOfTheForm) {
    frmStats stats(host, "ALICE");
    stats.chkNear.value = true;
    stats.chkNear_Click();
    stats.ReadAndShow();
    FormWindow window(stats);
    Show(window);
    Save(window, "main");
    auto* flight = qobject_cast<QLabel*>(window.widgetFor(stats.lblFlightAll));
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->text().toStdString(), stats.lblFlightAll.caption.get());
    EXPECT_NE(stats.lblFlightAll.caption.get(), "--");
    EXPECT_FALSE(window.widgetFor(stats.txtDateFrom)->isEnabled());
}

TEST_F(Rendered, TheChartIsDrawnFromItsSeries) {
    frmMonth month(host, "ALICE", true);
    month.btnShow_Click();
    FormWindow window(month);
    Show(window);
    Save(window, "month");
    auto* view = qobject_cast<QChartView*>(window.widgetFor(month.chtMonth));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->chart()->series().size(), 1);
    auto* series = qobject_cast<QAbstractBarSeries*>(view->chart()->series()[0]);
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->barSets().size(), 1);
    const QBarSet* set = series->barSets()[0];
    ASSERT_EQ(set->count(), 13);
    for (int i = 0; i < 13; ++i) {
        EXPECT_DOUBLE_EQ(set->at(i),
                         month.chtMonth.series.get()[0].values[static_cast<std::size_t>(i)]);
    }
    EXPECT_GT(set->at(0), 0);

    // A new selection redraws the bars.
    month.cboStandard.listIndex = 2;
    month.btnShow_Click();
    window.sync();
    auto* again = qobject_cast<QAbstractBarSeries*>(view->chart()->series()[0]);
    EXPECT_DOUBLE_EQ(again->barSets()[0]->at(0), month.chtMonth.series.get()[0].values[0]);
    Save(window, "month-countup");

    frmHistory history(host, "ALICE", month.m_strGameName, month.m_iGameType, true,
                       month.strHistoryRows);
    FormWindow list(history);
    Show(list);
    Save(list, "history");
    auto* tree = qobject_cast<QTreeWidget*>(list.widgetFor(history.lstHistory));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), 30);
    EXPECT_EQ(tree->headerItem()->text(4).toStdString(), "SCR");
    EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), "00001");
}

TEST_F(Rendered, AwardsAndHelp) {
    frmAward award(host, "ALICE", false);
    FormWindow awards(award);
    Show(awards);
    Save(awards, "awards");
    EXPECT_EQ(award.lblAwardCount[0].caption.get(), "8");

    frmStatsHelp help(host);
    FormWindow text(help);
    Show(text);
    Save(text, "help");
    auto* tree = qobject_cast<QTreeWidget*>(text.widgetFor(help.txtHelp));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isHeaderHidden());
    EXPECT_EQ(tree->topLevelItemCount(), 74);
}

}  // namespace
}  // namespace kalv::test
