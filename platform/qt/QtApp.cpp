#include "qt/QtApp.h"

#include <QApplication>
#include <QStyleFactory>
#include <optional>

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
    const std::filesystem::path busFolder = kalv::bus::DefaultBusFolder();
    if (const std::string problem = kalv::bus::PrepareBusFolder(busFolder); !problem.empty()) {
        qWarning("window bus refused, no other program will find this one: %s", problem.c_str());
    }
    std::optional<kalv::bus::SingleInstanceLock> instance;
    if (!options.singleInstanceName.empty()) {
        instance.emplace(options.singleInstanceName, busFolder);
        if (instance->heldElsewhere()) return 0;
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
