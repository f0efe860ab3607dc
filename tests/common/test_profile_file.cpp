/*
 * Tests the settings-file layer. GetProfileString, GetProfileStrings and WriteProfileString work
 * on a given path. ReadProfileValue and WriteProfileValue find a file by name below the program
 * folder set by ProgramScope, using KALVENDO.ini when none is named, and write values behind a
 * blank. Reads decode each line from UTF-8 or CP932, also take UTF-16 with a byte-order mark, and
 * reuse a parse until the file changes. Writes keep every other line, and a failed write leaves
 * the old file, no temporary, a line on stderr and a call to the newest live NotWrittenListener.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FileEvents.h"
#include "ProfileFile.h"
#include "ProgramScope.h"
#include "TempFolder.h"
#include "TextCodec.h"
#include "basIniFileAPI.h"
#include "basProgramFolder.h"

namespace kalv {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Lists the plain names in a folder in the order the directory gives them, so tests can count
// leftovers such as temporaries.
std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// "ボード型" in Shift_JIS and in UTF-8.
const std::string kBoardTypeSjis = "\x83\x7B\x81\x5B\x83\x68\x8C\x5E";
// With both spellings, tests can check that CP932 input is read, and written back, as UTF-8.
const std::string kBoardTypeUtf8 = "\xE3\x83\x9C\xE3\x83\xBC\xE3\x83\x89\xE5\x9E\x8B";

// While it lives, a write past the first `bytes` of a file fails, as on a full disk.
class FileSizeLimit {
  public:
    // SIGXFSZ is ignored while the limit holds, so a write past it fails with an error rather than
    // ending the test process. The old handler and limit are saved to be put back.
    explicit FileSizeLimit(rlim_t bytes) : handler_(signal(SIGXFSZ, SIG_IGN)) {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &was_), 0);
        rlimit small = was_;
        // Only the soft limit is lowered, so the hard limit still lets the destructor raise it
        // again.
        small.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    // Restores the limit and the handler at scope exit, so later writes in the test run normally.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &was_);
        signal(SIGXFSZ, handler_);
    }
    // Copying is deleted so the saved limit and handler are restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    sighandler_t handler_;
    rlimit was_{};
};

class ProfileFileTest : public ::testing::Test {
  protected:
    // A test may take the write permission away; the folder must still go afterwards.
    void TearDown() override {
        // The error-code overload does not throw, so a folder a test locked gets its owner rights
        // back. TempFolder, destroyed after TearDown, can then remove it.
        std::error_code ec;
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
    }
    test::TempFolder temp_;
    // A reference into temp_, which is valid because temp_ is declared first. scope_ then points
    // the program folder here, so every Read/WriteProfileValue in a test touches only this folder.
    const fs::path& folder_ = temp_.path();
    test::ProgramScope scope_{folder_};
};

TEST(TextCodec, Utf8Validity) {
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain\0ascii"s, true},
        {kBoardTypeUtf8, true},
        {"\xF0\x9F\x8E\xAF", true},   // four bytes
        {"\xC0\x80", false},          // overlong NUL
        {"\xE0\x80\xAF", false},      // overlong slash
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xE3\x83", false},          // cut short at the end
        {"\xE3\x41\x9C", false},      // a second byte that is no continuation
        {kBoardTypeSjis, false},
    };
    // Overlong forms, surrogates, code points past U+10FFFF, cut sequences and bad continuation
    // bytes are rejected, while an embedded NUL passes as ASCII.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    }
}

TEST(TextCodec, Cp932DecodesAndReplacesWhatItCannot) {
    const std::string replacement = "\xEF\xBF\xBD";
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"C:\\dir\\a.wav", "C:\\dir\\a.wav"},  // the backslash stays a backslash
        {kBoardTypeSjis, kBoardTypeUtf8},
        {"\xB1", "\xEF\xBD\xB1"},  // half-width katakana
        {"a\x80z", "a" + replacement + "z"},
        {"a\x83", "a" + replacement},  // a lead byte with nothing after it
        {"a\0b"s, "a\0b"s},
    };
    // Each byte that names no CP932 character, and a lead byte at the very end, becomes one
    // U+FFFD.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(DecodeCp932(c.bytes), c.utf8);
    }
    // FileTextAsUtf8 drops a UTF-8 byte-order mark and turns CP932 text into UTF-8.
    EXPECT_EQ(FileTextAsUtf8("\xEF\xBB\xBFkey=1"), "key=1");
    EXPECT_EQ(FileTextAsUtf8("k=" + kBoardTypeSjis), "k=" + kBoardTypeUtf8);
}

TEST_F(ProfileFileTest, ReadRules) {
    // Names match in any case with blanks and tabs trimmed. A value loses its outer blanks, and a
    // value that starts and ends with a quote loses those two quotes only. Only the first section
    // of a name and the first key in it count. Lines before any section, comment lines and lines
    // with no = hold no key.
    const fs::path file = temp_.write("rules.ini",
                                      "Orphan=before any section\r\n"
                                      "; Name=commented\r\n"
                                      "[Main]\r\n"
                                      "Name = Alice \r\n"
                                      "Quoted = \"  padded  \"\r\n"
                                      "Half = \"open\r\n"
                                      "Twice = \"a\" \"b\"\r\n"
                                      "name = second\r\n"
                                      "Empty =\r\n"
                                      "No equals here\r\n"
                                      "  [ Spaced ]\t\r\n"
                                      "\tKey\t=\ttabbed\t\r\n"
                                      "[main]\r\n"
                                      "Later = in a duplicate section\r\n"
                                      "[Other] ; a note\r\n"
                                      "Name=other\r\n");
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Main", "Name", "Alice"},
        {"MAIN", "NAME", "Alice"},
        {"main", "name", "Alice"},  // the first of two keys wins
        {"Main", "Quoted", "  padded  "},
        {"Main", "Half", "\"open"},
        {"Main", "Twice", "a\" \"b"},
        {"Main", "Empty", ""},
        {"Main", "No equals here", "?"},
        {"Main", "Later", "?"},  // only the first section of a name is read
        {"Spaced", "Key", "tabbed"},
        {"Other", "Name", "other"},
        {"Main", "Orphan", "?"},
        {"", "Orphan", "?"},
        {"Main", "; Name", "?"},
        {"Main", "Missing", "?"},
        {"Missing", "Name", "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(GetProfileString(file, c.section, c.key, "?"), c.expected);
    }
    // A missing file reads as the default, both for one key and for a whole list.
    EXPECT_EQ(GetProfileString(folder_ / "absent.ini", "Main", "Name", "?"), "?");
    // Several keys at once read as each one alone.
    const std::string_view keys[] = {"NAME", "Later", " Empty ", "Missing"};
    // The section and each key are trimmed before matching, so " Empty " finds Empty and returns
    // its empty value, not the default.
    EXPECT_EQ(GetProfileStrings(file, " main ", keys, "?"),
              (std::vector<std::string>{"Alice", "?", "", "?"}));
    EXPECT_EQ(GetProfileStrings(folder_ / "absent.ini", "Main", keys, "?"),
              std::vector<std::string>(4, "?"));
}

TEST_F(ProfileFileTest, ReadProfileValueCleansTheValue) {
    const std::string longAscii(300, 'x');
    const std::string cutBeforeWide = std::string(253, 'y') + "\xC3\xA9";  // é needs bytes 254-255
    temp_.write("KALVENDO.ini",
                "[Game]\n"
                "Plain= 501 \n"
                "NotFound= not found\n"
                "QuotedNotFound= \"not found\"\n"
                "Quotes= \" a\"b\"c \"\n"
                "Long=" +
                    longAscii +
                    "\n"
                    "Wide=" +
                    cutBeforeWide +
                    "\n"
                    "Nul=ab\0cd\n"s);
    // ReadProfileValue trims the value and reads a value of not found, quoted or not, as empty. It
    // drops every quote, keeps at most 254 bytes without splitting a UTF-8 character, and stops at
    // a NUL. Wide therefore ends after its 253 y's.
    const struct {
        const char* key;
        std::string expected;
    } cases[] = {
        {"Plain", "501"},
        {"NotFound", ""},
        {"QuotedNotFound", ""},
        {"Quotes", "abc"},
        {"Long", std::string(254, 'x')},
        {"Wide", std::string(253, 'y')},
        {"Nul", "ab"},
        {"Missing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ReadProfileValue("game", c.key), c.expected);
    }
    // An absent named file reads as empty, since this call takes no default.
    EXPECT_EQ(ReadProfileValue("Game", "Plain", "absent.ini"), "");
}

TEST_F(ProfileFileTest, FileNamesMatchInAnyCaseBelowTheProgramFolder) {
    temp_.write("Sub/Game.INI", "[Board]\nSize=3\n");
    // The name matches in any case down the path, and a backslash works as a separator. The write
    // goes to the file that exists and keeps its spelling.
    EXPECT_EQ(ReadProfileValue("Board", "Size", "sub\\game.ini"), "3");
    WriteProfileValue("Board", "Size", "4", "SUB/GAME.ini");
    EXPECT_EQ(temp_.read("Sub/Game.INI"), "[Board]\nSize= 4\n");
}

TEST_F(ProfileFileTest, WriteKeepsEveryOtherLine) {
    const struct {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"empty file gets CRLF", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"replace keeps spelling, comments, LF",
         "; top\n[Sound]\n  Volume = 3 ; loud\n\n[T]\nVolume=t\n", "sound", "VOLUME", "7",
         "; top\n[Sound]\n  Volume=7\n\n[T]\nVolume=t\n"},
        {"insert after the section's last filled line", "[S]\r\na=1\r\n\r\n\r\n[T]\r\n", "S", "b",
         "2", "[S]\r\na=1\r\nb=2\r\n\r\n\r\n[T]\r\n"},
        {"section header is the last line", "[T]\nx=1\n[S]", "S", "k", "v", "[T]\nx=1\n[S]\nk=v\n"},
        {"new section after a last line without end", "[T]\r\nx=1", "S", "k", "v",
         "[T]\r\nx=1\r\n[S]\r\nk=v\r\n"},
        {"CR-only replace", "[S]\ra=1\rb=2\r", "S", "a", "9", "[S]\ra=9\rb=2\r"},
        {"CR-only insert", "[S]\ra=1\r", "S", "b", "2", "[S]\ra=1\rb=2\r"},
        {"mixed ends stay per line", "[S]\r\na=1\nb=2\r[T]\n", "S", "c", "3",
         "[S]\r\na=1\nb=2\rc=3\r\n[T]\n"},
        {"duplicate section: first one", "[S]\na=1\n[S]\na=2\n", "s", "a", "9",
         "[S]\na=9\n[S]\na=2\n"},
        {"duplicate section: insert in first", "[S]\na=1\n[S]\nb=2\n", "S", "b", "9",
         "[S]\na=1\nb=9\n[S]\nb=2\n"},
        {"duplicate key: first one", "[S]\nKey=1\nkey=2\n", "S", "KEY", "3", "[S]\nKey=3\nkey=2\n"},
        {"no sections at all", "a=1\nno key\n", "S", "a", "2", "a=1\nno key\n[S]\na=2\n"},
        {"commented key is not the key", "[S]\n;a=1\n", "S", "a", "2", "[S]\n;a=1\na=2\n"},
        {"lines without =", "[S]\njunk\n[T]\n", "S", "k", "v", "[S]\njunk\nk=v\n[T]\n"},
        {"NUL bytes are characters", "[S]\na=x\0y\n\0=z\n"s, "S", "b", "1",
         "[S]\na=x\0y\n\0=z\nb=1\n"s},
        {"byte-order mark stays", "\xEF\xBB\xBF[S]\r\na=1\r\n", "S", "a", "2",
         "\xEF\xBB\xBF[S]\r\na=2\r\n"},
        {"only one byte-order mark is skipped", "\xEF\xBB\xBF\xEF\xBB\xBF[S]\n", "S", "a", "1",
         "\xEF\xBB\xBF\xEF\xBB\xBF[S]\n[S]\na=1\n"},
        {"empty section and key names", "x\n", "", "", "v", "x\n[]\n=v\n"},
        {"new key without its blanks", "[S]\n", "S", " k\t", "v", "[S]\nk=v\n"},
    };
    // Each case writes once, compares the whole file byte for byte and reads the value back. A new
    // file gets CRLF ends. A replaced line keeps its key spelling and indent but loses its blanks
    // around = and its trailing comment. A new key goes after the section's last non-blank line,
    // and a new section goes at the end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = temp_.write("w.ini", c.before);
        ASSERT_TRUE(WriteProfileString(file, c.section, c.key, c.value));
        EXPECT_EQ(temp_.read("w.ini"), c.after);
        EXPECT_EQ(GetProfileString(file, c.section, c.key, "?"), c.value);
    }
    EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"w.ini"});  // no temporary left over
}

// WriteProfileValue puts a blank between = and the value and creates a missing KALVENDO.ini with
// CRLF ends. ReadProfileValue trims that blank off again.
TEST_F(ProfileFileTest, NewFileAndReadBackOfValuesWithTheirBlank) {
    WriteProfileValue("Player", "Name", "Bob");
    WriteProfileValue("Player", "Darts", "3");
    EXPECT_EQ(temp_.read("KALVENDO.ini"), "[Player]\r\nName= Bob\r\nDarts= 3\r\n");
    EXPECT_EQ(ReadProfileValue("PLAYER", "name"), "Bob");
    EXPECT_EQ(ReadProfileValue("Player", "Darts"), "3");
}

TEST_F(ProfileFileTest, RefusedWritesChangeNothing) {
    const std::string before = "[S]\na=1\n";
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"S", "a", "1\n[T]"}, {"S", "a", "1\r2"}, {"S\nT", "a", "1"}, {"S", "a=b", "1"},
        {"S", "[T]", "1"},    {"S", "a", "\xFF"}, {"S", " ;a", "1"},  {"S\xEF\xBF\xBD", "a", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.section) + "/" + c.key + "/" + c.value));
        const fs::path file = temp_.write("r.ini", before);
        EXPECT_FALSE(WriteProfileString(file, c.section, c.key, c.value));
        EXPECT_EQ(temp_.read("r.ini"), before);
    }
}

TEST_F(ProfileFileTest, FailedWritesLeaveNoTrace) {
    const fs::path missingFolder = folder_ / "missing";
    // A file in a missing folder is refused, and the folder is not created.
    EXPECT_FALSE(WriteProfileString(missingFolder / "x.ini", "S", "k", "v"));
    EXPECT_FALSE(fs::exists(missingFolder));

    fs::create_directories(folder_ / "dir.ini");
    // A directory standing where the file should be is refused and left a directory.
    EXPECT_FALSE(WriteProfileString(folder_ / "dir.ini", "S", "k", "v"));
    EXPECT_TRUE(fs::is_directory(folder_ / "dir.ini"));

    // A write that fails halfway (the file size limit stops it) leaves the old file whole.
    const std::string before = "[S]\nk=" + std::string(3000, 'a') + "\n";
    const fs::path file = temp_.write("big.ini", before);
    bool written = true;
    {
        // With a 1000-byte limit, the 3000-byte new text cannot be written. The limit is lifted at
        // the closing brace, before the file is read back.
        const FileSizeLimit full(1000);
        written = WriteProfileString(file, "S", "k", std::string(3000, 'b'));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(temp_.read("big.ini"), before);
    EXPECT_EQ(FileNames(folder_).size(), 2u);  // dir.ini and big.ini, no temporary
}

TEST_F(ProfileFileTest, ReadOnlyFolderKeepsTheFile) {
    const std::string before = "[S]\r\nk= 1\r\n";
    const fs::path file = temp_.write("KALVENDO.ini", before);
    if (geteuid() == 0) GTEST_SKIP() << "root writes through permission bits";
    // With the folder read-only, both the path call and WriteProfileValue leave the file as it
    // was. ReadProfileValue still reads 1 with its blank trimmed.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
    EXPECT_FALSE(WriteProfileString(file, "S", "k", " 2"));
    WriteProfileValue("S", "k", "3");
    EXPECT_EQ(temp_.read("KALVENDO.ini"), before);
    EXPECT_EQ(ReadProfileValue("S", "k"), "1");
}

TEST_F(ProfileFileTest, ReplacedFileKeepsPermissionsAndLinks) {
    // An unusual mode, which no usual umask gives a new file.
    const fs::path real = temp_.write("real.ini", "[S]\nk=1\n");
    const fs::path link = folder_ / "link.ini";
    // This mode is set on the target and checked again after the write through the link.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::create_symlink(real, link);
    // Writing through the link changes the target, leaves the link a link and keeps the target's
    // mode.
    ASSERT_TRUE(WriteProfileString(link, "S", "k", "2"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(temp_.read("real.ini"), "[S]\nk=2\n");
    EXPECT_EQ(fs::status(real).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

TEST_F(ProfileFileTest, Cp932FileReadsAsUtf8AndIsWrittenBackAsUtf8) {
    const std::string comment = "; " + kBoardTypeSjis + " note";
    const fs::path file =
        temp_.write("board.ini", "[Board]\r\nType=" + kBoardTypeSjis + "\r\n" + comment +
                                     "\r\nSIZE=1\r\n[Other]\r\nx=1\r\n");
    EXPECT_EQ(GetProfileString(file, "board", "type", "?"), kBoardTypeUtf8);
    EXPECT_EQ(ReadProfileValue("BOARD", "Type", "BOARD.INI"), kBoardTypeUtf8);

    // The key matches in any case and keeps its SIZE spelling. The value is written as given,
    // leading blank included, and every other line, the comment too, comes back in UTF-8.
    ASSERT_TRUE(WriteProfileString(file, "BOARD", "size", " 2"));
    const std::string after = temp_.read("board.ini");
    EXPECT_TRUE(IsValidUtf8(after));
    EXPECT_EQ(after, "[Board]\r\nType=" + kBoardTypeUtf8 + "\r\n; " + kBoardTypeUtf8 +
                         " note\r\nSIZE= 2\r\n[Other]\r\nx=1\r\n");
}

// UTF-16 code units as file bytes, after the byte-order mark.
std::string Utf16Bytes(std::u16string_view units, bool little) {
    // The byte-order mark comes first, then each code unit as two bytes, low byte first when
    // little-endian. A character beyond 16 bits arrives as two surrogate units.
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t u : units) {
        const char lo = static_cast<char>(u & 0xFF);
        const char hi = static_cast<char>(u >> 8);
        bytes += little ? std::string{lo, hi} : std::string{hi, lo};
    }
    return bytes;
}

TEST_F(ProfileFileTest, EachEncodingIsReadAndWrittenBackAsItCame) {
    // "ボード型" and a character beyond the 16-bit range (U+20BB7).
    const std::u16string before =
        u"[Button]\r\nSCANTIME=300\r\nNAME=\u30DC\u30FC\u30C9\u578B\U00020BB7\r\n";
    const std::u16string after =
        u"[Button]\r\nSCANTIME= 400\r\nNAME=\u30DC\u30FC\u30C9\u578B\U00020BB7\r\n";
    const std::string name = kBoardTypeUtf8 + "\xF0\xA0\xAE\xB7";
    const std::string utf8Before = "[Button]\r\nSCANTIME=300\r\nNAME=" + name + "\r\n";
    const std::string utf8After = "[Button]\r\nSCANTIME= 400\r\nNAME=" + name + "\r\n";
    const struct {
        const char* encoding;
        std::string before;
        std::string after;
    } cases[] = {
        {.encoding = "UTF-16 LE",
         .before = Utf16Bytes(before, true),
         .after = Utf16Bytes(after, true)},
        {.encoding = "UTF-16 BE",
         .before = Utf16Bytes(before, false),
         .after = Utf16Bytes(after, false)},
        {.encoding = "UTF-8 with its mark",
         .before = "\xEF\xBB\xBF" + utf8Before,
         .after = "\xEF\xBB\xBF" + utf8After},
        {.encoding = "UTF-8", .before = utf8Before, .after = utf8After},
    };
    // Each encoding, surrogate pair included, reads as UTF-8. A write returns the file in the
    // encoding and mark it came in, with only the changed line different.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        const fs::path file = temp_.write("KALVENDO.ini", c.before);
        EXPECT_EQ(ReadProfileValue("BUTTON", "SCANTIME"), "300");
        EXPECT_EQ(ReadProfileValue("BUTTON", "NAME"), name);
        WriteProfileValue("BUTTON", "SCANTIME", "400");
        EXPECT_EQ(temp_.read("KALVENDO.ini"), c.after);
        EXPECT_EQ(ReadProfileValue("BUTTON", "SCANTIME"), "400");
    }
}

TEST_F(ProfileFileTest, UndecodableUtf16IsReadAroundButNeverWrittenOver) {
    const struct {
        const char* fault;
        std::string bytes;
    } cases[] = {
        {.fault = "UTF-16 of an odd length", .bytes = Utf16Bytes(u"[S]\r\nk=1\r\n", true) + "x"},
        {.fault = "UTF-16 with a lone surrogate",
         .bytes = Utf16Bytes(u"[S]\r\nk=1\r\nn=\xD800\r\n", false)},
    };
    // An odd byte left over or an unpaired surrogate still lets readable keys be read. Any write
    // is refused with a not written line on stderr, and the bytes stay as they were.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const fs::path file = temp_.write("odd.ini", c.bytes);
        EXPECT_EQ(GetProfileString(file, "S", "k", "?"), "1");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(WriteProfileString(file, "S", "k", "2"));
        EXPECT_NE(testing::internal::GetCapturedStderr().find(file.string() + ": not written"),
                  std::string::npos);
        EXPECT_EQ(temp_.read("odd.ini"), c.bytes);
    }
}

// Old CP932 lines and new UTF-8 lines can share a file, and a hand edit can leave a byte that is
// neither: each line is read by itself, and a line that decodes as neither is written back as
// it was.
TEST_F(ProfileFileTest, EachLineDecodesByItselfAndOddLinesAreWrittenBackAsTheyWere) {
    const std::string jose = "Jos\xC3\xA9";                     // UTF-8
    const std::string yamadaSjis = "\x8E\x52\x93\x63";          // "山田" in CP932
    const std::string yamadaUtf8 = "\xE5\xB1\xB1\xE7\x94\xB0";  // and in UTF-8
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char* name;
        std::string head;          // the file's first bytes: a byte-order mark or nothing
        std::string comment;       // a line of the [WINDOW] section
        std::string commentAfter;  // that line once the file is written
        // What DEFNAME3 reads as; it is empty where the case has no such key.
        std::string defName3 = "";
    } cases[] = {
        {.name = "names only", .head = "", .comment = "; names", .commentAfter = "; names"},
        {.name = "a Latin-1 byte at the end of a comment",
         .head = "",
         .comment = "; caf\xE9",
         .commentAfter = "; caf\xE9"},
        // E9 73 is a CP932 character: the line reads as CP932 and comes back as UTF-8.
        {.name = "a Latin-1 byte that makes a CP932 character",
         .head = "",
         .comment = "; caf\xE9s",
         .commentAfter = "; caf\xE9\xA7\xB8"},
        // Read as the UTF-8 it mostly is.
        {.name = "a byte that is no character in a key's line",
         .head = "",
         .comment = "DEFNAME3=Jos\xC3\xA9\xFF",
         .commentAfter = "DEFNAME3=Jos\xC3\xA9\xFF",
         .defName3 = "Jos\xC3\xA9\xEF\xBF\xBD"},
        {.name = "UTF-8 with its mark",
         .head = bom,
         .comment = "; caf\xE9",
         .commentAfter = "; caf\xE9"},
    };
    // Each case puts one line into [WINDOW] beside a UTF-8 name and a CP932 name, then changes a
    // key in another section. Nothing goes to stderr, the CP932 name comes back as UTF-8, and the
    // case's line comes back as commentAfter.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_.write("KALVENDO.ini", c.head + "[WINDOW]\r\n" + c.comment + "\r\nDEFNAME1=" + jose +
                                        "\r\nDEFNAME2=" + yamadaSjis +
                                        "\r\n[GAMETYPE]\r\nLASTGAME= 06\r\n");
        EXPECT_EQ(ReadProfileValue("WINDOW", "DEFNAME1"), jose);
        EXPECT_EQ(ReadProfileValue("WINDOW", "DEFNAME2"), yamadaUtf8);
        EXPECT_EQ(ReadProfileValue("WINDOW", "DEFNAME3"), c.defName3);
        testing::internal::CaptureStderr();
        WriteProfileValue("GAMETYPE", "LASTGAME", "03");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(temp_.read("KALVENDO.ini"),
                  c.head + "[WINDOW]\r\n" + c.commentAfter + "\r\nDEFNAME1=" + jose +
                      "\r\nDEFNAME2=" + yamadaUtf8 + "\r\n[GAMETYPE]\r\nLASTGAME= 03\r\n");
        EXPECT_EQ(ReadProfileValue("WINDOW", "DEFNAME1"), jose);
        EXPECT_EQ(ReadProfileValue("WINDOW", "DEFNAME2"), yamadaUtf8);
        EXPECT_EQ(ReadProfileValue("GAMETYPE", "LASTGAME"), "03");
    }
}

// A file that cannot be written is said on stderr with the reason, and shown by the window
// that listens, the latest one alive.
TEST_F(ProfileFileTest, AFailedWriteIsSaidOnStderrAndToTheWindow) {
    std::vector<fs::path> shownByOld;
    std::vector<fs::path> shown;
    // Two listeners are alive at once, and only the one made last is told. Once it is destroyed,
    // the older one is told again.
    NotWrittenListener old([&](const fs::path& f) { shownByOld.push_back(f); });
    auto listener =
        std::make_unique<NotWrittenListener>([&](const fs::path& f) { shown.push_back(f); });
    const std::string before = "[S]\nk=" + std::string(3000, 'a') + "\n";
    const struct {
        const char* name;
        // Makes the write fail: the first case drops the write bit, and the second leaves the file
        // writable so the 1000-byte limit stops the 3000-byte value.
        std::function<void(const fs::path&)> lock;
        const char* why;
    } cases[] = {
        {.name = "a file the user may not write",
         .lock = [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read); },
         .why = "Permission denied"},
        {.name = "a disk that takes no more",
         .lock = [](const fs::path&) {},
         .why = "File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        const fs::path file = temp_.write("KALVENDO.ini", before);
        c.lock(file);
        std::string said;
        {
            const FileSizeLimit full(1000);
            testing::internal::CaptureStderr();
            WriteProfileValue("S", "k", std::string(3000, 'b'));
            said = testing::internal::GetCapturedStderr();
        }
        // The reason after not written is the system's error text for the failure.
        EXPECT_NE(said.find(file.string() + ": not written: " + c.why), std::string::npos) << said;
        EXPECT_EQ(shown, std::vector<fs::path>{file});
        EXPECT_EQ(temp_.read("KALVENDO.ini"), before);
        // Gives the owner back full rights so the next case can rewrite the file.
        fs::permissions(file, fs::perms::owner_all);
    }
    // A write that works says nothing; a window gone no longer listens.
    testing::internal::CaptureStderr();
    WriteProfileValue("S", "k", "c");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    listener.reset();
    testing::internal::CaptureStderr();
    // With the newer listener gone, this failure reaches the older one, and a path in a missing
    // folder reports No such file.
    EXPECT_FALSE(WriteProfileString(folder_ / "missing" / "x.ini", "S", "k", "v"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("x.ini: not written: No such file"),
              std::string::npos);
    EXPECT_EQ(shownByOld, std::vector<fs::path>{folder_ / "missing" / "x.ini"});
}

TEST_F(ProfileFileTest, OnlyRegularFilesOfSaneSizeAreReadAndNoneOtherIsWrittenOver) {
    // Over the limit by the eight bytes of its first two lines.
    const std::string huge = "[S]\nk=1\n" + std::string(kMaxProfileFileBytes, ';');
    const struct {
        const char* kind;
        std::function<fs::path(const fs::path&)> make;
        const char* said;
    } cases[] = {
        {.kind = "a pipe",
         .make =
             [](const fs::path& f) {
                 EXPECT_EQ(mkfifo(f.c_str(), 0600), 0);
                 return f;
             },
         .said = "not a regular file"},
        {.kind = "a link to an endless device",
         .make =
             [](const fs::path& f) {
                 fs::create_symlink("/dev/zero", f);
                 return f;
             },
         .said = "not a regular file"},
        {.kind = "a file over the limit",
         .make = [&](const fs::path& f) { return temp_.write(f.filename().string(), huge); },
         .said = "larger than 4 MB"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each kind gets its own name, special0 to special2, so the oversized file can be checked
        // by name afterwards.
        const fs::path file = c.make(folder_ / ("special" + std::to_string(n++) + ".ini"));
        // symlink_status looks at the link itself, so the later check shows whether the pipe or
        // link was replaced by a file.
        const auto before = fs::symlink_status(file).type();
        testing::internal::CaptureStderr();
        // Read twice but reported once, since the newline count below allows one not read line and
        // one not written line.
        EXPECT_EQ(GetProfileString(file, "S", "k", "default"), "default");
        EXPECT_EQ(GetProfileString(file, "S", "k", "default"), "default");
        EXPECT_FALSE(WriteProfileString(file, "S", "k", "2"));
        const std::string said = testing::internal::GetCapturedStderr();
        // Once that it is not read, once that it is not written.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
        EXPECT_NE(said.find(file.string() + ": " + c.said + "; not read"), std::string::npos)
            << said;
        EXPECT_NE(said.find(file.string() + ": not written: " + c.said), std::string::npos) << said;
        EXPECT_EQ(fs::symlink_status(file).type(), before);
    }
    // The oversized file keeps its bytes, and the folder holds only the three special entries.
    EXPECT_EQ(temp_.read("special2.ini"), huge);
    EXPECT_EQ(FileNames(folder_).size(), 3u) << "no temporary is left";
}

TEST_F(ProfileFileTest, AFileTheUserMayNotWriteIsLeftAsItIs) {
    const std::string before = "[S]\r\nk= 1\r\n";
    const struct {
        const char* file;
        bool needsRoot;
        std::function<void(const fs::path&)> lock;
    } cases[] = {
        {.file = "read-only",
         .needsRoot = false,
         .lock =
             [](const fs::path& f) {
                 fs::permissions(f, fs::perms::owner_read | fs::perms::group_read);
             }},
        {.file = "another user's",
         .needsRoot = true,
         .lock = [](const fs::path& f) { ASSERT_EQ(chown(f.c_str(), 65534, 65534), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Handing the file to another user needs root, so that case is skipped otherwise.
        if (c.needsRoot && geteuid() != 0) continue;
        const fs::path file = temp_.write("KALVENDO.ini", before);
        c.lock(file);
        // Inode, owner and mode are compared before and after, so the file was neither replaced
        // nor changed in its metadata.
        struct stat was {};
        ASSERT_EQ(stat(file.c_str(), &was), 0);
        EXPECT_FALSE(WriteProfileString(file, "S", "k", " 2"));
        WriteProfileValue("S", "k", "3");
        EXPECT_EQ(temp_.read("KALVENDO.ini"), before);
        struct stat now {};
        ASSERT_EQ(stat(file.c_str(), &now), 0);
        EXPECT_EQ(now.st_ino, was.st_ino);
        EXPECT_EQ(now.st_uid, was.st_uid);
        EXPECT_EQ(now.st_mode, was.st_mode);
        fs::permissions(file, fs::perms::owner_all);
        fs::remove(file);
    }
}

TEST_F(ProfileFileTest, TemporariesOfDeadWritersAreRemovedAndOthersStay) {
    // The child exits at once and is reaped, so its process id names a writer that is gone, while
    // getpid names one that is alive.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(getpid());
    // Only names shaped as a dot, a file name, a dot, the id of a dead process, a dot, a number
    // and .tmp are removed. A living id, no id, no leading dot or a letter before the id keeps the
    // file, and so does the settings file.
    for (const std::string& name :
         {".KALVENDO.ini." + dead + ".0.tmp", ".HISCORE.ini." + dead + ".12.tmp",
          ".KALVENDO.ini." + alive + ".3.tmp", ".notes.tmp"s, "KALVENDO.ini." + dead + ".0.tmp",
          ".KALVENDO.ini.x" + dead + ".0.tmp", "KALVENDO.ini"s}) {
        temp_.write(name, "partial");
    }
    RemoveStaleTemporaries(folder_);
    std::vector<std::string> left = FileNames(folder_);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".KALVENDO.ini." + alive + ".3.tmp",
                                              ".KALVENDO.ini.x" + dead + ".0.tmp", ".notes.tmp",
                                              "KALVENDO.ini", "KALVENDO.ini." + dead + ".0.tmp"}));
}

TEST_F(ProfileFileTest, LargeFilesAndLongLines) {
    std::string text = "[Head]\r\n";
    // As large as a settings file may be, with a line of a megabyte.
    for (int i = 0; text.size() < 2'900'000; ++i) {
        text += "Key" + std::to_string(i) + "=value " + std::to_string(i) + "\r\n";
    }
    text += "[Tail]\r\nLast=end\r\nLong=" + std::string(1'000'000, 'L') + "\r\n";
    const fs::path file = temp_.write("large.ini", text);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(GetProfileString(file, "tail", "last", "?"), "end");
    EXPECT_EQ(GetProfileString(file, "Head", "Key123456", "?"), "value 123456");
    ASSERT_TRUE(WriteProfileString(file, "Tail", "Added", "yes"));
    ASSERT_TRUE(WriteProfileString(file, "Head", "Key0", "zero"));
    // The two seconds cover both reads and both writes on a file of nearly four megabytes.
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(2));

    EXPECT_EQ(GetProfileString(file, "Tail", "Long", "?"), std::string(1'000'000, 'L'));
    EXPECT_EQ(GetProfileString(file, "Tail", "Added", "?"), "yes");
    // Key0's line is replaced where it stands, and Added becomes the last line of Tail, after
    // Long.
    text.replace(text.find("Key0=value 0"), 12, "Key0=zero");
    text += "Added=yes\r\n";
    EXPECT_EQ(temp_.read("large.ini"), text);
}

TEST_F(ProfileFileTest, ManyValuesRoundTrip) {
    const std::vector<std::string> values = {
        "",
        "0",
        "a b  c",
        "C:\\Sound\\hit.wav",
        kBoardTypeUtf8,
        "x=y",
        "[not a section]",
        ";not a comment",
        "tab\there",
        std::string(254, 'z'),
    };
    // Picks a value per section, key and round, and round 1 shifts every index by one, so each key
    // gets a new value. Section 1, key 2 gets index (7 + 6) mod 10 = 3 in round 0 and 4 in round
    // 1.
    const auto valueFor = [&](int s, int k, int round) {
        return values[static_cast<std::size_t>(s * 7 + k * 3 + round) % values.size()];
    };
    const auto section = [](int s) { return "Section" + std::to_string(s); };
    const auto key = [](int k) { return "Key" + std::to_string(k); };
    for (int round = 0; round < 2; ++round) {
        for (int s = 0; s < 8; ++s) {
            for (int k = 0; k < 12; ++k) {
                WriteProfileValue(section(s), key(k), valueFor(s, k, round));
            }
        }
        for (int s = 0; s < 8; ++s) {
            for (int k = 0; k < 12; ++k) {
                SCOPED_TRACE(section(s) + "/" + key(k));
                EXPECT_EQ(ReadProfileValue(section(s), key(k)), valueFor(s, k, round));
            }
        }
    }
    // 8 headers and 8 × 12 key lines, each ending in a line feed, make 104. A second-round append
    // instead of a replace would add more.
    const std::string text = temp_.read("KALVENDO.ini");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8 + 8 * 12);  // nothing was duplicated
}

// A file whose last change is long past, as settings files usually are.
void MakeOld(const fs::path& file) {
    // An hour back, so the file no longer counts as just changed and its parse can be reused.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

TEST_F(ProfileFileTest, AFileIsParsedOncePerChange) {
    const fs::path file = temp_.write("c.ini", "[S]\nk=1\n");
    MakeOld(file);
    test::FileEvents events(folder_, "c.ini");
    EXPECT_EQ(GetProfileString(file, "S", "k", "?"), "1");
    EXPECT_EQ(GetProfileString(file, "s", "K", "?"), "1");
    EXPECT_EQ(GetProfileString(file, "S", "other", "?"), "?");
    // Three reads with names in any case open the unchanged file once, so the later reads use the
    // parse already made.
    EXPECT_EQ(events.opens(), 1);

    // The program's own write is a change like any other.
    ASSERT_TRUE(WriteProfileString(file, "S", "k", "2"));
    EXPECT_EQ(GetProfileString(file, "S", "k", "?"), "2");
}

TEST_F(ProfileFileTest, AChangeBetweenTwoReadsIsSeen) {
    enum class How { InPlace, Replace, Remove };
    const struct {
        const char* name;
        bool recent;  // the file was written just before the first read
        How how;
        std::string after;
        bool sameTime;  // the change keeps the file's modification time
        const char* expected;
    } cases[] = {
        {.name = "rewritten, same size",
         .recent = false,
         .how = How::InPlace,
         .after = "[S]\nk=2\n",
         .sameTime = false,
         .expected = "2"},
        {.name = "rewritten, same time, other size",
         .recent = false,
         .how = How::InPlace,
         .after = "[S]\nk=22\n",
         .sameTime = true,
         .expected = "22"},
        {.name = "replaced, same size and time",
         .recent = false,
         .how = How::Replace,
         .after = "[S]\nk=2\n",
         .sameTime = true,
         .expected = "2"},
        {.name = "removed",
         .recent = false,
         .how = How::Remove,
         .after = "",
         .sameTime = false,
         .expected = "?"},
        // Two writes within one step of the file system's clock can leave inode, size and time
        // as they were: a file that recent is read again.
        {.name = "fresh file rewritten within its time step",
         .recent = true,
         .how = How::InPlace,
         .after = "[S]\nk=2\n",
         .sameTime = true,
         .expected = "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from k=1, stamped an hour back or ahead, and the first read parses it.
        const fs::path file = temp_.write("t.ini", "[S]\nk=1\n");
        // Stamped ahead of the clock, a file counts as changed just now however slow the test.
        fs::last_write_time(file, fs::file_time_type::clock::now() +
                                      (c.recent ? std::chrono::hours(1) : -std::chrono::hours(1)));
        const fs::file_time_type time = fs::last_write_time(file);
        ASSERT_EQ(GetProfileString(file, "S", "k", "?"), "1");
        switch (c.how) {
            case How::InPlace:
                temp_.write("t.ini", c.after);
                break;
            case How::Replace:
                fs::rename(temp_.write("new.ini", c.after), file);
                break;
            case How::Remove:
                fs::remove(file);
                break;
        }
        // Putting the old time back leaves only the size, the inode or a recent stamp to show the
        // change, which each case tests in turn.
        if (c.sameTime) fs::last_write_time(file, time);
        EXPECT_EQ(GetProfileString(file, "S", "k", "?"), c.expected);
    }
}

TEST_F(ProfileFileTest, SeveralValuesInOneReplace) {
    const fs::path file = temp_.write("b.ini", "[S]\r\na=1\r\n");
    test::FileEvents events(folder_, "b.ini");
    // Entries apply in order and names match in any case, so s/A later sets a to 4 over the
    // earlier 2. The refused c entry is skipped while the others are still written, and the whole
    // batch is one replace of the file.
    const ProfileEntry entries[] = {
        {"S", "a", "2"}, {"T", "x", "1"}, {"S", "b", "3"}, {"S", "c", "bad\n"}, {"s", "A", "4"}};
    EXPECT_FALSE(WriteProfileStrings(file, entries)) << "one entry was refused";
    EXPECT_EQ(temp_.read("b.ini"), "[S]\r\na=4\r\nb=3\r\n[T]\r\nx=1\r\n");
    EXPECT_EQ(events.replaces(), 1);
}

}  // namespace
}  // namespace kalv
