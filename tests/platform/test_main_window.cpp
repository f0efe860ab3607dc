// The scoring program's main window rendered offscreen and played from the keyboard and mouse.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest/QTest>

#include "ProgramScope.h"
#include "TempFolder.h"
#include "TestHost.h"
#include "basProgramFolder.h"
#include "basVersionInfo.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <tuple>
#include "countup/CountUpBoard.h"
#include "cricket/CricketBoard.h"
#include "basRanking.h"
#include "frmMainWindow.h"
#include "qt/FormWindow.h"

namespace kalv::qt {
namespace {

Settings TwoPlayer501() {
    Settings settings;
    settings.LASTGAME = game::G501;
    settings.PLAYERS = 2;
    return settings;
}

void ExpectTidyScreen(FormWindow& window, Form& form);

class RenderedMainWindow : public ::testing::Test {
protected:
    test::TempFolder folder;
    test::ProgramScope scope{folder.path()};
    test::TestHost host;
    frmMainWindow form{host, TwoPlayer501()};
    FormWindow window{form};

    void SetUp() override {
        std::filesystem::copy_file(std::filesystem::path(KALVENDO_DATA_DIR) / "KEYCODE.ini",
                                   folder.path() / "KEYCODE.ini");
        form.Form_Activate();
        window.resize(1024, 768);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QString Text(const Control& control) {
        window.sync();
        auto* label = qobject_cast<QLabel*>(window.widgetFor(control));
        return label ? label->text() : QString();
    }
    bool Shown(const Control& control) {
        window.sync();
        return window.widgetFor(control)->isVisible();
    }
    void Space() {
        QTest::keyClick(&window, Qt::Key_Space);
        window.sync();
    }
    void Click(const Control& button) {
        window.sync();
        QTest::mouseClick(window.widgetFor(button), Qt::LeftButton);
        window.sync();
    }
    // The screen checked and saved at 1024x768 and full screen (1920x1080, the 4:3 board in
    // the middle).
    void Shoot(const std::string& name) {
        for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
            SCOPED_TRACE(std::to_string(size.width()));
            window.resize(size);
            ExpectTidyScreen(window, form);
            window.grab().save(QString::fromStdString(::testing::TempDir() + name + "-" +
                                                      std::to_string(size.width()) + ".png"));
        }
        window.resize(1024, 768);
    }
    // A key of the board, judged at the next scan tick; then the board is quiet again.
    void Dart(Qt::Key key) {
        QTest::keyClick(&window, key);
        host.advance(100);
        window.sync();
        host.advance(form.settings.SCANTIME + 100);
    }
};

// A control that a later (so higher) picture box or frame of its container hides whole is out
// of sight, as the menu's player frame is under the result screen's board.
bool Covered(FormWindow& window, const Form& form, const Control& c) {
    const auto& all = form.controls();
    const QRect rect = window.widgetFor(c)->geometry();
    for (auto it = std::find(all.begin(), all.end(), &c) + 1; it != all.end(); ++it) {
        const Control& above = **it;
        const bool opaque =
            above.kind() == ControlKind::PictureBox || above.kind() == ControlKind::Frame;
        if (opaque && above.parent == c.parent && above.isShown() &&
            window.widgetFor(above)->geometry().contains(rect)) {
            return true;
        }
    }
    return false;
}

// Every visible caption fits its control, and no two visible controls in one container overlap
// (an empty label that shows no background takes no room).
void ExpectTidyScreen(FormWindow& window, Form& form) {
    window.sync();
    std::vector<std::tuple<const Control*, QRect, std::string>> boxes;
    for (Control* c : form.controls()) {
        if (c == &form.root() || c->kind() == ControlKind::Timer || !c->isShown()) continue;
        QWidget* widget = window.widgetFor(*c);
        ASSERT_NE(widget, nullptr) << c->name();
        if (Covered(window, form, *c)) continue;
        const std::string name = c->name() + "(" + std::to_string(c->index()) + ")";
        const QRect rect = widget->geometry();
        QString text;
        int room = rect.width();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
            if (text.isEmpty() && !label->autoFillBackground()) continue;
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = button->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
            // A check box or option button gives its mark about an em.
            if (c->kind() != ControlKind::Button) room -= widget->font().pixelSize();
        }
        const QFontMetrics metrics(widget->font());
        const QStringList lines = text.split('\n');
        for (const QString& line : lines) {
            EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), room)
                << name << " cut: " << line.toStdString();
        }
        if (c->kind() == ControlKind::Label && lines.size() > 1) {
            // Labels draw their first line lifted as far as the font's ascent exceeds 0.88 em.
            const int em = widget->font().pixelSize();
            const int lift = std::max(0, metrics.ascent() - static_cast<int>(0.88 * em));
            const int needed = (lines.size() - 1) * metrics.lineSpacing() + metrics.height() - lift;
            EXPECT_LE(needed, rect.height())
                << name << " cuts its last line: " << lines.back().toStdString();
        }
        for (const auto& [other, otherRect, otherName] : boxes) {
            if (other->parent != c->parent) continue;
            EXPECT_FALSE(rect.intersects(otherRect)) << name << " overlaps " << otherName;
        }
        boxes.emplace_back(c, rect, name);
    }
}

TEST_F(RenderedMainWindow, SpaceBarStartsChangesAndTheLabelsFollow) {
    EXPECT_FALSE(Shown(form.picBackFrame));
    Space();
    ASSERT_EQ(form.g.iCurPlayer, 1);
    EXPECT_TRUE(Shown(form.picBackFrame));
    EXPECT_EQ(Text(form.lblScore), "501");
    EXPECT_EQ(Text(form.lblFooter), "PLAYER1: THROW DARTS");
    EXPECT_TRUE(Shown(form.lblPlayerCount[2]));
    EXPECT_FALSE(Shown(form.lblPlayerCount[3]));

    QTest::mouseDClick(window.widgetFor(form.picBackFrame), Qt::LeftButton);
    ASSERT_TRUE(Shown(form.fraDirectInput));
    Click(form.btnSegmentT[20]);
    host.advance(100);
    EXPECT_EQ(Text(form.lblScore), "441");
    EXPECT_EQ(Text(form.lblCount[1]), "TRIPLE 20");
    EXPECT_EQ(Text(form.lblPlayerCount[1]), "441");

    // Too soon after the dart: refused, the status field says so.
    Space();
    EXPECT_EQ(form.g.iCurPlayer, 1);
    EXPECT_EQ(Text(form.lblMessage), "LOCK3");

    host.advance(form.settings.BUSYTIME);
    Space();
    EXPECT_EQ(form.g.iCurPlayer, 2);
    EXPECT_EQ(Text(form.lblFooter), "PLAYER2: THROW DARTS");
    EXPECT_EQ(Text(form.lblScore), "501");
    EXPECT_EQ(Text(form.lblDart), "1");
}

TEST_F(RenderedMainWindow, KeysOfTheShippedKeyMapPlayA301) {
    form.g.iGameKind = game::G301;
    form.SelectGame(3);
    Click(form.optPlayers[1]);
    QTest::keyClick(&window, Qt::Key_Return);  // CHG starts the game
    ASSERT_EQ(form.g.iCurPlayer, 1);
    EXPECT_EQ(Text(form.lblScore), "301");

    for (int i = 0; i < 3; ++i) Dart(Qt::Key_Backslash);  // T20
    EXPECT_EQ(Text(form.lblPlayerCount[1]), "121");
    EXPECT_EQ(Text(form.lblCount[3]), "TRIPLE 20");
    host.advance(form.settings.BUSYTIME);
    QTest::keyClick(&window, Qt::Key_Tab);  // CH2: the next round
    EXPECT_EQ(Text(form.lblRound), "2");

    Dart(Qt::Key_Backslash);
    Dart(Qt::Key_BracketRight);  // T19
    EXPECT_EQ(Text(form.lblScore), "4");
    Dart(Qt::Key_S);  // D02
    EXPECT_EQ(Text(form.lblFooter), "PLAYER1 WINS!!  6 DARTS");
    EXPECT_EQ(Text(form.lblCount[3]), "DOUBLE 2");
    EXPECT_EQ(Text(form.lblDebug), "KeyCode:83");
    // The result screen keeps the board, with STATS Display Hold beside the buttons.
    EXPECT_TRUE(Shown(form.chkStatsHold));
    Shoot("result-301");
}

// The statistics panel over the result screen: the head-to-head frame of a two-player 501, its
// other view, and a cricket's over the number board.
TEST_F(RenderedMainWindow, StatisticsPanelsAtTheGameEnd) {
    auto play = [&](const std::vector<std::vector<const char*>>& rounds) {
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            for (const char* code : rounds[i]) {
                form.DeliverHit(code);
                host.advance(500);
            }
            if (i + 1 < rounds.size()) {
                host.advance(form.settings.BUSYTIME);
                form.PressStart();
            }
        }
    };
    form.PressStart();
    play({{"T20", "T20", "T20"}, {"S01"}, {"T20", "T20", "T20"}, {"S05"}, {"T20", "T19", "D12"}});
    ASSERT_TRUE(form.g.bGameOver);
    EXPECT_TRUE(Shown(form.statsPanel->lblStatsDetail[2]));
    Shoot("stats-501-head-to-head");
    Click(form.statsPanel->btnDisplaySW);
    EXPECT_FALSE(Shown(form.statsPanel->lblStatsScore[1]));
    Shoot("stats-501-players");

    host.advance(form.settings.BUSYTIME);
    form.PressStart();
    form.g.iGameKind = game::Cricket;
    form.SelectGame(3);
    host.advance(form.settings.BUSYTIME);
    form.PressStart();
    play({{"T20", "T19", "T18"}, {"S01"}, {"T17", "T16", "T15"}, {"S05"}, {"DBL", "SBL"}});
    ASSERT_TRUE(form.g.bGameOver);
    EXPECT_TRUE(Shown(form.statsPanel->lblStatsDetail[1]));
    Shoot("stats-cricket-head-to-head");

    // Four players of 501, every one with awards to list.
    host.advance(form.settings.BUSYTIME);
    form.PressStart();
    form.g.iGameKind = game::G501;
    form.SelectGame(3);
    Click(form.optPlayers[4]);
    host.advance(form.settings.BUSYTIME);
    form.PressStart();
    const std::vector<const char*> bed = {"T20", "T20", "T20"};
    play({bed, bed, bed, bed, bed, bed, bed, bed, {"T20", "T19", "D12"}});
    ASSERT_TRUE(form.g.bGameOver);
    EXPECT_TRUE(Shown(form.statsPanel->lblStatsDetail[4]));
    Shoot("stats-501-four-players");
}

TEST_F(RenderedMainWindow, MenuOfEveryGameIsTidy) {
    for (int position = 1; position <= GameMenu::kLast; ++position) {
        SCOPED_TRACE(form.lblGameType.caption.get());
        ExpectTidyScreen(window, form);
        form.SelectGame(select::NextGame);
    }
}

TEST_F(RenderedMainWindow, CricketBoardsForTwoAndFourPlayers) {
    // Leaving a game for the menu is confirmed.
    host.modalUser = [](Form& dialog) { static_cast<frmDialogBox&>(dialog).btnSelect_Click(0); };
    for (int players : {2, 4}) {
        SCOPED_TRACE(players);
        host.advance(form.settings.BUSYTIME);
        if (form.g.iCurPlayer != 0) form.btnMenu_Click();
        form.g.iGameKind = game::Cricket;
        form.SelectGame(3);
        Click(form.optPlayers[players]);
        host.advance(form.settings.BUSYTIME);
        QTest::keyClick(&window, Qt::Key_Return);
        ASSERT_EQ(form.g.iCurPlayer, 1);
        Dart(Qt::Key_Backslash);  // T20
        Dart(Qt::Key_Minus);      // outer bull
        Dart(Qt::Key_Equal);      // inner bull
        Shoot("cricket-" + std::to_string(players) + "-players");
        host.advance(form.settings.BUSYTIME);
        QTest::keyClick(&window, Qt::Key_Return);
        ASSERT_EQ(form.g.iCurPlayer, 2);
        EXPECT_EQ(CricketBoardOf(form).fraTempMarks.left.get(), players == 2 ? 12120 : 120);
        ExpectTidyScreen(window, form);
    }
}

// Count-up with its forecast, then a Multiple game with its guide.
TEST_F(RenderedMainWindow, CountUpBoardsAreTidy) {
    // Leaving a game for the menu is confirmed; the high-score name window is closed as it is.
    host.modalUser = [](Form& shown) {
        if (auto* dialog = dynamic_cast<frmDialogBox*>(&shown)) dialog->btnSelect_Click(0);
    };
    for (const bool multiple : {false, true}) {
        SCOPED_TRACE(multiple);
        host.advance(form.settings.BUSYTIME);
        if (form.g.iCurPlayer != 0) form.btnMenu_Click();
        form.g.iGameKind = game::CountUp;
        form.SelectGame(3);
        form.chkOption[5].value = multiple;
        host.advance(form.settings.BUSYTIME);
        QTest::keyClick(&window, Qt::Key_Return);
        ASSERT_EQ(form.g.iCurPlayer, 1);
        Dart(Qt::Key_Backslash);  // T20
        Dart(Qt::Key_Minus);      // outer bull
        EXPECT_TRUE(Shown(CountUpBoardOf(form).lblPredictHeader[1]));
        EXPECT_EQ(Shown(form.lblShootAt), multiple);
        Shoot(multiple ? "count-up-multiple" : "count-up");
    }
    // The rest of the game, to the result screen with its statistics panel.
    form.DeliverHit("DBL");
    host.advance(500);
    while (!form.g.bGameOver) {
        host.advance(form.settings.BUSYTIME);
        form.PressStart();
        for (const char* code : {"S20", "T05", "SBL"}) {
            form.DeliverHit(code);
            host.advance(500);
        }
    }
    Shoot("count-up-result");
}

// The segment pad at each of its places, beside the boards of 501 and cricket: nothing of the
// board under it, and buttons a finger can hit at 1024x768.
TEST_F(RenderedMainWindow, PadBesideTheBoardAtEachPlace) {
    host.modalUser = [](Form& dialog) { static_cast<frmDialogBox&>(dialog).btnSelect_Click(0); };
    struct Board {
        GameKind kind;
        int players;
        const char* name;
    };
    const Board boards[] = {{.kind = game::G501, .players = 4, .name = "501"},
                            {.kind = game::Cricket, .players = 2, .name = "cricket-2"},
                            {.kind = game::Cricket, .players = 4, .name = "cricket-4"}};
    for (const Board& b : boards) {
        host.advance(form.settings.BUSYTIME);
        if (form.g.iCurPlayer != 0) form.btnMenu_Click();
        form.g.iGameKind = b.kind;
        form.SelectGame(select::Redraw);
        Click(form.optPlayers[b.players]);
        host.advance(form.settings.BUSYTIME);
        Space();
        ASSERT_EQ(form.g.iCurPlayer, 1);
        Dart(Qt::Key_Backslash);
        QTest::mouseDClick(window.widgetFor(form.picBackFrame), Qt::LeftButton);
        ASSERT_TRUE(Shown(form.fraDirectInput));
        for (const char* place : {"below", "right", "left"}) {
            SCOPED_TRACE(std::string(b.name) + " " + place);
            ExpectTidyScreen(window, form);
            for (Control* c : form.controls()) {
                if (c->parent != &form.fraDirectInput || c->kind() != ControlKind::Button) continue;
                QWidget* button = window.widgetFor(*c);
                const QRect onWindow(button->mapTo(&window, QPoint()), button->size());
                EXPECT_TRUE(window.rect().contains(onWindow)) << c->name() << c->index();
                EXPECT_GE(button->height(), 40) << c->name() << c->index();
                EXPECT_GE(button->width(), 36) << c->name() << c->index();
            }
            window.grab().save(QString::fromStdString(::testing::TempDir() + "board-" + b.name +
                                                      "-pad-" + place + ".png"));
            QTest::mouseDClick(window.widgetFor(form.lblDirectInput[0]), Qt::LeftButton);
            window.sync();
        }
    }
}

// On an X display: ctest runs this on a bare Xvfb, where no window manager grants full screen.
// The screen is saved at 1024x768 and full screen for a 501 and a cricket game.
TEST_F(RenderedMainWindow, F11FillsTheScreenOnX) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    const QRect screen = window.screen()->geometry();
    const QRect normal = window.geometry();
    const std::string wm = window.frameGeometry() != normal ? "wm" : "bare";
    auto shoot = [&](const std::string& name) {
        window.sync();
        window.repaint();
        QCoreApplication::processEvents();
        window.screen()->grabWindow(0).save(
            QString::fromStdString(::testing::TempDir() + "x-" + wm + "-" + name + ".png"));
    };
    auto fullScreenAndBack = [&](const std::string& game) {
        shoot(game + "-1024x768");
        QTest::keyClick(&window, Qt::Key_F11);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.geometry() == screen; }, 3000))
            << window.geometry().width() << "x" << window.geometry().height();
        // The 4:3 board stands in the middle, as tall as the screen.
        const QRect board = window.widgetFor(form.root())->geometry();
        EXPECT_EQ(board.height(), screen.height());
        EXPECT_LE(std::abs(board.center().x() - window.rect().center().x()), 1);
        shoot(game + "-full-screen");
        QTest::keyClick(&window, Qt::Key_F11);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.geometry() == normal; }, 3000));
    };
    Space();
    Dart(Qt::Key_Backslash);
    fullScreenAndBack("501");

    host.modalUser = [](Form& dialog) { static_cast<frmDialogBox&>(dialog).btnSelect_Click(0); };
    host.advance(form.settings.BUSYTIME);
    form.btnMenu_Click();
    form.g.iGameKind = game::Cricket;
    form.SelectGame(select::Redraw);
    Click(form.optPlayers[2]);
    host.advance(form.settings.BUSYTIME);
    Space();
    Dart(Qt::Key_Backslash);
    Dart(Qt::Key_Equal);
    fullScreenAndBack("cricket");
}

// The part of an image that differs from its top left pixel (the background).
QRect Ink(const QImage& image) {
    const QRgb back = image.pixel(0, 0);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != back) ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// "上海!" in the big figure of count-up, which the forecast column narrows: the whole text, in
// one line, at 1024x768 and at a large size (it used to wrap after "上" and lose the rest below
// the box).
TEST_F(RenderedMainWindow, ShanghaiShowsWholeInTheBigFigure) {
    form.g.iGameKind = game::CountUp;
    form.SelectGame(select::Redraw);
    Click(form.optPlayers[1]);
    form.chkAwards.value = true;
    Space();
    ASSERT_EQ(form.g.iCurPlayer, 1);
    Dart(Qt::Key_P);      // S20
    Dart(Qt::Key_Slash);  // D20
    ASSERT_TRUE(Shown(CountUpBoardOf(form).lblPredictHeader[1]));
    // Looked at while it shows, during its 700 ms.
    int looks = 0;
    for (int at = 100; at <= 5000; at += 50) {
        host.at(host.nowMs() + at, [&] {
            if (looks > 0 || form.lblScore.caption.get() != "上海!") return;
            ++looks;
            for (const QSize size : {QSize(1024, 768), QSize(2560, 1440)}) {
                SCOPED_TRACE(std::to_string(size.width()));
                window.resize(size);
                ExpectTidyScreen(window, form);
                QWidget* label = window.widgetFor(form.lblScore);
                const QRect ink = Ink(label->grab().toImage());
                // Three characters side by side, not one.
                EXPECT_GE(ink.width(), 2 * ink.height()) << ink.width() << "x" << ink.height();
                window.grab().save(QString::fromStdString(::testing::TempDir() + "shanghai-" +
                                                          std::to_string(size.width()) + ".png"));
            }
            window.resize(1024, 768);
        });
    }
    Dart(Qt::Key_Backslash);  // T20
    EXPECT_EQ(looks, 1);
}

// The offscreen screen (800 pixels wide) is smaller than the board's design size, as a 1024x768
// screen is under a title bar: the window with its frame fits the work area, and every control
// shows whole in it, in the menu and in a game with the segment pad below the board.
TEST(MainWindowOnASmallScreen, FitsTheWorkAreaWithItsFrame) {
    test::TempFolder folder;
    test::ProgramScope scope{folder.path()};
    test::TestHost host;
    frmMainWindow form{host, TwoPlayer501()};
    form.Form_Activate();
    FormWindow window{form};
    // As the program shows its window.
    window.fitFrameToScreen();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect work = window.screen()->availableGeometry();
    ASSERT_LT(work.width(), form.width() / 15) << "a screen smaller than the board";
    ASSERT_NE(window.frameGeometry(), window.geometry()) << "a window with a frame";
    auto expectInSight = [&] {
        window.sync();
        EXPECT_TRUE(work.contains(window.frameGeometry()));
        // The board keeps its proportions.
        const QRect board = window.widgetFor(form.root())->geometry();
        EXPECT_NEAR(board.width() * form.root().height, board.height() * form.root().width,
                    form.root().width);
        for (Control* c : form.controls()) {
            if (c == &form.root() || c->kind() == ControlKind::Timer || !c->isShown()) continue;
            QWidget* widget = window.widgetFor(*c);
            const QRect onScreen(widget->mapToGlobal(QPoint()), widget->size());
            EXPECT_TRUE(work.contains(onScreen)) << c->name() << "(" << c->index() << ")";
        }
    };
    expectInSight();
    form.PressStart();
    ASSERT_EQ(form.g.iCurPlayer, 1);
    form.onDblClick();
    ASSERT_TRUE(form.fraDirectInput.isShown());
    expectInSight();
}

TEST_F(RenderedMainWindow, DoubledAmpersandShowsOnce) {
    window.sync();
    // A button shows "&&" as one "&"; the form's caption doubles it to say "a plain &".
    auto* awards = qobject_cast<QAbstractButton*>(window.widgetFor(form.chkAwards));
    ASSERT_NE(awards, nullptr);
    EXPECT_EQ(awards->text(), "Display AWARDS&&FEATS");
    form.lblFooter.caption = "A&&B &C";
    EXPECT_EQ(Text(form.lblFooter), "A&B C");
}

TEST_F(RenderedMainWindow, ZeroOneBoardIsTidy) {
    Space();
    Dart(Qt::Key_Backslash);
    Shoot("zero-one-501");
}

// The singles 1..10 are the digit keys of the shipped key map: in the round chooser they step
// the count and type nothing; a key the map leaves free still types.
TEST_F(RenderedMainWindow, RoundChooserTakesABoardKeyOnlyAsItsButton) {
    frmDialogBox& dialog = form.frmDialog;
    dialog.SetupRoundDialog(SelectCaption, "4 ～ 30 ROUND", 15, 30, 4);
    FormWindow chooser(dialog);
    chooser.show();
    chooser.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
    auto* edit = qobject_cast<QLineEdit*>(chooser.widgetFor(dialog.txtRound));
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), edit);

    QTest::keyClick(&chooser, Qt::Key_3);  // S03: -10
    chooser.sync();
    EXPECT_EQ(dialog.txtRound.caption.get(), "5");
    EXPECT_EQ(edit->text(), "5");
    QTest::keyClick(&chooser, Qt::Key_6);  // S06: +1
    chooser.sync();
    EXPECT_EQ(dialog.txtRound.caption.get(), "6");
    EXPECT_EQ(edit->text(), "6");

    QTest::keyClick(&chooser, Qt::Key_2, Qt::KeypadModifier);  // in no slot of the map
    chooser.sync();
    EXPECT_EQ(dialog.txtRound.caption.get(), "62");
}

// Every question the program asks, at twice the board's scale on the usual screens: no text
// cut, no control over another.
TEST_F(RenderedMainWindow, QuestionsFitAtEveryScreenSize) {
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080), QSize(3840, 2160)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        window.resize(screen);
        std::vector<std::string> asked;
        host.modalUser = [&](Form& f) {
            auto& dialog = static_cast<frmDialogBox&>(f);
            asked.push_back(dialog.lblMessage.caption.get());
            SCOPED_TRACE(asked.back());
            FormWindow shown(dialog);
            shown.resize(ModalWindowSize(dialog, &window, screen));
            shown.show();
            ExpectTidyScreen(shown, dialog);
            if (dialog.mode() == DialogMode::Round) {
                dialog.btnSelect_Click(0);
            } else {
                dialog.btnSelect_Click(dialog.btnSelect[1].visible ? 1 : 0);  // Cancel where asked
            }
        };
        form.chkRoundExtend.value = true;
        host.advance(form.settings.BUSYTIME);
        Space();  // asks for the rounds
        host.advance(form.settings.BUSYTIME);
        Dart(Qt::Key_Backslash);
        Dart(Qt::Key_Pause);  // the controller's stuck signal, after T20
        Dart(Qt::Key_Backspace);
        host.advance(5000);
        Dart(Qt::Key_Pause);  // after a miss: a button is stuck
        form.btnMenu_Click();
        form.btnExit_Click();
        EXPECT_EQ(asked.size(), 5u);
        host.modalUser = [](Form& f) { static_cast<frmDialogBox&>(f).btnSelect_Click(0); };
        form.btnMenu_Click();
        form.chkRoundExtend.value = false;
    }
}

TEST_F(RenderedMainWindow, IdleWindowDoesNoWork) {
    Space();
    window.sync();
    const auto before = window.updatesApplied();
    for (int i = 0; i < 100; ++i) window.sync();
    EXPECT_EQ(window.updatesApplied(), before);

    form.DeliverHit("S05");
    window.sync();
    const auto changed = window.updatesApplied() - before;
    EXPECT_GT(changed, 0u);
    // A dart touches a handful of labels, not the whole window.
    EXPECT_LT(changed, form.controls().size() / 4);
}

TEST_F(RenderedMainWindow, RankingListFitsItsFrameAndTheNameWindowIsTidy) {
    for (int i = 0; i < 6; ++i) form.chkOption[i].value = false;
    for (int n = 1; n <= kRankingEntries; ++n) {
        InsertRanking("501_SDD", static_cast<std::int16_t>(1000 - 8 - n), n % 2 ? "山田太郎花子一" : "ABCDEFGHIJKLMN",
                      host.wallNow());
    }
    form.onDblClick();
    ASSERT_TRUE(Shown(form.lblRanking));
    window.resize(1024, 768);
    window.sync();
    const QWidget* list = window.widgetFor(form.lblRanking);
    const QFontMetrics metrics(list->font());
    const QStringList lines = Text(form.lblRanking).split('\n');
    EXPECT_EQ(lines.size(), 3 + kRankingEntries + 1);
    for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), list->width()) << line.toStdString();
    EXPECT_LE(lines.size() * metrics.lineSpacing(), list->height());
    window.grab().save(QString::fromStdString(::testing::TempDir() + "ranking-501.png"));

    frmInputName& names = form.frmName;
    names.strPlayerNames = {"", "PLAYER1", "山田太郎花子一", "PLAYER3", "PLAYER4"};
    names.lblMessage.caption = "HiScore!! [12nd]  Input YourName";
    names.lblMessage.visible = true;
    names.btnSwap.visible = true;
    names.LoadNameLists(true);
    FormWindow nameWindow{names};
    nameWindow.resize(ModalWindowSize(names, &window, QSize(1024, 768)));
    nameWindow.show();
    ExpectTidyScreen(nameWindow, names);
    // Names are typed through the input method; the board's windows keep it closed.
    EXPECT_TRUE(nameWindow.widgetFor(names.txtInput)->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(window.testAttribute(Qt::WA_InputMethodEnabled));
    nameWindow.grab().save(QString::fromStdString(::testing::TempDir() + "names.png"));
}

}  // namespace
}  // namespace kalv::qt
