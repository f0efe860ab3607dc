/*
 * Tests the program folder helpers and the single-instance lock against real temporary folders.
 * ResolveBelow matches each part of a relative path against the names on disk in any letter case,
 * with either separator. For parts that do not exist, it keeps the given spelling.
 * LocateProgramFolder tries KALVENDO_HOME first, then a kalvendo.ini beside the executable, then
 * XDG_DATA_HOME/kalvendo. SeedProgramFolder adds only the missing defaults. SingleInstanceLock
 * grants one holder per name and folder until it is destroyed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "SingleInstance.h"
#include "TempFolder.h"
#include "basProgramFolder.h"

namespace kalv::test {
namespace {

TEST(ProgramFolder, FindsFilesInAnyCaseWithEitherSeparator) {
    TempFolder folder;
    folder.write("SOUND/Start.WAV", "x");
    folder.write("KALVENDO.ini", "x");
    // The backslashes and the letter case given are ignored, so the result carries the on-disk
    // spellings "SOUND" and "Start.WAV".
    EXPECT_EQ(ResolveBelow(folder.path(), "\\sound\\START.wav"), folder.path() / "SOUND" / "Start.WAV");
    EXPECT_EQ(ResolveBelow(folder.path(), "Sound/start.wav"), folder.path() / "SOUND" / "Start.WAV");
    EXPECT_EQ(ResolveBelow(folder.path(), "kalvendo.INI"), folder.path() / "KALVENDO.ini");
    // What does not exist keeps the spelling given, below what does.
    EXPECT_EQ(ResolveBelow(folder.path(), "sound\\New.wav"), folder.path() / "SOUND" / "New.wav");
    // Neither part exists, so both keep the letter case given.
    EXPECT_EQ(ResolveBelow(folder.path(), "HELP\\x.html"), folder.path() / "HELP" / "x.html");
}

// Sets or clears one environment variable for a scope, and its destructor restores the earlier
// state so no test leaks settings into another.
class Environment {
public:
    Environment(const char* name, const char* value) : name_(name) {
        // The old value is copied now because setenv and unsetenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~Environment() {
        if (had_) {
            ::setenv(name_, old_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name passed in must outlive the object; every caller here
    // passes a literal.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(ProgramFolder, LocatedByEnvironmentPortableInstallOrDataHome) {
    TempFolder exe;
    TempFolder data;
    // KALVENDO_HOME is cleared so that, with no ini beside the executable, the data-home fallback
    // is what gets chosen.
    Environment noHome("KALVENDO_HOME", nullptr);
    Environment dataHome("XDG_DATA_HOME", data.path().c_str());
    EXPECT_EQ(LocateProgramFolder(exe.path()), data.path() / "kalvendo");

    // An ini beside the executable marks a portable install, which wins over the data home.
    exe.write("kalvendo.ini", "");
    EXPECT_EQ(LocateProgramFolder(exe.path()), exe.path());

    // The variable wins even though the portable ini is still there.
    Environment home("KALVENDO_HOME", "/srv/darts");
    EXPECT_EQ(LocateProgramFolder(exe.path()), "/srv/darts");
}

TEST(ProgramFolder, SeededWithMissingFilesAndNeverOverwritten) {
    TempFolder defaults;
    TempFolder home;
    defaults.write("KALVENDO.ini", "defaults");
    defaults.write("HELP/KALVGUIDE.html", "guide");
    const auto folder = home.path() / "kalvendo";

    ASSERT_TRUE(SeedProgramFolder(folder, defaults.path()));
    EXPECT_EQ(home.read("kalvendo/KALVENDO.ini"), "defaults");
    EXPECT_EQ(home.read("kalvendo/HELP/KALVGUIDE.html"), "guide");

    home.write("kalvendo/KALVENDO.ini", "mine");
    defaults.write("HELP/NEW.html", "new");
    // Seeding again still succeeds, adds only the new help file and leaves the edited ini as
    // written.
    EXPECT_TRUE(SeedProgramFolder(folder, defaults.path()));
    EXPECT_EQ(home.read("kalvendo/KALVENDO.ini"), "mine");
    EXPECT_EQ(home.read("kalvendo/HELP/NEW.html"), "new");
}

TEST(ProgramFolder, SeedingTakesAUsersFilesInAnyLetterCaseAsTheirs) {
    TempFolder defaults;
    TempFolder home;
    defaults.write("KALVENDO.ini", "defaults");
    defaults.write("KEYCODE.ini", "default keys");
    defaults.write("HELP/KALVGUIDE.html", "guide");
    home.write("kalvendo.ini", "mine");
    home.write("keycode.ini", "my keys");
    home.write("help/kalvguide.html", "my guide");

    ASSERT_TRUE(SeedProgramFolder(home.path(), defaults.path()));
    std::vector<std::string> names;
    // The listing proves no upper-case duplicates were copied beside the user's lower-case files.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
        names.push_back(std::filesystem::relative(entry.path(), home.path()).generic_string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"help", "help/kalvguide.html", "kalvendo.ini",
                                               "keycode.ini"}));
    EXPECT_EQ(ResolveBelow(home.path(), "KALVENDO.ini"), home.path() / "kalvendo.ini");
}

TEST(ProgramFolder, OneCopyOfAProgramRunsOnAFolderUntilItEnds) {
    TempFolder home;
    {
        SingleInstanceLock first("KALVENDO", home.path());
        EXPECT_TRUE(first.taken());
        // Same name and same folder as the held lock, so this one fails, and holderPid reports the
        // current process.
        SingleInstanceLock second("KALVENDO", home.path());
        EXPECT_FALSE(second.taken());
        EXPECT_TRUE(second.heldElsewhere());
        EXPECT_EQ(second.holderPid(), static_cast<long>(::getpid())) << "which copy holds it";
        // A different name, or the same name in another folder, is an independent lock.
        SingleInstanceLock pad("KALVIPAD", home.path());
        EXPECT_TRUE(pad.taken());
        TempFolder otherHome;
        SingleInstanceLock elsewhere("KALVENDO", otherHome.path());
        EXPECT_TRUE(elsewhere.taken());
    }
    // Leaving the block destroyed every lock, so the name can be taken again.
    SingleInstanceLock again("KALVENDO", home.path());
    EXPECT_TRUE(again.taken());
}

TEST(ProgramFolder, ALockThatCannotBeTakenSaysWhyAndClaimsNoOtherCopy) {
    TempFolder home;
    // A directory and a symlink occupy two lock paths, and the other names are empty or contain
    // path parts; each case must give a reason without blaming another copy.
    std::filesystem::create_directory(home.path() / ".KALVENDO.lock");
    std::filesystem::create_symlink("/dev/null", home.path() / ".KALVPORT.lock");
    for (const std::string name : {"KALVENDO", "KALVPORT", "", "../KALVENDO", "a/b", ".hidden"}) {
        SCOPED_TRACE(name);
        SingleInstanceLock lock(name, home.path());
        EXPECT_FALSE(lock.taken());
        EXPECT_FALSE(lock.heldElsewhere());
        EXPECT_NE(lock.problem(), "");
    }
    // "../KALVENDO" must not create a lock file outside the given folder.
    EXPECT_FALSE(std::filesystem::exists(home.path().parent_path() / ".KALVENDO.lock"));
}

}  // namespace
}  // namespace kalv::test
