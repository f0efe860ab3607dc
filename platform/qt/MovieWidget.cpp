/*
 * A box painted black that adds the media layer's video widget to its margin-free layout the first
 * time video() is called.
 */
#include "qt/MovieWidget.h"

#include <QVBoxLayout>

namespace kalv::qt {

MovieWidget::MovieWidget(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

QWidget& MovieWidget::video(MediaLayer& media) {
    // Only the first call makes the widget; later calls return the same one.
    if (video_ == nullptr) {
        video_ = media.makeVideoWidget(this);
        layout()->addWidget(video_);
    }
    return *video_;
}

}  // namespace kalv::qt
