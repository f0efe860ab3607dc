/*
 * Runs the player-name window over strPlayerNames. Slots 1..4 hold the player slots' names; slots
 * 5..24 hold saved names from the profile's WINDOW keys PNAME01..PNAME20, and DEFNAME1..4 hold
 * each slot's default name. ShowModal calls LoadNameLists, which fills each slot's list and
 * selects its current name. The user picks names by mouse or from the board (S01..S04 step a list,
 * D01..D04 flip a default box, a bull key swaps) and may add a saved name. OK or START calls
 * ConfirmNames, which copies the choices back and writes the default keys.
 */
#include "frmInputName.h"

#include "basCSVFormat.h"
#include "basHiScore.h"
#include "basIniFileAPI.h"
#include "basKeyStateAPI.h"
#include "basSettings.h"
#include "basVersionInfo.h"
#include "host/Host.h"

namespace kalv {

namespace {

constexpr int kRoboLevels = 8;
constexpr int kRowTop = 660;
constexpr int kRowStep = 600;

// Saved names may not start with these; the robo names reach the lists through LoadNameLists
// instead.
constexpr std::string_view kReservedPrefixes[] = {"PLAYER", "ROBO LV", "*ROBO LV"};

bool IsRoboName(std::string_view name) {
    return name.starts_with("ROBO LV") || name.starts_with("*ROBO LV");
}

// Saved slots 5..24 map to keys PNAME01..PNAME20; e.g. slot 5 gives PNAME01.
std::string SavedKey(int slot) { return "PNAME" + TwoDigits(slot - kFirstSavedSlot + 1); }
std::string DefaultKey(int slot) { return "DEFNAME" + std::to_string(slot); }
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The segment number of a key named like "S01" .. "S04" for the given ring letter, else 0.
int SlotOfKey(const std::string& name, char ring) {
    // E.g. S03 with ring 'S' gives 3, while S05 or D03 gives 0.
    if (name.size() != 3 || name[0] != ring || name[1] != '0' || name[2] < '1' || name[2] > '4')
        return 0;
    return name[2] - '0';
}

}  // namespace

std::string NameRefusal(std::string_view name) {
    // The prefix check comes first, so a reserved name that also holds a comma gets the prefix
    // message.
    for (std::string_view prefix : kReservedPrefixes) {
        if (name.starts_with(prefix)) return std::string(name) + "は追加出来ません";
    }
    if (name.find(',') != std::string_view::npos) return "「,」は使用出来ません";
    if (name.find('"') != std::string_view::npos) return "「\"」は使用出来ません";
    return "";
}

std::string DefaultSlotName(int slot) { return "PLAYER" + std::to_string(slot); }

frmInputName::frmInputName(Host& host) : Form(host, "frmInputName", 7440, 6000) {
    root().caption = NameCaption;
    windowStyle.closeButton = false;
    windowStyle.minMaxButtons = false;
    // The names are given with OK (or the board's START); a window manager that offers a close
    // box anyway must not end the question with the default names kept unsaid.
    onUserClose = [] { return false; };
    lblMessage.move(120, 120, 7200, 420);
    Style(lblMessage, colors::Red, root().backColor.get(), 13);
    lblMessage.visible = false;
    for (int s = 1; s <= 4; ++s) {
        // Slot s's row starts at 660 + (s-1) * 600; e.g. 2460 for slot 4.
        const int top = kRowTop + (s - 1) * kRowStep;
        lblPlayer[s].caption = DefaultSlotName(s);
        lblPlayer[s].move(120, top + 60, 1320, 420);
        Style(lblPlayer[s], colors::Black, root().backColor.get(), 12, Align::Left);
        cboPlayerName[s].move(1500, top, 3720, 480);
        cboPlayerName[s].fontSize = 14;
        chkDefault[s].caption = "規定値に";
        chkDefault[s].move(5400, top, 1920, 480);
        chkDefault[s].fontSize = 12;
    }
    txtInput.move(120, 3120, 4200, 480);
    txtInput.fontSize = 14;
    txtInput.inputMethod = true;
    txtInput.toolTip =
        "長いと表示が乱れる場合があります。半角で12文字、全角で6文字までを推奨します。";
    btnAdd.caption = "候補追加";
    btnAdd.move(4440, 3120, 1560, 480);
    btnAdd.fontSize = 12;
    btnAdd.onClick = [this] { AddSavedName(); };
    Label2.caption = "最大半角14文字(全角7文字)";
    Label2.move(120, 3660, 6000, 300);
    Label2.fontSize = 10;
    Label2.backColor = root().backColor.get();
    const char* hints[] = {"★S01を押すとPLAYER1の名前が順次切り替わります",
                           "★D01を押すとPLAYER1の規定値ON/OFFが切り替わります",
                           "※S02,S03,S04, D02,D03,D04 も同様にPLAYER2～4"};
    for (int i = 0; i <= 2; ++i) {
        lblHint[i].caption = hints[i];
        lblHint[i].move(120, 4020 + i * 330, 7200, 300);
        lblHint[i].fontSize = 10;
        lblHint[i].backColor = root().backColor.get();
    }
    btnSwap.caption = "1P ←→ 2P [BULL]";
    btnSwap.toolTip = "現在のPLAYER1とPLAYER2を入れ替えで決定します";
    btnSwap.move(120, 5160, 3240, 600);
    btnSwap.fontSize = 12;
    // The swap button starts hidden; while it is visible, the bull keys press it and LoadNameLists
    // keeps offering the swapped default names.
    btnSwap.visible = false;
    btnSwap.onClick = [this] { btnSwap_Click(); };
    btnOK.caption = "OK";
    btnOK.move(4920, 5160, 2400, 600);
    btnOK.fontSize = 14;
    btnOK.onClick = [this] { ConfirmNames(); };
    onKeyUp = [this](int keyCode, int shift) { Form_KeyUp(keyCode, shift); };
}

void frmInputName::LoadNameLists(bool bOpening) {
    std::array<std::string, 5> defaults{};
    for (int s = 1; s <= 4; ++s) {
        // A slot's default box starts checked when its current name equals its stored default.
        defaults[static_cast<std::size_t>(s)] =
            RecordableName(ReadProfileValue("WINDOW", DefaultKey(s)));
        chkDefault[s].value =
            defaults[static_cast<std::size_t>(s)] == strPlayerNames[static_cast<std::size_t>(s)];
    }
    for (int n = kFirstSavedSlot; n <= kNameSlots; ++n) {
        strPlayerNames[static_cast<std::size_t>(n)] =
            RecordableName(ReadProfileValue("WINDOW", SavedKey(n)));
    }
    // Players 1 and 2 holding each other's defaults counts as a swap, and both boxes are checked.
    if (strPlayerNames[1] == defaults[2] && strPlayerNames[2] == defaults[1]) {
        chkDefault[1].value = true;
        chkDefault[2].value = true;
    }
    const bool offerSwapped = bOpening || btnSwap.visible;
    for (int s = 1; s <= 4; ++s) {
        std::vector<std::string> items{DefaultSlotName(s)};
        // Slot 1 holding PLAYER2, or slot 2 holding PLAYER1, gets that name added to its list so
        // it can be selected; e.g. slot 1's list then reads PLAYER1, PLAYER2, then the saved
        // names.
        if (offerSwapped && s <= 2) {
            const int other = 3 - s;
            if (strPlayerNames[static_cast<std::size_t>(s)] == DefaultSlotName(other)) {
                items.push_back(DefaultSlotName(other));
            }
        }
        for (int n = kFirstSavedSlot; n <= kNameSlots; ++n) {
            const std::string& saved = strPlayerNames[static_cast<std::size_t>(n)];
            // Empty saved keys are left out of the lists.
            if (!saved.empty()) items.push_back(saved);
        }
        if (bRoboNames) {
            for (int level = 1; level <= kRoboLevels; ++level)
                items.push_back("*ROBO LV" + std::to_string(level));
        }
        cboPlayerName[s].items = items;
        // A name missing from the list leaves no selection (index -1), so ListText keeps the
        // slot's name.
        SelectText(s, strPlayerNames[static_cast<std::size_t>(s)]);
    }
}

void frmInputName::AddSavedName() {
    // The text is cut to kNameBytes and trimmed, and the box shows the result even when nothing is
    // saved.
    const std::string text(TrimSpaces(FixWidthText(txtInput.caption.get(), kNameBytes)));
    txtInput.caption = text;
    if (text.empty()) return;
    for (int n = kFirstSavedSlot; n <= kNameSlots; ++n) {
        // A name that is already saved is ignored without a message.
        if (strPlayerNames[static_cast<std::size_t>(n)] == text) return;
    }
    if (const std::string refusal = NameRefusal(text); !refusal.empty()) {
        host().messageBox(refusal, NameCaption);
        return;
    }
    for (int n = kFirstSavedSlot; n <= kNameSlots; ++n) {
        // The name goes to the first key that is empty in the profile, which is read here rather
        // than strPlayerNames.
        if (!ReadProfileValue("WINDOW", SavedKey(n)).empty()) continue;
        WriteProfileValue("WINDOW", SavedKey(n), Quoted(text));
        // LoadNameLists reselects the stored names, so the on-screen choices are captured first
        // and restored after the reload.
        std::array<std::string, 5> shown{};
        for (int s = 1; s <= 4; ++s) shown[static_cast<std::size_t>(s)] = ListText(s);
        LoadNameLists(false);
        for (int s = 1; s <= 4; ++s) SelectText(s, shown[static_cast<std::size_t>(s)]);
        txtInput.caption = "";
        return;
    }
    host().messageBox(
        "保存空きスペースがありません。\r\n不要定義を手動でKALVENDO.iniから削除して下さい。",
        NameCaption);
}

void frmInputName::ConfirmNames() {
    // Players 1 and 2 exchanged in the lists (two equal names are no exchange).
    if (strPlayerNames[1] != strPlayerNames[2] && ListText(2) == strPlayerNames[1] &&
        ListText(1) == strPlayerNames[2]) {
        // A swap takes the stored names over exchanged and closes without writing default names.
        std::swap(strPlayerNames[1], strPlayerNames[2]);
        Close();
        return;
    }
    for (int s = 1; s <= 4; ++s) strPlayerNames[static_cast<std::size_t>(s)] = ListText(s);
    // Default names are written only when neither player 1 nor player 2 is a robo name; a disabled
    // box leaves its key untouched, and an unchecked box clears it to an empty quoted value.
    if (!IsRoboName(strPlayerNames[1]) && !IsRoboName(strPlayerNames[2])) {
        std::vector<ProfileValue> values;
        for (int s = 1; s <= 4; ++s) {
            if (!chkDefault[s].enabled) continue;
            const std::string name =
                chkDefault[s].value ? strPlayerNames[static_cast<std::size_t>(s)] : "";
            values.push_back({"WINDOW", DefaultKey(s), Quoted(name)});
        }
        WriteProfileValues(values);
    }
    Close();
}

void frmInputName::btnSwap_Click() {
    // bSwapPlayers is left for the caller to read after ShowModal; ConfirmNames does not read it.
    bSwapPlayers = true;
    ConfirmNames();
}

void frmInputName::Form_KeyUp(int keyCode, int /*shift*/) {
    // In the new-name box every key is a letter of the name, whatever board key shares its code.
    if (focus() == &txtInput) return;
    const KeyCodeMap& keys = Keys();
    // Space or a START key confirms like OK.
    if (keyCode == kKeySpace || keys.IsStartKey(keyCode)) {
        ConfirmNames();
        return;
    }
    const int keySlot = keys.SlotOf(keyCode, 0, kKeySlots - 1);
    if (keySlot < 0) return;
    const std::string& name = KeySlotName(keySlot);
    if (const int s = SlotOfKey(name, 'S'); s != 0) {
        // S01..S04 step that slot's list and D01..D04 flip its default box, each only while the
        // slot's list is enabled.
        if (cboPlayerName[s].enabled) NextName(s);
    } else if (const int d = SlotOfKey(name, 'D'); d != 0) {
        if (cboPlayerName[d].enabled && chkDefault[d].enabled)
            chkDefault[d].value = !chkDefault[d].value;
    } else if (name == "SBL" || name == "DBL") {
        // Either bull key presses the swap button, but only while it is visible.
        if (btnSwap.visible) btnSwap_Click();
    }
}

void frmInputName::ShowModal() {
    // Each showing starts with no swap and an empty new-name box; LoadNameLists(true) also offers
    // the swapped default names.
    bSwapPlayers = false;
    txtInput.caption = "";
    LoadNameLists(true);
    // A focus index outside 1..4 falls back to slot 1.
    const int focusSlot = m_iFocusIndex >= 1 && m_iFocusIndex <= 4 ? m_iFocusIndex : 1;
    SetFocus(&cboPlayerName[focusSlot]);
    bOpen_ = true;
    host().showModal(*this);
    bOpen_ = false;
}

// A list without a choice keeps the slot's name.
std::string frmInputName::ListText(int slot) const {
    const ComboBox& box = cboPlayerName[slot];
    const std::vector<std::string>& items = box.items.get();
    const int i = box.listIndex;
    if (i < 0 || i >= static_cast<int>(items.size()))
        return strPlayerNames[static_cast<std::size_t>(slot)];
    return items[static_cast<std::size_t>(i)];
}

void frmInputName::SelectText(int slot, const std::string& text) {
    const std::vector<std::string>& items = cboPlayerName[slot].items.get();
    int found = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == text) {
            found = static_cast<int>(i);
            break;
        }
    }
    // Without a match the index becomes -1, meaning no selection.
    cboPlayerName[slot].listIndex = found;
}

void frmInputName::NextName(int slot) {
    ComboBox& box = cboPlayerName[slot];
    const int count = static_cast<int>(box.items.get().size());
    if (count == 0) return;
    // Steps to the next name and wraps from the last to the first; with no selection (-1) it goes
    // to the first.
    box.listIndex = (box.listIndex + 1) % count;
}

}  // namespace kalv
