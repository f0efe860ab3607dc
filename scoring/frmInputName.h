// The player-name window: picks a name for each slot from the saved list, saves new names,
// marks the slots' default names and swaps players 1 and 2, from the board alone if need be.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "forms/Form.h"

namespace kalv {

inline constexpr int kNameSlots = 24;  // 1..4 the player slots, 5..24 the saved names
inline constexpr int kFirstSavedSlot = 5;
inline constexpr int kNameBytes = 14;

// Why a name may not be saved (the message to show), or empty when it may.
std::string NameRefusal(std::string_view name);

// The default name of a slot ("PLAYER1" .. "PLAYER4").
std::string DefaultSlotName(int slot);

class frmInputName : public Form {
  public:
    explicit frmInputName(Host& host);

    Label lblMessage{this, "lblMessage"};
    ControlArray<Label> lblPlayer{this, "lblPlayer", 1, 4};
    ControlArray<ComboBox> cboPlayerName{this, "cboPlayerName", 1, 4};
    ControlArray<CheckBox> chkDefault{this, "chkDefault", 1, 4};
    TextBox txtInput{this, "txtInput"};
    Button btnAdd{this, "btnAdd"};
    Label Label2{this, "Label2"};
    ControlArray<Label> lblHint{this, "lblHint", 0, 2};
    Button btnSwap{this, "btnSwap"};
    Button btnOK{this, "btnOK"};

    // Slots 1..4 the names of the player slots, 5..24 the saved names.
    std::array<std::string, kNameSlots + 1> strPlayerNames{};
    bool bSwapPlayers = false;
    bool bRoboNames = false;
    // The slot whose list has the focus when the window shows (1..4; anything else: 1).
    int m_iFocusIndex = 1;

    // Reads the saved names and the default boxes and fills the lists from strPlayerNames.
    // bOpening: the window is being loaded by its opener.
    void LoadNameLists(bool bOpening);
    void AddSavedName();
    void ConfirmNames();
    void btnSwap_Click();
    void Form_KeyUp(int keyCode, int shift);

    // Fills the window from strPlayerNames and shows it modally; afterwards strPlayerNames
    // holds the chosen names.
    void ShowModal();
    bool IsOpen() const { return bOpen_; }

  private:
    std::string ListText(int slot) const;
    void SelectText(int slot, const std::string& text);
    void NextName(int slot);

    bool bOpen_ = false;
};

}  // namespace kalv
