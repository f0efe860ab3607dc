// The tally tool's windows as the renderer shows them: the chart drawn from its series, the
// history list, the help text, the figures and check boxes of the main window. Screenshots go
// to the temp folder.
#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QValueAxis>
#include <QtTest/QTest>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "TallyFixture.h"
#include "basIniFileAPI.h"
#include "frmAward.h"
#include "frmHistory.h"
#include "frmMonth.h"
#include "frmStats.h"
#include "frmStatsHelp.h"
#include "qt/FormWindow.h"

namespace kalv::test {
namespace {

using qt::FormWindow;

// A bar of a chart as the chart view draws it, with the text standing beside its end.
struct DrawnBar {
    std::string category;
    double value;
    std::string label;
};

// Checks for a horizontal bar chart: one bar set, with a category axis on the vertical side. If
// the chart has another shape it records a failure and returns an empty list. Otherwise it returns
// one entry per category, ordered by where the bar is drawn rather than by its index on the axis.
std::vector<DrawnBar> BarsTopDown(QChartView& view) {
    QChart& chart = *view.chart();
    // The plot area stays empty until the chart has been laid out, and mapToPosition means nothing
    // before then. If the wait times out, EXPECT_TRUE only records the failure and the function
    // goes on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !chart.plotArea().isEmpty(); }));
    auto* series = qobject_cast<QAbstractBarSeries*>(chart.series().value(0));
    const auto axes = chart.axes(Qt::Vertical);
    auto* axis = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes[0]);
    if (series == nullptr || series->barSets().size() != 1 || axis == nullptr) {
        ADD_FAILURE() << "no horizontal bar chart";
        return {};
    }
    std::vector<std::pair<double, DrawnBar>> bars;
    for (int k = 0; k < axis->count(); ++k) {
        const double value = series->barSets()[0]->at(k);
        // On a horizontal bar chart the category index is the y coordinate, so the point (value,
        // k) is the scene position of the end of bar k.
        const QPointF end = chart.mapToPosition(QPointF(value, k), series);
        std::string label;
        // A text item counts as the bar's label when its box starts to the right of the bar's end
        // and its vertical span holds the end's y. If several items match, the last one in
        // childItems order wins. If none match, the label stays empty.
        for (QGraphicsItem* item : chart.childItems()) {
            auto* text = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item);
            if (text == nullptr) continue;
            const QRectF box = text->sceneBoundingRect();
            if (box.left() > end.x() && box.top() < end.y() && end.y() < box.bottom()) {
                label = text->text().toStdString();
            }
        }
        bars.push_back(
            {end.y(), {.category = axis->at(k).toStdString(), .value = value, .label = label}});
    }
    // Scene y grows downward, so sorting by ascending y puts the topmost bar first, whatever order
    // the axis indexes it in.
    std::sort(bars.begin(), bars.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DrawnBar> topDown;
    for (auto& [y, bar] : bars) topDown.push_back(std::move(bar));
    return topDown;
}

// The figure at the far end of the value axis, as the axis writes it.
std::string ValueAxisEnd(QChartView& view) {
    const auto axes = view.chart()->axes(Qt::Horizontal);
    auto* axis = axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes[0]);
    if (axis == nullptr) return "no value axis";
    // Formats the axis maximum with the axis's own printf-style labelFormat. For example, the
    // format "%.2f" with max 180 gives "180.00".
    return QString::asprintf(axis->labelFormat().toUtf8().constData(), axis->max()).toStdString();
}

class Rendered : public TallyTest {
  protected:
    // Writes 120 games, three per value of i. Twenty values of i fall on 20251020, ten on 20251115
    // and ten on today. This gives 60, 30 and 30 games for the three days.
    void SetUp() override {
        std::vector<Game> games;
        for (int i = 0; i < 40; ++i) {
            const std::string day = i < 20 ? "20251020" : i < 30 ? "20251115" : today;
            // The times 1000+i, 1100+i and 1200+i never collide for i < 40, so every game of a day
            // has its own time. Here avg80 runs 45..84, and win is "○" except when i is a multiple
            // of 3.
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
            // The countup scores run 480..753 in steps of 7. The condition i % 5 == 0 holds for 8
            // of the 40 values of i, which matches the "8" the awards test expects in its first
            // count.
            games.push_back({.day = day,
                             .time = std::to_string(1200 + i),
                             .kind = "CU__F__",
                             .name = "COUNTUP",
                             .score = std::to_string(480 + 7 * i),
                             .ton80 = i % 5 == 0});
        }
        WriteLog(games);
    }

    // onActivate runs only after the window is exposed. processEvents then handles pending events
    // before the caller grabs or inspects widgets. A failed ASSERT here returns from Show only,
    // and the calling test goes on.
    static void Show(FormWindow& window) {
        window.resize(qt::InitialWindowSize(window.form()));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (window.form().onActivate) window.form().onActivate();
        window.sync();
        QApplication::processEvents();
    }

    // Keys go to the active window.
    static void Activate(FormWindow& window) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The pixmap's save result is not checked, so a screenshot that cannot be written does not
    // fail the test.
    static void Save(QWidget& window, const std::string& name) {
        window.grab().save(QString::fromStdString(::testing::TempDir() + "tally-" + name + ".png"));
    }
};

TEST_F(Rendered, TheMainWindowShowsTheFiguresOfTheForm) {
    frmStats stats(host, "ALICE");
    // Setting value alone does not run the handler, so the test calls chkNear_Click itself. The
    // last expectation checks its effect: txtDateFrom is disabled.
    stats.chkNear.value = true;
    stats.chkNear_Click();
    // The figures are read before the window exists, so the label must show the caption that is
    // already in the form.
    stats.ReadAndShow();
    FormWindow window(stats);
    Show(window);
    Save(window, "main");
    // qobject_cast returns null when the mapped widget is not a QLabel, and ASSERT_NE stops the
    // test there.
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
    // The form's rows from the top down: the recent games, then the months newest first, each
    // bar with its value and its label beside it.
    auto expectDrawnAsTheForm = [&] {
        const std::vector<DrawnBar> drawn = BarsTopDown(*view);
        const ChartSeries& series = month.chtMonth.series.get()[0];
        ASSERT_EQ(drawn.size(), month.chtMonth.categories.get().size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].category, month.chtMonth.categories.get()[i]) << i;
            EXPECT_DOUBLE_EQ(drawn[i].value, series.values[i]) << i;
            // The form's labels can carry leading spaces, such as " 79.50" in the windows test.
            // The drawn text is compared with the trimmed form.
            EXPECT_EQ(drawn[i].label, std::string(TrimSpaces(series.labels[i]))) << i;
        }
    };
    expectDrawnAsTheForm();
    EXPECT_EQ(BarsTopDown(*view).front().category, "直近");
    // As in the windows test, a score chart runs to 180 with 2 decimals.
    EXPECT_EQ(ValueAxisEnd(*view), "180.00");

    // A new selection redraws the bars, its figures with their own decimals.
    month.cboStandard.listIndex = 1;
    month.btnShow_Click();
    window.sync();
    expectDrawnAsTheForm();
    EXPECT_EQ(ValueAxisEnd(*view), "9.000");
    // The old axis' items go once deferred deletes have run.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    Save(window, "month-cricket");
    // This last selection is not synced to the window. It only supplies the game name, type and
    // rows that the history window is built from.
    month.cboStandard.listIndex = 2;
    month.btnShow_Click();

    frmHistory history(host, "ALICE", month.m_strGameName, month.m_iGameType, true,
                       month.strHistoryRows);
    FormWindow list(history);
    Show(list);
    Save(list, "history");
    auto* tree = qobject_cast<QTreeWidget*>(list.widgetFor(history.lstHistory));
    ASSERT_NE(tree, nullptr);
    // The history holds at most the last 30 games.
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

    // The help is one read-only text, selected and copied whole from the keyboard.
    frmStatsHelp help(host);
    FormWindow text(help);
    Show(text);
    Activate(text);
    Save(text, "help");
    auto* viewer = qobject_cast<QTextBrowser*>(text.widgetFor(help.txtHelp));
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isReadOnly());
    EXPECT_EQ(viewer->toPlainText().toStdString(), help.txtHelp.caption.get());
    // Clearing first keeps stale clipboard content from satisfying the final comparison.
    QApplication::clipboard()->clear();
    // The keys are sent to the window and reach whichever widget has focus. The click gives that
    // focus to the text view.
    QTest::mouseClick(viewer->viewport(), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), viewer);
    QTest::keyClick(&text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), help.txtHelp.caption.get());
}

// The period's check boxes work from the keyboard like any check box: Tab reaches them from the
// player box, Space ticks them as a click does.
TEST_F(Rendered, ThePeriodCheckBoxesWorkFromTheKeyboard) {
    frmStats stats(host, "ALICE");
    FormWindow window(stats);
    Show(window);
    Activate(window);
    // Focus starts in the player box, so one Tab moves it to chkNear, the next control in tab
    // order.
    window.widgetFor(stats.txtPlayer)->setFocus();
    auto* near = qobject_cast<QCheckBox*>(window.widgetFor(stats.chkNear));
    auto* today = qobject_cast<QCheckBox*>(window.widgetFor(stats.chkToday));
    ASSERT_NE(near, nullptr);
    ASSERT_NE(today, nullptr);

    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), near);
    // The form's own focus record follows the widget's focus.
    EXPECT_EQ(stats.focus(), &stats.chkNear);
    // Space on a focused check box toggles it and emits clicked, which runs the same handler as a
    // mouse click.
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_TRUE(stats.chkNear.value);
    EXPECT_TRUE(near->isChecked());
    EXPECT_FALSE(window.widgetFor(stats.txtDateFrom)->isEnabled()) << "the click handler ran";
    Save(window, "main-keyboard");

    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), today);
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_TRUE(stats.chkToday.value);
    // chkToday and chkNear exclude each other: ticking one unticks the other, both in the form and
    // in the widget.
    EXPECT_FALSE(stats.chkNear.value);
    EXPECT_FALSE(near->isChecked());
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_FALSE(stats.chkToday.value);
    // With neither box ticked, the date fields are enabled again.
    EXPECT_TRUE(window.widgetFor(stats.txtDateFrom)->isEnabled());
}

}  // namespace
}  // namespace kalv::test
