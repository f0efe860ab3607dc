/*
 * Drives MediaControl with text commands against a TestHost that fakes a movie player, with set
 * lengths, stall points and a clock moved by advance. A movie is opened under an alias, bound to a
 * MovieBox window, placed, played, stopped and closed. Each command answers with an mci error
 * number, and queries answer with text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "TestHost.h"
#include "basWindowAPI.h"
#include "forms/Form.h"

namespace kalv::test {
namespace {

class MovieForm : public Form {
public:
    explicit MovieForm(Host& host) : Form(host, "frmMovie", 9600, 7200) {}
    MovieBox picMovie{this, "picMovie"};
};

class Media : public ::testing::Test {
protected:
    // Members are built in declaration order. folder must come before movie, whose initializer
    // writes the file into it, and host must come before form and media, which take it.
    TempFolder folder;
    TestHost host;
    MovieForm form{host};
    MediaControl media{host};
    std::string movie = folder.write("hat.mp4", "movie").string();
};

// The commands the award effect sends, in its order, with the replies it reads.
TEST_F(Media, TheEffectsCommandsPlayAMovieInItsBox) {
    host.movieLengthMs["hat.mp4"] = 3000;
    ASSERT_EQ(SendMediaCommand(media, "open \"" + movie + "\" alias MFILE type mpegvideo"), mci::Ok);
    EXPECT_EQ(QueryMediaCommand(media, "status MFILE length"), "3000");
    EXPECT_EQ(SendMediaCommand(media, "window MFILE handle " + std::to_string(form.picMovie.handle())), mci::Ok);
    EXPECT_EQ(PlaceMedia(media, "MFILE", 0, 0, 1024, 698), mci::Ok);
    EXPECT_EQ(SendMediaCommand(media, "play MFILE"), mci::Ok);
    // The fake clock drives the position: 1200 ms in, it reads 1200. 5000 ms more runs past the
    // 3000 ms length, and the position stops at that length.
    host.advance(1200);
    EXPECT_EQ(QueryMediaCommand(media, "status MFILE position"), "1200");
    host.advance(5000);
    EXPECT_EQ(QueryMediaCommand(media, "status MFILE position"), "3000");
    EXPECT_EQ(SendMediaCommand(media, "stop MFILE"), mci::Ok);
    EXPECT_EQ(SendMediaCommand(media, "close MFILE"), mci::Ok);
    // The host logs each player call, so this checks that the window and place commands reach the
    // player between open and play.
    EXPECT_EQ(host.movieCalls, (std::vector<std::string>{"open hat.mp4", "show in picMovie", "place 0 0 1024 698",
                                                          "play", "stop", "close hat.mp4"}));
    // Closed: the alias is gone.
    EXPECT_EQ(SendMediaCommand(media, "play MFILE"), mci::UnknownAlias);
}

// A movie whose player stalls would hold the effect's loop until its counter runs out: once it
// has not moved for three seconds of play, its position reads its length.
TEST_F(Media, AMovieThatStopsMovingReadsAsEnded) {
    host.movieLengthMs["hat.mp4"] = 10000;
    host.movieStallAtMs["hat.mp4"] = 1000;
    ASSERT_EQ(SendMediaCommand(media, "open \"" + movie + "\" alias MFILE"), mci::Ok);
    ASSERT_EQ(SendMediaCommand(media, "play MFILE"), mci::Ok);
    std::vector<std::string> positions;
    // Ten half-second steps. The movie moves until it stalls at 1000 at the 1 s mark and still
    // reads 1000 up to 3.5 s. At 4 s, three seconds after it stopped, it reads its 10000 length.
    for (int i = 0; i < 10; ++i) {
        host.advance(500);
        positions.push_back(QueryMediaCommand(media, "status MFILE position"));
    }
    EXPECT_EQ(positions, (std::vector<std::string>{"500", "1000", "1000", "1000", "1000", "1000",
                                                   "1000", "10000", "10000", "10000"}));
}

TEST_F(Media, WrongCommandsAnswerWithAnErrorNumber) {
    struct Case {
        const char* command;
        int error;
    };
    // A command with no alias is unknown, an alias not opened is its own error, and a quote never
    // closed or a missing alias keyword is a bad argument.
    const Case cases[] = {
        {.command = "", .error = mci::UnknownCommand},
        {.command = "play", .error = mci::UnknownCommand},
        {.command = "play NOTOPEN", .error = mci::UnknownAlias},
        {.command = "open \"/no/such/file.mp4\" alias MFILE type mpegvideo", .error = mci::CannotOpen},
        {.command = "open \"x\" MFILE", .error = mci::BadArguments},
        {.command = "open \"unterminated alias MFILE", .error = mci::BadArguments},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(SendMediaCommand(media, c.command), c.error);
        EXPECT_FALSE(MediaErrorText(c.error).empty());
    }
    // With an alias open, these are refused: a window handle that names no window or is no number,
    // a put with too few words, and a verb or status item the layer does not know. Verb and alias
    // match in any case.
    ASSERT_EQ(SendMediaCommand(media, "open \"" + movie + "\" alias M"), mci::Ok);
    const Case opened[] = {
        {.command = "window M handle 999999", .error = mci::BadArguments},
        {.command = "window M handle x", .error = mci::BadArguments},
        {.command = "put M destination at 0 0 wide 10", .error = mci::BadArguments},
        {.command = "rewind M", .error = mci::UnknownCommand},
        {.command = "status M volume", .error = mci::UnknownCommand},
        {.command = "PLAY m", .error = mci::Ok},
    };
    for (const Case& c : opened) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(SendMediaCommand(media, c.command), c.error);
    }
    EXPECT_EQ(QueryMediaCommand(media, "status M bogus"), "");
    // A reply is cut at its first NUL byte.
    EXPECT_EQ(CutAtNull(std::string("3000\0garbage", 12)), "3000");
}

}  // namespace
}  // namespace kalv::test
