#include "basUsbBoard.h"

#include <cstdio>

namespace kalv {

namespace {

// A board answers within a few USB frames; one that says nothing for this long is gone.
constexpr int kReplyMs = 100;
// Unrelated reports a board may send before its answer.
constexpr int kMaxSkippedReports = 8;

std::string Hex4(int id) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", id & 0xFFFF);
    return text;
}

}  // namespace

UsbBoard::UsbBoard(HidTransport& transport, BoardLayout layout)
    : transport_(transport), layout_(layout) {}

bool UsbBoard::Fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
}

bool UsbBoard::NotOpen() {
    // Why no board is open (not found, not opened) stays the reason.
    return problem_.empty() ? Fail("no USB-IO board selected") : false;
}

bool UsbBoard::Find() {
    paths_ = transport_.Enumerate(layout_.VENDOR_ID, layout_.PRODUCT_ID);
    if (paths_.empty()) {
        return Fail("no USB-IO board connected (VENDOR_ID " + Hex4(layout_.VENDOR_ID) +
                    ", PRODUCT_ID " + Hex4(layout_.PRODUCT_ID) + ")");
    }
    return true;
}

bool UsbBoard::SelectDevice(int device) {
    Free();
    if (device < 0 || device >= DeviceCount()) {
        return Fail("USB-IO board DEVICE " + std::to_string(device) + " is not connected (" +
                    std::to_string(DeviceCount()) + " found)");
    }
    if (!transport_.Open(paths_[static_cast<std::size_t>(device)])) {
        return Fail(transport_.Problem());
    }
    open_ = true;
    problem_.clear();
    return true;
}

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
        const auto stale = transport_.Read(0);
        if (!stale) return Fail(transport_.Problem());
        if (stale->empty()) break;
    }
    if (!transport_.Write(Request(command, 0))) return Fail(transport_.Problem());
    for (int i = 0; i <= kMaxSkippedReports; ++i) {
        const auto reply = transport_.Read(kReplyMs);
        if (!reply) return Fail(transport_.Problem());
        if (reply->empty()) break;
        if (reply->size() >= 2 && (*reply)[0] == command) {
            value = (*reply)[1];
            return true;
        }
    }
    return Fail("the USB-IO board does not answer (CMD_READ_PORT" + std::to_string(port) + " " +
                std::to_string(command) + ")");
}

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

}  // namespace kalv
