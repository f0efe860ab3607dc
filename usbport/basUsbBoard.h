// The USB-IO board as the driver uses it: find the boards, count them, select one, read an
// input port, write the output port, free it. Requests and replies are HID reports whose
// layout (ids, report size, command bytes) comes from the settings, so a clone board with
// other ids or commands works too.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kalv {

// The board's published report layout. A request is one output report of iReportSize bytes:
// byte 0 the command, byte 1 the value to write (0 for a read), the rest 0. The board answers
// a read with an input report that repeats the command in byte 0 and holds the port's value in
// byte 1.
struct BoardLayout {
    int VENDOR_ID = 0x0BFE;
    int PRODUCT_ID = 0x1003;
    int REPORT_SIZE = 8;
    int CMD_READ_PORT0 = 3;
    int CMD_READ_PORT1 = 4;
    int CMD_WRITE_PORT1 = 2;
};

// A HID device as the system lists it.
struct HidDevice {
    int vendorId = 0;
    int productId = 0;
    std::string manufacturer;
    std::string product;
    std::string path;
};

// How HID reports reach a device: hidapi for a real board, a simulation for tests and trials.
class HidTransport {
public:
    virtual ~HidTransport() = default;
    // Every HID device present, in a stable order.
    virtual std::vector<HidDevice> Devices() = 0;
    // False, with Problem() telling why, when the device cannot be opened.
    virtual bool Open(const std::string& path) = 0;
    virtual void Close() = 0;
    // Sends one output report; false when the device is gone.
    virtual bool Write(const std::vector<std::uint8_t>& report) = 0;
    // One input report within timeoutMs; an empty report when none came, nullopt when the
    // device is gone.
    virtual std::optional<std::vector<std::uint8_t>> Read(int timeoutMs) = 0;
    virtual std::string Problem() const = 0;
};

// What kind of failure the last one was, so the window can name its cure.
enum class BoardFault {
    None,
    NotFound,   // no device with the ids, or fewer than DEVICE asks for
    NotOpened,  // found, but opening it failed (most often: not permitted to this user)
    NoAnswer,   // a request or its answer failed
};

class UsbBoard {
public:
    UsbBoard(HidTransport& transport, BoardLayout layout);

    // True when at least one board is connected.
    bool Find();
    // Boards seen by the last Find().
    int DeviceCount() const { return static_cast<int>(paths_.size()); }
    // Opens board number `device` (from 0) of the last Find().
    bool SelectDevice(int device);
    // Port 0 is the contacts, port 1 the outputs read back. The value is 0 when this fails.
    bool ReadPort(int port, std::uint8_t& value);
    // Only port 1, the outputs, can be written.
    bool WritePort(int port, std::uint8_t value);
    void Free();

    // Why the last call failed, for the window and stderr.
    const std::string& Problem() const { return problem_; }
    BoardFault Fault() const { return fault_; }
    const BoardLayout& Layout() const { return layout_; }

private:
    std::vector<std::uint8_t> Request(int command, std::uint8_t value) const;
    bool Fail(std::string problem, BoardFault fault = BoardFault::NoAnswer);
    bool NotOpen();
    bool NoneFound();

    HidTransport& transport_;
    BoardLayout layout_;
    std::vector<std::string> paths_;
    bool open_ = false;
    std::string problem_;
    BoardFault fault_ = BoardFault::None;
};

// The id as lsusb and udev write it: four lower-case hexadecimal digits ("0bfe").
std::string UsbIdText(int id);
// KALVPORT --list: every HID device on a line of its own, ids as "0bfe:1003", then maker,
// product and path; the board with the layout's ids is marked.
void ListHidDevices(HidTransport& transport, const BoardLayout& layout, std::ostream& out);

}  // namespace kalv
