#include "qt/QtApp.h"

#include <QApplication>
#include <QStyleFactory>
#include <cstdio>
#include <optional>

#include "SingleInstance.h"
#include "basProgramFolder.h"
#include "bus/WindowBus.h"
#include "qt/FormWindow.h"
#include "qt/QtHost.h"

namespace kalv::qt {

namespace {

// Closing the main window ends the program, whatever other windows are up.
class MainWindow : public FormWindow {
public:
    using FormWindow::FormWindow;

protected:
    void closeEvent(QCloseEvent* event) override {
        FormWindow::closeEvent(event);
        QCoreApplication::quit();
    }
};

}  // namespace

int RunApplication(int argc, char** argv, const FormFactory& makeMainForm,
                   const AppOptions& options) {
    // A bus folder that cannot be used is told when the first window fails to join it.
    const std::filesystem::path busFolder = kalv::bus::DefaultBusFolder();
    kalv::bus::PrepareBusFolder(busFolder);
    std::optional<kalv::SingleInstanceLock> instance;
    if (!options.singleInstanceName.empty()) {
        instance.emplace(options.singleInstanceName, kalv::ProgramFolder());
        if (instance->heldElsewhere()) return 0;
        if (!instance->taken()) {
            std::fprintf(stderr, "%s: cannot tell whether another copy runs: %s\n",
                         options.singleInstanceName.c_str(), instance->problem().c_str());
        }
    }
    QApplication app(argc, argv);
    // Forms pick their own colours; Fusion honours the palette on every kind of widget.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QtHost host(busFolder);
    std::unique_ptr<kalv::Form> form = makeMainForm(host);
    MainWindow window(*form);
    host.attach(window);
    host.publish(window);
    window.resize(InitialWindowSize(*form));
    if (options.fullScreen) {
        window.showFullScreen();
    } else {
        window.show();
    }
    return QApplication::exec();
}

}  // namespace kalv::qt
