// --help and --version of every program: answered at once, without a display, and without
// making a program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "ChildProcess.h"
#include "TempFolder.h"
#include "basVersionInfo.h"

namespace kalv {
namespace {

namespace fs = std::filesystem;

// One program under test: the name it must print and the path of its executable, both given by the
// instantiation below.
struct Program {
    const char* name;
    const char* path;
    // Lets gtest show a failing case by the program's name instead of the struct's raw bytes.
    friend void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }
};

class InfoOptions : public ::testing::TestWithParam<Program> {};

TEST_P(InfoOptions, AnswerWithoutADisplayOrAProgramFolder) {
    const Program program = GetParam();
    test::TempFolder temp;
    const fs::path home = temp.path() / "home";
    // No display at all: a program that reached its window would fail.
    const std::vector<std::pair<std::string, std::string>> environment = {
        {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", "xcb"},
        {"KALVENDO_HOME", home.string()}, {"KALVENDO_BUS_DIR", (temp.path() / "bus").string()}};

    // Each option's run gets a folder of its own as its fourth argument, created before either run
    // starts.
    for (const char* output : {"version", "help"}) fs::create_directories(temp.path() / output);

    const test::RunResult version =
        test::Run(program.path, {"--version"}, environment, temp.path() / "version");
    EXPECT_EQ(version.exitCode, 0) << version.err;
    // For KALVENDO the whole standard output must be exactly "KALVENDO", a space, ProgramVersion
    // and one newline.
    EXPECT_EQ(version.out, std::string(program.name) + " " + ProgramVersion + "\n");

    const test::RunResult help = test::Run(program.path, {"--help"}, environment, temp.path() / "help");
    EXPECT_EQ(help.exitCode, 0) << help.err;
    // With start position 0, rfind only matches at the beginning, so a result of 0 means the help
    // text starts with "usage: " and the name.
    EXPECT_EQ(help.out.rfind("usage: " + std::string(program.name), 0), 0u) << help.out;

    // home is only named in the environment and never created, so finding it afterwards means the
    // program made it.
    EXPECT_FALSE(fs::exists(home)) << program.name << " made its program folder";
}

// The lambda names each case after its program, as in
// EveryProgram/InfoOptions.AnswerWithoutADisplayOrAProgramFolder/KALVIPAD.
INSTANTIATE_TEST_SUITE_P(
    EveryProgram, InfoOptions,
    ::testing::Values(Program{.name = "KALVENDO", .path = KALVENDO_EXE},
                      Program{.name = "KALVIPAD", .path = KALVIPAD_EXE},
                      Program{.name = "KALVTALLY", .path = KALVTALLY_EXE},
                      Program{.name = "KALVPORT", .path = KALVPORT_EXE},
                      Program{.name = "kalvbus", .path = KALVBUS_EXE}),
    [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalv
