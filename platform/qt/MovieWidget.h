// The widget of a movie box.
#pragma once

#include <QWidget>

#include "qt/MediaLayer.h"

namespace kalv::qt {

// Black until the first movie, which brings the media layer's video widget in: made up front,
// that widget would start the media framework with the window.
class MovieWidget : public QWidget {
public:
    explicit MovieWidget(QWidget* parent);
    QWidget& video(MediaLayer& media);

private:
    QWidget* video_ = nullptr;
};

}  // namespace kalv::qt
