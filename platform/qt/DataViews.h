// The renderer's widgets for the data views of common/forms/Chart.h: a bar chart drawn with
// Qt Charts, a list of rows and a text viewer.
#pragma once

#include <QWidget>

class QTextBrowser;

#include "forms/Chart.h"

namespace kalv::qt {

QWidget* MakeChartWidget(QWidget& canvas);
void ApplyChart(QWidget& widget, const kalv::Chart& chart);

QWidget* MakeListWidget(QWidget& canvas);
void ApplyList(QWidget& widget, const kalv::ListView& list, double pixelsPerTwip);
// Column widths follow the window's scale.
void ScaleList(QWidget& widget, const kalv::ListView& list, double pixelsPerTwip);

// The one text viewer of the programs, for a form's text views and for the documents they open:
// read-only, its text selected and copied with the mouse or the keyboard, links followed.
QTextBrowser* MakeTextViewer(QWidget& parent);
// Plain text keeps its lines and columns: no wrapping, markup shown as written.
void ShowPlainText(QTextBrowser& viewer, const QString& text);
void ApplyTextView(QWidget& widget, const kalv::TextView& view);

}  // namespace kalv::qt
