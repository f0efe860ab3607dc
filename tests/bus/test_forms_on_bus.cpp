// Forms shown by the Qt side are windows on the bus: found by caption, fed posted messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "bus/WindowBus.h"
#include "qt/FormWindow.h"
#include "qt/QtHost.h"

namespace kalv::qt {
namespace {

namespace fs = std::filesystem;

// Logs every event it gets and shows the last one in a label.
class EchoForm : public Form {
public:
    EchoForm(Host& host, const std::string& caption, std::vector<std::string>& log)
        : Form(host, "frmEcho", 3000, 1500), log_(log) {
        root().caption = caption;
        lblLast.move(0, 0, 3000, 300);
        onKeyDown = [this](int code, int shift) {
            note("down " + std::to_string(code) + " " + std::to_string(shift));
            if (keyDown) keyDown(code);
        };
        onKeyUp = [this](int code, int shift) {
            note("up " + std::to_string(code) + " " + std::to_string(shift));
        };
        onDblClick = [this] { note("dblclick"); };
        onOpenWith = [this](const std::string& text) { note("open " + text); };
        onUnload = [this] { ++unloads; };
    }

    Label lblLast{this, "lblLast"};
    std::function<void(int)> keyDown;
    int unloads = 0;

private:
    void note(const std::string& entry) {
        log_.push_back(entry);
        lblLast.caption = entry;
    }
    std::vector<std::string>& log_;
};

class FormsOnTheBus : public ::testing::Test {
protected:
    test::TempFolder temp;
    fs::path folder = temp.path() / "bus";
    QtHost host{folder};
    bus::WindowBus companion{folder};  // another program on the same bus
    std::vector<std::string> log;
};

TEST_F(FormsOnTheBus, PostedMessagesReachTheFormInOrderOfArrivalAndShowAtOnce) {
    EchoForm form(host, "Echo", log);
    FormWindow window(form);
    host.attach(window);
    host.publish(window);
    window.show();

    const WindowHandle echo = companion.FindWindowByCaption("Echo");
    ASSERT_TRUE(echo);
    EXPECT_TRUE(companion.PostMessage(echo, WindowMessage::KeyDown, 13, 99));
    EXPECT_TRUE(companion.PostMessage(echo, WindowMessage::KeyUp, 13, 0));
    EXPECT_TRUE(companion.PostMessage(echo, WindowMessage::LeftDoubleClick, 0, 0));
    EXPECT_TRUE(companion.PostMessage(echo, WindowMessage::KeyDown, 220, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.size() == 4; }, 2000));
    EXPECT_EQ(log, (std::vector<std::string>{"down 13 0", "up 13 0", "dblclick", "down 220 0"}));
    EXPECT_EQ(static_cast<QLabel*>(window.widgetFor(form.lblLast))->text(), "down 220 0");
}

TEST_F(FormsOnTheBus, TheRegistrationFollowsTheCaption) {
    EchoForm form(host, "　", log);
    FormWindow window(form);
    host.publish(window);
    const WindowHandle blank = host.findWindow("　");
    ASSERT_TRUE(blank);

    form.root().caption = "Kalvendo";
    window.sync();
    EXPECT_FALSE(companion.FindWindowByCaption("　"));
    EXPECT_FALSE(host.postMessage(blank, WindowMessage::KeyDown, 1, 0));
    EXPECT_TRUE(host.postMessage(host.findWindow("Kalvendo"), WindowMessage::KeyDown, 2, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.empty(); }, 2000));
    EXPECT_EQ(log, std::vector<std::string>{"down 2 0"});

    form.root().caption = "";
    window.sync();
    EXPECT_TRUE(companion.LiveCaptions().empty()) << "an empty caption is not on the bus";

    // A caption a live window holds stays with that window.
    auto holder = companion.Register("Held");
    form.root().caption = "Held";
    window.sync();
    EXPECT_TRUE(
        companion.PostMessage(companion.FindWindowByCaption("Held"), WindowMessage::KeyDown, 3, 0));
    EXPECT_EQ(holder->ReadPending().size(), 1u);
}

TEST_F(FormsOnTheBus, ACloseRequestClosesTheWindowAsItsUserWouldAndUnloadsOnce) {
    EchoForm form(host, "Closing", log);
    FormWindow window(form);
    host.attach(window);
    host.publish(window);
    window.show();
    int asked = 0;
    form.onUserClose = [&] {
        ++asked;
        return false;
    };
    bool foundBeforeUnload = false;
    form.onQueryUnload = [&] {
        foundBeforeUnload = static_cast<bool>(companion.FindWindowByCaption("Closing"));
    };
    bool stillFoundInUnload = true;
    form.onUnload = [&] {
        ++form.unloads;
        stillFoundInUnload = static_cast<bool>(companion.FindWindowByCaption("Closing"));
    };

    const WindowHandle closing = companion.FindWindowByCaption("Closing");
    EXPECT_TRUE(companion.PostMessage(closing, WindowMessage::Close, 0, 0));
    EXPECT_TRUE(companion.PostMessage(closing, WindowMessage::KeyDown, 1, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
    QCoreApplication::processEvents();
    EXPECT_EQ(form.unloads, 1);
    EXPECT_EQ(asked, 0) << "another program's close request is not put to the user";
    EXPECT_TRUE(foundBeforeUnload) << "a last word to another program finds the window whole";
    EXPECT_FALSE(stillFoundInUnload) << "the window leaves the bus before its form unloads";
    EXPECT_TRUE(log.empty()) << "nothing reaches a closed window";
    EXPECT_FALSE(companion.FindWindowByCaption("Closing"));

    window.close();
    form.root().caption = "Reopened?";
    window.sync();
    EXPECT_EQ(form.unloads, 1);
    EXPECT_TRUE(companion.LiveCaptions().empty());
}

TEST_F(FormsOnTheBus, AModalFormIsOnTheBusWhileTheMainWindowKeepsGettingItsMessages) {
    EchoForm mainForm(host, "Main", log);
    FormWindow mainWindow(mainForm);
    host.attach(mainWindow);
    host.publish(mainWindow);
    mainWindow.show();

    std::vector<std::string> askLog;
    EchoForm ask(host, "Choose", askLog);
    ask.keyDown = [&](int) { log.push_back("ask got a key"); };
    mainForm.keyDown = [&](int code) {
        if (code == 1) {
            host.showModal(ask);
            log.push_back("modal over");
        } else if (code == 2) {
            // The program posts to its own modal window, as a companion would.
            const WindowHandle choose = host.findWindow("Choose");
            log.push_back(choose ? "Choose found" : "Choose missing");
            host.postMessage(choose, WindowMessage::KeyDown, 7, 0);
            host.postMessage(choose, WindowMessage::Close, 0, 0);
        }
    };
    // Ends a showing that would otherwise never end, so a failure cannot hang the run.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        log.push_back("watchdog");
        host.closeForm(ask);
    });
    watchdog.start(3000);

    // Both arrive together; the second is for the main window while the first's modal is up.
    const WindowHandle main = companion.FindWindowByCaption("Main");
    EXPECT_TRUE(companion.PostMessage(main, WindowMessage::KeyDown, 1, 0));
    EXPECT_TRUE(companion.PostMessage(main, WindowMessage::KeyDown, 2, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.size() >= 5; }, 5000))
        << ::testing::PrintToString(log);
    EXPECT_EQ(log, (std::vector<std::string>{"down 1 0", "down 2 0", "Choose found",
                                             "ask got a key", "modal over"}));
    EXPECT_EQ(askLog, std::vector<std::string>{"down 7 0"});
    EXPECT_EQ(ask.unloads, 1);
    EXPECT_FALSE(companion.FindWindowByCaption("Choose"));
    EXPECT_TRUE(companion.FindWindowByCaption("Main"));
}

TEST_F(FormsOnTheBus, WhileTheProgramWaitsMessagesAreKeptNotDroppedAndComeAfterwards) {
    EchoForm form(host, "Waiting", log);
    FormWindow window(form);
    host.attach(window);
    host.publish(window);

    // Far more messages than a socket's queue holds, from another program, during one wait.
    constexpr int kMessages = 40;
    std::atomic<int> posted{0};
    std::atomic<bool> queueFull{false};
    std::thread companionThread([&] {
        bus::WindowBus other{folder};
        const WindowHandle waiting = other.FindWindowByCaption("Waiting");
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (posted < kMessages && std::chrono::steady_clock::now() < giveUp) {
            if (other.PostMessage(waiting, WindowMessage::KeyDown, posted, 0)) {
                ++posted;
            } else {
                queueFull = true;
                std::this_thread::yield();
            }
        }
    });
    // No events run here, so the socket fills up before the wait begins.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!queueFull && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(queueFull);
    host.wait(1000);
    const int postedDuringWait = posted;
    companionThread.join();
    EXPECT_EQ(postedDuringWait, kMessages);
    EXPECT_TRUE(log.empty()) << "nothing runs during a wait";

    ASSERT_TRUE(QTest::qWaitFor([&] { return log.size() == kMessages; }, 2000));
    for (int i = 0; i < kMessages; ++i) EXPECT_EQ(log[i], "down " + std::to_string(i) + " 0");
}

// A dart that comes while the program holds is handled after the hold, but the board's quiet
// time counts from when it came.
TEST_F(FormsOnTheBus, AKeyPostedDuringAWaitCountsFromItsArrival) {
    EchoForm form(host, "Holding", log);
    FormWindow window(form);
    host.attach(window);
    host.publish(window);
    std::int64_t handledAt = 0;
    std::int64_t arrivedAt = 0;
    form.keyDown = [&](int) {
        handledAt = host.nowMs();
        arrivedAt = host.inputTimeMs();
    };
    const std::int64_t start = host.nowMs();
    std::thread companionThread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        bus::WindowBus other{folder};
        other.PostMessage(other.FindWindowByCaption("Holding"), WindowMessage::KeyDown, 220, 0);
    });
    host.wait(800);
    companionThread.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.empty(); }, 2000));
    EXPECT_GE(handledAt - start, 800);
    EXPECT_GE(arrivedAt - start, 200);
    EXPECT_LT(arrivedAt - start, 600);
    // Outside input the time is the present.
    EXPECT_GE(host.inputTimeMs(), handledAt);
}

TEST_F(FormsOnTheBus, AHandlerThatLetsEventsRunNestsOnlySoDeepWhileMessagesPourIn) {
    EchoForm form(host, "Nesting", log);
    FormWindow window(form);
    host.attach(window);
    host.publish(window);
    int depth = 0;
    int deepest = 0;
    EchoForm question(host, "Question", log);
    // Where nothing nests any more, no modal window comes up either: both return at once.
    auto modalsAtTheBottom = [&] {
        const auto start = std::chrono::steady_clock::now();
        host.messageBox("deep", "deep");
        host.showModal(question);
        return std::chrono::steady_clock::now() - start;
    };
    std::chrono::steady_clock::duration modalTime{};
    form.keyDown = [&](int) {
        ++depth;
        deepest = std::max(deepest, depth);
        if (depth == QtHost::kMaxEventDepth + 1) modalTime = std::max(modalTime, modalsAtTheBottom());
        host.doEvents();
        --depth;
    };
    // A modal window that did come up is closed after a while, as its user would.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    closer.start(2000);
    // Another program posts as fast as the socket takes them.
    constexpr int kMessages = 100;
    std::thread companionThread([&] {
        bus::WindowBus other{folder};
        const WindowHandle nesting = other.FindWindowByCaption("Nesting");
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int i = 0; i < kMessages && std::chrono::steady_clock::now() < giveUp;) {
            if (other.PostMessage(nesting, WindowMessage::KeyDown, i, 0)) {
                ++i;
            } else {
                std::this_thread::yield();
            }
        }
    });
    const bool allArrived = QTest::qWaitFor([&] { return log.size() == kMessages; }, 10000);
    companionThread.join();
    ASSERT_TRUE(allArrived) << log.size();
    // The outermost handler runs from the program's own loop, each deeper one from a doEvents.
    EXPECT_EQ(deepest, QtHost::kMaxEventDepth + 1);
    EXPECT_LT(modalTime, std::chrono::seconds(1));
    // Every message arrives, in order, even those that came while the nesting was full.
    for (int i = 0; i < kMessages; ++i) EXPECT_EQ(log[i], "down " + std::to_string(i) + " 0");
}

// A board behind a companion program (the USB driver posts its keys to the main window) answers
// a message box as a keyboard would: Enter on its key-down, the space bar on its key-up. Neither
// the key nor its key-up acts in the window behind, which would ask again at once.
TEST_F(FormsOnTheBus, KeysPostedWhileAMessageBoxIsUpAnswerItAndStopThere) {
    EchoForm form(host, "Board", log);
    FormWindow window(form);
    host.attach(window);
    host.publish(window);
    window.show();
    const WindowHandle board = companion.FindWindowByCaption("Board");
    ASSERT_TRUE(board);
    auto press = [&](int code) {
        EXPECT_TRUE(companion.PostMessage(board, WindowMessage::KeyDown, code, 0));
        EXPECT_TRUE(companion.PostMessage(board, WindowMessage::KeyUp, code, 0));
    };
    int boxes = 0;
    int answer = 0;
    // The window asks on the key-up of its START keys, as the scoring program's does.
    form.onKeyUp = [&](int code, int) {
        log.push_back("up " + std::to_string(code));
        if (code != 13 && code != 32) return;
        if (++boxes == 1) {
            // At the board meanwhile: a segment, the key that answers, and a mark to wait for
            // (messages arrive in order: once B is in, the answer's key-up has been handled).
            QTimer::singleShot(50, [&] {
                press('A');
                press(answer);
                EXPECT_TRUE(companion.PostMessage(board, WindowMessage::KeyDown, 'B', 0));
            });
        }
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
    for (const int code : {13, 32}) {
        SCOPED_TRACE(code);
        log.clear();
        boxes = 0;
        leftUp = 0;
        answer = code;
        press(code);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !log.empty() && log.back() == "down 66 0"; }, 5000))
            << ::testing::PrintToString(log);
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(leftUp, 0);
        EXPECT_EQ(log, (std::vector<std::string>{"down " + std::to_string(code) + " 0",
                                                 "up " + std::to_string(code), "down 66 0"}));
    }
}

// A second copy of a program brings the running one's window to the front; one started with a
// command line hands it over too, and only that reaches the form.
TEST_F(FormsOnTheBus, ASecondCopyBringsTheWindowToTheFrontAndHandsOverItsText) {
    EchoForm form(host, "Running", log);
    FormWindow window(form);
    host.attach(window);
    host.publish(window);
    window.show();
    std::vector<std::string> otherLog;
    EchoForm otherForm(host, "Other", otherLog);
    FormWindow other(otherForm);
    other.show();
    struct Case {
        const char* what;
        std::function<bool(WindowHandle)> post;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {.what = "activate",
         .post =
             [&](WindowHandle w) {
                 return companion.PostMessage(w, WindowMessage::Activate, 0, 0);
             },
         .log = {}},
        {.what = "open with",
         .post = [&](WindowHandle w) { return companion.PostOpenWith(w, "山田 太郎"); },
         .log = {"open 山田 太郎"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        EXPECT_TRUE(c.post(companion.FindWindowByCaption("Running")));
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_TRUE(QTest::qWaitFor([&] { return log == c.log; }, 2000))
            << ::testing::PrintToString(log);
    }
    EXPECT_EQ(static_cast<QLabel*>(window.widgetFor(form.lblLast))->text(),
              QString::fromUtf8("open 山田 太郎"));
}

TEST_F(FormsOnTheBus, ACloseRequestEndsAWaitAndThenClosesTheWindow) {
    EchoForm form(host, "Closing", log);
    FormWindow window(form);
    host.attach(window);
    host.publish(window);
    window.show();
    const WindowHandle closing = companion.FindWindowByCaption("Closing");
    ASSERT_TRUE(companion.PostMessage(closing, WindowMessage::Close, 0, 0));
    const auto start = std::chrono::steady_clock::now();
    host.wait(30000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.unloads == 1; }, 2000));
}

}  // namespace
}  // namespace kalv::qt
