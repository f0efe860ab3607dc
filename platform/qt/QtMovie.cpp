/*
 * Gives a movie box a black, margin-free widget and plays a file into it. The video widget is made
 * only when a player is first shown in the box, and showIn hands that widget to the player as its
 * video output.
 */
#include "qt/QtMovie.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace kalv::qt {

MovieWidget::MovieWidget(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

QVideoWidget& MovieWidget::video() {
    // Made on the first call and put in the zero-margin layout, so it fills the box.
    if (video_ == nullptr) {
        video_ = new QVideoWidget(this);
        layout()->addWidget(video_);
    }
    return *video_;
}

QtMovie::QtMovie(const QString& file, std::function<QWidget*(const kalv::MovieBox&)> widgetOf)
    : widgetOf_(std::move(widgetOf)) {
    player_.setAudioOutput(&audio_);
    player_.setSource(QUrl::fromLocalFile(file));
}

void QtMovie::showIn(kalv::MovieBox& box) {
    // A null widget, or one that is no MovieWidget, leaves the player without pictures.
    if (auto* frame = dynamic_cast<MovieWidget*>(widgetOf_(box))) player_.setVideoOutput(&frame->video());
}

}  // namespace kalv::qt
