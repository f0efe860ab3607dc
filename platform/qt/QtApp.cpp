#include "qt/QtApp.h"

#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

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
        if (event->isAccepted()) QCoreApplication::quit();
    }
};

// Hands each complete line of standard input on as it arrives, until the input ends.
void WatchInputLines(QObject& owner, const std::function<void(const std::string&)>& onLine) {
    auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &owner);
    auto pending = std::make_shared<std::string>();
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [=] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            notifier->setEnabled(false);
            return;
        }
        pending->append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending->find('\n')) != std::string::npos;) {
            std::string line = pending->substr(0, end);
            pending->erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            onLine(line);
        }
    });
}

// Qt warns at every start when the session has no runtime folder, as on a bare X server. Giving
// it one of our own would hide the sound server from the audio library there, so the warning
// alone is left out.
QtMessageHandler gNextMessageHandler = nullptr;

void QuietMissingRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    if (gNextMessageHandler != nullptr) gNextMessageHandler(type, context, message);
}

// A second start is most likely a player who does not see the running window: it comes to the
// front, showing what this start was asked to show, and the terminal or the session's log says
// why nothing else opened.
void LeaveToRunningCopy(const AppOptions& options, const std::filesystem::path& busFolder,
                        long runningPid) {
    bool shown = false;
    bool handed = false;
    if (!options.runningCaption.empty()) {
        kalv::bus::WindowBus bus(busFolder);
        const kalv::WindowHandle running = bus.FindWindowByCaption(options.runningCaption);
        handed =
            running && !options.handOver.empty() && bus.PostOpenWith(running, options.handOver);
        shown =
            handed || (running && bus.PostMessage(running, kalv::WindowMessage::Activate, 0, 0));
    }
    std::string outcome;
    if (handed) {
        outcome = "; " + options.handOverWhat + " \"" + options.handOver +
                  "\" is handed over to it and its window is brought to the front";
    } else if (shown) {
        outcome = "; its window is brought to the front";
        if (!options.handOver.empty())
            outcome += ", but " + options.handOverWhat + " cannot be handed over";
    }
    const std::string which = runningPid > 0 ? " (process " + std::to_string(runningPid) + ")" : "";
    std::fprintf(stderr, "%s: not started: another copy%s runs on the program folder %s%s\n",
                 options.singleInstanceName.c_str(), which.c_str(), kalv::ProgramFolder().c_str(),
                 outcome.c_str());
}

}  // namespace

int RunApplication(int argc, char** argv, const FormFactory& makeMainForm,
                   const AppOptions& options) {
    // A bus folder that cannot be used is told when the first window fails to join it.
    const std::filesystem::path busFolder = kalv::bus::DefaultBusFolder();
    kalv::bus::PrepareBusFolder(busFolder);
    std::optional<kalv::SingleInstanceLock> instance;
    if (!options.singleInstanceName.empty()) {
        instance.emplace(options.singleInstanceName, kalv::ProgramFolder());
        if (instance->heldElsewhere()) {
            LeaveToRunningCopy(options, busFolder, instance->holderPid());
            return 0;
        }
        if (!instance->taken()) {
            std::fprintf(stderr, "%s: cannot tell whether another copy runs: %s\n",
                         options.singleInstanceName.c_str(), instance->problem().c_str());
        }
    }
    gNextMessageHandler = qInstallMessageHandler(QuietMissingRuntimeFolder);
    QApplication app(argc, argv);
    // Qt takes the desktop's locale; numbers in our files are always written with a point.
    std::setlocale(LC_NUMERIC, "C");
    // Forms pick their own colours; Fusion honours the palette on every kind of widget.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    int code = 0;
    {
        QtHost host(busFolder);
        if (options.playsMedia) host.loadMediaAfterFirstPaint();
        std::unique_ptr<kalv::Form> form = makeMainForm(host);
        MainWindow window(*form);
        host.attach(window);
        host.publish(window);
        if (options.toolWindow) {
            window.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowCloseButtonHint |
                                  (options.stayOnTop ? Qt::WindowStaysOnTopHint : Qt::Widget));
            window.setFixedSize(InitialWindowSize(*form));
            // A window kept at the bottom right places itself.
            const QScreen* screen = QGuiApplication::primaryScreen();
            if (screen != nullptr && !form->windowStyle.bottomRight) {
                QRect frame(QPoint(), window.size());
                frame.moveCenter(screen->availableGeometry().center());
                window.move(frame.topLeft());
            }
        } else {
            window.resize(InitialWindowSize(*form));
            // Under a window manager the title bar comes on top of the design size.
            window.fitFrameToScreen();
        }
        if (options.onInputLine) WatchInputLines(window, options.onInputLine);
        if (options.activateBeforeShow) window.activateBeforeShow();
        if (options.fullScreen) {
            window.setFullScreen(true);
        } else {
            window.show();
        }
        code = QApplication::exec();
    }
    // Our windows, timers and sounds have ended, and the records are written at each game's
    // end. A sound thread held in the media library would hold the library's teardown too.
    if (SoundThreadLeftBehind()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

}  // namespace kalv::qt
