// The media-control commands over the real media framework (Qt Multimedia), with the award
// movie made at build time. The clip is silent, so it plays where no sound server runs.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempFolder.h"
#include "basWindowAPI.h"
#include "qt/FormWindow.h"
#include "qt/QtHost.h"

namespace kalv::qt {
namespace {

constexpr std::int64_t kClipMs = 2000;

class MovieForm : public Form {
  public:
    explicit MovieForm(Host& host) : Form(host, "frmMovie", 6000, 4500) {
        picMovie.move(600, 600, 3000, 2250);
    }
    MovieBox picMovie{this, "picMovie"};
};

class RealMovie : public ::testing::Test {
  protected:
    test::TempFolder folder;
    QtHost host;
    MovieForm form{host};
    FormWindow window{form};
    MediaControl media{host};

    void SetUp() override {
        host.attach(window);
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    int Open(const std::filesystem::path& file) {
        return SendMediaCommand(media, "open \"" + file.string() + "\" alias MFILE type mpegvideo");
    }

    // Plays the open movie in the box and polls its position as the award effect does, until
    // it reads the length or the deadline passes. Returns how long it played.
    std::int64_t PlayUntilPositionIsLength(const std::string& length, int deadlineMs) {
        SendMediaCommand(media, "window MFILE handle " + std::to_string(form.picMovie.handle()));
        SendMediaCommand(media, "play MFILE");
        QElapsedTimer played;
        played.start();
        while (played.elapsed() < deadlineMs &&
               QueryMediaCommand(media, "status MFILE position") != length) {
            host.doEvents();
            host.wait(1);
        }
        return played.elapsed();
    }
};

TEST_F(RealMovie, OpenAnswersTheLengthAndTheMovieEndsAtIt) {
    ASSERT_EQ(Open(KALVENDO_TEST_CLIP), mci::Ok);
    const std::string length = QueryMediaCommand(media, "status MFILE length");
    ASSERT_EQ(length, std::to_string(kClipMs));
    const std::int64_t played = PlayUntilPositionIsLength(length, 4 * kClipMs);
    EXPECT_GE(played, kClipMs * 9 / 10);
    EXPECT_LT(played, kClipMs * 2);
    EXPECT_EQ(SendMediaCommand(media, "close MFILE"), mci::Ok);
}

// A movie cut off halfway (a copy that stopped) ends where its pictures end, which falls short
// of the length its header promises.
TEST_F(RealMovie, ACutOffMovieEndsWhereItsPicturesEnd) {
    std::ifstream clip(KALVENDO_TEST_CLIP, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(clip), {}};
    ASSERT_EQ(Open(folder.write("cut.avi", whole.substr(0, whole.size() / 2))), mci::Ok);
    const std::string length = QueryMediaCommand(media, "status MFILE length");
    ASSERT_GT(std::stoll(length), 0);
    EXPECT_LT(PlayUntilPositionIsLength(length, 4 * kClipMs), kClipMs * 3 / 2);
}

// Whatever the file is, "open" answers soon; what is no movie is not opened, so nothing of it
// plays and the effect's loop ends at once.
TEST_F(RealMovie, FilesThatAreNoMovieAreNotOpened) {
    const std::filesystem::path sound = std::filesystem::path(KALVENDO_SOUND_DIR) / "start.wav";
    const std::filesystem::path files[] = {
        folder.write("garbage.avi", "RIFF....AVI nothing a player can use"),
        folder.write("empty.mp4", ""),
        sound,  // sound without pictures
        folder.path() / "missing.mp4",
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        QElapsedTimer opening;
        opening.start();
        EXPECT_EQ(Open(file), mci::CannotOpen);
        EXPECT_LT(opening.elapsed(), 4000);
        EXPECT_EQ(QueryMediaCommand(media, "status MFILE length"), "");
        EXPECT_EQ(SendMediaCommand(media, "play MFILE"), mci::UnknownAlias);
    }
}

}  // namespace
}  // namespace kalv::qt
