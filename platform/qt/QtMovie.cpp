#include "qt/QtMovie.h"

#include <QUrl>
#include <QVideoWidget>

namespace kalv::qt {

QtMovie::QtMovie(const QString& file, std::function<QWidget*(const kalv::MovieBox&)> widgetOf)
    : widgetOf_(std::move(widgetOf)) {
    player_.setAudioOutput(&audio_);
    player_.setSource(QUrl::fromLocalFile(file));
}

void QtMovie::showIn(kalv::MovieBox& box) {
    if (auto* video = qobject_cast<QVideoWidget*>(widgetOf_(box))) player_.setVideoOutput(video);
}

}  // namespace kalv::qt
