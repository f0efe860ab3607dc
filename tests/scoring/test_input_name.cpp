/*
 * Checks NameRefusal and the frmInputName window, which edits player names. New names are kept as
 * PNAMEnn entries in the WINDOW section of the profile, and defaults per slot as DEFNAMEn.
 * NameWindow activates the main window in SetUp. Open sets host.modalUser, so the given steps run
 * while the name window is shown modally, and then clears it. Results are read back from the
 * profile, from host message boxes and from the main window's name fields and labels. Board keys
 * reach the window by their codes in the loaded key map.
 */
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "ProgramFiles.h"
#include "basIniFileAPI.h"
#include "frmInputName.h"

namespace kalv::test {
namespace {

// Tests press board keys by slot, so they follow whatever code the key map gives each slot.
int Key(int keySlot) { return Keys().CodeOf(keySlot); }

// An empty refusal means the name is accepted. PLAYERn and the ROBO names, with or without a
// leading '*', are refused by name. Comma and double quote are refused by character. The match on
// reserved names is case-sensitive.
TEST(NameRules, RefusalsSayWhy) {
    struct Case {
        const char* name;
        const char* refusal;
    };
    const Case cases[] = {
        {.name = "Taro", .refusal = ""},
        {.name = "山田太郎", .refusal = ""},
        {.name = "PLAYER9", .refusal = "PLAYER9は追加出来ません"},
        {.name = "ROBO LV3", .refusal = "ROBO LV3は追加出来ません"},
        {.name = "*ROBO LV1", .refusal = "*ROBO LV1は追加出来ません"},
        {.name = "player1", .refusal = ""},  // the reserved names are upper case
        {.name = "A,B", .refusal = "「,」は使用出来ません"},
        {.name = "A\"B", .refusal = "「\"」は使用出来ません"},
    };
    for (const Case& c : cases) EXPECT_EQ(NameRefusal(c.name), c.refusal) << c.name;
}

class NameWindow : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Activate();
    }
    frmInputName& names() { return window->frmName; }
    std::string Setting(const std::string& key) { return ReadProfileValue("WINDOW", key); }
    // A negative listIndex means no item is selected, and it reads as an empty string.
    std::string Shown(int slot) {
        const ComboBox& box = names().cboPlayerName[slot];
        const int i = box.listIndex;
        return i < 0 ? "" : box.items.get()[static_cast<std::size_t>(i)];
    }
    // Opens the window over the menu for slot 1 and lets `user` work it.
    void Open(int index, std::function<void(frmInputName&)> user) {
        // The dynamic_cast on a reference throws std::bad_cast if some other form is shown
        // modally.
        host.modalUser = [user](Form& form) { user(dynamic_cast<frmInputName&>(form)); };
        window->OpenNameWindow(index);
        // Cleared so that later modal windows do not rerun these steps.
        host.modalUser = nullptr;
    }
};

// The rows show the kept length (14 Latin letters, or 7 of the kanji) and the trimming of trailing
// blanks. An all-blank name saves nothing and shows nothing. Refused names show their reason under
// NameCaption.
TEST_F(NameWindow, AddingNamesFollowsTheRules) {
    struct Case {
        const char* typed;
        const char* saved;  // PNAME01 afterwards
        std::vector<std::pair<std::string, std::string>> messages;
    };
    const Case cases[] = {
        {.typed = "ABCDEFGHIJKLMNO", .saved = "ABCDEFGHIJKLMN", .messages = {}},
        {.typed = "山田太郎花子一二", .saved = "山田太郎花子一", .messages = {}},
        {.typed = "Taro   ", .saved = "Taro", .messages = {}},
        {.typed = "   ", .saved = "", .messages = {}},
        {.typed = "PLAYER1", .saved = "", .messages = {{"PLAYER1は追加出来ません", NameCaption}}},
        {.typed = "a,b", .saved = "", .messages = {{"「,」は使用出来ません", NameCaption}}},
    };
    for (const Case& c : cases) {
        // PNAME01 is emptied before each case so that a name saved by an earlier case cannot
        // satisfy a later one.
        WriteProfileValue("WINDOW", "PNAME01", "");
        host.messageBoxes.clear();
        Open(1, [&](frmInputName& f) {
            f.txtInput.caption = c.typed;
            f.btnAdd.onClick();
            f.btnOK.onClick();
        });
        EXPECT_EQ(Setting("PNAME01"), c.saved) << c.typed;
        EXPECT_EQ(host.messageBoxes, c.messages) << c.typed;
    }
}

// With PNAME01 and PNAME03 taken, "Sora" fills PNAME02. Each list shows PLAYERn first, then the
// names in slot order. A name already known is ignored without a message. Once all 20 slots are
// filled, adding reports that no space is left.
TEST_F(NameWindow, NewNameGoesToTheFirstFreeSlotUnlessKnownOrFull) {
    WriteProfileValue("WINDOW", "PNAME01", "\"Aki\"");
    WriteProfileValue("WINDOW", "PNAME03", "\"Ren\"");
    Open(1, [&](frmInputName& f) {
        // Before the add, index 0 is PLAYER1, 1 is Aki and 2 is Ren.
        f.cboPlayerName[1].listIndex = 2;  // Ren
        f.txtInput.caption = "Sora";
        f.btnAdd.onClick();
        EXPECT_EQ(f.txtInput.caption.get(), "");
        EXPECT_EQ(Shown(1), "Ren");  // the lists keep what they showed
        EXPECT_EQ(f.cboPlayerName[2].items.get(),
                  (std::vector<std::string>{"PLAYER2", "Aki", "Sora", "Ren"}));
        f.txtInput.caption = "Aki";  // known: nothing happens
        f.btnAdd.onClick();
        f.btnOK.onClick();
    });
    // The file holds the value quoted and after a blank, as the search string shows.
    EXPECT_NE(folder.read("KALVENDO.ini").find("PNAME02= \"Sora\""), std::string::npos);
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(window->strPlayerName[1], "Ren");

    for (int n = 1; n <= 20; ++n)
        WriteProfileValue("WINDOW", "PNAME" + TwoDigits(n), "\"N" + std::to_string(n) + "\"");
    Open(1, [&](frmInputName& f) {
        f.txtInput.caption = "Late";
        f.btnAdd.onClick();
        f.btnOK.onClick();
    });
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].first,
              "保存空きスペースがありません。\r\n不要定義を手動でKALVENDO.iniから削除して下さい。");
}

// Each Single(n) press steps slot n's list and wraps back to PLAYERn after the last name. Keys for
// slots beyond g.iPlayers do nothing. Double(n) ticks the default box. CHG closes the window only
// when the name list has focus.
TEST_F(NameWindow, WorkedFromTheBoardAlone) {
    WriteProfileValue("WINDOW", "PNAME01", "\"Aki\"");
    WriteProfileValue("WINDOW", "PNAME02", "\"Ren\"");
    WriteProfileValue("WINDOW", "PNAME03", "\"Sora\"");
    window->optPlayers[2].value = true;
    window->g.iPlayers = 2;
    Open(1, [&](frmInputName& f) {
        EXPECT_EQ(f.focus(), &f.cboPlayerName[1]);
        std::vector<std::string> seen;
        for (int i = 0; i < 4; ++i) {
            f.Form_KeyUp(Key(slot::Single(1)), 0);
            seen.push_back(Shown(1));
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"Aki", "Ren", "Sora", "PLAYER1"}));
        // Slot 2 starts on PLAYER2, so one step shows Aki.
        f.Form_KeyUp(Key(slot::Single(2)), 0);  // PLAYER2 -> Aki
        f.Form_KeyUp(Key(slot::Single(3)), 0);  // slot 3 is not playing
        EXPECT_EQ(Shown(3), "PLAYER3");
        f.Form_KeyUp(Key(slot::Double(2)), 0);
        EXPECT_TRUE(f.chkDefault[2].value);
        f.Form_KeyUp(Key(slot::Double(3)), 0);
        EXPECT_FALSE(f.chkDefault[3].value);
        // Typing into the new-name box is typing: a blank does not confirm, and the letters
        // that share a board key's code (A is D01 with the shipped map) tick nothing.
        f.SetFocus(&f.txtInput);
        for (const char letter : std::string("ALICE ")) f.Form_KeyUp(letter, 0);
        f.Form_KeyUp(Key(slot::CHG), 0);
        EXPECT_FALSE(host.isClosed(f));
        EXPECT_FALSE(f.chkDefault[1].value);
        EXPECT_EQ(Shown(1), "PLAYER1");
        f.SetFocus(&f.cboPlayerName[1]);
        // The desktop's close box does not end the question; START does.
        ASSERT_TRUE(f.onUserClose);
        // onUserClose returning false keeps the window open.
        EXPECT_FALSE(f.onUserClose());
        f.Form_KeyUp(Key(slot::CHG), 0);
        EXPECT_TRUE(host.isClosed(f));
    });
    EXPECT_EQ(window->strPlayerName[2], "Aki");
    EXPECT_EQ(window->lblPlayerLabel[2].caption.get(), "Aki");
    EXPECT_EQ(Setting("DEFNAME2"), "Aki");
    EXPECT_EQ(Setting("DEFNAME1"), "");
}

// Defaults are written only for enabled slots. With two players, slots 3 and 4 keep "old3" and
// "old4". With four players the unticked slots 3 and 4 come out empty. With a computer in slot 2,
// no DEFNAME changes at all.
TEST_F(NameWindow, DefaultNamesWrittenOnlyFromEnabledBoxes) {
    struct Case {
        const char* name;
        int players;
        int roboSlot;
        std::vector<std::string> defaults;  // DEFNAME1..4 afterwards
    };
    const Case cases[] = {
        {.name = "two players",
         .players = 2,
         .roboSlot = kNoRoboSlot,
         .defaults = {"Aki", "Aki", "old3", "old4"}},
        {.name = "four players",
         .players = 4,
         .roboSlot = kNoRoboSlot,
         .defaults = {"Aki", "Aki", "", ""}},
        {.name = "computer in slot 2",
         .players = 2,
         .roboSlot = 2,
         .defaults = {"old1", "old2", "old3", "old4"}},
    };
    WriteProfileValue("WINDOW", "PNAME01", "\"Aki\"");
    for (const Case& c : cases) {
        // Every case starts from the same "oldN" defaults.
        for (int s = 1; s <= 4; ++s)
            WriteProfileValue("WINDOW", "DEFNAME" + std::to_string(s),
                              "\"old" + std::to_string(s) + "\"");
        window->g.iPlayers = static_cast<std::int16_t>(c.players);
        window->g.iRoboSlot = static_cast<std::int16_t>(c.roboSlot);
        Open(1, [&](frmInputName& f) {
            for (int s = 1; s <= 2; ++s) {
                f.cboPlayerName[s].listIndex = 1;  // Aki
                f.chkDefault[s].value = true;
            }
            f.btnOK.onClick();
        });
        for (int s = 1; s <= 4; ++s) {
            EXPECT_EQ(Setting("DEFNAME" + std::to_string(s)),
                      c.defaults[static_cast<std::size_t>(s - 1)])
                << c.name << " slot " << s;
        }
    }
}

// Exchanging the two lists' choices swaps strPlayerName. DEFNAME1 and DEFNAME2 keep Aki and Ren.
TEST_F(NameWindow, SwappedListsSwapWithoutTouchingDefaults) {
    WriteProfileValue("WINDOW", "DEFNAME1", "\"Aki\"");
    WriteProfileValue("WINDOW", "DEFNAME2", "\"Ren\"");
    WriteProfileValue("WINDOW", "PNAME01", "\"Aki\"");
    WriteProfileValue("WINDOW", "PNAME02", "\"Ren\"");
    window->g.iPlayers = 2;
    window->strPlayerName[1] = "Aki";
    window->strPlayerName[2] = "Ren";
    Open(1, [&](frmInputName& f) {
        EXPECT_TRUE(f.btnSwap.visible);
        f.cboPlayerName[1].listIndex = 2;  // Ren
        f.cboPlayerName[2].listIndex = 1;  // Aki
        f.chkDefault[1].value = false;
        f.btnOK.onClick();
    });
    EXPECT_EQ(window->strPlayerName[1], "Ren");
    EXPECT_EQ(window->strPlayerName[2], "Aki");
    EXPECT_EQ(Setting("DEFNAME1"), "Aki");
    EXPECT_EQ(Setting("DEFNAME2"), "Ren");
}

// With chkInputName ticked, Start opens the window once, focused on slot 1, with slot 3 disabled
// for two players. After the SBL key, slot 1 holds PLAYER2 and slot 2 holds Aki, and the footer
// calls PLAYER2 first.
TEST_F(NameWindow, InputNameAtGameStartAndTheBullSwap) {
    WriteProfileValue("WINDOW", "DEFNAME1", "\"Aki\"");
    window->chkInputName.value = true;
    int openings = 0;
    host.modalUser = [&](Form& form) {
        auto& f = dynamic_cast<frmInputName&>(form);
        ++openings;
        EXPECT_EQ(f.focus(), &f.cboPlayerName[1]);
        EXPECT_FALSE(f.cboPlayerName[3].enabled);
        f.Form_KeyUp(Key(slot::SBL), 0);
    };
    frmMainWindow& w = Start(game::G501, 2);
    host.modalUser = nullptr;
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(w.strPlayerName[1], "PLAYER2");
    EXPECT_EQ(w.strPlayerName[2], "Aki");
    EXPECT_EQ(w.lblPlayerLabel[1].caption.get(), "PLAYER2");
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER2: THROW DARTS");
    EXPECT_EQ(host.inputMethodClosings > 0, true);

    // PLY during the game opens it for player 1; START stays blocked while it shows.
    bool startBlocked = false;
    // START is tried while the window shows. It counts as blocked when the round and the current
    // player are unchanged.
    host.modalUser = [&](Form& form) {
        const int round = w.g.iRound;
        w.PressStart();
        startBlocked = w.g.iRound == round && w.g.iCurPlayer == 1;
        form.Close();
    };
    w.Form_KeyUp(Key(slot::PLY), 0);
    EXPECT_EQ(host.modalShown.size(), 2u);
    EXPECT_TRUE(startBlocked);

    // A double click on a name opens it for that slot.
    const Control* focused = nullptr;
    // A double click on player 2's label opens the window focused on slot 2's list.
    host.modalUser = [&](Form& form) { focused = form.focus(); };
    w.lblPlayerLabel[2].onDblClick();
    EXPECT_EQ(focused, &names().cboPlayerName[2]);
}

}  // namespace
}  // namespace kalv::test
