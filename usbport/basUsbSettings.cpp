/*
 * Reads the USBIO and WINDOW settings into a UsbSettings with range checks and defaults. It builds
 * the table from input values to key codes out of the USBCODE section of KEYCODE.ini, and turns
 * the LED strings into active-low output bits. HexNumber and UsbCodeKey are the text conversions
 * those steps use.
 */
#include "basUsbSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>

#include "basIniFileAPI.h"

namespace kalv {

namespace {

// The order matches the LED array and the lamp setting index in MakeLampPatterns.
constexpr const char* kLedKeys[kLampSettings] = {"LED_CHG",    "LED_DBL",    "LED_SBL",
                                                 "LED_TRIPLE", "LED_DOUBLE", "LED_SINGLE"};

int Number(const char* section, const char* key) {
    return ProfileInt(ReadProfileValue(section, key));
}

// A value outside lo..hi gives the fallback; CLEARWAIT=900 gives 50.
int Within(const char* key, int lo, int hi, int fallback) {
    const int n = Number("USBIO", key);
    return n >= lo && n <= hi ? n : fallback;
}

// A USB id is hexadecimal however it is written: bare as lsusb and udev print it ("0bfe"), or
// after 0x or &H. Anything but an id from 1 to FFFF gives the default, and says so.
int UsbId(const char* key, int fallback) {
    const std::string text = ReadProfileValue("USBIO", key);
    if (text.empty()) return fallback;
    // "0x0BFE" and "&h0bfe" both leave "0BFE", parsed as 3070. A bare "0x" is not stripped, since
    // the size check wants digits after it, so it fails as not hexadecimal.
    std::string_view digits = text;
    for (std::string_view prefix : {"0x", "&h"}) {
        if (digits.size() > 2 && SameIgnoringCase(digits.substr(0, 2), prefix)) {
            digits.remove_prefix(2);
        }
    }
    // An id of 0 is refused like unparsable text, so it also gets the message and the fallback.
    if (const int id = HexNumber(digits, 0xFFFF); id >= 1) return id;
    std::cerr << "KALVPORT: " << key << "=" << text
              << " in section USBIO of KALVENDO.ini is not a USB id (1 to ffff, hexadecimal as "
                 "lsusb prints it); "
              << UsbIdText(fallback) << " is used" << std::endl;
    return fallback;
}

}  // namespace

UsbSettings ReadUsbSettings() {
    UsbSettings s;
    s.DEBUG_MODE = ProfileNumber(ReadProfileValue("USBIO", "DEBUG_MODE")) != 0;
    for (int i = 0; i < kLampSettings; ++i) {
        // Padding with "000" before taking three characters fills a short entry with zeros: "1"
        // becomes "100", and "10110" is cut to "101".
        s.LED[static_cast<std::size_t>(i)] =
            (ReadProfileValue("USBIO", kLedKeys[i]) + "000").substr(0, 3);
    }
    // Negative indexes are raised to 0.
    s.DEVICE = std::max(0, Number("USBIO", "DEVICE"));
    s.CLEARWAIT = Within("CLEARWAIT", 1, 500, 50);
    s.INTERVAL = Within("INTERVAL", 1, 200, 100);
    s.SCRDISABLE = ProfileNumber(ReadProfileValue("WINDOW", "SCRDISABLE")) != 0;

    const BoardLayout defaults;
    BoardLayout& l = s.layout;
    l.VENDOR_ID = UsbId("VENDOR_ID", defaults.VENDOR_ID);
    l.PRODUCT_ID = UsbId("PRODUCT_ID", defaults.PRODUCT_ID);
    l.REPORT_SIZE = Within("REPORT_SIZE", 2, 64, defaults.REPORT_SIZE);
    l.CMD_READ_PORT0 = Within("CMD_READ_PORT0", 1, 255, defaults.CMD_READ_PORT0);
    l.CMD_READ_PORT1 = Within("CMD_READ_PORT1", 1, 255, defaults.CMD_READ_PORT1);
    l.CMD_WRITE_PORT1 = Within("CMD_WRITE_PORT1", 1, 255, defaults.CMD_WRITE_PORT1);
    return s;
}

UsbCodeMap LoadUsbCodeTable() {
    UsbCodeMap table{};
    // Starting both digits at 1 skips every value with a zero hexadecimal digit, so 225 entries
    // are read; for instance 16*2+15 = 47 is read under key "2F".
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

// Checking against max after each digit stops before int overflow: "10000" with max 0xFFFF reaches
// 65536 on its fifth digit and gives -1.
int HexNumber(std::string_view text, int max) {
    if (text.empty()) return -1;
    int value = 0;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isxdigit(u)) return -1;
        value = value * 16 + (std::isdigit(u) ? c - '0' : std::tolower(u) - 'a' + 10);
        if (value > max) return -1;
    }
    return value;
}

std::string UsbCodeKey(int value) {
    char key[4];
    // Masked to 8 bits, so the text is two digits and fits the buffer with its terminator.
    std::snprintf(key, sizeof key, "%02X", value & 0xFF);
    return key;
}

LampPatternTable MakeLampPatterns(const std::array<std::string, kLampSettings>& led) {
    LampPatternTable patterns{};
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        for (std::size_t bit = 0; bit < 3; ++bit) {
            // Only '1' lights an output (0, active low); any other or missing character gives 1,
            // so "1" alone becomes {0, 1, 1}.
            patterns[i][bit] = bit < led[i].size() && led[i][bit] == '1' ? 0 : 1;
        }
    }
    return patterns;
}

}  // namespace kalv
