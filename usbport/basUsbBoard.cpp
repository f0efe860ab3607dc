/*
 * Drives a USB-IO board through an HidTransport. Find records the paths of devices whose ids match
 * the layout, SelectDevice opens one of them by index, and ReadPort and WritePort exchange
 * fixed-size command reports with it. Every failure goes through Fail, which stores a message and
 * a BoardFault and returns false, so callers can return its result directly and later read
 * Problem() and Fault(). Find must run before SelectDevice, and SelectDevice must succeed before
 * the ports can be used; a successful SelectDevice clears the stored problem.
 */
#include "basUsbBoard.h"

#include <cstdio>
#include <ostream>

namespace kalv {

namespace {

// A board answers within a few USB frames; one that says nothing for this long is gone.
constexpr int kReplyMs = 100;
// Unrelated reports a board may send before its answer.
constexpr int kMaxSkippedReports = 8;

}  // namespace

// Masks to 16 bits so the text is at most four digits; 0x0BFE gives "0bfe", and the buffer holds
// those digits and the terminator.
std::string UsbIdText(int id) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", id & 0xFFFF);
    return text;
}

UsbBoard::UsbBoard(HidTransport& transport, BoardLayout layout)
    : transport_(transport), layout_(layout) {}

// Records the reason and its kind, and returns false so every failing path can end with "return
// Fail(...)".
bool UsbBoard::Fail(std::string problem, BoardFault fault) {
    problem_ = std::move(problem);
    fault_ = fault;
    return false;
}

// A generic reason is set only when none is stored yet; otherwise the earlier message and fault
// stay.
bool UsbBoard::NotOpen() {
    // Why no board is open (not found, not opened) stays the reason.
    return problem_.empty() ? Fail("no USB-IO board selected") : false;
}

// Replaces the paths of any earlier Find, so DeviceCount reflects only this call.
bool UsbBoard::Find() {
    paths_.clear();
    for (const HidDevice& device : transport_.Devices()) {
        if (device.vendorId == layout_.VENDOR_ID && device.productId == layout_.PRODUCT_ID) {
            paths_.push_back(device.path);
        }
    }
    return !paths_.empty() || NoneFound();
}

bool UsbBoard::NoneFound() {
    return Fail("no USB-IO board connected (VENDOR_ID " + UsbIdText(layout_.VENDOR_ID) +
                    ", PRODUCT_ID " + UsbIdText(layout_.PRODUCT_ID) + ")",
                BoardFault::NotFound);
}

// Frees any open board first, so a failed selection leaves none open. The index refers to the
// paths of the last Find; the device list is not read again here.
bool UsbBoard::SelectDevice(int device) {
    Free();
    if (DeviceCount() == 0) return NoneFound();
    if (device < 0 || device >= DeviceCount()) {
        return Fail("USB-IO board DEVICE " + std::to_string(device) + " is not connected (" +
                        std::to_string(DeviceCount()) + " found)",
                    BoardFault::NotFound);
    }
    if (!transport_.Open(paths_[static_cast<std::size_t>(device)])) {
        return Fail(transport_.Problem(), BoardFault::NotOpened);
    }
    open_ = true;
    problem_.clear();
    fault_ = BoardFault::None;
    return true;
}

// Assumes REPORT_SIZE is at least 2, which ReadUsbSettings enforces for configured values.
std::vector<std::uint8_t> UsbBoard::Request(int command, std::uint8_t value) const {
    std::vector<std::uint8_t> report(static_cast<std::size_t>(layout_.REPORT_SIZE), 0);
    report[0] = static_cast<std::uint8_t>(command);
    report[1] = value;
    return report;
}

bool UsbBoard::ReadPort(int port, std::uint8_t& value) {
    value = 0;
    if (port != 0 && port != 1)
        return Fail("the USB-IO board has no input port " + std::to_string(port));
    if (!open_) return NotOpen();
    const int command = port == 0 ? layout_.CMD_READ_PORT0 : layout_.CMD_READ_PORT1;
    // An answer that came too late for an earlier request must not answer this one.
    for (;;) {
        // Read(0) returns at once, and looping until it yields an empty report empties whatever
        // has queued up.
        const auto stale = transport_.Read(0);
        if (!stale) return Fail(transport_.Problem());
        if (stale->empty()) break;
    }
    if (!transport_.Write(Request(command, 0))) return Fail(transport_.Problem());
    // Up to kMaxSkippedReports + 1 reads, each waiting at most kReplyMs; an empty read means the
    // timeout passed, and the loop gives up.
    for (int i = 0; i <= kMaxSkippedReports; ++i) {
        const auto reply = transport_.Read(kReplyMs);
        if (!reply) return Fail(transport_.Problem());
        if (reply->empty()) break;
        // Only a report echoing the command counts; with the default layout, port 1 sends 4 and
        // waits for a report whose byte 0 is 4.
        if (reply->size() >= 2 && (*reply)[0] == command) {
            value = (*reply)[1];
            return true;
        }
    }
    return Fail("the USB-IO board does not answer (CMD_READ_PORT" + std::to_string(port) + " " +
                std::to_string(command) + ")");
}

// No reply is awaited; success means only that the transport accepted the report.
bool UsbBoard::WritePort(int port, std::uint8_t value) {
    if (port != 1) return Fail("the USB-IO board has no output port " + std::to_string(port));
    if (!open_) return NotOpen();
    if (!transport_.Write(Request(layout_.CMD_WRITE_PORT1, value))) {
        return Fail(transport_.Problem());
    }
    return true;
}

void UsbBoard::Free() {
    if (open_) transport_.Close();
    open_ = false;
}

// Devices is read once, so the list and the summary line describe the same snapshot; with no
// devices the summary still follows, saying "not present".
void ListHidDevices(HidTransport& transport, const BoardLayout& layout, std::ostream& out) {
    const std::vector<HidDevice> devices = transport.Devices();
    if (devices.empty()) out << "no HID devices found\n";
    // Empty maker or product names print as "-" so the columns stay separated.
    auto text = [](const std::string& name) { return name.empty() ? std::string("-") : name; };
    bool present = false;
    for (const HidDevice& device : devices) {
        const bool board =
            device.vendorId == layout.VENDOR_ID && device.productId == layout.PRODUCT_ID;
        present = present || board;
        out << (board ? "* " : "  ") << UsbIdText(device.vendorId) << ':'
            << UsbIdText(device.productId) << "  " << text(device.manufacturer) << "  "
            << text(device.product) << "  " << device.path << '\n';
    }
    out << "KALVPORT looks for " << UsbIdText(layout.VENDOR_ID) << ':'
        << UsbIdText(layout.PRODUCT_ID)
        << " (VENDOR_ID and PRODUCT_ID in section USBIO of KALVENDO.ini): "
        << (present ? "marked *" : "not present") << '\n';
}

}  // namespace kalv
