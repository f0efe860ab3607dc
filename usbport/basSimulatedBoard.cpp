/*
 * SimulatedBoard implements HidTransport in memory. While plugged, it lists one device at the path
 * "simulated". Open must succeed before Write and Read work. Write acts on a report according to
 * its first byte, records output writes and queues replies that Read returns oldest first. Press,
 * Hold and Release set the contact value that the next port-0 request reports, and Feed turns
 * typed lines into these calls.
 */
#include "basSimulatedBoard.h"

#include "basIniFileAPI.h"
#include "basUsbSettings.h"

namespace kalv {

namespace {

constexpr const char* kPath = "simulated";

}  // namespace

SimulatedBoard::SimulatedBoard(BoardLayout layout) : layout_(layout) {}

std::vector<HidDevice> SimulatedBoard::Devices() {
    if (!plugged_) return {};
    return {{.vendorId = layout_.VENDOR_ID,
             .productId = layout_.PRODUCT_ID,
             .manufacturer = "Kalvendo",
             .product = "simulated USB-IO board",
             .path = kPath}};
}

bool SimulatedBoard::Open(const std::string& path) {
    open_ = false;
    // The board fails to open if it is unplugged or if any other path is given.
    if (!plugged_ || path != kPath) {
        problem_ = "the simulated board is unplugged";
        return false;
    }
    if (!strOpenRefusal.empty()) {
        problem_ = strOpenRefusal;
        return false;
    }
    open_ = true;
    // Replies left over from an earlier session are dropped.
    replies_.clear();
    return true;
}

void SimulatedBoard::Close() {
    open_ = false;
    replies_.clear();
}

bool SimulatedBoard::Write(const std::vector<std::uint8_t>& report) {
    if (!open_ || !plugged_) {
        problem_ = "the simulated board is unplugged";
        return false;
    }
    // A report of the wrong size is accepted but ignored.
    if (report.size() != static_cast<std::size_t>(layout_.REPORT_SIZE)) return true;
    const int command = report[0];
    if (command == layout_.CMD_WRITE_PORT1) {
        writes.push_back(report[1]);
        // Every write is recorded, but onOutput fires only when the value changes.
        if (report[1] != output_) {
            output_ = report[1];
            if (onOutput) onOutput(output_);
        }
    } else if (command == layout_.CMD_READ_PORT0) {
        ++iContactReads;
        replies_.push_back({report[0], static_cast<std::uint8_t>(input_)});
        // The reply carries the current contact, and then the input falls back to the held value.
        // For example, after Hold(0x10) and Press(0x21), one read gives 0x21 and the next gives
        // 0x10.
        input_ = held_;
    } else if (command == layout_.CMD_READ_PORT1) {
        replies_.push_back({report[0], static_cast<std::uint8_t>(output_)});
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> SimulatedBoard::Read(int) {
    if (!open_ || !plugged_) {
        problem_ = "the simulated board is unplugged";
        return std::nullopt;
    }
    // An empty reply means nothing is waiting, which is distinct from nullopt, the failure result.
    if (replies_.empty()) return std::vector<std::uint8_t>{};
    std::vector<std::uint8_t> reply = std::move(replies_.front());
    replies_.pop_front();
    // Replies are padded with zeros to REPORT_SIZE.
    reply.resize(static_cast<std::size_t>(layout_.REPORT_SIZE), 0);
    return reply;
}

void SimulatedBoard::Press(int value) { input_ = value & 0xFF; }

void SimulatedBoard::Hold(int value) { input_ = held_ = value & 0xFF; }

void SimulatedBoard::Release() { input_ = held_ = 0; }

void SimulatedBoard::Plug(bool plugged) {
    plugged_ = plugged;
    // Unplugging closes the board, so Write and Read fail until Open succeeds again.
    if (!plugged) Close();
}

std::string SimulatedBoard::Feed(const std::string& line) {
    std::string text = LowerAscii(TrimSpaces(line));
    if (text == "unplug" || text == "plug") {
        Plug(text == "plug");
        return text + "ged";
    }
    // "release" becomes "0" and takes the value-0 path below.
    if (text == "release") text = "0";
    const bool hold = text.rfind("hold ", 0) == 0;
    // The "hold " prefix is removed before parsing; a negative result means the text was not a
    // usable hex value.
    const int value = HexNumber(TrimSpaces(hold ? std::string_view(text).substr(5) : text), 0xFF);
    if (value < 0) {
        return "not understood: \"" + line +
               "\" (a value 1 to FF, \"hold\" and a value, \"release\", \"unplug\", \"plug\")";
    }
    if (value == 0) {
        Release();
        return "IN 00";
    }
    hold ? Hold(value) : Press(value);
    return "IN " + UsbCodeKey(value) + (hold ? " held" : "");
}

std::string DescribeOutput(int value) {
    std::string lamps;
    // Bits 0 to 2 are the lamps, and a 0 bit prints as lit. For 0x0E, the bits are 0, 1, 1, giving
    // "100", and bit 3 is set, giving "busy 0".
    for (int bit = 0; bit <= 2; ++bit) lamps += (value >> bit & 1) == 0 ? '1' : '0';
    return "OUT " + UsbCodeKey(value) + " lamps " + lamps + " busy " +
           ((value & 8) == 0 ? "1" : "0");
}

}  // namespace kalv
