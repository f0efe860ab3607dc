// Helpers shared by the parts of FormWindow: style (colours, text, fonts, palettes, twip
// geometry) and which widgets take the form's keys and clicks.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>
#include <string>

#include "forms/Form.h"

class QWidget;

namespace kalv::qt {

QColor ToQColor(kalv::Color c);
QString ToQString(const std::string& s);
extern const QColor kGrayText;

int FontPixels(double points, double pixelsPerTwip);
QString CaptionText(const std::string& caption);
QString ButtonText(const std::string& caption);
QString FittedButtonText(const QString& text, const QFont& font, int width);
QFont FittedLabelFont(QFont font, const QString& caption, QSize box);
QFont ControlFont(const kalv::Control& c, double pixelsPerTwip);
QRect TwipRect(int left, int top, int width, int height, double pixelsPerTwip);
QPalette ControlPalette(QPalette palette, const kalv::Control& c);
QPalette SharedPalette(const QPalette& palette);
Qt::Alignment ToQtAlignment(kalv::Align align);

bool TakesKeys(const QWidget* w);
bool ClickedByMouseEvents(kalv::ControlKind kind);

}  // namespace kalv::qt
