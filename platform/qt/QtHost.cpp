#include "qt/QtHost.h"

#include <poll.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QInputMethod>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

#include "forms/Form.h"
#include "qt/X11Keyboard.h"

namespace kalv::qt {

namespace {

// A form shown modally: its event loop ends when the window closes, by the form or the user.
class ModalWindow : public FormWindow {
public:
    ModalWindow(kalv::Form& form, QWidget* over, QEventLoop& loop)
        : FormWindow(form, over), loop_(loop) {
        // A dialog stays above the window it belongs to, even a full-screen one.
        setWindowFlags(Qt::Dialog);
        setWindowModality(Qt::ApplicationModal);
        setAttribute(Qt::WA_QuitOnClose, false);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        FormWindow::closeEvent(event);
        loop_.quit();
    }

private:
    QEventLoop& loop_;
};

}  // namespace

QtHost::QtHost() : bus_(kalv::bus::DefaultBusFolder()) {}

QtHost::QtHost(const std::filesystem::path& busFolder) : bus_(busFolder) {}

void QtHost::attach(FormWindow& window) { windows_.emplace_back(&window); }

void QtHost::publish(FormWindow& window) { window.joinBus(bus_); }

std::int64_t QtHost::nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::chrono::system_clock::time_point QtHost::wallNow() { return std::chrono::system_clock::now(); }

void QtHost::timerChanged(kalv::Timer& timer) {
    auto [it, created] = timers_.try_emplace(&timer);
    TimerSlot& slot = it->second;
    if (created) {
        slot.form = &timer.form();
        slot.qtimer = new QTimer(&timerOwner_);
        kalv::Timer* t = &timer;
        QObject::connect(slot.qtimer, &QTimer::timeout, slot.qtimer, [this, t] {
            if (t->enabled && t->onTimer) t->onTimer();
            syncWindows();
        });
    }
    if (timer.enabled && timer.interval > 0) {
        slot.qtimer->start(timer.interval);
    } else {
        slot.qtimer->stop();
    }
}

void QtHost::formDestroyed(const kalv::Form& form) {
    std::erase_if(timers_, [&form](const auto& entry) {
        const TimerSlot& slot = entry.second;
        if (slot.form != &form) return false;
        slot.qtimer->stop();
        // The form may be going away from inside this very timer's callback.
        slot.qtimer->deleteLater();
        return true;
    });
}

void QtHost::wait(int ms) {
    // Show what the program set up to be seen during the wait, then block as the original did.
    syncWindows();
    for (const auto& window : windows_) {
        if (window) window->repaint();
    }
    // Messages posted meanwhile are kept for later, not left to fill the windows' queues.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        std::vector<pollfd> fds;
        std::vector<FormWindow*> owners;
        for (const auto& window : windows_) {
            if (window && window->busFd() >= 0) {
                fds.push_back({window->busFd(), POLLIN, 0});
                owners.push_back(window);
            }
        }
        if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) <= 0) continue;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if ((fds[i].revents & POLLIN) != 0) owners[i]->drainBus();
        }
    }
}

void QtHost::doEvents() {
    QCoreApplication::processEvents();
    syncWindows();
}

kalv::WindowHandle QtHost::findWindow(const std::string& caption) {
    return bus_.FindWindowByCaption(caption);
}

bool QtHost::postMessage(kalv::WindowHandle window, kalv::WindowMessage message, int wParam,
                         int lParam) {
    return bus_.PostMessage(window, message, wParam, lParam);
}

void QtHost::beep() { QApplication::beep(); }

void QtHost::messageBox(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok, activeWindow());
    box.exec();
    syncWindows();
}

void QtHost::showModal(kalv::Form& form) {
    QWidget* over = activeWindow();
    QEventLoop loop;
    auto window = std::make_unique<ModalWindow>(form, over, loop);
    // Client areas are centred on each other, so equal frames are centred too.
    QRect area;
    if (over != nullptr) {
        area = over->geometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    QRect geometry(QPoint(), ModalWindowSize(form, dynamic_cast<FormWindow*>(over), area.size()));
    geometry.moveCenter(area.center());
    window->setGeometry(geometry);
    attach(*window);
    publish(*window);
    window->show();
    window->activateWindow();
    loop.exec();
    window.reset();
    syncWindows();
}

void QtHost::closeForm(kalv::Form& form) {
    forgetClosedWindows();
    // Closing may run code that attaches another window, so go through a copy.
    const std::vector<QPointer<FormWindow>> windows = windows_;
    for (const auto& window : windows) {
        if (window && &window->form() == &form) window->close();
    }
}

bool QtHost::lockKeyOn(kalv::LockKey key) { return X11LockKeyOn(key); }

void QtHost::pressLockKey(kalv::LockKey key) { X11PressLockKey(key); }

void QtHost::closeInputMethod() {
    QInputMethod* inputMethod = QGuiApplication::inputMethod();
    inputMethod->reset();
    inputMethod->hide();
}

void QtHost::startProgram(const std::string& path, const std::vector<std::string>& arguments) {
    QStringList args;
    for (const std::string& argument : arguments) args << QString::fromStdString(argument);
    QProcess::startDetached(QString::fromStdString(path), args);
}

void QtHost::openDocument(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file))) showDocument(file);
}

void QtHost::showDocument(const QString& path) {
    if (!QFileInfo(path).isFile()) return;
    // One document window at a time; it has a close button of its own, since without a window
    // manager nothing else could close it.
    delete documentWindow_;
    auto* window = new QWidget(activeWindow(), Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QFileInfo(path).fileName());
    auto* browser = new QTextBrowser(window);
    browser->setOpenExternalLinks(true);
    browser->setSource(QUrl::fromLocalFile(path));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QWidget::close);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        QRect geometry(QPoint(), area.size() * 0.8);
        geometry.moveCenter(area.center());
        window->setGeometry(geometry);
    }
    window->show();
    window->raise();
    window->activateWindow();
    documentWindow_ = window;
}

void QtHost::forgetClosedWindows() {
    std::erase_if(windows_, [](const QPointer<FormWindow>& window) { return window.isNull(); });
}

void QtHost::syncWindows() {
    forgetClosedWindows();
    for (const auto& window : windows_) window->sync();
}

QWidget* QtHost::activeWindow() {
    forgetClosedWindows();
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if ((*it)->isActiveWindow()) return *it;
    }
    return windows_.empty() ? nullptr : windows_.back().data();
}

}  // namespace kalv::qt
