/*
 * Checks how the main window plays sounds and lights lamps for darts, turns and menus, and how the
 * effect tables load pictures and movies. The Sounds fixture writes RESOURCE.ini and placeholder
 * sound files into the test folder before the window is made. It switches sound on before a game
 * starts. It then reads back the host's record of each played sound (its path, start time and
 * whether it blocks) and of lamp commands. The EffectTable tests skip the window and call the
 * loaders directly on the folder, so rewriting RESOURCE.ini and loading again shows only the new
 * content.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "basImageFileAPI.h"
#include "basLampCommand.h"
#include "basSoundAPI.h"

namespace kalv::test {
namespace {

// Fixture that writes sound resources and turns the host's sound log into bare file names.
class Sounds : public MainWindowTest {
protected:
    // RESOURCE.ini with these lines, and a file in SOUND for every name given.
    void Resource(const std::string& lines, const std::vector<std::string>& soundFiles) {
        folder.write("RESOURCE.ini", lines);
        std::filesystem::create_directories(folder.path() / "SOUND");
        // Each file body is a short placeholder: the tests judge only which names play, never the
        // audio.
        for (const std::string& name : soundFiles) folder.write("SOUND/" + name, "RIFF");
    }

    // Sound must be on between Make and Start for the start sound to play;
    // TurnStartsGameEndAndTheSwitch expects start.wav as the first entry.
    frmMainWindow& StartWithSound(GameKind kind, int players) {
        Make().chkSound.value = true;
        return Start(kind, players);
    }

    // The file names played since the given index.
    std::vector<std::string> Played(std::size_t from = 0) const {
        // Passing the count of host.sounds taken just before some darts leaves out the start sound
        // and anything earlier.
        std::vector<std::string> names;
        for (std::size_t i = from; i < host.sounds.size(); ++i) {
            names.push_back(std::filesystem::path(host.sounds[i].path).filename().string());
        }
        return names;
    }
};

// Hit sounds in one SOUND section with CRLF line ends; since this section is last, a case's extra
// lines append to it. As the cases below show, CUP_ keys serve the zero-one games too, CRI_ keys
// serve cricket, and EAG_MISS serves the miss of count-up and Eagle's Eye.
constexpr const char* kHitSounds =
    "[SOUND]\r\nSTART=start.wav\r\nCHG=chg.wav\r\nBULL=bull.wav\r\nINBULL=inbull.wav\r\n"
    "CUP_TRIPLE=cup-t.wav\r\nCUP_DOUBLE=cup-d.wav\r\nCUP_SINGLE=cup-s.wav\r\n"
    "CRI_TRIPLE=cri-t.wav\r\nCRI_DOUBLE=cri-d.wav\r\nCRI_SINGLE=cri-s.wav\r\nCRI_MISS=cri-miss.wav\r\n"
    "EAG_MISS=eag-miss.wav\r\n";
// tri20.wav exists on disk but no key names it until a case adds CUP_TRI20; gone.wav is never
// written, so a key naming it points at a missing file.
const std::vector<std::string> kHitFiles = {"start.wav", "chg.wav",   "bull.wav",  "inbull.wav",
                                            "cup-t.wav", "cup-d.wav", "cup-s.wav", "cri-t.wav",
                                            "cri-d.wav", "cri-s.wav", "cri-miss.wav", "tri20.wav",
                                            "eag-miss.wav"};

// One hit-sound case: a 501 game with no options unless the case gives some.
struct HitSoundCase {
    const char* name;
    GameKind kind = game::G501;
    std::vector<Option> options{};
    std::string extra{};  // more lines of section SOUND
    // Three-character dart codes, thrown one by one within player 1's first turn; three spaces is
    // a miss.
    std::vector<const char*> darts;
    std::vector<std::string> expected;  // the files the darts played
};

// The cases show the lookup order: a number's own key (CUP_TRI20) wins, and an empty value falls
// back to the ring key. A key naming a missing file plays nothing and does not fall back. In 501,
// a miss, a dart before double in and bulls under NoBulls are silent. Count-up plays EAG_MISS for
// a miss, and Eagle's Eye also plays it for T20. In cricket S14 still plays the cricket single
// sound.
TEST_F(Sounds, EachDartPlaysItsSound) {
    const HitSoundCase cases[] = {
        {.name = "a number's own sound first", .extra = "CUP_TRI20=tri20.wav\r\n", .darts = {"T20", "T19"},
         .expected = {"tri20.wav", "cup-t.wav"}},
        {.name = "the ring's sound when the number has none", .extra = "CUP_TRI20=\r\n", .darts = {"T20", "D20", "S01"},
         .expected = {"cup-t.wav", "cup-d.wav", "cup-s.wav"}},
        {.name = "a number's sound whose file is gone is passed over", .extra = "CUP_TRI20=gone.wav\r\n",
         .darts = {"T20"}, .expected = {}},
        {.name = "bulls separate", .darts = {"SBL", "DBL"}, .expected = {"bull.wav", "inbull.wav"}},
        {.name = "fat bull: both bulls one sound", .options = {FatBull}, .darts = {"SBL", "DBL"},
         .expected = {"bull.wav", "bull.wav"}},
        {.name = "no sound for a miss, a dart before double in, no bulls", .options = {DoubleIn, NoBulls},
         .darts = {"   ", "T20", "DBL"}, .expected = {}},
        {.name = "cricket: its own hit sounds, a miss and a dead number", .kind = game::Cricket,
         .darts = {"T20", "   ", "S14"}, .expected = {"cri-t.wav", "cri-miss.wav", "cri-s.wav"}},
        {.name = "cricket bulls", .kind = game::Cricket, .darts = {"SBL", "DBL"},
         .expected = {"bull.wav", "inbull.wav"}},
        {.name = "count-up: its hit sounds, and a miss", .kind = game::CountUp, .darts = {"T20", "   ", "DBL"},
         .expected = {"cup-t.wav", "eag-miss.wav", "inbull.wav"}},
        {.name = "Eagle's Eye: a number is a miss", .kind = game::EaglesEye, .darts = {"T20", "SBL", "   "},
         .expected = {"eag-miss.wav", "bull.wav", "eag-miss.wav"}},
    };
    for (const HitSoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh window made after its own RESOURCE.ini is written, so no case
        // sees another's sounds or options.
        window.reset();
        Resource(kHitSounds + c.extra, kHitFiles);
        Make().chkSound.value = true;
        // Options go on the window's check boxes after Make and before Start, so the game starts
        // with them.
        for (Option o : c.options) window->chkOption[o].value = true;
        Start(c.kind, 2);
        // Counting recorded sounds here keeps the start sound out of the comparison.
        const std::size_t before = host.sounds.size();
        for (const char* dart : c.darts) Throw({dart});
        EXPECT_EQ(Played(before), c.expected);
    }
}

TEST_F(Sounds, LampsAroundEachSoundAndNoneForAMissingFile) {
    // CUP_TRI20 names the missing gone.wav, so the last dart, T20, must light no lamp.
    Resource(std::string(kHitSounds) + "CUP_TRI20=gone.wav\r\n", kHitFiles);
    StartWithSound(game::G501, 2);
    const std::size_t before = Lamps().size();
    Throw({"SBL", "DBL", "T19"});
    const std::size_t beforeChange = Lamps().size();
    Change();
    const std::size_t afterChange = Lamps().size();
    Throw({"D05", "S01", "T20"});
    const std::vector<int> all = Lamps();
    // Bull, in-bull, triple, double, single each light their lamp and put it out at once; the
    // sound whose file is gone signals nothing. (The game's own lamp commands go between.)
    std::vector<int> hitLamps;
    // Hit lamps are any value from lamp::DoubleBull to lamp::Single; entries recorded during
    // Change are skipped so that only the darts' lamps are judged.
    for (std::size_t i = before; i < all.size(); ++i) {
        if (i >= beforeChange && i < afterChange) continue;
        if (all[i] >= lamp::DoubleBull && all[i] <= lamp::Single) {
            hitLamps.push_back(all[i]);
            // Stops before reading past the end when a hit lamp is the last command recorded.
            ASSERT_LT(i + 1, all.size());
            EXPECT_EQ(all[i + 1], lamp::Off);
        }
    }
    EXPECT_EQ(hitLamps,
              (std::vector<int>{lamp::SingleBull, lamp::DoubleBull, lamp::Triple, lamp::Double, lamp::Single}));
}

TEST_F(Sounds, AHitSoundHoldsTheGameWhileItPlays) {
    Resource(kHitSounds, kHitFiles);
    // T19 has no CUP_TRI19 key, so it plays cup-t.wav, which the host treats as 400 ms long.
    host.soundLengthMs["cup-t.wav"] = 400;
    frmMainWindow& w = StartWithSound(game::G501, 2);
    host.advance(500);
    const std::int64_t before = host.nowMs();
    w.DeliverHit("T19");
    ASSERT_FALSE(host.sounds.empty());
    EXPECT_TRUE(host.sounds.back().wait);
    // The dart returns once its sound is over.
    EXPECT_GE(host.nowMs() - host.sounds.back().at, 400);
    EXPECT_GE(host.sounds.back().at, before);
}

TEST_F(Sounds, TurnStartsGameEndAndTheSwitch) {
    // Only start, chg and out exist on disk, so the hit keys point at missing files and darts play
    // nothing; the last sound after the checkout can then only be the game-end sound.
    Resource(std::string(kHitSounds) + "DARTSOUT=out.wav\r\n", {"start.wav", "chg.wav", "out.wav"});
    frmMainWindow& w = StartWithSound(game::G301, 2);
    EXPECT_EQ(Played(), std::vector<std::string>{"start.wav"});
    Change();
    Change();
    EXPECT_EQ(Played(), (std::vector<std::string>{"start.wav", "chg.wav", "chg.wav"}));
    // Player 1 throws again after two changes; with 2 points left, D01 checks out at once.
    w.g.iScore[1] = 2;
    Throw({"D01"});
    ASSERT_TRUE(w.g.bGameOver);
    EXPECT_EQ(Played().back(), "out.wav");

    // Switched off, nothing plays; a new game stops what still plays.
    host.sounds.clear();
    w.chkSound.value = false;
    const int stops = host.soundStops;
    // With sound off, two changes after the game ended play nothing and record exactly one stop
    // request.
    Change();
    Change();
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_EQ(host.soundStops, stops + 1);
}

TEST_F(Sounds, MenuPicturesAlternateWithTheirSounds) {
    // The IMAGE files are written by hand, since Resource only makes sound files.
    Resource("[SOUND]\r\nENTERCOIN=coin.wav\r\nSELECT=select.wav\r\n[IMAGE]\r\nMENU1=m1.png\r\nMENU2=m2.png\r\n"
             "BACK=back.png\r\n",
             {"coin.wav", "select.wav"});
    for (const char* picture : {"IMAGE/m1.png", "IMAGE/m2.png", "IMAGE/back.png"}) {
        folder.write(picture, "x");
    }
    frmMainWindow& w = Make();
    w.chkSound.value = true;
    w.Form_Activate();
    w.chkSound.value = true;
    // The first switch, at the start, is silent.
    EXPECT_EQ(std::filesystem::path(w.root().picture.get()).filename(), "m1.png");
    EXPECT_TRUE(host.sounds.empty());
    host.advance(w.tmrMainMenuRefresh.interval);  // the first tick only enables the exit button
    // After MENU1's silent first show, the switch to MENU2 plays SELECT and the switch back to
    // MENU1 plays ENTERCOIN, as the order of Played() shows.
    host.advance(w.tmrMainMenuRefresh.interval);
    EXPECT_EQ(std::filesystem::path(w.root().picture.get()).filename(), "m2.png");
    host.advance(w.tmrMainMenuRefresh.interval);
    EXPECT_EQ(std::filesystem::path(w.root().picture.get()).filename(), "m1.png");
    ASSERT_EQ(Played(), (std::vector<std::string>{"select.wav", "coin.wav"}));
    // Menu sounds play on.
    EXPECT_FALSE(host.sounds[0].wait);

    // Starting a game puts the BACK picture on the board's frame.
    Start(game::G501, 1);
    EXPECT_EQ(std::filesystem::path(w.picBackFrame.picture.get()).filename(), "back.png");
}

TEST(EffectTable, GroupsPicturesAndMovies) {
    TempFolder folder;
    // The loaders read RESOURCE.ini and the resource folders under the path this scope is given.
    ProgramScope scope{folder.path()};
    folder.write("RESOURCE.ini",
                 "[IMAGE]\r\nHAT_MAX=3\r\nHAT_SND_WAIT=200\r\nHAT_PRE_WAIT=100\r\nHAT_01_IMG=h1.png\r\n"
                 "HAT_02_IMG=h2.png\r\nHAT_03_IMG=h3.png\r\nHAT_01_WAIT=500\r\nHAT_04_WAIT=900\r\n"
                 "BED_MAX=15\r\nBED_10_IMG=b10.png\r\nBED_11_IMG=b11.png\r\n"
                 "[MOVIE]\r\nUSE_MOVIE=0\r\nHAT_MOVIE=hat.mp4\r\n");
    for (const char* file : {"IMAGE/h1.png", "IMAGE/h2.png", "IMAGE/h3.png", "IMAGE/b10.png",
                             "IMAGE/b11.png", "MOVIE/hat.mp4"}) {
        folder.write(file, "x");
    }
    EffectTables t = LoadEffectTable();
    // HAT's keys land in group 2 and BED's in group 1.
    const AwardGroup& hat = t.group[2];
    EXPECT_EQ(hat.iMax, 3);
    EXPECT_EQ(hat.iSndWait, 200);
    EXPECT_EQ(hat.iPreWait, 100);
    EXPECT_EQ(hat.iWait[1], 500);
    // HAT_04_WAIT is kept even though HAT_MAX is 3, while a fourth picture has no file because no
    // HAT_04_IMG exists.
    EXPECT_EQ(hat.iWait[4], 900);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(std::filesystem::path(ImageFilePath(t, picture::OfGroup(2, i))).filename(),
                  "h" + std::to_string(i) + ".png");
    }
    EXPECT_EQ(ImageFilePath(t, picture::OfGroup(2, 4)), "");
    // Ten pictures at most: the eleventh would be the next group's first.
    EXPECT_EQ(t.group[1].iMax, 10);
    EXPECT_EQ(std::filesystem::path(ImageFilePath(t, picture::OfGroup(1, 10))).filename(), "b10.png");
    EXPECT_EQ(ImageFilePath(t, picture::OfGroup(2, 1)).find("b11"), std::string::npos);
    // Movies only with USE_MOVIE 1.
    EXPECT_EQ(MovieFilePath(t, 2), "");
    // Rewriting RESOURCE.ini and loading again drops every IMAGE key, and the movie now counts
    // because USE_MOVIE is 1.
    folder.write("RESOURCE.ini", "[MOVIE]\r\nUSE_MOVIE=1\r\nHAT_MOVIE=hat.mp4\r\n");
    t = LoadEffectTable();
    EXPECT_EQ(std::filesystem::path(MovieFilePath(t, 2)).filename(), "hat.mp4");
    // BED has no movie key, so group 1 stays empty.
    EXPECT_EQ(MovieFilePath(t, 1), "");
}

// A FIFO, a folder or a device named as a sound, picture or movie would hang or fail whoever
// opens it: such a slot names no file, whatever its kind.
TEST(EffectTable, ResourcesThatAreNoRegularFilesNameNoFile) {
    TempFolder folder;
    ProgramScope scope{folder.path()};
    folder.write("RESOURCE.ini",
                 "[IMAGE]\r\nBACK=back.png\r\nMENU1=fifo.png\r\nMENU2=folder.png\r\nHAT_MAX=1\r\n"
                 "HAT_01_IMG=zero.png\r\n[MOVIE]\r\nUSE_MOVIE=1\r\nHAT_MOVIE=fifo.mp4\r\n"
                 "[SOUND]\r\nSTART=fifo.wav\r\nCHG=chg.wav\r\n");
    folder.write("IMAGE/back.png", "x");
    folder.write("SOUND/chg.wav", "x");
    // A directory named folder.png stands in the MENU2 slot.
    std::filesystem::create_directories(folder.path() / "IMAGE" / "folder.png");
    // MOVIE is made empty first, because mkfifo does not create parent folders.
    std::filesystem::create_directories(folder.path() / "MOVIE");
    // A link to a character device names a device, not a regular file.
    std::filesystem::create_symlink("/dev/zero", folder.path() / "IMAGE" / "zero.png");
    for (const char* fifo : {"IMAGE/fifo.png", "MOVIE/fifo.mp4", "SOUND/fifo.wav"}) {
        // mkfifo returns 0 on success, and the mode 0600 gives the owner read and write; on
        // failure the path is printed with the assertion.
        ASSERT_EQ(::mkfifo((folder.path() / fifo).c_str(), 0600), 0) << fifo;
    }

    const EffectTables t = LoadEffectTable();
    EXPECT_EQ(std::filesystem::path(ImageFilePath(t, picture::BACK)).filename(), "back.png");
    EXPECT_EQ(ImageFilePath(t, picture::MENU1), "");
    EXPECT_EQ(ImageFilePath(t, picture::MENU2), "");
    EXPECT_EQ(ImageFilePath(t, picture::OfGroup(2, 1)), "");
    EXPECT_EQ(MovieFilePath(t, 2), "");
    const SoundTable sounds = LoadSoundTable();
    // A FIFO named as a sound gives an empty path, while a regular file in the same table still
    // resolves.
    EXPECT_EQ(ResourceFile(sounds[sound::START]), "");
    EXPECT_EQ(std::filesystem::path(ResourceFile(sounds[sound::CHG])).filename(), "chg.wav");
}

}  // namespace
}  // namespace kalv::test
