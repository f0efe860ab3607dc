#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QtTest/QTest>
#include <memory>
#include <string>

#include "qt/QtHost.h"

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

QString TextOf(const FormWindow& window, const Control& control) {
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
    EXPECT_EQ(TextOf(window, form.lblTicks), "2");
    QTest::qWait(40);
    EXPECT_EQ(ticks, 2) << "a disabled timer stays quiet";

    form.lblTicks.caption = "events";
    host.doEvents();
    EXPECT_EQ(TextOf(window, form.lblTicks), "events");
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
    QWidget* parent = nullptr;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
        parent = modal->parentWidget();
        modal->close();
    });
    host.messageBox("Game over", "KALVENDO");
    EXPECT_EQ(title, "KALVENDO");
    EXPECT_EQ(text, "Game over");
    EXPECT_EQ(parent, &window);
}

}  // namespace
}  // namespace kalv::qt
