#include "qt/QtApp.h"

#include <QApplication>
#include <QScreen>
#include <QStyleFactory>
#include <algorithm>
#include <cmath>

#include "qt/FormWindow.h"
#include "qt/QtHost.h"

namespace kalv::qt {

namespace {

// The design size in pixels, shrunk in proportion when the screen is smaller.
QSize InitialSize(const kalv::Form& form) {
    const double width = form.width() / 15.0;
    const double height = form.height() / 15.0;
    double factor = 1.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        factor = std::min({1.0, available.width() / width, available.height() / height});
    }
    return QSize(static_cast<int>(std::lround(width * factor)),
                 static_cast<int>(std::lround(height * factor)));
}

}  // namespace

int RunApplication(int argc, char** argv, const FormFactory& makeMainForm,
                   const AppOptions& options) {
    QApplication app(argc, argv);
    // Forms pick their own colours; Fusion honours the palette on every kind of widget.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QtHost host;
    std::unique_ptr<kalv::Form> form = makeMainForm(host);
    FormWindow window(*form);
    host.attach(window);
    window.resize(InitialSize(*form));
    if (options.fullScreen) {
        window.showFullScreen();
    } else {
        window.show();
    }
    return QApplication::exec();
}

}  // namespace kalv::qt
