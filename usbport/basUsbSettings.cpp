#include "basUsbSettings.h"

#include <algorithm>
#include <cstdio>

#include "basIniFileAPI.h"

namespace kalv {

namespace {

constexpr const char* kLedKeys[kLampSettings] = {"LED_CHG",    "LED_DBL",    "LED_SBL",
                                                 "LED_TRIPLE", "LED_DOUBLE", "LED_SINGLE"};

int Number(const char* section, const char* key) {
    return ProfileInt(ReadProfileValue(section, key));
}

int Within(const char* key, int lo, int hi, int fallback) {
    const int n = Number("USBIO", key);
    return n >= lo && n <= hi ? n : fallback;
}

}  // namespace

UsbSettings ReadUsbSettings() {
    UsbSettings s;
    s.DEBUG_MODE = ProfileNumber(ReadProfileValue("USBIO", "DEBUG_MODE")) != 0;
    for (int i = 0; i < kLampSettings; ++i) {
        s.LED[static_cast<std::size_t>(i)] =
            (ReadProfileValue("USBIO", kLedKeys[i]) + "000").substr(0, 3);
    }
    s.DEVICE = std::max(0, Number("USBIO", "DEVICE"));
    s.CLEARWAIT = Within("CLEARWAIT", 1, 500, 50);
    s.INTERVAL = Within("INTERVAL", 1, 200, 100);
    s.SCRDISABLE = ProfileNumber(ReadProfileValue("WINDOW", "SCRDISABLE")) != 0;

    const BoardLayout defaults;
    BoardLayout& l = s.layout;
    l.VENDOR_ID = Within("VENDOR_ID", 1, 0xFFFF, defaults.VENDOR_ID);
    l.PRODUCT_ID = Within("PRODUCT_ID", 1, 0xFFFF, defaults.PRODUCT_ID);
    l.REPORT_SIZE = Within("REPORT_SIZE", 2, 64, defaults.REPORT_SIZE);
    l.CMD_READ_PORT0 = Within("CMD_READ_PORT0", 1, 255, defaults.CMD_READ_PORT0);
    l.CMD_READ_PORT1 = Within("CMD_READ_PORT1", 1, 255, defaults.CMD_READ_PORT1);
    l.CMD_WRITE_PORT1 = Within("CMD_WRITE_PORT1", 1, 255, defaults.CMD_WRITE_PORT1);
    return s;
}

UsbCodeMap LoadUsbCodeTable() {
    UsbCodeMap table{};
    for (int i = 1; i <= 15; ++i) {
        for (int j = 1; j <= 15; ++j) {
            const int value = 16 * i + j;
            // Codes are 16-bit, as in the KEYCODE section.
            table[static_cast<std::size_t>(value)] = static_cast<std::int16_t>(
                ProfileInt(ReadProfileValue("USBCODE", UsbCodeKey(value), "KEYCODE.ini")));
        }
    }
    return table;
}

std::string UsbCodeKey(int value) {
    char key[4];
    std::snprintf(key, sizeof key, "%02X", value & 0xFF);
    return key;
}

LampPatternTable MakeLampPatterns(const std::array<std::string, kLampSettings>& led) {
    LampPatternTable patterns{};
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        for (std::size_t bit = 0; bit < 3; ++bit) {
            patterns[i][bit] = bit < led[i].size() && led[i][bit] == '1' ? 0 : 1;
        }
    }
    return patterns;
}

}  // namespace kalv
