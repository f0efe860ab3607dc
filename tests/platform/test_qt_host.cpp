#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest/QTest>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "qt/InputTime.h"
#include "qt/QtHost.h"
#include "qt/QtSound.h"

namespace kalv::qt {
namespace {

class TickForm : public Form {
  public:
    explicit TickForm(Host& host) : Form(host, "frmTick", 3000, 1500) {
        lblTicks.move(0, 0, 3000, 300);
    }
    Label lblTicks{this, "lblTicks"};
    Timer tmrTick{this, "tmrTick", 10};
};

QString TextOf(FormWindow& window, const Control& control) {
    return static_cast<QLabel*>(window.widgetFor(control))->text();
}

TEST(QtHost, TimersFireThroughOnTimerAndTheirChangesShowUntilDisabled) {
    QtHost host;
    TickForm form(host);
    FormWindow window(form);
    host.attach(window);
    int ticks = 0;
    form.tmrTick.onTimer = [&] {
        ++ticks;
        form.lblTicks.caption = std::to_string(ticks);
        if (ticks == 2) form.tmrTick.enabled = false;
    };
    form.tmrTick.enabled = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks == 2; }, 150));
    QCoreApplication::processEvents();  // the event loop's next turn
    EXPECT_EQ(TextOf(window, form.lblTicks), "2");
    QTest::qWait(40);
    EXPECT_EQ(ticks, 2) << "a disabled timer stays quiet";

    form.lblTicks.caption = "events";
    host.doEvents();
    EXPECT_EQ(TextOf(window, form.lblTicks), "events");
}

TEST(QtHost, ATimerThatStopsAndStartsItselfInItsCallbackKeepsTicking) {
    QtHost host;
    TickForm form(host);
    int ticks = 0;
    // As the scan tick does.
    form.tmrTick.onTimer = [&] {
        form.tmrTick.enabled = false;
        ++ticks;
        form.tmrTick.enabled = true;
    };
    form.tmrTick.enabled = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks == 4; }, 1000));
    form.tmrTick.enabled = false;
}

// A tick that lets events run first thing may find none yet: the loop that ran it looked a
// moment ago. What arrived meanwhile is never kept from a handler that keeps asking for it.
TEST(QtHost, EventsATickLetsRunAreRunByTheNextCallAtTheLatest) {
    QtHost host;
    TickForm form(host);
    bool ran = false;
    int calls = 0;
    form.tmrTick.onTimer = [&] {
        form.tmrTick.enabled = false;
        QMetaObject::invokeMethod(
            qApp, [&] { ran = true; }, Qt::QueuedConnection);
        while (!ran && calls < 5) {
            ++calls;
            host.doEvents();
        }
    };
    form.tmrTick.enabled = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 1000));
    EXPECT_LE(calls, 2);
}

TEST(QtHost, WaitBlocksWithoutRunningTimers) {
    QtHost host;
    TickForm form(host);
    int ticks = 0;
    form.tmrTick.onTimer = [&] { ++ticks; };
    form.tmrTick.enabled = true;
    const auto start = host.nowMs();
    host.wait(30);
    EXPECT_GE(host.nowMs() - start, 30);
    EXPECT_EQ(ticks, 0);
}

// A key of the window system carries its display server's time; one handled late (after a
// hold) counts from when it came.
TEST(QtHost, AWindowSystemKeyArrivesAtItsServerTime) {
    // The server's clock tied to ours by a key handled at once (the tie starts over here, since
    // no server clock is this far behind ours).
    const std::int64_t tied = SteadyMs();
    EXPECT_EQ(ArrivalOfServerTime(1), tied);
    const auto serverNow = [&] { return static_cast<unsigned long>(1 + SteadyMs() - tied); };
    const struct {
        const char* name;
        long stampAgo;  // how long before its handling the key came
        std::int64_t arrivedAgo;
    } cases[] = {
        {.name = "handled at once", .stampAgo = 0, .arrivedAgo = 0},
        {.name = "waited out a hold", .stampAgo = 700, .arrivedAgo = 700},
        {.name = "no stamp", .stampAgo = -1, .arrivedAgo = 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned long stamp = c.stampAgo < 0 ? 0 : serverNow() - static_cast<unsigned long>(c.stampAgo);
        EXPECT_NEAR(static_cast<double>(SteadyMs() - ArrivalOfServerTime(stamp)),
                    static_cast<double>(c.arrivedAgo), 5.0);
    }
}

TEST(QtHost, TimersOfADestroyedFormNeverFire) {
    QtHost host;
    int ticks = 0;
    auto form = std::make_unique<TickForm>(host);
    form->tmrTick.onTimer = [&] { ++ticks; };
    form->tmrTick.enabled = true;
    form.reset();
    QTest::qWait(30);
    EXPECT_EQ(ticks, 0);
}

TEST(QtHost, MessageBoxIsModalOverTheFormWindow) {
    QtHost host;
    TickForm form(host);
    FormWindow window(form);
    host.attach(window);
    window.show();
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Information;
    QWidget* parent = nullptr;
    const auto answer = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text = box->text();
            icon = box->icon();
        }
        parent = modal->parentWidget();
        modal->close();
    };
    QTimer::singleShot(0, answer);
    host.messageBox("Game over", "KALVENDO");
    EXPECT_EQ(title, "KALVENDO");
    EXPECT_EQ(text, "Game over");
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(parent, &window);

    QTimer::singleShot(0, answer);
    host.messageBox("STATS.csv が読み込めません", "MONTHLY STATISTICS", MessageIcon::Error);
    EXPECT_EQ(text, "STATS.csv が読み込めません");
    EXPECT_EQ(icon, QMessageBox::Critical);
}

// A box closes on Enter's key-down; Enter's key-up then reaches the window behind it. The window
// takes keys on their key-up, so a board's START that asked "not ready" would ask again at once.
TEST(QtHost, AKeyThatAnswersAMessageBoxIsTheBoxsAlone) {
    QtHost host;
    TickForm form(host);
    FormWindow window(form);
    host.attach(window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    std::vector<int> keyUps;
    int boxes = 0;
    form.onKeyUp = [&](int vk, int) {
        keyUps.push_back(vk);
        ++boxes;
        host.messageBox("Sorry! 301 is not ready.", "GAME TYPE");
    };
    // A box left up by mistake is closed, so a failure cannot hang the test.
    int leftUp = 0;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            ++leftUp;
            box->close();
        }
    });
    watchdog.start(1000);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        keyUps.clear();
        boxes = 0;
        leftUp = 0;
        // The player answers the box with the key: pressed in the box, let go wherever the
        // keyboard is then (Enter has closed the box by then, the space bar not yet).
        QTimer::singleShot(50, [key, &window] {
            auto target = [&window]() -> QWidget* {
                QWidget* box = QApplication::activeModalWidget();
                if (box == nullptr) return &window;
                return box->focusWidget() != nullptr ? box->focusWidget() : box;
            };
            if (target() == &window) return;
            QTest::keyPress(target(), key);
            QTest::keyRelease(target(), key);
        });
        QTest::keyClick(&window, key);  // the box comes up on the key-up
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(leftUp, 0);
        EXPECT_EQ(keyUps.size(), 1u);
    }
}

// A small dialog: 200 x 100 pixels at the design size, with an OK button that closes it.
class AskForm : public Form {
  public:
    AskForm(Host& host, const std::string& caption) : Form(host, "frmAsk", 3000, 1500) {
        root().caption = caption;
        btnOK.move(900, 900, 1200, 450);
        btnOK.caption = "OK";
        btnOK.onClick = [this] { Close(); };
    }
    Button btnOK{this, "btnOK"};
};

FormWindow* TopModal() { return dynamic_cast<FormWindow*>(QApplication::activeModalWidget()); }

class QtHostModal : public ::testing::Test {
  protected:
    void SetUp() override {
        host.attach(mainWindow);
        mainWindow.setGeometry(100, 80, 600, 400);
        mainWindow.show();
    }

    QtHost host;
    TickForm mainForm{host};
    FormWindow mainWindow{mainForm};
    AskForm ask{host, "Choose"};
};

TEST_F(QtHostModal, AModalFormIsADialogOverTheActiveWindowUntilItClosesItself) {
    QPointer<FormWindow> shown;
    QTimer::singleShot(0, [&] {
        shown = TopModal();
        if (shown) QTest::mouseClick(shown->widgetFor(ask.btnOK), Qt::LeftButton);
    });
    // Set by the click above; read here, where the window still stands.
    QString title;
    QSize size;
    QPoint offCentre;
    QWidget* parent = nullptr;
    ask.btnOK.onClick = [&] {
        title = shown->windowTitle();
        size = shown->size();
        offCentre = shown->frameGeometry().center() - mainWindow.frameGeometry().center();
        parent = shown->parentWidget();
        EXPECT_TRUE(shown->isWindow());
        EXPECT_EQ(shown->windowModality(), Qt::ApplicationModal);
        ask.Close();
    };
    host.showModal(ask);
    EXPECT_EQ(title, "Choose");
    // Twice the owner's scale, so a question reads from the throwing line, but within the owner.
    const double factor = std::min({2.0 * mainWindow.scale(), 0.9 * 600 / 200, 0.9 * 400 / 100});
    EXPECT_NEAR(size.width(), 200 * factor, 1);
    EXPECT_NEAR(size.height(), 100 * factor, 1);
    EXPECT_LE(offCentre.manhattanLength(), 1);
    EXPECT_EQ(parent, &mainWindow);
    EXPECT_TRUE(shown.isNull()) << "the window is destroyed once the form is closed";
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(QtHostModal, ClosingTheWindowEndsTheShowingAndClosingAFormWithoutOneIsHarmless) {
    QPointer<FormWindow> shown;
    QTimer::singleShot(0, [&] {
        shown = TopModal();
        if (shown) shown->close();
    });
    host.showModal(ask);
    EXPECT_TRUE(shown.isNull());

    host.closeForm(ask);
    AskForm never(host, "Never shown");
    host.closeForm(never);
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(QtHostModal, OtherFormsTimersFireWhileAModalFormIsUp) {
    int ticks = 0;
    mainForm.tmrTick.onTimer = [&] {
        mainForm.lblTicks.caption = std::to_string(++ticks);
        if (ticks == 3) ask.Close();
    };
    mainForm.tmrTick.enabled = true;
    // Ends with this test, so it never fires into another one.
    bool watchdog = false;
    QTimer watchdogTimer;
    watchdogTimer.setSingleShot(true);
    QObject::connect(&watchdogTimer, &QTimer::timeout, [&] {
        watchdog = true;
        if (FormWindow* top = TopModal()) top->close();
    });
    watchdogTimer.start(2000);
    host.showModal(ask);
    EXPECT_FALSE(watchdog);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(TextOf(mainWindow, mainForm.lblTicks), "3") << "the main window follows meanwhile";
}

TEST_F(QtHostModal, KeysReachTheModalFormOnTopAndModalFormsNest) {
    AskForm inner(host, "Inner");
    std::vector<std::string> events;
    auto seeTop = [&events] {
        FormWindow* top = TopModal();
        events.push_back(top ? top->windowTitle().toStdString() : "no modal window");
        return top;
    };
    QPointer<FormWindow> outerWindow;
    QPointer<FormWindow> innerWindow;
    ask.onKeyDown = [&](int vk, int) {
        events.push_back("outer " + std::to_string(vk));
        if (vk == 'N') {
            host.showModal(inner);
            events.push_back("inner returned");
        } else if (vk == 27) {
            ask.Close();
        }
    };
    inner.onKeyDown = [&](int vk, int) {
        events.push_back("inner " + std::to_string(vk));
        if (vk == 27) inner.Close();
    };
    QTimer::singleShot(0, [&] {
        outerWindow = seeTop();
        if (!outerWindow) return;
        // Runs inside the inner form's loop.
        QTimer::singleShot(0, [&] {
            innerWindow = seeTop();
            if (!innerWindow) return;
            EXPECT_EQ(innerWindow->parentWidget(), outerWindow);
            QTest::keyClick(innerWindow, Qt::Key_Escape);
        });
        QTest::keyClick(outerWindow, Qt::Key_N);
        if (FormWindow* top = seeTop()) QTest::keyClick(top, Qt::Key_Escape);
    });
    host.showModal(ask);

    const std::vector<std::string> expected = {"Choose",         "outer 78", "Inner",   "inner 27",
                                               "inner returned", "Choose",   "outer 27"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(outerWindow.isNull());
    EXPECT_TRUE(innerWindow.isNull());
}

TEST(QtHost, LockKeysReadOffAndPressesDoNothingWithoutX11) {
    if (QGuiApplication::platformName() == "xcb") GTEST_SKIP() << "runs on X11";
    QtHost host;
    for (LockKey key : {LockKey::NumLock, LockKey::ScrollLock}) {
        EXPECT_FALSE(host.lockKeyOn(key));
        host.pressLockKey(key);
        EXPECT_FALSE(host.lockKeyOn(key));
    }
}

// Toggles the real keyboard's NumLock and puts it back, so it only runs on an X display (for
// instance under xvfb-run with QT_QPA_PLATFORM=xcb). Scroll Lock is left out: common keymaps
// light its indicator only when Scroll_Lock is bound to a modifier.
TEST(QtHost, NumLockTogglesThroughTheXServer) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs X11";
    QtHost host;
    const bool before = host.lockKeyOn(LockKey::NumLock);
    host.pressLockKey(LockKey::NumLock);
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.lockKeyOn(LockKey::NumLock) != before; }, 1000));
    host.pressLockKey(LockKey::NumLock);
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.lockKeyOn(LockKey::NumLock) == before; }, 1000));
}

QTextBrowser* DocumentWindow() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* browser = top->findChild<QTextBrowser*>();
        if (browser != nullptr && top->isVisible()) return browser;
    }
    return nullptr;
}

// Offscreen there is no desktop program for anything, as on a bare X server.
TEST(QtHost, ADocumentNoProgramOpensShowsInAWindowOfOurOwn) {
    if (QGuiApplication::platformName() != "offscreen") GTEST_SKIP() << "a desktop may open it";
    QtHost host;
    QTemporaryDir dir;
    const QString guide = dir.filePath("KALVGUIDE.html");
    QFile file(guide);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><h1>Guide</h1><p>Wiring the board</p></body></html>");
    file.close();

    host.openDocument(dir.filePath("missing.html").toStdString());
    EXPECT_EQ(DocumentWindow(), nullptr);
    host.openDocument(guide.toStdString());
    QTextBrowser* browser = DocumentWindow();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->window()->windowTitle(), "KALVGUIDE.html");
    EXPECT_TRUE(browser->toPlainText().contains("Wiring the board"));
    EXPECT_TRUE(browser->toPlainText().startsWith("Guide")) << "rendered, not shown as source";

    // Its own button closes it.
    auto* buttons = browser->window()->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    QPointer<QWidget> window = browser->window();
    close->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 1000));
}

// A game's report (tmp.txt, from "Ｍ") in our own window: its lines and columns as written, in a
// font of fixed pitch, and markup in it is text.
TEST(QtHost, ATextDocumentShowsItsLinesInAFixedPitchFont) {
    if (QGuiApplication::platformName() != "offscreen") GTEST_SKIP() << "a desktop may open it";
    QtHost host;
    QTemporaryDir dir;
    const QString report = dir.filePath("tmp.txt");
    const QString text = QStringLiteral(
        "[501]  2024/05/01 20:15\n"
        " PLAYER1     WIN   15 DARTS\n"
        " 山田太郎          12 DARTS\n"
        "\n"
        "<b>S20  D20  T20</b>\n");
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();

    host.openDocument(report.toStdString());
    QTextBrowser* browser = DocumentWindow();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->toPlainText(), text);
    EXPECT_EQ(browser->document()->blockCount(), 6);
    // Columns line up: every half-width character one column wide, a full-width one two.
    const QFontMetrics metrics(browser->document()->defaultFont());
    const int column = metrics.horizontalAdvance(QLatin1Char('W'));
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), column);
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char(' ')), column);
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("山")), 2 * column)
        << QFontInfo(browser->document()->defaultFont()).family().toStdString();
    browser->window()->close();
}

TEST(QtHost, StartProgramPassesItsArgumentsAndIgnoresAMissingProgram) {
    QtHost host;
    const auto start = host.nowMs();
    host.startProgram("/nonexistent/KALVIPAD", {"-x"});
    EXPECT_LT(host.nowMs() - start, 1000) << "a missing program neither blocks nor throws";

    QTemporaryDir dir;
    const QString out = dir.filePath("out.txt");
    host.startProgram("/bin/sh",
                      {"-c", "printf '%s' \"$1\" > \"$2\"", "sh", "two words", out.toStdString()});
    QFile file(out);
    ASSERT_TRUE(QTest::qWaitFor([&] { return file.exists() && file.size() > 0; }, 5000));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "two words");
}

}  // namespace
}  // namespace kalv::qt

namespace kalv::qt {
namespace {

// Whatever a sound file turns out to be, playing it never holds the program: no audio output,
// a folder, a missing file, a broken file and a huge one all return at once.
TEST(QtHostSound, SoundsThatCannotPlayAreSkippedAtOnce) {
    QtHost host;
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    std::ofstream(folder + "/broken.wav") << "RIFF, then nothing a player can use";
    std::filesystem::create_directory(folder + "/folder.wav");
    std::filesystem::resize_file(std::filesystem::path(folder + "/broken.wav"), 16);
    { std::ofstream(folder + "/huge.ogg"); }
    std::filesystem::resize_file(std::filesystem::path(folder + "/huge.ogg"),
                                 std::uintmax_t{1} << 30);
    for (const char* name : {"broken.wav", "folder.wav", "missing.wav", "huge.ogg"}) {
        SCOPED_TRACE(name);
        const auto start = std::chrono::steady_clock::now();
        host.playSound(folder + "/" + name, true);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
    host.stopSound();
    EXPECT_EQ(host.openMovie(folder + "/missing.mp4"), nullptr);
    EXPECT_EQ(host.openMovie(folder + "/folder.wav"), nullptr);
}

}  // namespace
}  // namespace kalv::qt

namespace kalv::qt {
namespace {

// The media framework is not loaded before the first picture: a window paints, and only then
// does the sound and movie layer come in, in the background.
TEST(QtHostSound, TheMediaLayerLoadsOnceAWindowHasPainted) {
    const auto loaded = [] { return ::dlopen(kMediaModuleFile, RTLD_NOW | RTLD_NOLOAD) != nullptr; };
    if (loaded()) GTEST_SKIP() << "an earlier test in this process loaded it";
    QtHost host;
    host.loadMediaAfterFirstPaint();
    TickForm form(host);
    FormWindow window(form);
    host.attach(window);
    QTest::qWait(50);
    EXPECT_FALSE(loaded()) << "nothing has painted yet";

    window.show();
    EXPECT_TRUE(QTest::qWaitFor(loaded, 10000));
}

// A held sound lasts as long as the sound its file holds: a header may claim more than follows,
// from a file cut off or written by a careless tool.
TEST(QtHostSound, WavLengthOfTheSoundDataPresent) {
    struct Wav {
        const char* name;
        std::uint32_t byteRate = 44100;
        std::uint32_t claimedBytes = 44100;  // the data chunk's size in the header
        std::uint32_t presentBytes = 44100;  // what follows it in the file
        bool listFirst = false;              // an odd-sized chunk before the format
        bool dataFirst = false;              // the data before its format
        std::size_t cutAt = 0;               // the file ends here, inside its header (0: it does not)
        int expectedMs = 0;
    };
    const Wav cases[] = {
        {.name = "intact one second", .expectedMs = 1000},
        {.name = "after an odd chunk", .claimedBytes = 13230, .presentBytes = 13230, .listFirst = true,
         .expectedMs = 300},
        {.name = "cut off after a tenth", .presentBytes = 4410, .expectedMs = 100},
        {.name = "size patched to nearly 4 GB", .claimedBytes = 0xFFFFFF00u, .presentBytes = 22050,
         .expectedMs = 500},
        {.name = "size patched, no data", .claimedBytes = 0xFFFFFF00u, .presentBytes = 0, .expectedMs = 0},
        {.name = "header claims less", .claimedBytes = 4410, .presentBytes = 44100, .expectedMs = 100},
        {.name = "no byte rate", .byteRate = 0, .expectedMs = -1},
        {.name = "data before format", .dataFirst = true, .expectedMs = -1},
        {.name = "cut inside the format", .cutAt = 30, .expectedMs = -1},
        {.name = "cut inside the data head", .cutAt = 40, .expectedMs = -1},
    };
    QTemporaryDir dir;
    for (const Wav& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes("RIFF\xFF\xFF\xFF\xFFWAVE", 12);
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        auto data = [&] {
            bytes += "data";
            u32(c.claimedBytes);
            bytes += std::string(c.presentBytes, '\0');
        };
        if (c.listFirst) {
            bytes += "LIST";
            u32(3);
            bytes += std::string("abc\0", 4);
        }
        if (c.dataFirst) data();
        bytes += "fmt ";
        u32(16);
        bytes += std::string("\x01\x00\x01\x00", 4);
        u32(c.byteRate / 2);
        u32(c.byteRate);
        bytes += std::string("\x02\x00\x10\x00", 4);
        if (!c.dataFirst) data();
        if (c.cutAt != 0) bytes.resize(c.cutAt);
        const std::filesystem::path file = dir.path().toStdString() + "/sound.wav";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(WavLengthMs(file), c.expectedMs);
    }
    const std::string folder = dir.path().toStdString();
    std::ofstream(folder + "/song.ogg", std::ios::binary) << "OggS";
    EXPECT_EQ(WavLengthMs(folder + "/song.ogg"), -1);
    EXPECT_EQ(WavLengthMs(folder + "/missing.wav"), -1);
}

}  // namespace
}  // namespace kalv::qt
