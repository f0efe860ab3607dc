#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QVideoWidget>
#include <QtTest/QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "qt/FormWindow.h"
#include "qt/QtHost.h"

namespace kalv::qt {
namespace {

// 400 x 300 pixels at the design size.
class TestForm : public Form {
public:
    explicit TestForm(Host& host) : Form(host, "frmTest", 6000, 4500) {
        root().caption = "Test window";
        root().backColor = 0x203040;
        lblTitle.move(150, 150, 3000, 300);
        lblTitle.caption = "Hello";
        lblTitle.alignment = Align::Center;
        lblTitle.toolTip = "The title";
        lblHidden.move(3300, 150, 1500, 300);
        lblHidden.caption = "Hidden";
        lblHidden.visible = false;
        btnStart.move(150, 600, 1500, 450);
        btnStart.caption = "&Start";
        btnOff.move(1800, 600, 1500, 450);
        btnOff.caption = "Off";
        btnOff.enabled = false;
        chkSound.move(150, 1200, 1500, 300);
        chkSound.caption = "Sound";
        optMode[0].move(150, 1500, 1500, 300);
        optMode[0].caption = "Single";
        optMode[0].value = true;
        optMode[1].move(150, 1800, 1500, 300);
        optMode[1].caption = "Double";
        optOther.move(1800, 1500, 1500, 300);
        optOther.caption = "Other group";
        optOther.value = true;
        cboLevel.move(1800, 1800, 1500, 300);
        cboLevel.items = {"Easy", "Hard"};
        cboLevel.listIndex = 0;
        fraBox.move(3000, 1500, 2700, 1500);
        fraBox.caption = "Box";
        lblInner.parent = &fraBox;
        lblInner.move(150, 300, 1500, 300);
        lblInner.caption = "Inner";
        picBoard.move(300, 2400, 1500, 1500);
        picBoard.backColor = colors::White;
        DrawOp spot;
        spot.kind = DrawOp::Kind::Ellipse;
        spot.points = {{300, 300}, {900, 900}};
        spot.color = colors::Red;
        spot.filled = true;
        DrawOp line;
        line.points = {{0, 1350}, {1500, 1350}};
        line.color = colors::Blue;
        line.penWidth = 2;
        picBoard.drawing = {spot, line};
    }

    Label lblTitle{this, "lblTitle"};
    Label lblHidden{this, "lblHidden"};
    Button btnStart{this, "btnStart"};
    Button btnOff{this, "btnOff"};
    CheckBox chkSound{this, "chkSound"};
    ControlArray<OptionButton> optMode{this, "optMode", 0, 1};
    OptionButton optOther{this, "optOther"};
    ComboBox cboLevel{this, "cboLevel"};
    // Declared before its frame, as forms may do.
    Label lblInner{this, "lblInner"};
    Frame fraBox{this, "fraBox"};
    PictureBox picBoard{this, "picBoard"};
    Timer tmrTick{this, "tmrTick", 100};
};

class FormWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(400, 300);
        window.show();
    }

    template <class W>
    W* widget(const Control& control) {
        return dynamic_cast<W*>(window.widgetFor(control));
    }

    QtHost host;
    TestForm form{host};
    FormWindow window{form};
};

TEST_F(FormWindowTest, ShowsEveryControlAsTheFormSaysUntilItChanges) {
    EXPECT_EQ(window.windowTitle(), "Test window");
    auto* title = widget<QLabel>(form.lblTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Hello");
    EXPECT_TRUE(title->wordWrap());
    EXPECT_EQ(title->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(title->toolTip(), "The title");
    EXPECT_TRUE(title->isVisible());
    EXPECT_FALSE(widget<QLabel>(form.lblHidden)->isVisible());
    // The caption's "&" marks a letter, shown without the mark and never a shortcut.
    EXPECT_EQ(widget<QPushButton>(form.btnStart)->text(), "Start");
    EXPECT_TRUE(widget<QPushButton>(form.btnStart)->isEnabled());
    EXPECT_FALSE(widget<QPushButton>(form.btnOff)->isEnabled());
    EXPECT_FALSE(widget<QCheckBox>(form.chkSound)->isChecked());
    EXPECT_TRUE(widget<QRadioButton>(form.optMode[0])->isChecked());
    EXPECT_FALSE(widget<QRadioButton>(form.optMode[1])->isChecked());
    auto* level = widget<QComboBox>(form.cboLevel);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->count(), 2);
    EXPECT_EQ(level->currentText(), "Easy");
    EXPECT_EQ(widget<QLabel>(form.lblInner)->parentWidget(), window.widgetFor(form.fraBox));
    EXPECT_EQ(widget<QLabel>(form.lblInner)->text(), "Inner");
    EXPECT_EQ(window.widgetFor(form.tmrTick), nullptr);

    const auto before = window.updatesApplied();
    window.sync();
    EXPECT_EQ(window.updatesApplied(), before) << "an idle window does no work";

    form.lblTitle.caption = "Changed";
    form.lblTitle.caption = "Changed again";
    form.btnStart.enabled = false;
    form.lblHidden.visible = true;
    form.cboLevel.listIndex = 1;
    form.fraBox.caption = "Box";  // the same value is no change
    window.sync();
    EXPECT_EQ(window.updatesApplied(), before + 4) << "only the changed controls are updated";
    EXPECT_EQ(title->text(), "Changed again");
    EXPECT_FALSE(widget<QPushButton>(form.btnStart)->isEnabled());
    EXPECT_TRUE(widget<QLabel>(form.lblHidden)->isVisible());
    EXPECT_EQ(level->currentText(), "Hard");

    window.sync();
    EXPECT_EQ(window.updatesApplied(), before + 4);
}

// A form activated before its window shows paints what the activation set from its first
// paint on, and is not activated again when the window shows.
TEST(FormWindowActivation, BeforeShowTheFirstPaintIsTheActivatedForm) {
    QtHost host;
    TestForm form{host};
    int activations = 0;
    form.onActivate = [&] {
        ++activations;
        form.root().caption = "Activated";
        form.lblTitle.caption = "READY";
    };
    FormWindow window{form};
    QString paintedTitle;
    struct FirstPaint : QObject {
        std::function<void()> seen;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && seen) std::exchange(seen, nullptr)();
            return false;
        }
    } firstPaint;
    auto* title = dynamic_cast<QLabel*>(window.widgetFor(form.lblTitle));
    ASSERT_NE(title, nullptr);
    firstPaint.seen = [&] { paintedTitle = title->text(); };
    title->installEventFilter(&firstPaint);
    window.activateBeforeShow();
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    EXPECT_EQ(paintedTitle, "READY");
    EXPECT_EQ(window.windowTitle(), "Activated");
    EXPECT_EQ(activations, 1);
}

TEST_F(FormWindowTest, ChangesMadeOutsideItsEventsShowOnTheLoopsNextTurnInOneSync) {
    QCoreApplication::processEvents();
    const auto idle = window.updatesApplied();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.updatesApplied(), idle) << "nothing changed, nothing is synced";

    // As a host timer or a bus message changes a form: nobody calls sync() afterwards.
    form.lblTitle.caption = "One";
    form.lblTitle.caption = "Two";
    form.btnStart.enabled = false;
    EXPECT_EQ(widget<QLabel>(form.lblTitle)->text(), "Hello");
    QCoreApplication::processEvents();
    EXPECT_EQ(widget<QLabel>(form.lblTitle)->text(), "Two");
    EXPECT_FALSE(widget<QPushButton>(form.btnStart)->isEnabled());
    EXPECT_EQ(window.updatesApplied(), idle + 2);
}

TEST_F(FormWindowTest, ScalesTheFormUniformlyIntoTheWindow) {
    struct Case {
        QSize window;
        double scale;
        QRect canvas;
    };
    const Case cases[] = {
        {{400, 300}, 1.0, {0, 0, 400, 300}},
        {{1000, 600}, 2.0, {100, 0, 800, 600}},  // wider: bars left and right
        {{400, 600}, 1.0, {0, 150, 400, 300}},   // taller: bars above and below
        {{200, 150}, 0.5, {0, 0, 200, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height());
        window.resize(c.window);
        EXPECT_DOUBLE_EQ(window.scale(), c.scale);
        EXPECT_EQ(window.widgetFor(form.root())->geometry(), c.canvas);
        const double s = c.scale;
        auto scaled = [s](int x, int y, int w, int h) {
            return QRect(qRound(x * s), qRound(y * s), qRound(w * s), qRound(h * s));
        };
        auto* title = widget<QLabel>(form.lblTitle);
        EXPECT_EQ(title->geometry(), scaled(10, 10, 200, 20));
        EXPECT_EQ(title->font().pixelSize(), qRound(12 * s)) << "9 points are 12 design pixels";
        // Inside a container, positions count from the container.
        EXPECT_EQ(window.widgetFor(form.lblInner)->geometry(), scaled(10, 20, 100, 20));
    }
}

// The root's rectangle is the part of the form the window shows: grown to the left (a strip
// beside the design, at negative positions) everything scales down and shifts right.
TEST_F(FormWindowTest, TheRootsRectangleIsTheAreaShown) {
    form.root().move(-1500, 0, 7500, 4500);  // 100 design pixels more on the left
    window.sync();
    EXPECT_DOUBLE_EQ(window.scale(), 0.8);
    EXPECT_EQ(window.widgetFor(form.root())->geometry(), QRect(0, 30, 400, 240));
    EXPECT_EQ(window.widgetFor(form.lblTitle)->geometry(), QRect(88, 8, 160, 16));
    EXPECT_EQ(window.widgetFor(form.lblInner)->geometry(), QRect(8, 16, 80, 16)) << "in its frame";

    form.root().move(0, 0, 6000, 4500);
    window.sync();
    EXPECT_DOUBLE_EQ(window.scale(), 1.0);
    EXPECT_EQ(window.widgetFor(form.lblTitle)->geometry(), QRect(10, 10, 200, 20));
}

TEST_F(FormWindowTest, DrawsThePictureAndTheDisplayListAtTheWindowScale) {
    window.resize(1000, 600);  // twice the design size, with bars of 100 pixels at the sides
    const QImage screen = window.grab().toImage();
    EXPECT_EQ(screen.pixelColor(50, 300), QColor(0x40, 0x30, 0x20)) << "bars take the form colour";

    // The box is 200 pixels square here; the ellipse spans 40..120, the line runs at y 180.
    QWidget* board = window.widgetFor(form.picBoard);
    QImage image = board->grab().toImage();
    ASSERT_EQ(image.size(), QSize(200, 200));
    EXPECT_EQ(image.pixelColor(80, 80), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(130, 80), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(100, 180), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(100, 177), QColor(Qt::white)) << "pen of 2 pixels, now 4";

    QTemporaryDir dir;
    const QString path = dir.filePath("green.png");
    QImage tiny(10, 10, QImage::Format_RGB32);
    tiny.fill(Qt::green);
    ASSERT_TRUE(tiny.save(path));
    form.picBoard.picture = path.toStdString();
    window.sync();
    image = board->grab().toImage();
    EXPECT_EQ(image.pixelColor(195, 5), QColor(Qt::green)) << "the picture fills the box";
    EXPECT_EQ(image.pixelColor(80, 80), QColor(Qt::red)) << "the drawing goes over the picture";
}

TEST_F(FormWindowTest, ClicksReachTheFormWithTheValuesTheControlsWouldSet) {
    std::vector<std::string> calls;
    auto record = [&calls](std::string what) { return [&calls, what] { calls.push_back(what); }; };
    form.btnStart.onClick = record("btnStart");
    form.lblTitle.onClick = record("lblTitle");
    form.lblTitle.onDblClick = record("lblTitle dbl");
    form.lblInner.onClick = record("lblInner");
    form.fraBox.onClick = record("fraBox");
    form.cboLevel.onClick = record("cboLevel");
    form.onDblClick = record("form dbl");
    form.chkSound.onClick = [&] {
        calls.push_back(std::string("chkSound ") + (form.chkSound.value ? "on" : "off"));
    };

    QTest::mouseClick(window.widgetFor(form.btnStart), Qt::LeftButton);
    QTest::mouseClick(window.widgetFor(form.btnOff), Qt::LeftButton);
    // A double click: the second press arrives as the double click and gives no click.
    QWidget* title = window.widgetFor(form.lblTitle);
    QTest::mouseClick(title, Qt::LeftButton);
    QTest::mouseDClick(title, Qt::LeftButton);
    QTest::mouseRelease(title, Qt::LeftButton);
    // A label in a frame is clicked, not the frame.
    QTest::mouseClick(window.widgetFor(form.lblInner), Qt::LeftButton);
    QTest::mouseClick(window.widgetFor(form.chkSound), Qt::LeftButton);
    QTest::mouseClick(window.widgetFor(form.chkSound), Qt::LeftButton);
    emit widget<QComboBox>(form.cboLevel)->activated(1);
    QTest::mouseDClick(window.widgetFor(form.root()), Qt::LeftButton);
    QTest::mouseRelease(window.widgetFor(form.root()), Qt::LeftButton);
    window.resize(1000, 600);
    QTest::mouseDClick(&window, Qt::LeftButton, {}, QPoint(50, 300));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(50, 300));
    // A button's second quick press is another click; a label without a double click of its
    // own passes it up to the window.
    QWidget* start = window.widgetFor(form.btnStart);
    QTest::mouseClick(start, Qt::LeftButton);
    QTest::mouseDClick(start, Qt::LeftButton);
    QTest::mouseRelease(start, Qt::LeftButton);
    QTest::mouseDClick(window.widgetFor(form.lblInner), Qt::LeftButton);

    const std::vector<std::string> expected = {
        "btnStart", "lblTitle", "lblTitle dbl", "lblInner", "chkSound on", "chkSound off",
        "cboLevel", "form dbl", "form dbl",     "btnStart", "btnStart",    "form dbl",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(form.cboLevel.listIndex, 1);
    EXPECT_FALSE(widget<QCheckBox>(form.chkSound)->isChecked());
}

TEST_F(FormWindowTest, AnOptionButtonClearsOnlyTheOptionsOfItsOwnGroup) {
    int clicks = 0;
    form.optMode[1].onClick = [&] {
        ++clicks;
        EXPECT_TRUE(form.optMode[1].value) << "the value is set before the handler runs";
    };
    auto* single = widget<QRadioButton>(form.optMode[0]);
    auto* dbl = widget<QRadioButton>(form.optMode[1]);
    auto* other = widget<QRadioButton>(form.optOther);

    // Clicking the chosen option again leaves it chosen.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(dbl, Qt::LeftButton);
        EXPECT_FALSE(form.optMode[0].value);
        EXPECT_TRUE(form.optMode[1].value);
        EXPECT_TRUE(form.optOther.value);
        EXPECT_FALSE(single->isChecked());
        EXPECT_TRUE(dbl->isChecked());
        EXPECT_TRUE(other->isChecked());
    }
    EXPECT_EQ(clicks, 2);
}

TEST_F(FormWindowTest, KeysReachTheFormAsVirtualKeysAndNothingElse) {
    std::vector<std::pair<char, int>> keys;
    form.onKeyDown = [&](int vk, int shift) {
        keys.push_back({'D', vk});
        EXPECT_EQ(shift, 0);
    };
    form.onKeyUp = [&](int vk, int) { keys.push_back({'U', vk}); };
    int buttonClicks = 0;
    form.btnStart.onClick = [&] { ++buttonClicks; };
    // Shortcuts such as mnemonics only act in the active window.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* start = window.widgetFor(form.btnStart);
    start->setFocus();

    using Keys = std::vector<std::pair<char, int>>;
    struct Case {
        QWidget* target;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Keys expected;
    };
    const Case cases[] = {
        {&window, Qt::Key_A, Qt::NoModifier, {{'D', 65}, {'U', 65}}},
        {window.widgetFor(form.lblTitle), Qt::Key_5, Qt::KeypadModifier, {{'D', 101}, {'U', 101}}},
        {start, Qt::Key_Space, Qt::NoModifier, {{'D', 32}, {'U', 32}}},
        {start, Qt::Key_Return, Qt::NoModifier, {{'D', 13}, {'U', 13}}},
        // Alt+S would be the button's mnemonic.
        {start, Qt::Key_S, Qt::AltModifier, {{'D', 18}, {'D', 83}, {'U', 83}, {'U', 18}}},
        {&window, Qt::Key_VolumeUp, Qt::NoModifier, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        keys.clear();
        QTest::keyPress(c.target, c.key, c.modifiers);
        QTest::keyRelease(c.target, c.key, c.modifiers);
        EXPECT_EQ(keys, c.expected);
    }
    EXPECT_EQ(buttonClicks, 0) << "keys never click a focused button";

    // Nor do they tick a check box that is no tab stop, clicked or not: Space is a board button.
    QTest::mouseClick(window.widgetFor(form.chkSound), Qt::LeftButton);
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_TRUE(form.chkSound.value);
    EXPECT_EQ(window.widgetFor(form.chkSound)->focusPolicy(), Qt::NoFocus);
}

// A drop-down's list is a window of its own, made when first opened: a board key pressed while
// it is open still reaches the form.
TEST_F(FormWindowTest, KeysReachTheFormWhileADropDownListIsOpen) {
    std::vector<int> keys;
    form.onKeyDown = [&](int vk, int) { keys.push_back(vk); };
    auto* combo = qobject_cast<QComboBox*>(window.widgetFor(form.cboLevel));
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QWidget* list = combo->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 1000));
    QTest::keyClick(list, Qt::Key_A);
    QTest::keyClick(list->window(), Qt::Key_B);
    combo->hidePopup();
    EXPECT_EQ(keys, (std::vector<int>{65, 66}));
}

TEST_F(FormWindowTest, AHeldKeyRepeatsItsKeyDownAndGivesOneKeyUp) {
    std::vector<std::pair<char, int>> keys;
    form.onKeyDown = [&](int vk, int) { keys.push_back({'D', vk}); };
    form.onKeyUp = [&](int vk, int) { keys.push_back({'U', vk}); };
    const std::pair<QEvent::Type, bool> stream[] = {
        {QEvent::KeyPress, false},  {QEvent::KeyRelease, true}, {QEvent::KeyPress, true},
        {QEvent::KeyRelease, true}, {QEvent::KeyPress, true},   {QEvent::KeyRelease, false},
    };
    for (const auto& [type, autoRepeat] : stream) {
        QKeyEvent event(type, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"), autoRepeat);
        QApplication::sendEvent(&window, &event);
    }
    EXPECT_EQ(keys,
              (std::vector<std::pair<char, int>>{{'D', 66}, {'D', 66}, {'D', 66}, {'U', 66}}));
}

TEST_F(FormWindowTest, F11TogglesFullScreenWithoutReachingTheForm) {
    int keys = 0;
    form.onKeyDown = [&](int, int) { ++keys; };
    form.onKeyUp = [&](int, int) { ++keys; };
    QTest::keyClick(&window, Qt::Key_F11);
    EXPECT_TRUE(window.isFullScreen());
    QTest::keyClick(&window, Qt::Key_F11);
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_EQ(keys, 0);
}

// The window manager's close box closes the window as QWidget::close() does here; the form may
// keep its window. The program's own close is not put to the form.
TEST_F(FormWindowTest, TheUsersCloseAsksTheFormWhichMayKeepTheWindow) {
    host.attach(window);
    int asked = 0;
    bool allow = false;
    form.onUserClose = [&] {
        ++asked;
        return allow;
    };
    int unloads = 0;
    form.onUnload = [&] { ++unloads; };
    EXPECT_FALSE(window.close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(unloads, 0);
    allow = true;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(unloads, 1);

    TestForm closing(host);
    FormWindow closingWindow(closing);
    host.attach(closingWindow);
    closingWindow.show();
    closing.onUserClose = [&] {
        ++asked;
        return false;
    };
    closing.Close();
    EXPECT_FALSE(closingWindow.isVisible());
    EXPECT_EQ(asked, 2);
}

TEST_F(FormWindowTest, AFormHidesItsWindowAndShowsItAgainThroughItsRoot) {
    form.root().visible = false;
    window.sync();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(widget<QLabel>(form.lblTitle)->isVisibleTo(&window)) << "its controls stay";
    form.root().visible = true;
    window.sync();
    EXPECT_TRUE(window.isVisible());
}

// A form with a screen that starts hidden, and a banner declared after it that covers it.
class ScreensForm : public Form {
public:
    explicit ScreensForm(Host& host) : Form(host, "frmScreens", 6000, 4500) {
        fraGame.move(0, 0, 6000, 3000);
        fraGame.visible = false;
        btnThrow.parent = &fraGame;
        btnThrow.move(150, 150, 1500, 450);
        btnThrow.caption = "Throw";
        lblBanner.move(0, 0, 6000, 600);
        lblBanner.caption = "Banner";
    }
    Frame fraGame{this, "fraGame"};
    Button btnThrow{this, "btnThrow"};
    Label lblBanner{this, "lblBanner"};
};

// Controls out of sight get no widget until they first show; each then takes its place in the
// stacking order and the clicks meant for it.
TEST(FormWindowScreens, ControlsOutOfSightGetTheirWidgetsWhenTheyFirstShow) {
    QtHost host;
    ScreensForm form(host);
    int throws = 0;
    form.btnThrow.onClick = [&] { ++throws; };
    FormWindow window(form);
    window.resize(400, 300);
    window.show();
    QWidget* canvas = window.widgetFor(form.root());
    EXPECT_TRUE(canvas->findChildren<QPushButton*>().isEmpty());

    form.fraGame.visible = true;
    window.sync();
    const auto buttons = canvas->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    QPushButton* button = buttons.front();
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), "Throw");
    EXPECT_EQ(button->geometry(), QRect(10, 10, 100, 30));
    EXPECT_EQ(button->parentWidget(), window.widgetFor(form.fraGame));
    EXPECT_LT(canvas->children().indexOf(window.widgetFor(form.fraGame)),
              canvas->children().indexOf(window.widgetFor(form.lblBanner)))
        << "the screen made later still lies under the banner declared after it";
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(throws, 1);
}

// A number entry that takes two digits at most: a third digit starts the number afresh.
class EntryForm : public Form {
public:
    explicit EntryForm(Host& host) : Form(host, "frmEntry", 3000, 1500) {
        txtRounds.move(150, 150, 1500, 300);
        txtRounds.caption = "3";
        onKeyDown = [this](int vk, int) {
            events.push_back("down " + std::to_string(vk));
            if (vk >= '0' && vk <= '9' && txtRounds.caption.get().size() == 2) {
                txtRounds.caption = "";
            }
        };
        onKeyUp = [this](int vk, int) { events.push_back("up " + std::to_string(vk)); };
        txtRounds.onChange = [this] { events.push_back("change " + txtRounds.caption.get()); };
    }
    TextBox txtRounds{this, "txtRounds"};
    std::vector<std::string> events;
};

TEST(FormWindowTextBox, TypingReachesTheFormFirstThenTheBoxAndTheFormsTextShows) {
    QtHost host;
    EntryForm form(host);
    FormWindow window(form);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* edit = qobject_cast<QLineEdit*>(window.widgetFor(form.txtRounds));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "3");
    EXPECT_EQ(QApplication::focusWidget(), edit) << "the text box takes the focus";
    // The board's keys must never be composed by an input method.
    EXPECT_FALSE(window.testAttribute(Qt::WA_InputMethodEnabled));
    for (const Control* c : form.controls()) {
        EXPECT_FALSE(window.widgetFor(*c)->testAttribute(Qt::WA_InputMethodEnabled)) << c->name();
    }

    form.txtRounds.caption = "5";
    window.sync();
    EXPECT_EQ(edit->text(), "5");
    EXPECT_TRUE(form.events.empty()) << "a change by the form is no edit";

    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_1);
    // A key sent to the window reaches the focused box as well.
    QTest::keyClick(&window, Qt::Key_2);
    // The form empties the box before the box sees the digit.
    QTest::keyClick(edit, Qt::Key_7);
    // The box has no use for F5; the form still sees it once only.
    QTest::keyClick(edit, Qt::Key_F5);
    const std::vector<std::string> expected = {
        "down 8",    "change ", "up 8",    "down 49",  "change 1", "up 49",    "down 50",
        "change 12", "up 50",   "down 55", "change 7", "up 55",    "down 116", "up 116",
    };
    EXPECT_EQ(form.events, expected);
    EXPECT_EQ(form.txtRounds.caption.get(), "7");
    EXPECT_EQ(edit->text(), "7");
}

}  // namespace
}  // namespace kalv::qt

namespace kalv::qt {
namespace {

class MovieForm : public Form {
public:
    explicit MovieForm(Host& host) : Form(host, "frmMovie", 6000, 4500) { picMovie.move(600, 600, 3000, 2250); }
    MovieBox picMovie{this, "picMovie"};
};

// A movie box is a black box in its place until a movie opened by the host plays into it; only
// then does the video widget, and with it the media framework, come in.
TEST(FormWindowMovie, AMovieBringsItsVideoWidgetIntoTheMovieBox) {
    QtHost host;
    MovieForm form(host);
    FormWindow window(form);
    host.attach(window);
    window.resize(400, 300);
    window.show();
    window.sync();
    QWidget* box = window.widgetFor(form.picMovie);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->geometry(), QRect(40, 40, 200, 150));
    EXPECT_EQ(box->findChild<QVideoWidget*>(), nullptr);

    const std::unique_ptr<MoviePlayer> movie = host.openMovie(KALVENDO_TEST_CLIP);
    ASSERT_NE(movie, nullptr);
    movie->showIn(form.picMovie);
    auto* video = box->findChild<QVideoWidget*>();
    ASSERT_NE(video, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(video->geometry(), QRect(0, 0, 200, 150));

    form.picMovie.visible = false;
    window.sync();
    EXPECT_FALSE(video->isVisible());
}

}  // namespace
}  // namespace kalv::qt
