// The renderer's widgets for the data views of common/forms/Chart.h: a bar chart drawn with
// Qt Charts and a list of rows.
#pragma once

#include <QWidget>

#include "forms/Chart.h"

namespace kalv::qt {

QWidget* MakeChartWidget(QWidget& canvas);
void ApplyChart(QWidget& widget, const kalv::Chart& chart);

QWidget* MakeListWidget(QWidget& canvas);
void ApplyList(QWidget& widget, const kalv::ListView& list, double pixelsPerTwip);
// Column widths follow the window's scale.
void ScaleList(QWidget& widget, const kalv::ListView& list, double pixelsPerTwip);

}  // namespace kalv::qt
