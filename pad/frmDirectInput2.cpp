/*
 * Turns a round of typed darts into key presses posted to the main scoring window. Each of three
 * boxes strips typed text down to entry characters, and rewrites its text as a segment code when
 * it loses the focus. Enter, space, comma or the decimal key moves on to the next box, and the
 * plus key clears the round. Send looks each code up in the key map and refuses the whole round
 * with a beep if any segment has no key; otherwise it posts the keys, with pauses, while the
 * window is disabled. bInEdit keeps the focus moves the window makes itself from rewriting a box,
 * and keyDownFocus_ ties each key release to where its key went down.
 */
#include "frmDirectInput2.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "basDirectInputMain.h"
#include "basIniFileAPI.h"
#include "basKeyStateAPI.h"
#include "basVersionInfo.h"

namespace kalv {

namespace {

// Key codes as the key events report them; kNothing marks a dart that posts no key.
constexpr int kKeyEnter = 13;
constexpr int kKeySpaceBar = 32;
constexpr int kKeyComma = 188;
constexpr int kKeyDecimal = 110;
constexpr int kKeyAdd = 107;
constexpr int kNothing = -1;

// Milliseconds: each key is held down 150, each dart is followed by kPauses waits of 500 (1500 in
// all) plus DIRECTTIME, and every send ends with kPauses waits of 200 (600 in all).
constexpr int kDartKeyDownMs = 150;
constexpr int kDartPauseMs = 500;
constexpr int kEndPauseMs = 200;
constexpr int kPauses = 3;

constexpr Color kWindowBack = 0x00404040;

// The cast to unsigned char keeps std::toupper defined for bytes above 127.
std::string UpperTrimmed(std::string_view text) {
    std::string s(TrimSpaces(text));
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

bool IsDigit1To9(char c) { return c >= '1' && c <= '9'; }
bool IsPoint(char c) { return c == '.' || c == ','; }
// Only capitals are tested, as the text reaches these checks upper-cased.
bool IsLetter(char c) { return c == 'S' || c == 'D' || c == 'T'; }
bool IsSign(char c) { return c == '/' || c == '*' || c == '-'; }

// Letters and digits, and the signs and points that complete a typed dart. A board key such as
// "\" types nothing: the box's Japanese font would show its backslash as a yen sign.
bool IsEntryCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           IsSign(c) || IsPoint(c);
}

// True only when s is the name of one of the slots below slot::kSegments.
bool IsSegmentCode(const std::string& s) {
    for (int keySlot = 0; keySlot < slot::kSegments; ++keySlot) {
        if (KeySlotName(keySlot) == s) return true;
    }
    return false;
}

// The code of the first slot named as the box reads that has a key; 0 when none has.
int CodeOfName(const std::string& name) {
    for (int keySlot = 0; keySlot < kKeySlots; ++keySlot) {
        // CH2 and STK are passed over even when their name matches.
        if (keySlot == slot::CH2 || keySlot == slot::STK) continue;
        if (KeySlotName(keySlot) == name && Keys().CodeOf(keySlot) != 0)
            return Keys().CodeOf(keySlot);
    }
    return 0;
}

}  // namespace

// Worked cases: "t5" becomes "T05"; "/5," becomes "/05" and then "S05"; "/5" is not completed and
// so ends as "OUT"; "120" becomes "S20"; "225" becomes "D25" and then "DBL". Empty or all-space
// text stays empty.
std::string NormalizeTypedDart(std::string_view typed) {
    std::string s = UpperTrimmed(typed);
    // A single digit is completed with its leading zero: after a letter at once, after a sign
    // only once a point or comma closes it.
    if (s.size() == 2 && IsLetter(s[0]) && IsDigit1To9(s[1])) {
        s = {s[0], '0', s[1]};
    } else if (s.size() == 3 && (IsLetter(s[0]) || IsSign(s[0])) && IsDigit1To9(s[1]) &&
               IsPoint(s[2])) {
        s = {s[0], '0', s[1]};
    }
    s = UpperTrimmed(s);
    if (s.size() == 3) {
        // The number is taken only when both of the last two characters are digits, and is 0
        // otherwise, so "SBL" keeps its first letter.
        const int number = std::isdigit(static_cast<unsigned char>(s[1])) &&
                                   std::isdigit(static_cast<unsigned char>(s[2]))
                               ? (s[1] - '0') * 10 + (s[2] - '0')
                               : 0;
        // Only 1 to 20 and 25 turn a sign or a digit 1 to 3 into S, D or T, so "/30" keeps its
        // sign and goes on to the segment check as it is.
        if ((number >= 1 && number <= 20) || number == 25) {
            if (s[0] == '/' || s[0] == '1') s[0] = 'S';
            if (s[0] == '*' || s[0] == '2') s[0] = 'D';
            if (s[0] == '-' || s[0] == '3') s[0] = 'T';
        }
    }
    // A treble 25 is left as "T25" for the segment check.
    if (s == "S25") s = "SBL";
    if (s == "D25") s = "DBL";
    // An empty box stays empty, so a dart never typed sends nothing, while any other text naming
    // no segment sends nothing as "OUT".
    if (!s.empty() && !IsSegmentCode(s)) s = "OUT";
    return s;
}

// Each of the three boxes is wired the same way: every change filters its text, gaining the focus
// applies the NUMLOCK_ED wish, and losing it normalises the dart. maxLength 3 fits the longest
// code, such as "T20".
frmDirectInput2::frmDirectInput2(Host& host, bool autoAdvance)
    : Form(host, "frmDirectInput2", kWidth, kHeight), bAutoAdvance(autoAdvance) {
    root().caption = "Form1";
    root().backColor = kWindowBack;
    // Low enough to stay below the scores.
    StylePadWindow(*this, true, false, WindowStyle::Corner::BottomLeft);
    for (int i = 1; i <= 3; ++i) {
        Label& label = lblDart[i];
        label.move(120 + (i - 1) * 900, 60, 840, 240);
        label.caption = "DART " + std::to_string(i);
        label.foreColor = colors::White;
        label.backColor = kWindowBack;
        label.fontSize = 8;
        label.alignment = Align::Center;
        TextBox& box = txtScore[i];
        box.move(120 + (i - 1) * 900, 330, 840, 450);
        box.maxLength = 3;
        box.fontName = "MS Gothic";
        box.fontSize = 16;
        box.alignment = Align::Center;
        box.onChange = [this, i] { txtScore_Change(i); };
        box.onGotFocus = [this] { txtScore_GotFocus(); };
        box.onLostFocus = [this, i] { NormalizeEntry(i); };
    }
    btnSendCommand.move(2820, 330, 900, 450);
    btnSendCommand.caption = "Send!";
    btnSendCommand.fontSize = 10;
    btnSendCommand.fontBold = true;
    btnExit.move(3540, 30, 240, 240);
    btnExit.caption = "×";
    btnPlayerChange.move(120, 900, 3600, 480);
    btnPlayerChange.caption = "PLAYER CHANGE / START";
    btnPlayerChange.fontBold = true;
    btnPlayerChange.backColor = colors::Red;
    btnPlayerChange.foreColor = colors::White;

    btnSendCommand.onClick = [this] { btnSendCommand_Click(); };
    btnPlayerChange.onClick = [this] { btnPlayerChange_Click(); };
    btnExit.onClick = [this] { btnExit_Click(); };
    onKeyDown = [this](int keyCode, int) { Form_KeyDown(keyCode); };
    onKeyUp = [this](int keyCode, int) { Form_KeyUp(keyCode); };
    onActivate = [this] { Form_Activate(); };
    onUserClose = [this] { return Form_UserClose(); };
}

// Every activation starts a new round: the boxes are emptied and box 1 takes the focus.
void frmDirectInput2::Form_Activate() {
    root().caption = PadCaption;
    bInEdit = false;
    for (int i = 1; i <= 3; ++i) txtScore[i].caption = "";
    SetFocus(&txtScore[1]);
}

// Returns 1 to 3 for a score box and 0 for any other control, including null.
int frmDirectInput2::BoxOf(const Control* control) const {
    for (int i = 1; i <= 3; ++i) {
        if (control == &txtScore[i]) return i;
    }
    return 0;
}

// Enter or the space bar on a focused button presses it.
void frmDirectInput2::Form_KeyDown(int keyCode) {
    // This is kept for every key, including those ignored below, so that Form_KeyUp can compare
    // against it.
    keyDownFocus_ = focus();
    if (keyCode != kKeyEnter && keyCode != kKeySpaceBar) return;
    if (keyDownFocus_ == &btnSendCommand) {
        btnSendCommand_Click();
    } else if (keyDownFocus_ == &btnPlayerChange) {
        btnPlayerChange_Click();
    }
}

// A release counts where its key went down: the Enter that pressed a button and so moved the
// focus into a box is not also typed into that box.
void frmDirectInput2::Form_KeyUp(int keyCode) {
    const Control* target = focus();
    // A release is dropped when the focus moved while its key was down.
    if (target != keyDownFocus_) return;
    if (const int box = BoxOf(target); box != 0) {
        txtScore_KeyUp(box, keyCode);
    } else if (keyCode == kKeyAdd) {
        ClearAll();
    }
}

// The filtered text is set back in place, so a further pass finds nothing more to remove.
void frmDirectInput2::txtScore_Change(int index) {
    std::string text = txtScore[index].caption;
    std::erase_if(text, [](char c) { return !IsEntryCharacter(c); });
    txtScore[index].caption = text;
}

// The profile is read again on each focus, so a change to NUMLOCK_ED takes effect at the next box
// entered.
void frmDirectInput2::txtScore_GotFocus() {
    ApplyLockWish(host(), LockKey::NumLock,
                  ParseLockWish(ReadProfileValue("BUTTON", "NUMLOCK_ED")));
}

// A comma or decimal point typed here stays in the box, and the box's loss of focus then
// normalises it: "T5," becomes "T05".
void frmDirectInput2::txtScore_KeyUp(int index, int keyCode) {
    if (keyCode == kKeySpaceBar || keyCode == kKeyEnter || keyCode == kKeyComma ||
        keyCode == kKeyDecimal) {
        if (index == 3) {
            SetFocus(&btnSendCommand);
        } else {
            bInEdit = true;
            // The next box always starts empty, so typing there replaces any dart it held.
            txtScore[index + 1].caption = "";
            bInEdit = false;
            // The box left behind is completed as it loses the focus.
            SetFocus(&txtScore[index + 1]);
        }
    } else if (keyCode == kKeyAdd) {
        ClearAll();
    }
    // Three characters is the box's limit, so a full code such as "D16" moves on without a key to
    // end it.
    if (bAutoAdvance && txtScore[index].caption.get().size() == 3) {
        SetFocus(index == 3 ? static_cast<Control*>(&btnSendCommand) : &txtScore[index + 1]);
    }
}

// The focus moves while bInEdit is set, so the box it leaves is not normalised. Its text is
// cleared just afterwards.
void frmDirectInput2::ClearAll() {
    bInEdit = true;
    SetFocus(&txtScore[1]);
    for (int i = 1; i <= 3; ++i) txtScore[i].caption = "";
    bInEdit = false;
}

void frmDirectInput2::NormalizeEntry(int index) {
    // Skipped while bInEdit is set, and set while the caption is rewritten, so focus changes the
    // window makes during that time do not normalise the box again.
    if (bInEdit) return;
    bInEdit = true;
    txtScore[index].caption = NormalizeTypedDart(txtScore[index].caption.get());
    bInEdit = false;
}

void frmDirectInput2::btnSendCommand_Click() {
    // An empty first box sends nothing, even when later boxes hold darts.
    if (txtScore[1].caption.get().empty()) return;
    int codes[3];
    for (int i = 1; i <= 3; ++i) {
        const std::string& text = txtScore[i].caption;
        // For example, "T20", "OUT" and "" give the key of T20 followed by two kNothing entries,
        // so only one key is posted.
        if (text.empty() || text == "---" || text == "OUT") {
            codes[i - 1] = kNothing;
            continue;
        }
        codes[i - 1] = CodeOfName(text);
        // A segment the key map gives no key cannot be sent; the round stays to be corrected.
        if (codes[i - 1] == 0) {
            host().beep();
            return;
        }
    }
    SendTypedDarts(codes[0], codes[1], codes[2]);
    for (int i = 1; i <= 3; ++i) txtScore[i].caption = "";
    // The focus goes to the player-change button, so Enter ends the turn next.
    SetFocus(&btnPlayerChange);
}

void frmDirectInput2::btnPlayerChange_Click() {
    // Zeros for the second and third codes take the lone-key path in SendTypedDarts.
    SendTypedDarts(Keys().CodeOf(slot::CHG), 0, 0);
    SetFocus(&txtScore[1]);
}

void frmDirectInput2::btnExit_Click() {
    // Both ways of closing hand PostClosingNotice the same bNoticeSent flag.
    PostClosingNotice(host(), bNoticeSent);
    Close();
}

bool frmDirectInput2::Form_UserClose() {
    PostClosingNotice(host(), bNoticeSent);
    return true;
}

void frmDirectInput2::SendTypedDarts(int code1, int code2, int code3) {
    Host& h = host();
    auto enable = [this](bool on) {
        btnExit.enabled = on;
        btnPlayerChange.enabled = on;
        root().enabled = on;
        root().waitCursor = !on;
    };
    // The window is disabled, with the wait cursor shown, and doEvents runs so that this shows
    // before the first key goes out.
    enable(false);
    h.doEvents();
    // A negative or unreadable DIRECTTIME adds nothing.
    const int extraMs = std::max(0, ProfileInt(ReadProfileValue("BUTTON", "DIRECTTIME")));
    // If the main window is not found, no key is posted, but the end pauses still run and the
    // window is enabled again.
    const WindowHandle main = h.findWindow(MainCaption);
    auto key = [&](int code) {
        h.postMessage(main, WindowMessage::KeyDown, code, 0);
        h.wait(kDartKeyDownMs);
        h.postMessage(main, WindowMessage::KeyUp, code, 0);
    };
    // A lone command takes about 150 + 600 ms. Three darts with DIRECTTIME 0 take about 3 × (150 +
    // 1500) + 600 = 5550 ms.
    if (code2 == 0 && code3 == 0 && code1 != 0) {
        if (main && code1 != kNothing) key(code1);
    } else if (main) {
        for (int code : {code1, code2, code3}) {
            if (code == kNothing) continue;
            key(code);
            for (int i = 0; i < kPauses; ++i) {
                // doEvents runs between the waits, so this window keeps handling its events while
                // disabled.
                h.doEvents();
                h.wait(kDartPauseMs);
            }
            h.doEvents();
            h.wait(extraMs);
        }
    }
    for (int i = 0; i < kPauses; ++i) {
        h.doEvents();
        h.wait(kEndPauseMs);
    }
    enable(true);
}

}  // namespace kalv
