// Award effects in the rendered main window: full-window pictures that leave the board intact,
// and the marks display. Screenshots of both go to the test output folder.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "ProgramScope.h"
#include "TempFolder.h"
#include "TestHost.h"
#include "frmMainWindow.h"
#include "qt/FormWindow.h"

namespace kalv::qt {
namespace {

class AwardWindow : public ::testing::Test {
  protected:
    test::TempFolder folder;
    test::ProgramScope scope{folder.path()};
    test::TestHost host;
    std::unique_ptr<frmMainWindow> form;
    std::unique_ptr<FormWindow> window;

    // The shipped RESOURCE.ini and sounds, with two generated TON80 pictures.
    void SetUp() override {
        const std::filesystem::path data(KALVENDO_DATA_DIR);
        std::filesystem::copy(KALVENDO_SOUND_DIR, folder.path() / "SOUND");
        std::ifstream shipped(data / "RESOURCE.ini", std::ios::binary);
        std::stringstream text;
        text << shipped.rdbuf();
        std::string resource = text.str();
        resource.insert(resource.find("[IMAGE]") + 7,
                        "\r\nTON80_MAX=2\r\nTON80_PRE_WAIT=100\r\nTON80_01_IMG=ton1.png\r\nTON80_"
                        "01_WAIT=1000\r\n"
                        "TON80_02_IMG=ton2.png\r\nTON80_02_WAIT=1000\r\n");
        folder.write("RESOURCE.ini", resource);
        std::filesystem::create_directories(folder.path() / "IMAGE");
        Picture("ton1.png", Qt::darkRed, "TON 80 - 1");
        Picture("ton2.png", Qt::darkBlue, "TON 80 - 2");
        std::filesystem::copy_file(data / "KEYCODE.ini", folder.path() / "KEYCODE.ini");

        Settings settings;
        settings.PLAYERS = 2;
        form = std::make_unique<frmMainWindow>(host, settings);
        window = std::make_unique<FormWindow>(*form);
        window->resize(1024, 768);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Shown and activated: the menu's boxes are as the settings file left them.
        form->chkSound.value = true;
        form->chkAwards.value = true;
    }

    void Picture(const char* name, Qt::GlobalColor colour, const char* words) {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.setPen(Qt::white);
        painter.setFont(QFont("Sans", 48));
        painter.drawText(image.rect(), Qt::AlignCenter, words);
        painter.end();
        image.save(QString::fromStdString((folder.path() / "IMAGE" / name).string()));
    }

    void StartAndThrow(GameKind kind, std::initializer_list<const char*> darts) {
        form->g.iGameKind = kind;
        form->SelectGame(3);
        host.advance(form->settings.BUSYTIME);
        form->PressStart();
        host.advance(form->settings.BUSYTIME);
        for (const char* code : darts) {
            form->DeliverHit(code);
            host.advance(500);
        }
    }

    QWidget* Widget(const Control& control) {
        window->sync();
        return window->widgetFor(control);
    }
    void Shot(const std::string& name) {
        window->sync();
        window->grab().save(QString::fromStdString(::testing::TempDir() + name));
    }
};

TEST_F(AwardWindow, Ton80PicturesCoverTheWindowAndTheBoardComesBack) {
    StartAndThrow(game::G501, {"T20", "T20"});
    bool pictureCovers = false;
    bool boardHidden = false;
    host.at(host.nowMs() + 600, [&] {
        QWidget* picture = Widget(form->imgEffect[0]);
        pictureCovers = picture->isVisible() && picture->geometry() == window->rect();
        boardHidden = !Widget(form->picBackFrame)->isVisible();
        Shot("award-ton80-picture.png");
    });
    form->DeliverHit("T20");
    EXPECT_TRUE(pictureCovers);
    EXPECT_TRUE(boardHidden);
    EXPECT_EQ(form->g.awards.Of(1, TON80), 1);
    EXPECT_TRUE(Widget(form->picBackFrame)->isVisible());
    EXPECT_TRUE(Widget(form->lblFooter)->isVisible());
    for (int i = 0; i < kGroupPictures; ++i)
        EXPECT_FALSE(Widget(form->imgEffect[i])->isVisible()) << i;
    EXPECT_FALSE(Widget(form->lblEffect)->isVisible());
}

TEST_F(AwardWindow, MarksDisplayShowsTheRoundsMarks) {
    StartAndThrow(game::Cricket, {"T17", "T17"});
    bool shown = false;
    bool textClearOfTheScores = false;
    host.at(host.nowMs() + 700, [&] {
        shown = Widget(form->picEffect[1])->isVisible() &&
                Widget(form->picEffect[2])->isVisible() && Widget(form->lblMarkEffect)->isVisible();
        const auto onWindow = [&](const Control& c) {
            QWidget* w = Widget(c);
            return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size());
        };
        textClearOfTheScores = !onWindow(form->lblMarkEffect).intersects(onWindow(form->lblPlayerCount[1])) &&
                               !onWindow(form->lblMarkEffect).intersects(onWindow(form->picEffect[1]));
        Shot("award-marks.png");
    });
    form->DeliverHit("T16");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(textClearOfTheScores);
    EXPECT_EQ(form->g.awards.Of(1, COUNT9), 1);
    EXPECT_FALSE(Widget(form->picEffect[1])->isVisible());
}

}  // namespace
}  // namespace kalv::qt
