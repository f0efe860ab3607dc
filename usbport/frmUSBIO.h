// The USB driver's window: it polls the board's contacts, posts each hit's key to the scoring
// program (or to its open dialog), and lights the board's lamps on the lamp commands posted to
// it. Hidden unless DEBUG_MODE shows the port values and output buttons, or the board does not
// work: then it says why and what to do, at the bottom right of the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "basUsbBoard.h"
#include "basUsbSettings.h"
#include "forms/Form.h"
#include "host/Host.h"

namespace kalv {

class frmUSBIO : public Form {
public:
    static constexpr int kWidth = 2995;
    static constexpr int kStripHeight = 375;
    static constexpr int kDebugHeight = 2220;
    static constexpr int kProblemWidth = 7200;

    // Start-up: the tables are loaded and the board is looked for.
    frmUSBIO(Host& host, UsbSettings settings, UsbBoard& board);

    UsbSettings settings;
    UsbBoard& board;

    Label lblCounter{this, "lblCounter"};
    ControlArray<Label> lblGetData{this, "lblGetData", 0, 3};
    ControlArray<Label> lblBit{this, "lblBit", 0, 2};
    ControlArray<Button> Command1{this, "Command1", 0, 2};
    Timer tmrCodeScan{this, "tmrCodeScan"};

    UsbCodeMap UsbCodeTable{};
    LampPatternTable LampPatterns{};
    // Bits 0..2 the lamps, bit 3 the clear signal; 1 is high (dark, idle).
    std::array<int, 4> OutputBits{1, 1, 1, 1};
    WindowHandle hMainWnd{};
    int TickCount = 0;
    // What the board last failed with, as shown; empty while it works.
    std::string strProblem;
    // The input value of a contact reported stuck, until the input reads 0 (or another value).
    int iStuckValue = 0;

    void Form_Activate();
    void Form_KeyUp(int keyCode);
    void Form_Unload();
    void tmrCodeScan_Timer();
    void Command1_Click(int n);

    void SetLampCommand(int keyCode);
    bool WriteOutputBits();
    void LampStartSequence();
    void RecoverDevice();
    int OutputByte() const;

private:
    void Layout();
    void Arrange();
    void ShowDebugControls(bool shown);
    // A key to a window, as the board's controller would send it; false when the window is gone.
    bool PostKey(WindowHandle window, int keyCode, bool eventsFirst);
    WindowHandle FindDialog();
    void SetClearBit(int bit);
    // The board works again, or failed: the window and stderr say so once per change.
    void ShowProblem(const std::string& problem);
    void MoveCursorLittle();
    void ShowDebugValues(int value);
    // Lets pending events run; false once a close request has unloaded the window meanwhile.
    bool Events();

    bool bUnloaded = false;
    bool bCursorMoved = false;
};

}  // namespace kalv
