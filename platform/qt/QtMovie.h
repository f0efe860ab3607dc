// A movie played into the video widget of a movie box.
#pragma once

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QWidget>
#include <functional>

#include "host/Host.h"

class QVideoWidget;

namespace kalv::qt {

// The widget of a movie box: black until the first movie, which brings the media framework's
// video widget in. Made up front, that widget would start the framework with the window and
// leave its device watch on every turn of the event loop, movies or not.
class MovieWidget : public QWidget {
public:
    explicit MovieWidget(QWidget* parent);
    QVideoWidget& video();

private:
    QVideoWidget* video_ = nullptr;
};

class QtMovie : public kalv::MoviePlayer {
public:
    // widgetOf finds the widget that shows a movie box (null when none does).
    QtMovie(const QString& file, std::function<QWidget*(const kalv::MovieBox&)> widgetOf);

    void showIn(kalv::MovieBox& box) override;
    // The picture always fills its movie box, which the form places.
    void place(int, int, int, int) override {}
    void play() override { player_.play(); }
    void stop() override { player_.stop(); }
    std::int64_t lengthMs() override { return player_.duration(); }
    std::int64_t positionMs() override { return player_.position(); }

private:
    std::function<QWidget*(const kalv::MovieBox&)> widgetOf_;
    QMediaPlayer player_;
    QAudioOutput audio_;
};

}  // namespace kalv::qt
