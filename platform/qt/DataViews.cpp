/*
 * Provides the Qt widgets behind the form library's chart, list and text views. ChartWidget
 * rebuilds its bar chart only when the chart data differs from what it last showed. It keeps one
 * text item per labelled bar, placed at the bar's end, and moves them whenever the plot area or
 * the widget size changes. The list view is a flat QTreeWidget that is refilled in full on every
 * apply, with column widths scaled from twips to pixels. A text view replaces its text only when
 * the text has changed.
 */
#include "qt/DataViews.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace kalv::qt {

namespace {

// Red is the low byte, green the next and blue the third: 0x00404040 gives (64, 64, 64), and
// 0x000000FF is pure red.
QColor ToColor(kalv::Color c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// A chart view that keeps the bars' texts at the end of their bars as the plot area changes.
class ChartWidget : public QChartView {
  public:
    explicit ChartWidget(QWidget* parent) : QChartView(parent) {
        setRenderHint(QPainter::Antialiasing);
        chart()->legend()->hide();
        chart()->setMargins(QMargins(2, 2, 2, 2));
        chart()->setBackgroundRoundness(0);
        connect(chart(), &QChart::plotAreaChanged, this, [this] { placeTexts(); });
    }

    void set(const kalv::Chart& data) {
        // With the data unchanged, only the font is applied, and the existing bars and texts stay.
        if (shown_ && categories_ == data.categories.get() && series_ == data.series.get() &&
            axisMax_ == data.axisMax.get() && axisDecimals_ == data.axisDecimals.get() &&
            horizontal_ == data.horizontal.get() && title_ == data.caption.get()) {
            chart()->setFont(font());
            return;
        }
        shown_ = true;
        // Copies are kept for the next comparison.
        categories_ = data.categories;
        series_ = data.series;
        axisMax_ = data.axisMax;
        axisDecimals_ = data.axisDecimals;
        horizontal_ = data.horizontal;
        title_ = data.caption;
        rebuild();
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QChartView::resizeEvent(event);
        placeTexts();
    }

  private:
    void rebuild() {
        QChart& c = *chart();
        // Clearing texts_ deletes the old text items. removeAllSeries deletes the series, but
        // removeAxis does not delete the axis, hence the explicit delete.
        texts_.clear();
        c.removeAllSeries();
        for (QAbstractAxis* axis : c.axes()) {
            c.removeAxis(axis);
            delete axis;
        }
        c.setTitle(QString::fromStdString(title_));
        QAbstractBarSeries* series =
            horizontal_ ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                        : static_cast<QAbstractBarSeries*>(new QBarSeries);
        // A series with fewer values than categories gets 0 for each missing value.
        const std::size_t count = categories_.size();
        for (const kalv::ChartSeries& s : series_) {
            auto* set = new QBarSet(QString::fromStdString(s.name));
            for (std::size_t k = 0; k < count; ++k) {
                const std::size_t i = formIndex(k);
                *set << (i < s.values.size() ? s.values[i] : 0.0);
            }
            set->setColor(ToColor(s.color));
            set->setBorderColor(ToColor(s.color));
            series->append(set);
        }
        series->setBarWidth(0.6);
        c.addSeries(series);
        seriesShown_ = series;

        auto* categories = new QBarCategoryAxis;
        for (std::size_t k = 0; k < count; ++k) {
            categories->append(QString::fromStdString(categories_[formIndex(k)]));
        }
        auto* values = new QValueAxis;
        // A maximum of 0 or less gives a range of 0 to 1. axisDecimals_ 2 gives the format "%.2f",
        // and a negative count gives "%.0f".
        values->setRange(0, axisMax_ > 0 ? axisMax_ : 1.0);
        values->setLabelFormat(QStringLiteral("%.%1f").arg(std::max(axisDecimals_, 0)));
        c.addAxis(categories, horizontal_ ? Qt::AlignLeft : Qt::AlignBottom);
        c.addAxis(values, horizontal_ ? Qt::AlignBottom : Qt::AlignLeft);
        series->attachAxis(categories);
        series->attachAxis(values);

        for (const kalv::ChartSeries& s : series_) {
            // A text is made only for a non-empty label on a positive value that falls within the
            // categories.
            for (std::size_t i = 0; i < s.labels.size() && i < s.values.size() && i < count; ++i) {
                if (s.labels[i].empty() || s.values[i] <= 0) continue;
                auto text = std::make_unique<QGraphicsSimpleTextItem>(
                    QString::fromStdString(s.labels[i]).trimmed(), &c);
                texts_.push_back({std::move(text), s.values[i], static_cast<int>(formIndex(i))});
            }
        }
        placeTexts();
    }

    // Qt lays horizontal bars out from the bottom up, whatever the axis' reverse flag says: the
    // form's categories go in last first, so its first reads at the top. The mapping works both
    // ways (a Qt index to the form's and back).
    std::size_t formIndex(std::size_t k) const {
        // With three categories, Qt's bar 0 is the form's category 2 and Qt's bar 2 is the form's
        // category 0.
        return horizontal_ ? categories_.size() - 1 - k : k;
    }

    // Each text stands a little beyond the end of its bar.
    void placeTexts() {
        // Nothing is placed before the first rebuild, since plotAreaChanged and resize events can
        // come earlier.
        if (seriesShown_ == nullptr) return;
        QChart& c = *chart();
        for (Text& t : texts_) {
            t.item->setFont(font());
            const QPointF point =
                horizontal_ ? QPointF(t.value, t.index) : QPointF(t.index, t.value);
            const QPointF end = c.mapToPosition(point, seriesShown_);
            const QRectF box = t.item->boundingRect();
            if (horizontal_) {
                // Horizontal texts sit 10 pixels past the bar's end, centred on it. Vertical texts
                // sit centred 4 pixels above the bar's top.
                t.item->setPos(end.x() + 10, end.y() - box.height() / 2);
            } else {
                t.item->setPos(end.x() - box.width() / 2, end.y() - box.height() - 4);
            }
        }
    }

    struct Text {
        std::unique_ptr<QGraphicsSimpleTextItem> item;
        double value;
        int index;  // the bar's place in Qt's order
    };

    bool shown_ = false;
    std::vector<std::string> categories_;
    std::vector<kalv::ChartSeries> series_;
    double axisMax_ = 1.0;
    int axisDecimals_ = 0;
    bool horizontal_ = true;
    std::string title_;
    QAbstractBarSeries* seriesShown_ = nullptr;
    std::vector<Text> texts_;
};

// Left, and any value the switch does not name, gives left alignment; all cases are centred
// vertically.
Qt::Alignment CellAlignment(kalv::Align align) {
    switch (align) {
        case kalv::Align::Center:
            return Qt::AlignCenter;
        case kalv::Align::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case kalv::Align::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

QWidget* MakeChartWidget(QWidget& canvas) { return new ChartWidget(&canvas); }

void ApplyChart(QWidget& widget, const kalv::Chart& chart) {
    // The widget must be one made by MakeChartWidget; the cast is not checked.
    static_cast<ChartWidget&>(widget).set(chart);
}

QWidget* MakeListWidget(QWidget& canvas) {
    auto* tree = new QTreeWidget(&canvas);
    // A flat list with no selection. The last column is not stretched, so set widths hold and the
    // horizontal bar appears when needed.
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setSelectionMode(QAbstractItemView::NoSelection);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree->header()->setStretchLastSection(false);
    return tree;
}

void ScaleList(QWidget& widget, const kalv::ListView& list, double pixelsPerTwip) {
    auto& tree = static_cast<QTreeWidget&>(widget);
    const auto& columns = list.columns.get();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // Widths are in twips and rounded to pixels: 1440 twips at 1/15 pixel per twip gives 96.
        tree.setColumnWidth(static_cast<int>(c),
                            static_cast<int>(std::lround(columns[c].width * pixelsPerTwip)));
    }
}

void ApplyList(QWidget& widget, const kalv::ListView& list, double pixelsPerTwip) {
    auto& tree = static_cast<QTreeWidget&>(widget);
    const auto& columns = list.columns.get();
    tree.setHeaderHidden(!list.header);
    tree.setColumnCount(static_cast<int>(columns.size()));
    QStringList titles;
    for (const kalv::ListColumn& column : columns) titles << QString::fromStdString(column.title);
    tree.setHeaderLabels(titles);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        tree.headerItem()->setTextAlignment(static_cast<int>(c), CellAlignment(columns[c].align));
    }
    ScaleList(widget, list, pixelsPerTwip);
    // Every apply rebuilds all rows. Cells beyond the column count are dropped, and a short row
    // leaves its last cells blank.
    tree.clear();
    QList<QTreeWidgetItem*> items;
    for (const auto& row : list.rows.get()) {
        auto* item = new QTreeWidgetItem;
        for (std::size_t c = 0; c < row.size() && c < columns.size(); ++c) {
            item->setText(static_cast<int>(c), QString::fromStdString(row[c]));
            item->setTextAlignment(static_cast<int>(c), CellAlignment(columns[c].align));
        }
        items << item;
    }
    tree.addTopLevelItems(items);
}

QTextBrowser* MakeTextViewer(QWidget& parent) {
    auto* viewer = new QTextBrowser(&parent);
    // Links in the text open outside the viewer.
    viewer->setOpenExternalLinks(true);
    viewer->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    return viewer;
}

void ShowPlainText(QTextBrowser& viewer, const QString& text) {
    // Plain text is shown unwrapped, so long lines scroll sideways.
    viewer.setLineWrapMode(QTextEdit::NoWrap);
    viewer.setPlainText(text);
}

void ApplyTextView(QWidget& widget, const kalv::TextView& view) {
    auto& viewer = static_cast<QTextBrowser&>(widget);
    const QString text = QString::fromStdString(view.caption);
    // Setting the same text again would lose the user's selection and place in it.
    if (viewer.toPlainText() != text) ShowPlainText(viewer, text);
}

}  // namespace kalv::qt
