#include <gtest/gtest.h>

#include <cstdlib>

#include "TempFolder.h"
#include "basProgramFolder.h"

namespace kalv::test {
namespace {

TEST(ProgramFolder, FindsFilesInAnyCaseWithEitherSeparator) {
    TempFolder folder;
    folder.write("SOUND/Start.WAV", "x");
    folder.write("KALVENDO.ini", "x");
    EXPECT_EQ(ResolveBelow(folder.path(), "\\sound\\START.wav"), folder.path() / "SOUND" / "Start.WAV");
    EXPECT_EQ(ResolveBelow(folder.path(), "Sound/start.wav"), folder.path() / "SOUND" / "Start.WAV");
    EXPECT_EQ(ResolveBelow(folder.path(), "kalvendo.INI"), folder.path() / "KALVENDO.ini");
    // What does not exist keeps the spelling given, below what does.
    EXPECT_EQ(ResolveBelow(folder.path(), "sound\\New.wav"), folder.path() / "SOUND" / "New.wav");
    EXPECT_EQ(ResolveBelow(folder.path(), "HELP\\x.html"), folder.path() / "HELP" / "x.html");
}

class Environment {
public:
    Environment(const char* name, const char* value) : name_(name) {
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
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(ProgramFolder, LocatedByEnvironmentPortableInstallOrDataHome) {
    TempFolder exe;
    TempFolder data;
    Environment noHome("KALVENDO_HOME", nullptr);
    Environment dataHome("XDG_DATA_HOME", data.path().c_str());
    EXPECT_EQ(LocateProgramFolder(exe.path()), data.path() / "kalvendo");

    exe.write("kalvendo.ini", "");
    EXPECT_EQ(LocateProgramFolder(exe.path()), exe.path());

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
    EXPECT_TRUE(SeedProgramFolder(folder, defaults.path()));
    EXPECT_EQ(home.read("kalvendo/KALVENDO.ini"), "mine");
    EXPECT_EQ(home.read("kalvendo/HELP/NEW.html"), "new");
}

}  // namespace
}  // namespace kalv::test
