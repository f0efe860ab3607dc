// Award effects in the rendered main window: full-window pictures that leave the board intact,
// the marks display, and a movie played by the real media framework. Screenshots go to the test
// output folder.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <QWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "ProgramScope.h"
#include "TempFolder.h"
#include "TestHost.h"
#include "frmMainWindow.h"
#include "qt/FormWindow.h"
#include "qt/MediaLayer.h"
#include "qt/QtHost.h"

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

// The award movie through the real media framework and the real clock, from the menu's effect
// panel: the clip made at build time plays into the movie box to its end.
class AwardMovie : public ::testing::Test {
  protected:
    static constexpr std::int64_t kClipMs = 2000;
    test::TempFolder folder;
    test::ProgramScope scope{folder.path()};
    QtHost host;
    std::unique_ptr<frmMainWindow> form;
    std::unique_ptr<FormWindow> window;

    void SetUp() override {
        folder.write("RESOURCE.ini", "[MOVIE]\r\nUSE_MOVIE=1\r\nTON80_MOVIE=award.avi\r\n");
        std::filesystem::create_directories(folder.path() / "MOVIE");
        std::filesystem::copy_file(KALVENDO_TEST_CLIP, folder.path() / "MOVIE" / "award.avi");
        Settings settings;
        settings.PLAYERS = 2;
        form = std::make_unique<frmMainWindow>(host, settings);
        window = std::make_unique<FormWindow>(*form);
        host.attach(*window);
        host.loadMediaAfterFirstPaint();
        form->Form_Activate();
        window->resize(1024, 768);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // As in the program, the media layer is there long before the first award.
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return ::dlopen(kMediaModuleFile, RTLD_NOW | RTLD_NOLOAD) != nullptr; }, 10000));
        form->chkAwards.value = true;
    }

    // What the movie box showed, looked at every 10 ms while the effect runs.
    struct Watch {
        QElapsedTimer clock;
        std::int64_t firstShown = -1;
        std::int64_t lastShown = -1;
        std::int64_t firstFrame = -1;
        int frames = 0;
        QImage midFrame;
        // The window as the screen shows it, taken now and then while the movie plays, until
        // the box's middle shows a picture.
        QImage screen;
        bool screenShowsPicture = false;
    };

    static bool Lit(const QColor& c) { return c.red() + c.green() + c.blue() > 150; }

    // Plays the TON80 award from the effect panel; `during` runs once, this many ms after the
    // movie's first picture reached the box.
    Watch PlayTon80(int duringAtMs = -1, const std::function<void()>& during = {}) {
        Watch watch;
        QVideoWidget* video = nullptr;
        std::int64_t lastShot = -1000;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            if (!form->picEffectMovie.visible) return;
            const std::int64_t now = watch.clock.elapsed();
            if (watch.firstShown < 0) watch.firstShown = now;
            watch.lastShown = now;
            if (video == nullptr) {
                window->sync();
                video = window->widgetFor(form->picEffectMovie)->findChild<QVideoWidget*>();
                if (video != nullptr) {
                    QObject::connect(
                        video->videoSink(), &QVideoSink::videoFrameChanged, &sampler,
                        [&](const QVideoFrame& frame) {
                            if (watch.frames++ == 0) watch.firstFrame = watch.clock.elapsed();
                            if (watch.midFrame.isNull() &&
                                watch.clock.elapsed() - watch.firstFrame >= kClipMs / 2)
                                watch.midFrame = frame.toImage();
                        });
                }
            }
            if (watch.firstFrame >= 0 && !watch.screenShowsPicture && now - lastShot >= 200) {
                lastShot = now;
                // The screen itself, where a display shows it; the widgets alone elsewhere.
                watch.screen = QGuiApplication::platformName() == "xcb"
                                   ? window->screen()->grabWindow(window->winId()).toImage()
                                   : window->grab().toImage();
                QWidget* box = window->widgetFor(form->picEffectMovie);
                watch.screenShowsPicture = Lit(
                    watch.screen.pixelColor(box->mapTo(window.get(), box->rect().center())));
            }
            if (during && duringAtMs >= 0 && watch.firstFrame >= 0 &&
                now - watch.firstFrame >= duringAtMs) {
                during();
                duringAtMs = -1;
            }
        });
        sampler.start(10);
        watch.clock.start();
        form->btnEffect_Click(3);  // "180"
        return watch;
    }
};

TEST_F(AwardMovie, TheMoviePlaysInItsBoxToItsEndAndTheMenuComesBack) {
    const Watch watch = PlayTon80();
    ASSERT_GE(watch.firstShown, 0) << "the movie box never showed";
    const std::int64_t shown = watch.lastShown - watch.firstShown;
    // Loading the clip, the clip, then half a second more; a busy machine may start it late.
    EXPECT_GE(shown, kClipMs * 9 / 10);
    EXPECT_LT(shown, kClipMs * 3);
    EXPECT_GE(watch.frames, 5) << "the clip's pictures reach the box";
    ASSERT_FALSE(watch.midFrame.isNull());
    // The clip's frames are coloured all over, never black.
    EXPECT_TRUE(Lit(watch.midFrame.pixelColor(watch.midFrame.rect().center())));
    ASSERT_FALSE(watch.screen.isNull());
    watch.screen.save(QString::fromStdString(::testing::TempDir() + "award-movie.png"));
    // On a display the box shows the picture, not a black box.
    if (QGuiApplication::platformName() == "xcb") {
        EXPECT_TRUE(watch.screenShowsPicture);
    }

    EXPECT_FALSE(form->picEffectMovie.visible);
    EXPECT_FALSE(form->bEffectRunning);
    EXPECT_TRUE(form->btnEffect[3].enabled);
    EXPECT_TRUE(form->btnStart.visible);
}

// Closing the window during the movie ends the movie at once, not at the end of the clip.
TEST_F(AwardMovie, ClosingTheWindowEndsTheMovie) {
    QElapsedTimer sinceClose;
    PlayTon80(300, [&] {
        sinceClose.start();
        window->close();
    });
    ASSERT_TRUE(sinceClose.isValid()) << "the movie never played";
    EXPECT_LT(sinceClose.elapsed(), 1000);
    EXPECT_FALSE(form->picEffectMovie.visible);
    EXPECT_FALSE(form->bEffectRunning);
}

}  // namespace
}  // namespace kalv::qt
