#include "qt/QtApp.h"

#include <unistd.h>

#include <QApplication>
#include <QStyleFactory>
#include <cstdlib>
#include <optional>
#include <string>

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

// Qt warns at every start when the session has no runtime folder (a bare X server has none):
// a private folder of our own quiets it. Programs started from here keep the bus folder that
// was chosen without it.
void UsePrivateRuntimeFolder(const std::filesystem::path& busFolder) {
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir != nullptr && *dir != '\0') return;
    const std::filesystem::path folder = "/tmp/kalvendo-runtime-" + std::to_string(::getuid());
    // The same checks as for the bus: ours alone, closed to everybody else, no link.
    if (!kalv::bus::PrepareBusFolder(folder).empty()) return;
    ::setenv("KALVENDO_BUS_DIR", busFolder.c_str(), 0);
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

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
    UsePrivateRuntimeFolder(busFolder);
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
        window.setFullScreen(true);
    } else {
        window.show();
    }
    return QApplication::exec();
}

}  // namespace kalv::qt
