#include "frmUSBIO.h"

#include <iostream>

#include "basKeyStateAPI.h"
#include "basLampCommand.h"
#include "basVersionInfo.h"

namespace kalv {

namespace {

constexpr const char* kStartCaption = "USB-IO START!";
constexpr const char* kIdleText = "PORT INITIALIZE";
// The main window is looked up again after this many ticks, so a restarted scoring program is
// found.
constexpr int kLookupTicks = 500;

}  // namespace

frmUSBIO::frmUSBIO(Host& host, UsbSettings s, UsbBoard& usbBoard)
    : Form(host, "frmUSBIO", kWidth, s.DEBUG_MODE ? kDebugHeight : kStripHeight),
      settings(std::move(s)),
      board(usbBoard) {
    root().caption = kStartCaption;
    Layout();
    onActivate = [this] { Form_Activate(); };
    onKeyUp = [this](int keyCode, int) { Form_KeyUp(keyCode); };
    onUnload = [this] { Form_Unload(); };
    tmrCodeScan.onTimer = [this] { tmrCodeScan_Timer(); };
    for (int n = 0; n <= 2; ++n) Command1[n].onClick = [this, n] { Command1_Click(n); };

    LampPatterns = MakeLampPatterns(settings.LED);
    LoadKeyCodeTable(true, host, LockWish::Nothing);
    UsbCodeTable = LoadUsbCodeTable();
    if (!board.Find()) ShowProblem(board.Problem());
}

void frmUSBIO::Layout() {
    root().backColor = colors::ButtonFace;
    lblCounter.caption = kIdleText;
    lblCounter.alignment = Align::Center;
    lblCounter.move(0, 0, kWidth, settings.DEBUG_MODE ? 3 * kStripHeight : kStripHeight);
    for (int i = 0; i <= 3; ++i) {
        Label& box = lblGetData[i];
        box.move(90 + i * 720, 1260, 660, 375);
        box.backColor = colors::White;
        box.alignment = Align::Center;
        box.fontSize = 12;
    }
    for (int n = 0; n <= 2; ++n) {
        lblBit[n].caption = "bit" + std::to_string(n);
        lblBit[n].alignment = Align::Center;
        lblBit[n].move(300 + n * 840, 1680, 720, 255);
        Command1[n].caption = "1";
        Command1[n].move(300 + n * 840, 1935, 720, 255);
    }
    ShowDebugControls(false);
}

void frmUSBIO::ShowDebugControls(bool shown) {
    for (int i = 0; i <= 3; ++i) lblGetData[i].visible = shown;
    for (int n = 0; n <= 2; ++n) {
        lblBit[n].visible = shown;
        Command1[n].visible = shown;
    }
}

bool frmUSBIO::Events() {
    host().doEvents();
    return !bUnloaded;
}

void frmUSBIO::Form_Activate() {
    if (!Events()) return;
    if (settings.DEBUG_MODE) {
        ShowDebugControls(true);
    } else {
        root().visible = false;
    }
    if (!board.SelectDevice(settings.DEVICE) && strProblem.empty()) ShowProblem(board.Problem());
    host().wait(100);
    LampStartSequence();
    if (!Events()) return;
    root().caption = PortCaption;
    tmrCodeScan.interval = settings.INTERVAL;
    tmrCodeScan.enabled = true;
}

// A lamp command that changes the outputs reaches the board at once: the periodic write alone
// (every tenth tick) would catch the CHG blink, 0.5 s on and 0.5 s off, at the same phase each
// time, and a hit's lamp not at all. A failed write is left to that periodic write, which
// recovers the board.
void frmUSBIO::Form_KeyUp(int keyCode) {
    const int before = OutputByte();
    SetLampCommand(keyCode);
    if (OutputByte() != before) WriteOutputBits();
}

void frmUSBIO::Form_Unload() {
    bUnloaded = true;
    tmrCodeScan.enabled = false;
    // Every output high: all lamps off, nothing waiting.
    board.WritePort(1, 255);
    board.Free();
}

int frmUSBIO::OutputByte() const {
    return OutputBits[3] * 8 + OutputBits[2] * 4 + OutputBits[1] * 2 + OutputBits[0];
}

bool frmUSBIO::WriteOutputBits() {
    return board.WritePort(1, static_cast<std::uint8_t>(OutputByte()));
}

void frmUSBIO::SetLampCommand(int keyCode) {
    if (keyCode == lamp::Off) {
        for (int bit = 0; bit <= 2; ++bit) OutputBits[static_cast<std::size_t>(bit)] = 1;
    } else if (keyCode >= lamp::Change && keyCode <= lamp::Single) {
        const auto& pattern = LampPatterns[static_cast<std::size_t>(keyCode - lamp::Change)];
        for (std::size_t bit = 0; bit <= 2; ++bit) OutputBits[bit] = pattern[bit];
    }
}

void frmUSBIO::SetClearBit(int bit) { OutputBits[3] = bit; }

void frmUSBIO::LampStartSequence() {
    OutputBits = {1, 1, 1, 0};
    WriteOutputBits();
    SetClearBit(1);
    for (int round = 0; round < 3; ++round) {
        for (int keyCode : {lamp::Change, lamp::DoubleBull, lamp::SingleBull, lamp::Single,
                            lamp::Double, lamp::Triple}) {
            SetLampCommand(keyCode);
            WriteOutputBits();
            if (!Events()) return;
            host().wait(200);
        }
    }
    SetLampCommand(lamp::Off);
    WriteOutputBits();
}

void frmUSBIO::RecoverDevice() {
    if (bUnloaded) return;
    board.Free();
    if (!Events()) return;
    host().wait(250);
    if (board.Find()) {
        if (!Events()) return;
        host().wait(250);
        const int count = board.DeviceCount();
        if (!Events()) return;
        host().wait(100);
        if (count > 0 && board.SelectDevice(settings.DEVICE)) {
            ShowProblem("");
            LampStartSequence();
            return;
        }
    }
    ShowProblem(board.Problem());
}

void frmUSBIO::ShowProblem(const std::string& problem) {
    if (problem == strProblem) return;
    strProblem = problem;
    lblCounter.caption = problem.empty() ? kIdleText : problem;
    std::cerr << "KALVPORT: " << (problem.empty() ? "USB-IO board ready" : problem) << std::endl;
}

bool frmUSBIO::PostKey(WindowHandle window, int keyCode, bool eventsFirst) {
    if (!host().postMessage(window, WindowMessage::KeyDown, keyCode, 0)) return false;
    if (eventsFirst) host().doEvents();
    host().wait(5);
    host().postMessage(window, WindowMessage::KeyUp, keyCode, 0);
    return true;
}

WindowHandle frmUSBIO::FindDialog() {
    for (const std::string* caption :
         {&SelectCaption, &NameCaption, &OptionCaption, &StuckCaption}) {
        if (WindowHandle dialog = host().findWindow(*caption)) return dialog;
    }
    return {};
}

void frmUSBIO::MoveCursorLittle() {
    if (!settings.SCRDISABLE) return;
    const int step = bCursorMoved ? -10 : 10;
    host().moveCursorBy(step, step);
    bCursorMoved = !bCursorMoved;
}

void frmUSBIO::tmrCodeScan_Timer() {
    tmrCodeScan.enabled = false;
    if (++TickCount > kLookupTicks) {
        hMainWnd = host().findWindow(MainCaption);
        TickCount = 0;
    }
    std::uint8_t value = 0;
    // A failed read goes on as no input; a board that does not answer is worth saying though.
    ShowProblem(board.ReadPort(0, value) ? "" : board.Problem());
    // Lamp commands reach the board this way while no dart arrives.
    if (TickCount % 10 == 0 && !WriteOutputBits()) RecoverDevice();
    if (bUnloaded) return;

    if (value != 0) {
        const int keyCode = UsbCodeTable[value];
        if (!hMainWnd) hMainWnd = host().findWindow(MainCaption);
        // A dialog answers at once; nobody waits for the contact to open there.
        if (const WindowHandle dialog = FindDialog()) {
            PostKey(dialog, keyCode, false);
            SetClearBit(0);
            WriteOutputBits();
            host().wait(200);
            if (!Events()) return;
            host().wait(200);
            if (!Events()) return;
            host().wait(200);
            tmrCodeScan.enabled = true;
            return;
        }
        bool posted = hMainWnd && PostKey(hMainWnd, keyCode, true);
        if (!posted && hMainWnd) {
            // The scoring program was restarted: its new window gets the key.
            hMainWnd = host().findWindow(MainCaption);
            posted = hMainWnd && PostKey(hMainWnd, keyCode, true);
        }
        if (bUnloaded) return;
        if (posted && keyCode != 0) MoveCursorLittle();
        SetClearBit(0);
        WriteOutputBits();

        bool cleared = false;
        for (int poll = 0; poll <= settings.CLEARWAIT && !cleared; ++poll) {
            host().wait(10);
            std::uint8_t now = 0;
            if (!board.ReadPort(0, now)) RecoverDevice();
            if (bUnloaded) return;
            cleared = now == 0;
        }
        SetClearBit(1);
        if (cleared) {
            WriteOutputBits();
        } else {
            if (!WriteOutputBits()) RecoverDevice();
            if (bUnloaded) return;
            if (hMainWnd) PostKey(hMainWnd, Keys().CodeOf(slot::STK), true);
        }
    }
    if (settings.DEBUG_MODE) ShowDebugValues(value);
    if (!bUnloaded) tmrCodeScan.enabled = true;
}

void frmUSBIO::ShowDebugValues(int value) {
    std::uint8_t outputs = 0;
    if (!board.ReadPort(1, outputs)) RecoverDevice();
    lblGetData[0].caption = UsbCodeKey(value);
    lblGetData[3].caption = UsbCodeKey(outputs);
    if (value >= 1 && value <= 254) {
        const int keyCode = UsbCodeTable[static_cast<std::size_t>(value)];
        lblGetData[1].caption = UsbCodeKey(value);
        lblGetData[2].caption = keyCode != 0 ? std::to_string(keyCode) : "--";
    }
}

void frmUSBIO::Command1_Click(int n) {
    board.SelectDevice(settings.DEVICE);
    Button& button = Command1[n];
    button.caption = button.caption.get() == "1" ? "0" : "1";
    OutputBits[static_cast<std::size_t>(n)] = button.caption.get() == "1" ? 1 : 0;
    WriteOutputBits();
}

}  // namespace kalv
