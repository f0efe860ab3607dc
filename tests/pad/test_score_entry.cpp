// The score-entry window: what a typed dart becomes, moving between the boxes, and sending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PadFixture.h"
#include "frmDirectInput2.h"

namespace kalv::test {
namespace {

// Checks how typed darts become segment codes, and how the score-entry window moves the focus,
// clears, sends and presses NumLock. NormalizeTypedDart is tested on its own. The other tests open
// the window through the ScoreEntry fixture, whose Type helper delivers key down, text and key up
// in that order. The constants are the Windows virtual-key codes for Enter, Space, the keypad
// point and keypad plus, and all timings are read from the host's clock.
constexpr int kEnter = 13;
constexpr int kSpace = 32;
constexpr int kDecimal = 110;
constexpr int kAdd = 107;

TEST(TypedDart, BecomesASegmentCodeOutOrNothing) {
    struct Case {
        const char* typed;
        const char* becomes;
    };
    // From the table: S, D or T, a leading /, * or -, or a leading 1, 2 or 3 picks single, double
    // or treble, so "-19" gives T19 and "225" gives DBL. One trailing comma or point is accepted,
    // but "S5.." is OUT, and "/5" alone is OUT. Blank input stays blank.
    const Case cases[] = {
        {.typed = "S1", .becomes = "S01"},    {.typed = "t9,", .becomes = "T09"},
        {.typed = "D5.", .becomes = "D05"},   {.typed = "/5.", .becomes = "S05"},
        {.typed = "*7,", .becomes = "D07"},   {.typed = "-9.", .becomes = "T09"},
        {.typed = "/5", .becomes = "OUT"},    {.typed = "120", .becomes = "S20"},
        {.typed = "-19", .becomes = "T19"},   {.typed = "*20", .becomes = "D20"},
        {.typed = "225", .becomes = "DBL"},   {.typed = "125", .becomes = "SBL"},
        {.typed = "/25", .becomes = "SBL"},   {.typed = "325", .becomes = "OUT"},
        {.typed = "T21", .becomes = "OUT"},   {.typed = "t20", .becomes = "T20"},
        {.typed = " d20 ", .becomes = "D20"}, {.typed = "dbl", .becomes = "DBL"},
        {.typed = "S0", .becomes = "OUT"},    {.typed = "400", .becomes = "OUT"},
        {.typed = "x", .becomes = "OUT"},     {.typed = "---", .becomes = "OUT"},
        {.typed = "", .becomes = ""},         {.typed = "   ", .becomes = ""},
        {.typed = "S5..", .becomes = "OUT"},  {.typed = "1\xE3\x81\x82", .becomes = "OUT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalizeTypedDart(c.typed), c.becomes) << '"' << c.typed << '"';
    }
}

class ScoreEntry : public PadTest {
  protected:
    frmDirectInput2& Open(bool autoAdvance = false) {
        host.registerWindow(MainCaption);
        pad = std::make_unique<frmDirectInput2>(host, autoAdvance);
        pad->Form_Activate();
        return *pad;
    }

    // Types into the focused box as the renderer delivers it: the key down, the text box
    // takes the character, then the key up.
    void Type(const std::string& text, int keyCode) {
        pad->onKeyDown(keyCode, 0);
        if (auto* box = dynamic_cast<TextBox*>(pad->focus())) {
            // Keeps only the first three characters, the length of every entry.
            box->caption = (box->caption.get() + text).substr(0, 3);
        }
        pad->onKeyUp(keyCode, 0);
    }
    void TypeAll(const std::string& text) {
        // Lowercase letters are sent with the uppercase letter's code, which is a letter's
        // virtual-key code. Other characters are sent with their own character code.
        for (char c : text) Type(std::string(1, c), c >= 'a' && c <= 'z' ? c - 32 : c);
    }

    std::unique_ptr<frmDirectInput2> pad;
};

TEST_F(ScoreEntry, APointMovesOnAndCompletesTheBoxLeft) {
    frmDirectInput2& w = Open();
    EXPECT_EQ(w.focus(), &w.txtScore[1]);
    // 111 and 101 are keypad divide and keypad 5. The keypad point completes "/5" into S05 and
    // moves the focus on.
    Type("/", 111);
    Type("5", 101);
    Type(".", kDecimal);
    EXPECT_EQ(w.txtScore[1].caption.get(), "S05");
    EXPECT_EQ(w.focus(), &w.txtScore[2]);

    TypeAll("/5");
    // Enter completes a box even when its entry is invalid, turning "/5" into OUT.
    Type("", kEnter);
    EXPECT_EQ(w.txtScore[2].caption.get(), "OUT");
    EXPECT_EQ(w.focus(), &w.txtScore[3]);
    TypeAll("225");
    Type(" ", kSpace);
    EXPECT_EQ(w.txtScore[3].caption.get(), "DBL");
    EXPECT_EQ(w.focus(), &w.btnSendCommand);
}

TEST_F(ScoreEntry, AutomaticAdvanceMovesOnAtThreeCharacters) {
    frmDirectInput2& w = Open(true);
    // With automatic advance the focus waits for the third character. Three characters in each
    // following box carry it on to the send button.
    TypeAll("T2");
    EXPECT_EQ(w.focus(), &w.txtScore[1]);
    TypeAll("0");
    EXPECT_EQ(w.focus(), &w.txtScore[2]);
    TypeAll("120");
    TypeAll("-19");
    EXPECT_EQ(w.focus(), &w.btnSendCommand);
    EXPECT_EQ(w.txtScore[2].caption.get(), "S20");
    EXPECT_EQ(w.txtScore[3].caption.get(), "T19");

    // Without it the focus stays where the typing is.
    frmDirectInput2& manual = Open(false);
    TypeAll("T20");
    EXPECT_EQ(manual.focus(), &manual.txtScore[1]);
}

TEST_F(ScoreEntry, KeypadPlusClearsEverythingFromAnywhere) {
    frmDirectInput2& w = Open();
    TypeAll("T20");
    Type("", kEnter);
    TypeAll("D5");
    Type("+", kAdd);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(w.txtScore[i].caption.get(), "") << i;
    EXPECT_EQ(w.focus(), &w.txtScore[1]);

    // Plus also clears with the focus on a button rather than in a box.
    w.txtScore[2].caption = "S01";
    w.SetFocus(&w.btnPlayerChange);
    Type("", kAdd);
    EXPECT_EQ(w.txtScore[2].caption.get(), "");
    EXPECT_EQ(w.focus(), &w.txtScore[1]);
}

TEST_F(ScoreEntry, SendPostsEachTypedDartSpacedForTheBoard) {
    Settings("DIRECTTIME=300\r\n");
    frmDirectInput2& w = Open();
    TypeAll("T20");
    Type("", kEnter);
    TypeAll("OUT");
    Type("", kEnter);
    TypeAll("S1");
    Type("", kEnter);
    std::vector<std::int64_t> downs;
    bool disabled = true;
    host.onPosted = [&](const std::string&, const PostedMessage& m) {
        if (m.message == WindowMessage::KeyDown) downs.push_back(host.nowMs());
        // Stays true only if every post found both the window and its exit button disabled.
        disabled = disabled && !w.root().enabled && !w.btnExit.enabled;
    };
    const std::int64_t start = host.nowMs();
    Type("", kEnter);  // on "Send!"
    EXPECT_EQ(host.keysPosted(MainCaption),
              (std::vector<int>{Code(slot::Treble(20)), Code(slot::Single(1))}));
    ASSERT_EQ(downs.size(), 2u);
    // Key downs are 150 + 1500 + 300 ms apart, where 300 is DIRECTTIME. The send takes two such
    // spacings plus a final 600 ms, and the OUT box posts no key.
    EXPECT_EQ(downs[1] - downs[0], 150 + 1500 + 300);
    EXPECT_EQ(host.nowMs() - start, 2 * (150 + 1500 + 300) + 600);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(w.root().enabled);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(w.txtScore[i].caption.get(), "") << i;
    EXPECT_EQ(w.focus(), &w.btnPlayerChange);

    // Enter again ends the turn: the start key alone, and the focus back in the first box,
    // where the release of that same Enter types nothing.
    Type("", kEnter);
    // From the player-change button, Enter posts the change key.
    EXPECT_EQ(host.keysPosted(MainCaption).back(), Code(slot::CHG));
    EXPECT_EQ(w.focus(), &w.txtScore[1]);
    EXPECT_EQ(w.txtScore[2].caption.get(), "");
    TypeAll("D4");
    Type("", kEnter);
    EXPECT_EQ(w.focus(), &w.txtScore[2]);
}

TEST_F(ScoreEntry, NothingIsSentWithoutAFirstDartOrWithAnUnmappedOne) {
    folder.write("KEYCODE.ini", "[KEYCODE]\r\nT20=220\r\n");
    LoadKeyCodeTable(true, host, LockWish::Nothing);
    frmDirectInput2& w = Open();
    // With the first box empty, sending does nothing: no beep, no post, and box 2 keeps its entry.
    w.txtScore[2].caption = "T20";
    w.btnSendCommand_Click();
    EXPECT_EQ(w.txtScore[2].caption.get(), "T20");
    EXPECT_EQ(host.beeps, 0);

    w.txtScore[1].caption = "T20";
    w.txtScore[3].caption = "D20";  // no key in this map
    // D20 has no key in this map, so the whole send is refused: nothing is posted, no time passes,
    // and the boxes keep their entries.
    w.btnSendCommand_Click();
    EXPECT_TRUE(host.posted(MainCaption).empty());
    EXPECT_EQ(host.beeps, 1) << "the refusal is heard";
    EXPECT_EQ(w.txtScore[1].caption.get(), "T20");
    EXPECT_EQ(host.nowMs(), 0);
}

TEST_F(ScoreEntry, WithoutTheMainWindowSendStillEmptiesTheBoxes) {
    pad = std::make_unique<frmDirectInput2>(host, false);
    pad->Form_Activate();
    TypeAll("T20");
    pad->btnSendCommand_Click();
    EXPECT_EQ(pad->txtScore[1].caption.get(), "");
    // No main window is registered, yet the boxes still clear and the final 600 ms pause still
    // passes.
    EXPECT_EQ(host.nowMs(), 600);
}

TEST_F(ScoreEntry, ABoxTakingTheFocusAppliesTheNumLockWish) {
    // A lowercase value with a trailing space is accepted, and opening the window presses NumLock
    // once.
    Settings("NUMLOCK_ED=on \r\n");
    frmDirectInput2& w = Open();
    EXPECT_EQ(host.lockPresses, (std::vector<LockKey>{LockKey::NumLock}));
    Type("", kEnter);
    EXPECT_EQ(w.focus(), &w.txtScore[2]);
    EXPECT_EQ(host.lockPresses.size(), 1u) << "NumLock is on already";
}

}  // namespace
}  // namespace kalv::test
