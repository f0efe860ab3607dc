// The pad's windows as the renderer shows them: window flags, the board picture at each size
// under real mouse events, typing into the score boxes. Screenshots go to the test's temp folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest/QTest>
#include <memory>
#include <string>
#include <vector>

#include "PadFixture.h"
#include "basBoardPicture.h"
#include "basDirectInputMain.h"
#include "basIniFileAPI.h"
#include "frmDirectInput.h"
#include "frmDirectInput2.h"
#include "frmDirectInput3.h"
#include "qt/FormWindow.h"

namespace kalv::test {
namespace {

using qt::FormWindow;

class PadWindows : public PadTest {
  protected:
    void SetUp() override {
        PadTest::SetUp();
        host.registerWindow(MainCaption);
    }

    static void Show(FormWindow& window) {
        window.resize(qt::InitialWindowSize(window.form()));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.form().onActivate();
        window.sync();
    }

    static void Save(QWidget& window, const std::string& name) {
        window.grab().save(QString::fromStdString(::testing::TempDir() + name + ".png"));
    }
};

Button& ExitButton(Form& form) {
    if (auto* board = dynamic_cast<frmDirectInput*>(&form)) return board->btnExit;
    return dynamic_cast<frmDirectInput2&>(form).btnExit;
}

// Where the pad's windows stand, with their frames: in their corner of the screen's work area.
QPoint CornerOf(const FormWindow& window) {
    const QRect work = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    return window.form().windowStyle.corner == Form::WindowStyle::Corner::TopRight
               ? frame.topRight() - work.topRight()
               : frame.bottomLeft() - work.bottomLeft();
}

TEST_F(PadWindows, StayOnTopInTheirCornerWithoutMinimiseOrMaximiseAndOnlyTheTypedOneTakesTheFocus) {
    frmDirectInput3 buttons(host);
    frmDirectInput board(host);
    frmDirectInput2 entry(host, false);
    struct Case {
        Form& form;
        bool takesFocus;
        bool titleBar;  // with a close box; the others close by their own exit button
    };
    const Case cases[] = {{.form = buttons, .takesFocus = false, .titleBar = true},
                          {.form = board, .takesFocus = false, .titleBar = false},
                          {.form = entry, .takesFocus = true, .titleBar = false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.name());
        FormWindow window(c.form);
        const Qt::WindowFlags flags = window.windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_EQ(flags.testFlag(Qt::WindowDoesNotAcceptFocus), !c.takesFocus);
        EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(flags.testFlag(Qt::WindowSystemMenuHint), c.titleBar);
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.titleBar);
        EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), !c.titleBar);
        // A size of its own, which no window manager offers to change.
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
        EXPECT_EQ(window.size(), QSize(c.form.width() / 15, c.form.height() / 15));
        Show(window);
        EXPECT_EQ(window.windowTitle().toStdString(), PadCaption);
        EXPECT_EQ(CornerOf(window), QPoint(0, 0));
        Save(window, "pad-" + c.form.name());
    }
}

// However the window closes, the scoring program hears of it once, except when it asked for the
// close itself: the board-picture and score-entry windows then say nothing.
TEST_F(PadWindows, EveryWayOfLeavingAWindowTellsTheMainWindowOnce) {
    enum class Way { ExitButton, Desktop, CloseRequest };
    struct Case {
        const char* what;
        int directSize;
        Way way;
        std::size_t notices;
    };
    const Case cases[] = {
        {.what = "segment buttons, close box", .directSize = 1, .way = Way::Desktop, .notices = 1},
        {.what = "segment buttons, asked", .directSize = 1, .way = Way::CloseRequest, .notices = 1},
        {.what = "board, exit button", .directSize = 2, .way = Way::ExitButton, .notices = 1},
        {.what = "board, desktop", .directSize = 2, .way = Way::Desktop, .notices = 1},
        {.what = "board, asked", .directSize = 2, .way = Way::CloseRequest, .notices = 0},
        {.what = "score entry, exit button", .directSize = 3, .way = Way::ExitButton, .notices = 1},
        {.what = "score entry, desktop", .directSize = 3, .way = Way::Desktop, .notices = 1},
        {.what = "score entry, asked", .directSize = 3, .way = Way::CloseRequest, .notices = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost fresh;
        fresh.registerWindow(MainCaption);
        Settings("DIRECT_SIZE=" + std::to_string(c.directSize) + "\r\nBOARD_SIZE=1\r\n");
        const std::unique_ptr<Form> form = MakePadWindow(fresh, ReadPadSettings());
        FormWindow window(*form);
        Show(window);
        auto* board = dynamic_cast<frmDirectInput*>(form.get());
        if (board != nullptr)
            QTest::mouseClick(window.widgetFor(board->btnChgSize), Qt::LeftButton);
        switch (c.way) {
            case Way::ExitButton:
                QTest::mouseClick(window.widgetFor(ExitButton(*form)), Qt::LeftButton);
                // The form asked its host to close it: the window closes as asked.
                ASSERT_EQ(fresh.closed.size(), 1u);
                window.closeOnRequest();
                break;
            case Way::Desktop:
                window.close();
                break;
            case Way::CloseRequest:
                window.closeOnRequest();
                break;
        }
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(fresh.posted(MainCaption).size(), c.notices);
        for (const PostedMessage& m : fresh.posted(MainCaption)) {
            EXPECT_EQ(m.message, WindowMessage::LeftDoubleClick);
        }
        // The board keeps its size however it closes.
        if (board != nullptr) {
            EXPECT_EQ(ReadProfileValue("BUTTON", "BOARD_SIZE"), "2");
        }
    }
}

TEST_F(PadWindows, TheBoardAtEachSizeTakesClicksOnTheSegmentUnderTheMouse) {
    frmDirectInput pad(host);
    FormWindow window(pad);
    Show(window);
    QWidget* picture = window.widgetFor(pad.imgBoard);
    ASSERT_NE(picture, nullptr);
    // A caption wider than its button breaks between words.
    auto* change = qobject_cast<QPushButton*>(window.widgetFor(pad.btnPlayerChg));
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->text().replace('\n', ' ').toStdString(), "PLAYER CHANGE / START");
    EXPECT_TRUE(change->text().contains('\n'));
    struct Aim {
        int x, y;  // twips at full size
        int slot;
    };
    const Aim aims[] = {{.x = 3600, .y = 2175, .slot = slot::Treble(20)},
                        {.x = 5850, .y = 3555, .slot = slot::Double(6)},
                        {.x = 3645, .y = 3595, .slot = slot::DBL},
                        {.x = 3600, .y = 5385, .slot = slot::Single(3)}};
    for (int size = 0; size <= 3; ++size) {
        SCOPED_TRACE("size " + std::to_string(size));
        const int k = size + 1;
        EXPECT_EQ(window.size(), QSize(7200 / k / 15, 7200 / k / 15));
        EXPECT_EQ(picture->size(), window.size());
        EXPECT_EQ(CornerOf(window), QPoint(0, 0)) << "the board keeps its corner";
        for (const Aim& aim : aims) {
            const QPoint at(aim.x / k / 15, aim.y / k / 15);
            const std::size_t before = host.keysPosted(MainCaption).size();
            QTest::mouseMove(picture, at);
            QTest::mouseClick(picture, Qt::LeftButton, {}, at);
            const std::vector<int> keys = host.keysPosted(MainCaption);
            ASSERT_EQ(keys.size(), before + 1) << KeySlotName(aim.slot);
            EXPECT_EQ(keys.back(), Code(aim.slot)) << KeySlotName(aim.slot);
        }
        QTest::mouseMove(picture, QPoint(3600 / k / 15, 2175 / k / 15));
        window.sync();
        Save(window, "pad-board-size" + std::to_string(size));
        // The highlight of treble 20 is drawn in yellow where the pointer is.
        const QImage shot = window.grab().toImage();
        EXPECT_EQ(shot.pixelColor(3600 / k / 15, 2220 / k / 15), QColor(Qt::yellow));
        QTest::mouseClick(window.widgetFor(pad.btnChgSize), Qt::LeftButton);
        window.sync();
    }
    EXPECT_EQ(pad.iBoardSize, 0);
}

TEST_F(PadWindows, TypingGoesIntoTheFocusedBoxAndMovesOn) {
    frmDirectInput2 pad(host, true);
    FormWindow window(pad);
    Show(window);
    auto* first = qobject_cast<QLineEdit*>(window.widgetFor(pad.txtScore[1]));
    auto* second = qobject_cast<QLineEdit*>(window.widgetFor(pad.txtScore[2]));
    ASSERT_NE(first, nullptr);
    window.activateWindow();
    EXPECT_TRUE(first->hasFocus());
    QTest::keyClicks(&window, "t9");
    QTest::keyClick(&window, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(pad.txtScore[1].caption.get(), "T09");
    EXPECT_EQ(first->text(), "T09");
    EXPECT_TRUE(second->hasFocus());
    // A click into a box moves the form's focus too, completing the box left.
    QTest::keyClicks(&window, "1");
    QTest::mouseClick(window.widgetFor(pad.txtScore[3]), Qt::LeftButton);
    EXPECT_EQ(pad.focus(), &pad.txtScore[3]);
    EXPECT_EQ(pad.txtScore[2].caption.get(), "OUT");
    Save(window, "pad-score-entry-typed");
}

// A box holds only what a dart's entry is made of: the board key "\" (treble 20 in the shipped
// key map), whose backslash the box's Japanese font draws as a yen sign, types nothing; nor does
// the yen key of a Japanese keyboard.
TEST_F(PadWindows, TheBoxesRefuseCharactersNoEntryIsMadeOf) {
    frmDirectInput2 pad(host, false);
    FormWindow window(pad);
    Show(window);
    auto* first = qobject_cast<QLineEdit*>(window.widgetFor(pad.txtScore[1]));
    ASSERT_NE(first, nullptr);
    window.activateWindow();
    ASSERT_TRUE(first->hasFocus());
    QTest::keyClick(&window, Qt::Key_Backslash);
    QTest::keyClicks(&window, "t");
    QTest::sendKeyEvent(QTest::Click, &window, Qt::Key_yen, QStringLiteral("\u00a5"), {});
    QTest::keyClicks(&window, "[;=2");
    QTest::keyClick(&window, Qt::Key_Bar, Qt::ShiftModifier);
    QTest::keyClicks(&window, "0");
    EXPECT_EQ(pad.txtScore[1].caption.get(), "t20");
    EXPECT_EQ(first->text().toStdString(), "t20");
    // Signs, points and letters other than S, D and T are typed: they make entries or "OUT".
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::keyClicks(&window, "/5.");
    EXPECT_EQ(pad.txtScore[2].caption.get(), "/5.");
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::keyClicks(&window, "out");
    EXPECT_EQ(pad.txtScore[3].caption.get(), "out");
}

}  // namespace
}  // namespace kalv::test
