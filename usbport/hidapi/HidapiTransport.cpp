/*
 * Implements HidTransport on hidapi. The library is set up for the object's lifetime, and at most
 * one device is open at a time. Failures leave a message for Problem() built from the action, the
 * path and hidapi's error text. Reports pass through unchanged except for the leading report id
 * that hid_write expects.
 */
#include "HidapiTransport.h"

#include <hidapi/hidapi.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kalv::hid {

namespace {

// The board numbers no reports: every output report goes out as report 0.
constexpr unsigned char kReportId = 0;
// Matches the largest REPORT_SIZE that ReadUsbSettings accepts.
constexpr std::size_t kMaxReport = 64;

// Encodes each wide character as one to four UTF-8 bytes by its value: U+00E9 becomes C3 A9. A
// null pointer yields an empty string.
std::string Utf8(const wchar_t* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) {
        const auto c = static_cast<std::uint32_t>(*text);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

HidapiTransport::HidapiTransport() { hid_init(); }

// The device is closed before hid_exit shuts hidapi down.
HidapiTransport::~HidapiTransport() {
    Close();
    hid_exit();
}

void HidapiTransport::Fail(const char* what) {
    const std::string reason = Utf8(hid_error(device_));
    problem_ = std::string(what) + " " + path_ + (reason.empty() ? "" : ": " + reason);
}

// hid_enumerate(0, 0) lists every HID device. The strings are copied before the list is freed, and
// sorting by path keeps the order, and so the DEVICE index, the same between calls.
std::vector<HidDevice> HidapiTransport::Devices() {
    std::vector<HidDevice> devices;
    hid_device_info* list = hid_enumerate(0, 0);
    for (const hid_device_info* d = list; d != nullptr; d = d->next) {
        if (d->path == nullptr) continue;
        devices.push_back({.vendorId = d->vendor_id,
                           .productId = d->product_id,
                           .manufacturer = Utf8(d->manufacturer_string),
                           .product = Utf8(d->product_string),
                           .path = d->path});
    }
    hid_free_enumeration(list);
    std::sort(devices.begin(), devices.end(),
              [](const HidDevice& a, const HidDevice& b) { return a.path < b.path; });
    return devices;
}

// Closing first keeps a single device open; path_ is kept for later messages.
bool HidapiTransport::Open(const std::string& path) {
    Close();
    path_ = path;
    device_ = hid_open_path(path.c_str());
    if (device_ != nullptr) return true;
    // When this user lacks read or write access to the path, the message points to the udev rule
    // instead of giving hidapi's text.
    if (::access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES) {
        problem_ = "permission denied on " + path + ": install the udev rule " + kUdevRule +
                   " (see README.md) and plug the board in again";
    } else {
        Fail("cannot open");
    }
    return false;
}

void HidapiTransport::Close() {
    if (device_ != nullptr) hid_close(device_);
    device_ = nullptr;
}

bool HidapiTransport::Write(const std::vector<std::uint8_t>& report) {
    if (device_ == nullptr) return false;
    // The report id byte goes first, so hid_write receives REPORT_SIZE + 1 bytes.
    std::vector<unsigned char> data{kReportId};
    data.insert(data.end(), report.begin(), report.end());
    if (hid_write(device_, data.data(), data.size()) >= 0) return true;
    Fail("cannot write to");
    return false;
}

std::optional<std::vector<std::uint8_t>> HidapiTransport::Read(int timeoutMs) {
    if (device_ == nullptr) return std::nullopt;
    unsigned char data[kMaxReport];
    // hid_read_timeout returns 0 on timeout, which becomes the empty report that UsbBoard treats
    // as no answer; a timeout of 0 returns at once.
    const int n = hid_read_timeout(device_, data, sizeof data, timeoutMs);
    if (n < 0) {
        Fail("cannot read from");
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(data, data + n);
}

}  // namespace kalv::hid
