#include "qt/QtApp.h"

#include <QApplication>
#include <QStyleFactory>

#include "qt/FormWindow.h"
#include "qt/QtHost.h"

namespace kalv::qt {

int RunApplication(int argc, char** argv, const FormFactory& makeMainForm,
                   const AppOptions& options) {
    QApplication app(argc, argv);
    // Forms pick their own colours; Fusion honours the palette on every kind of widget.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QtHost host;
    std::unique_ptr<kalv::Form> form = makeMainForm(host);
    FormWindow window(*form);
    host.attach(window);
    window.resize(InitialWindowSize(*form));
    if (options.fullScreen) {
        window.showFullScreen();
    } else {
        window.show();
    }
    return QApplication::exec();
}

}  // namespace kalv::qt
