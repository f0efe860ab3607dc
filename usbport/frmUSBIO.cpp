#include "frmUSBIO.h"

#include <algorithm>
#include <iostream>
#include <string_view>
#include <vector>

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

// The problem's text: its margin, and what a line and a character of it take at most, so the
// window is made large enough to hold it.
constexpr int kTextMargin = 150;
constexpr double kTextPoints = 10;
constexpr int kLineTwips = 240;
constexpr int kCharTwips = 105;

// Pieces of the text between the separator, the empty ones too.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t end; (end = text.find(separator)) != std::string_view::npos;) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    pieces.push_back(text);
    return pieces;
}

// Lines the text takes, wrapped between words as the label wraps it.
int WrappedLines(std::string_view text, int perLine) {
    int lines = 0;
    for (std::string_view paragraph : Split(text, '\n')) {
        ++lines;
        int column = 0;
        for (std::string_view word : Split(paragraph, ' ')) {
            // UTF-8: a character for each byte that does not continue one.
            const auto length = static_cast<int>(
                std::count_if(word.begin(), word.end(), [](char c) { return (c & 0xC0) != 0x80; }));
            if (column > 0 && column + 1 + length > perLine) {
                ++lines;
                column = 0;
            }
            column += (column > 0 ? 1 : 0) + length;
            // A word longer than a line is broken.
            for (; column > perLine; column -= perLine) ++lines;
        }
    }
    return lines;
}

// What the person at the board reads while it does not work: the problem and its cure.
std::string ProblemNotice(const std::string& problem, BoardFault fault, const BoardLayout& ids) {
    std::string text = "Darts on the board do not count: KALVPORT cannot use the USB-IO board.\n";
    text += "Problem: " + problem + ".\n\n";
    switch (fault) {
        case BoardFault::NotFound:
            text += "KALVPORT looks for a USB device with VENDOR_ID " + UsbIdText(ids.VENDOR_ID) +
                    " and PRODUCT_ID " + UsbIdText(ids.PRODUCT_ID) +
                    " (section USBIO of KALVENDO.ini). Check the board's USB cable. To see the "
                    "ids of the devices present, run \"KALVPORT --list\" or \"lsusb\" in a "
                    "terminal; a board with other ids needs them in KALVENDO.ini and in the udev "
                    "rule 60-kalvport.rules.\n";
            break;
        case BoardFault::NotOpened:
            text +=
                "The board is there, but this user may not open it. Install the udev rule "
                "60-kalvport.rules that comes with KALVPORT (in the folder usbport of its "
                "sources):\n"
                "    sudo cp 60-kalvport.rules /etc/udev/rules.d/\n"
                "    sudo udevadm control --reload\n"
                "then unplug the board and plug it in again. The rule is for the user logged in "
                "at the desk; for a service or an ssh login, write GROUP=\"plugdev\", "
                "MODE=\"0660\" in the rule instead and add the user to the group plugdev.\n";
            break;
        case BoardFault::NoAnswer:
        case BoardFault::None:
            text += "Check the board's USB cable. A board that never answers may want other "
                    "REPORT_SIZE and CMD_ settings in section USBIO of KALVENDO.ini.\n";
            break;
    }
    return text + "\nThis window goes away as soon as the board answers. Closing it ends "
                  "KALVPORT: then play from the keyboard or the input pad.";
}

}  // namespace

frmUSBIO::frmUSBIO(Host& host, UsbSettings s, UsbBoard& usbBoard)
    : Form(host, "frmUSBIO", kWidth, s.DEBUG_MODE ? kDebugHeight : kStripHeight),
      settings(std::move(s)),
      board(usbBoard) {
    root().caption = kStartCaption;
    // Out of the way of the scoring program and its notices, and never taking its keyboard.
    windowStyle.bottomRight = true;
    windowStyle.takesFocus = false;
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
    for (int i = 0; i <= 3; ++i) {
        Label& box = lblGetData[i];
        box.backColor = colors::White;
        box.alignment = Align::Center;
        box.fontSize = 12;
    }
    for (int n = 0; n <= 2; ++n) {
        lblBit[n].caption = "bit" + std::to_string(n);
        lblBit[n].alignment = Align::Center;
        Command1[n].caption = "1";
    }
    Arrange();
    ShowDebugControls(false);
}

// The strip (three strips in debug mode), or the problem with its cure, and the debug display
// below; the window takes their size.
void frmUSBIO::Arrange() {
    const bool problem = !strProblem.empty();
    const int width = problem ? kProblemWidth : kWidth;
    int textHeight = settings.DEBUG_MODE ? 3 * kStripHeight : kStripHeight;
    if (problem) {
        const int perLine = (width - 2 * kTextMargin) / kCharTwips;
        textHeight = WrappedLines(lblCounter.caption.get(), perLine) * kLineTwips + 2 * kTextMargin;
        lblCounter.move(kTextMargin, kTextMargin, width - 2 * kTextMargin,
                        textHeight - 2 * kTextMargin);
    } else {
        lblCounter.move(0, 0, width, textHeight);
    }
    lblCounter.alignment = problem ? Align::Left : Align::Center;
    lblCounter.fontSize = problem ? kTextPoints : 9.0;

    const int left = (width - kWidth) / 2;
    const int top = textHeight + 135;
    for (int i = 0; i <= 3; ++i) lblGetData[i].move(left + 90 + i * 720, top, 660, 375);
    for (int n = 0; n <= 2; ++n) {
        lblBit[n].move(left + 300 + n * 840, top + 420, 720, 255);
        Command1[n].move(left + 300 + n * 840, top + 675, 720, 255);
    }
    root().width = width;
    root().height = settings.DEBUG_MODE ? top + 960 : textHeight;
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
    if (settings.DEBUG_MODE) ShowDebugControls(true);
    if (!board.SelectDevice(settings.DEVICE) && strProblem.empty()) ShowProblem(board.Problem());
    // Hidden but for the debug display or a problem the player must see.
    root().visible = settings.DEBUG_MODE || !strProblem.empty();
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
    lblCounter.caption =
        problem.empty() ? kIdleText : ProblemNotice(problem, board.Fault(), board.Layout());
    Arrange();
    // The player sees the problem where they look; once the board answers, the window hides
    // again.
    root().visible = settings.DEBUG_MODE || !problem.empty();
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

    // A contact reported stuck is not a new dart each tick while it stays closed: re-sent, it
    // would restart the scoring program's quiet time, or press a stuck START again and again.
    if (value != iStuckValue) iStuckValue = 0;
    if (value != 0 && iStuckValue == 0) {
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

        std::uint8_t now = 0;
        for (int poll = 0; poll <= settings.CLEARWAIT; ++poll) {
            host().wait(10);
            now = 0;
            if (!board.ReadPort(0, now)) RecoverDevice();
            if (bUnloaded) return;
            if (now == 0) break;
        }
        SetClearBit(1);
        if (now == 0) {
            WriteOutputBits();
        } else {
            if (!WriteOutputBits()) RecoverDevice();
            if (bUnloaded) return;
            iStuckValue = now;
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
