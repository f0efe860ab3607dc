// The driver's window as the renderer shows it: the debug display is tidy at its design size,
// a click on an output button reaches the board, and a board that does not work is told in a
// window at the bottom right that holds the whole text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QScreen>
#include <QtTest/QTest>
#include <string>
#include <utility>
#include <vector>

#include "ProgramScope.h"
#include "TempFolder.h"
#include "TestHost.h"
#include "basProgramFolder.h"
#include "basSimulatedBoard.h"
#include "frmUSBIO.h"
#include "qt/FormWindow.h"

namespace kalv::qt {
namespace {

// The form runs in debug mode at its initial size. The simulated contact 0x21 is pressed and the
// test host is advanced by settings.INTERVAL before the layout is checked, so the layout is
// checked with a contact already on the board.
TEST(RenderedUsbWindow, TheDebugDisplayIsTidyAndItsButtonsSetTheOutputs) {
    test::TempFolder folder;
    test::ProgramScope scope{folder.path()};
    test::TestHost host;
    SimulatedBoard sim{BoardLayout{}};
    UsbBoard board{sim, BoardLayout{}};
    UsbSettings settings;
    settings.DEBUG_MODE = true;
    frmUSBIO form(host, settings, board);
    FormWindow window(form);
    window.resize(InitialWindowSize(form));
    window.show();
    form.Form_Activate();
    sim.Press(0x21);
    host.advance(settings.INTERVAL);
    window.sync();

    // Each checked widget's rectangle is kept with a "name(index)" label, so every later widget is
    // tested for overlap against all earlier ones.
    std::vector<std::pair<QRect, std::string>> boxes;
    for (Control* c : form.controls()) {
        // The root control covers the whole window and would overlap every child, so it is
        // skipped; hidden controls are skipped too, since only what is shown must be tidy.
        if (c == &form.root() || !c->isShown()) continue;
        QWidget* widget = window.widgetFor(*c);
        if (widget == nullptr) continue;
        const QRect rect = widget->geometry();
        const std::string name = c->name() + "(" + std::to_string(c->index()) + ")";
        EXPECT_TRUE(QRect(QPoint(), window.size()).contains(rect)) << name << " outside";
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A label counts as cut when its text, measured in the label's own font, is wider than
            // the label.
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), rect.width())
                << name << " cut: " << label->text().toStdString();
        }
        for (const auto& [other, otherName] : boxes) {
            EXPECT_FALSE(rect.intersects(other)) << name << " overlaps " << otherName;
        }
        boxes.emplace_back(rect, name);
    }
    // Eleven shown controls with widgets are expected, so a control that goes missing or hidden
    // fails here even if the rest is tidy.
    EXPECT_EQ(boxes.size(), 1u + 4 + 3 + 3);
    window.grab().save(QString::fromStdString(::testing::TempDir() + "usbio-debug.png"));

    // Clearing the record first means only the writes caused by the click are compared.
    sim.writes.clear();
    QTest::mouseClick(window.widgetFor(form.Command1[2]), Qt::LeftButton);
    window.sync();
    // One click on the third output button must produce exactly one write, the value 11.
    EXPECT_EQ(sim.writes, (std::vector<int>{11}));
    EXPECT_EQ(qobject_cast<QAbstractButton*>(window.widgetFor(form.Command1[2]))->text(), "0");
}

// There are two failing starts, an unplugged board and a plugged board whose opening is refused
// with a message. Either one must show the window at its initial size in the bottom-right corner
// of the screen's work area. Once the board works, the window must be hidden without moving or
// resizing.
TEST(RenderedUsbWindow, AProblemShowsWholeAtTheBottomRightUntilTheBoardAnswers) {
    struct Case {
        const char* name;
        bool plugged;
        std::string refusal;
    };
    const Case cases[] = {
        {.name = "missing", .plugged = false, .refusal = ""},
        {.name = "not-permitted", .plugged = true, .refusal = "permission denied on /dev/hidraw0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        test::ProgramScope scope{folder.path()};
        test::TestHost host;
        SimulatedBoard sim{BoardLayout{}};
        sim.Plug(c.plugged);
        sim.strOpenRefusal = c.refusal;
        UsbBoard board{sim, BoardLayout{}};
        UsbSettings settings;
        // The driver's complaints go to stderr, so they are captured here and discarded after
        // recovery, which keeps the test output readable.
        testing::internal::CaptureStderr();
        frmUSBIO form(host, settings, board);
        FormWindow window(form);
        window.show();
        form.Form_Activate();
        window.sync();

        const QRect work = window.screen()->availableGeometry();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.size(), InitialWindowSize(form));
        // The frame geometry includes the window decorations, so it is the outer corner that must
        // meet the work area's corner.
        EXPECT_EQ(window.frameGeometry().bottomRight(), work.bottomRight());
        auto* text = qobject_cast<QLabel*>(window.widgetFor(form.lblCounter));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(QRect(QPoint(), window.size()).contains(text->geometry()));
        // At 96 dpi, 10 pt is 10 × 96 / 72 = 13.3 pixels, which gives the expected 13.
        EXPECT_EQ(text->font().pixelSize(), 13) << "the window holds the text at its size (10 pt)";
        window.grab().save(
            QString::fromStdString(::testing::TempDir() + "usbio-" + c.name + ".png"));

        sim.Plug(true);
        sim.strOpenRefusal.clear();
        // The test expects the driver to find the board again within ten polling intervals.
        host.advance(10 * settings.INTERVAL);
        window.sync();
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(window.isVisible()) << "hidden again once the board answers";
        EXPECT_EQ(window.size(), InitialWindowSize(form));
        EXPECT_EQ(window.frameGeometry().bottomRight(), work.bottomRight());
    }
}

}  // namespace
}  // namespace kalv::qt
