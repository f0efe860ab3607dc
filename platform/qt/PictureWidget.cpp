/*
 * Paints a picture box from the state that set() copies in: the background colour, then the image
 * fitted with its aspect kept and centred, then each drawing operation with twips scaled by the
 * setScale factor, then an optional black border. The fitted copy of the image is cached and
 * remade only when the widget's size or the picture path changes.
 */
#include "qt/PictureWidget.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>

#include "qt/FormInternal.h"

namespace kalv::qt {

void PictureWidget::set(const kalv::PictureBox& box) {
    const QString path = ToQString(box.picture);
    // Reloading only on a new path keeps the cached fitted copy across repeated sets; an empty
    // path clears the picture.
    if (path != picturePath_) {
        picturePath_ = path;
        picture_ = path.isEmpty() ? QPixmap() : QPixmap(path);
        scaled_ = QPixmap();
    }
    ops_ = box.drawing;
    border_ = box.border;
    back_ = ToQColor(box.backColor);
    update();
}

void PictureWidget::setScale(double pixelsPerTwip) {
    pixelsPerTwip_ = pixelsPerTwip;
    update();
}

void PictureWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), back_);
    if (!picture_.isNull()) {
        if (scaled_.isNull() || scaledFor_ != size()) {
            scaled_ = picture_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            scaledFor_ = size();
        }
        // For example, a 400x300 image in a 200x200 widget fits to 200x150 and is drawn at y =
        // (200 - 150) / 2 = 25.
        p.drawPixmap((width() - scaled_.width()) / 2, (height() - scaled_.height()) / 2, scaled_);
    }
    p.setRenderHint(QPainter::Antialiasing);
    for (const kalv::DrawOp& op : ops_) draw(p, op);
    if (border_) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        // Shrunk by one pixel so the right and bottom edges fall inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

QPointF PictureWidget::at(const std::pair<int, int>& twips) const {
    return QPointF(twips.first * pixelsPerTwip_, twips.second * pixelsPerTwip_);
}

void PictureWidget::draw(QPainter& p, const kalv::DrawOp& op) const {
    const QColor color = ToQColor(op.color);
    // Pen widths are pixels at the design size.
    p.setPen(QPen(color, std::max(1.0, op.penWidth * 15.0 * pixelsPerTwip_)));
    p.setBrush(op.filled ? QBrush(color) : QBrush(Qt::NoBrush));
    const auto& pts = op.points;
    switch (op.kind) {
        case kalv::DrawOp::Kind::Line:
            if (pts.size() >= 2) p.drawLine(at(pts[0]), at(pts[1]));
            break;
        case kalv::DrawOp::Kind::Ellipse:
            // normalized() lets the two corner points come in either order.
            if (pts.size() >= 2) p.drawEllipse(QRectF(at(pts[0]), at(pts[1])).normalized());
            break;
        case kalv::DrawOp::Kind::Polygon: {
            QPolygonF polygon;
            for (const auto& pt : pts) polygon << at(pt);
            p.drawPolygon(polygon);
            break;
        }
        case kalv::DrawOp::Kind::Text: {
            if (pts.empty()) break;
            QFont textFont = font();
            textFont.setPixelSize(FontPixels(op.fontSize, pixelsPerTwip_));
            p.setFont(textFont);
            p.drawText(QRectF(at(pts[0]), QSizeF()),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, ToQString(op.text));
            break;
        }
    }
}

}  // namespace kalv::qt
