// The USB driver's settings, read once at start-up, and its two tables: which key each input
// value stands for, and which lamps each lamp command lights.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "basUsbBoard.h"

namespace kalv {

// LED_CHG, LED_DBL, LED_SBL, LED_TRIPLE, LED_DOUBLE, LED_SINGLE: lamp commands 49 to 54.
inline constexpr int kLampSettings = 6;

struct UsbSettings {
    bool DEBUG_MODE = false;
    // Three characters each, for outputs 0, 1 and 2: "1" lights that output.
    std::array<std::string, kLampSettings> LED{"000", "000", "000", "000", "000", "000"};
    int DEVICE = 0;
    int CLEARWAIT = 50;  // 10 ms polls
    int INTERVAL = 100;  // ms
    bool SCRDISABLE = false;
    BoardLayout layout;
};

UsbSettings ReadUsbSettings();

// Key code by input value. Values with a zero hexadecimal digit (such as 10 or 01) have no key
// and stay 0; so does a missing or unreadable entry.
using UsbCodeMap = std::array<std::int16_t, 256>;
UsbCodeMap LoadUsbCodeTable();
// The whole text as a hexadecimal number of at most max; -1 for anything else.
int HexNumber(std::string_view text, int max);
// An input value as the USBCODE keys write it: two upper-case hexadecimal digits ("2F").
std::string UsbCodeKey(int value);

// Output bits 0..2 of each lamp setting; the outputs are active low, so a lit lamp is bit 0.
using LampPatternTable = std::array<std::array<int, 3>, kLampSettings>;
LampPatternTable MakeLampPatterns(const std::array<std::string, kLampSettings>& led);

}  // namespace kalv
