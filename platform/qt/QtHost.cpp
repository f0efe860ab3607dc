#include "qt/QtHost.h"

#include <poll.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QInputMethod>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

#include "TextCodec.h"
#include "forms/Form.h"
#include "qt/DataViews.h"
#include "qt/InputTime.h"
#include "qt/MovieWidget.h"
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
        if (event->isAccepted()) loop_.quit();
    }

  private:
    QEventLoop& loop_;
};

constexpr int kHoldStepMs = 5;
// How soon after the event loop ran a timer callback its events count as just looked at.
constexpr qint64 kJustPolledNs = 1'000'000;
// A sound the program waits for never holds it longer than this, whatever the file holds: a hit
// sound is a second or two, and darts thrown during the hold are lost.
constexpr int kLongestHeldSoundMs = 3000;
// A movie loads in a fraction of a second; one that takes longer is given up, not left black.
constexpr int kMovieLoadLimitMs = 3000;

class DepthGuard {
  public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    int& depth_;
};

}  // namespace

QtHost::QtHost() : bus_(kalv::bus::DefaultBusFolder()) {}

QtHost::QtHost(const std::filesystem::path& busFolder) : bus_(busFolder) {}

void QtHost::attach(FormWindow& window) { windows_.emplace_back(&window); }

void QtHost::publish(FormWindow& window) { window.joinBus(bus_); }

std::int64_t QtHost::nowMs() { return SteadyMs(); }

std::chrono::system_clock::time_point QtHost::wallNow() { return std::chrono::system_clock::now(); }

std::int64_t QtHost::inputTimeMs() {
    const std::int64_t arrived = CurrentInputArrival();
    return arrived >= 0 ? arrived : nowMs();
}

double QtHost::randomReal() { return static_cast<double>(random_()) / 4294967296.0; }

void QtHost::timerChanged(kalv::Timer& timer) {
    auto [it, created] = timers_.try_emplace(&timer);
    TimerSlot& slot = it->second;
    if (created) {
        slot.form = &timer.form();
        slot.qtimer = new QTimer(&timerOwner_);
        kalv::Timer* t = &timer;
        QObject::connect(slot.qtimer, &QTimer::timeout, slot.qtimer, [this, t] { fire(t); });
    }
    if (slot.firing) return;
    if (timer.enabled && timer.interval > 0) {
        slot.qtimer->start(timer.interval);
    } else {
        slot.qtimer->stop();
    }
}

// A timer that stops itself while its callback works and starts again at the end, as the scan
// tick does, is not stopped and started on every tick: it just keeps running. What the callback
// changed shows through the windows' own posted sync.
void QtHost::fire(kalv::Timer* timer) {
    if (!timer->enabled || !timer->onTimer) return;
    timers_.at(timer).firing = true;
    QElapsedTimer callback;
    callback.start();
    callbackStart_ = callback;
    freshCallback_ = eventDepth_ == 0;
    timer->onTimer();
    freshCallback_ = false;
    // The callback may have destroyed the timer's form, and with it the timer.
    if (auto it = timers_.find(timer); it != timers_.end() && it->second.firing) {
        it->second.firing = false;
        rearm(*timer, it->second, callback.elapsed());
    }
}

void QtHost::rearm(const kalv::Timer& timer, TimerSlot& slot, std::int64_t callbackMs) {
    if (!timer.enabled || timer.interval <= 0) {
        slot.qtimer->stop();
        return;
    }
    // After a short callback, going on at the old beat is starting again from now within the
    // timer's own precision (5 % of its interval).
    const bool keepBeat = slot.qtimer->isActive() && slot.qtimer->interval() == timer.interval &&
                          callbackMs * 20 <= timer.interval;
    if (!keepBeat) slot.qtimer->start(timer.interval);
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
    holdUntil([] { return false; }, ms);
}

void QtHost::holdUntil(const std::function<bool()>& over, int ms) {
    freshCallback_ = false;
    // Show what the program set up to be seen during the wait, then block as the original did.
    syncWindows();
    for (const auto& window : windows_) {
        if (window) window->repaint();
    }
    // Messages posted meanwhile are kept for later, not left to fill the windows' queues.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (over()) return;
        std::vector<pollfd> fds;
        bool closeRequested = false;
        for (const auto& window : windows_) {
            if (!window || window->busFd() < 0) continue;
            closeRequested |= window->drainBus();
            fds.push_back({window->busFd(), POLLIN, 0});
        }
        // The program is asked to end: what it would wait for no longer matters.
        if (closeRequested) return;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        // A condition is looked at again every few milliseconds.
        ::poll(fds.data(), fds.size(),
               static_cast<int>(std::min<std::int64_t>(left.count(), kHoldStepMs)));
    }
}

void QtHost::playSound(const std::string& path, bool wait) {
    const QtSound::Started sound = sound_.Play(path);
    if (!wait || sound.ticket == 0) return;
    // A sound's own length holds the board exactly; players report their end late or early.
    if (sound.lengthMs >= 0) {
        QtHost::wait(std::min(sound.lengthMs, kLongestHeldSoundMs));
    } else {
        holdUntil([this, ticket = sound.ticket] { return sound_.Over(ticket); },
                  kLongestHeldSoundMs);
    }
}

void QtHost::stopSound() { sound_.Stop(); }

std::unique_ptr<kalv::MoviePlayer> QtHost::openMovie(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file(path);
    if (!std::filesystem::is_regular_file(file, error)) return nullptr;
    MediaLayer* media = sound_.Media();
    if (media == nullptr) return nullptr;
    std::unique_ptr<MediaMovie> movie = media->openMovie(
        QString::fromStdString(path), [this, media](const kalv::MovieBox& box) -> QWidget* {
            for (const auto& window : windows_) {
                if (!window || &window->form() != &box.form()) continue;
                auto* movie = dynamic_cast<MovieWidget*>(window->widgetFor(box));
                return movie != nullptr ? &movie->video(*media) : nullptr;
            }
            return nullptr;
        });
    if (!loaded(*movie)) return nullptr;
    return movie;
}

// The framework learns what the file holds from a stream of its own events. An event loop takes
// them as they come, where doEvents and a wait between would take one per step, and a load of a
// fraction of a second would take many.
bool QtHost::loaded(MediaMovie& movie) {
    freshCallback_ = false;
    if (movie.status() == MediaMovie::Status::Loading && eventDepth_ < kMaxEventDepth) {
        const DepthGuard guard(eventDepth_);
        QEventLoop loop;
        QElapsedTimer loading;
        loading.start();
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (movie.status() != MediaMovie::Status::Loading ||
                loading.elapsed() >= kMovieLoadLimitMs)
                loop.quit();
        });
        look.start(kHoldStepMs);
        loop.exec();
        syncWindows();
    }
    return movie.status() == MediaMovie::Status::Loaded;
}

void QtHost::loadMediaAfterFirstPaint() {
    // Watches every event only until the first paint of a shown window, then goes.
    class FirstPaint : public QObject {
    public:
        FirstPaint(QtSound& sound, QObject* owner) : QObject(owner), sound_(sound) {}

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window()->isVisible()) {
                // Runs after this paint, the window's other paints and their flush to the screen.
                QTimer::singleShot(0, parent(), [&sound = sound_] { sound.LoadMedia(); });
                QCoreApplication::instance()->removeEventFilter(this);
                deleteLater();
            }
            return false;
        }

    private:
        QtSound& sound_;
    };
    QCoreApplication::instance()->installEventFilter(new FirstPaint(sound_, &timerOwner_));
}

void QtHost::doEvents() {
    // The scan tick lets events run first thing, ten times a second: an idle program would run
    // the event loop twice per tick.
    const bool justPolled = freshCallback_ && callbackStart_.nsecsElapsed() < kJustPolledNs;
    freshCallback_ = false;
    if (justPolled) return;  // the windows' posted sync shows what the callback changes
    if (eventDepth_ < kMaxEventDepth) {
        const DepthGuard guard(eventDepth_);
        QCoreApplication::processEvents();
    }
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

void QtHost::messageBox(const std::string& text, const std::string& title, kalv::MessageIcon icon) {
    freshCallback_ = false;
    if (eventDepth_ >= kMaxEventDepth) return;
    const DepthGuard guard(eventDepth_);
    QMessageBox box(icon == kalv::MessageIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok,
                    activeWindow());
    box.exec();
    syncWindows();
}

bool QtHost::showModal(kalv::Form& form) {
    freshCallback_ = false;
    if (eventDepth_ >= kMaxEventDepth) return false;
    const DepthGuard guard(eventDepth_);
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
    return true;
}

void QtHost::closeForm(kalv::Form& form) {
    forgetClosedWindows();
    // Closing may run code that attaches another window, so go through a copy.
    const std::vector<QPointer<FormWindow>> windows = windows_;
    for (const auto& window : windows) {
        if (window && &window->form() == &form) window->closeOnRequest();
    }
}

bool QtHost::lockKeyOn(kalv::LockKey key) { return X11LockKeyOn(key); }

void QtHost::pressLockKey(kalv::LockKey key) { X11PressLockKey(key); }

void QtHost::moveCursorBy(int dx, int dy) { QCursor::setPos(QCursor::pos() + QPoint(dx, dy)); }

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

namespace {

// More than any report or guide; a larger file shows its beginning.
constexpr qint64 kLargestDocument = 16 * 1024 * 1024;

bool IsHtml(const QFileInfo& file) {
    const QString suffix = file.suffix().toLower();
    return suffix == QStringLiteral("html") || suffix == QStringLiteral("htm");
}

// A text file as the programs write and read them: UTF-8, or Shift_JIS from an older install.
QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    QByteArray bytes = file.read(kLargestDocument);
    // Cut at a line's end, not inside a character.
    if (!file.atEnd()) bytes.truncate(bytes.lastIndexOf('\n') + 1);
    return QString::fromStdString(
        kalv::FileTextAsUtf8(std::string_view(bytes.constData(), bytes.size())));
}

// Reports line their columns up by character: half-width one column, full-width two.
QFont FixedPitchFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies(
        {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"), font.family()});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

}  // namespace

void QtHost::showDocument(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return;
    // One document window at a time; it has a close button of its own, since without a window
    // manager nothing else could close it.
    delete documentWindow_;
    auto* window = new QWidget(activeWindow(), Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QFileInfo(path).fileName());
    QTextBrowser* browser = MakeTextViewer(*window);
    if (IsHtml(info)) {
        browser->setSource(QUrl::fromLocalFile(path));
    } else {
        // A text file (a game's report) keeps its lines and columns, where HTML would run them
        // into one paragraph.
        browser->setFont(FixedPitchFont());
        ShowPlainText(*browser, ReadText(path));
    }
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
