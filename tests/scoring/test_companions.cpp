#include "MainWindowFixture.h"

namespace kalv::test {
namespace {

using Companions = MainWindowTest;

int Count(const std::vector<PostedMessage>& messages, WindowMessage kind) {
    return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                          [kind](const PostedMessage& m) { return m.message == kind; }));
}

TEST_F(Companions, LampCommandsAreKeyPairsToTheDriver) {
    frmMainWindow& w = Activate();
    const std::size_t before = host.posted(PortCaption).size();
    Start(game::G501, 2);
    const auto& posted = host.posted(PortCaption);
    ASSERT_EQ(posted.size(), before + 2);
    EXPECT_EQ(posted[before].message, WindowMessage::KeyDown);
    EXPECT_EQ(posted[before].wParam, 54);
    EXPECT_EQ(posted[before + 1].message, WindowMessage::KeyUp);
    EXPECT_EQ(posted[before + 1].wParam, 54);
    EXPECT_EQ(w.g.iCurPlayer, 1);
}

TEST_F(Companions, WithoutTheDriverTheGameIsTheSame) {
    // No window listens for lamps: every command finds nothing and the game goes on.
    window = std::make_unique<frmMainWindow>(host);
    frmMainWindow& w = Start(game::G301, 1);
    Throw({"T20", "T20", "T20"});
    host.advance(500);
    EXPECT_EQ(w.g.iScore[1], 121);
    EXPECT_EQ(w.lblFooter.caption.get(), "PRESS PLAYER CHANGE");
    EXPECT_TRUE(host.posted(PortCaption).empty());
}

TEST_F(Companions, RestartedDriverIsFoundAgain) {
    Activate();
    Start(game::G501, 2);
    host.unregisterWindow(PortCaption);
    host.advance(window->settings.BUSYTIME);  // the 48 of the busy end finds the old window gone
    host.registerWindow(PortCaption);
    window->PressStart();
    host.advance(window->settings.BUSYTIME);
    EXPECT_EQ(host.keysPosted(PortCaption), (std::vector<int>{54, 48}));
}

// The first scan runs within the activation, which runs before the window first paints: the
// window appears under its name (the companions find it by it) and says READY.
TEST_F(Companions, CaptionAndReadyArriveWithTheActivation) {
    frmMainWindow& w = Make();
    EXPECT_EQ(w.root().caption.get(), "　");
    w.Form_Activate();
    EXPECT_EQ(w.root().caption.get(), MainCaption);
    EXPECT_EQ(w.lblMessage.caption.get(), "READY");
}

TEST_F(Companions, EndingAsksPadAndDriverToClose) {
    frmMainWindow& w = Activate();
    host.registerWindow(PadCaption);
    // The pad closes when asked; the driver never does.
    int padCloses = 0;
    host.onPosted = [&](const std::string& caption, const PostedMessage& message) {
        if (caption == PadCaption && message.message == WindowMessage::Close) {
            ++padCloses;
            host.unregisterWindow(PadCaption);
        }
    };
    const std::int64_t start = host.nowMs();
    w.Form_Unload();
    EXPECT_EQ(padCloses, 1);
    EXPECT_EQ(Count(host.posted(PortCaption), WindowMessage::Close), 12);
    EXPECT_EQ(host.nowMs() - start, 11000);
    for (Timer* t : w.timers()) EXPECT_FALSE(host.isArmed(*t)) << t->name();

    host.onPosted = [this](const std::string& caption, const PostedMessage&) {
        host.unregisterWindow(caption);
    };
    host.registerWindow(PortCaption);
    const std::int64_t second = host.nowMs();
    w.Form_Unload();
    EXPECT_EQ(host.nowMs(), second);  // both gone at once: no waiting
}

TEST_F(Companions, EndingReturnsAsSoonAsTheCompanionsHaveGone) {
    frmMainWindow& w = Activate();
    host.registerWindow(PadCaption);
    // Each companion handles a close request a few milliseconds after it was posted, so the
    // request that follows the first one at once still finds both windows.
    int driverCloses = 0;
    host.onPosted = [&](const std::string& caption, const PostedMessage& message) {
        if (message.message != WindowMessage::Close) return;
        if (caption == PortCaption) ++driverCloses;
        host.at(host.nowMs() + (caption == PadCaption ? 20 : 35),
                [this, caption] { host.unregisterWindow(caption); });
    };
    const std::int64_t start = host.nowMs();
    w.Form_Unload();
    EXPECT_GE(host.nowMs() - start, 35);
    EXPECT_LT(host.nowMs() - start, 100);
    EXPECT_EQ(driverCloses, 2);
}

TEST_F(Companions, ClosingNoticeActsAsDoubleClick) {
    frmMainWindow& w = Activate();
    Start(game::G501, 2);
    w.onDblClick();
    EXPECT_TRUE(w.fraDirectInput.visible);
}

TEST_F(Companions, TheUsbDriverStartsWithTheFirstActivationOnlyWhenWanted) {
    for (const bool wanted : {false, true}) {
        host.programs.clear();
        Settings settings;
        settings.USEUSBIO = wanted;
        frmMainWindow w(host, settings);
        w.strProgramFolder = "/opt/kalvendo/bin";
        w.Form_Activate();
        EXPECT_EQ(host.programs, wanted ? std::vector<std::vector<std::string>>{{"/opt/kalvendo/bin/KALVPORT"}}
                                        : std::vector<std::vector<std::string>>{})
            << wanted;
    }
}

}  // namespace
}  // namespace kalv::test
