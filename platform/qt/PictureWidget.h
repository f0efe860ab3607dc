// The widget of a picture box.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

#include "forms/Form.h"

class QPainter;

namespace kalv::qt {

// A picture box: its image fitted into the box, then its display list drawn over it.
class PictureWidget : public QWidget {
public:
    using QWidget::QWidget;

    void set(const kalv::PictureBox& box);
    void setScale(double pixelsPerTwip);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPointF at(const std::pair<int, int>& twips) const;
    void draw(QPainter& p, const kalv::DrawOp& op) const;

    QString picturePath_;
    QPixmap picture_;
    QPixmap scaled_;
    QSize scaledFor_;
    std::vector<kalv::DrawOp> ops_;
    bool border_ = false;
    QColor back_;
    double pixelsPerTwip_ = 1.0 / 15.0;
};

}  // namespace kalv::qt
