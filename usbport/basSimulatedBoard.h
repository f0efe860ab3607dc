// A USB-IO board in memory: it answers the driver's reports as a real board does, its contacts
// are set by a test or by lines a person types, and it reports every change of its outputs.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "basUsbBoard.h"

namespace kalv {

class SimulatedBoard : public HidTransport {
public:
    explicit SimulatedBoard(BoardLayout layout);

    std::vector<HidDevice> Devices() override;
    bool Open(const std::string& path) override;
    void Close() override;
    bool Write(const std::vector<std::uint8_t>& report) override;
    std::optional<std::vector<std::uint8_t>> Read(int timeoutMs) override;
    std::string Problem() const override { return problem_; }

    // A dart: the contact reads closed once, then open again (or the held contact again).
    void Press(int value);
    // A contact that stays closed until Release().
    void Hold(int value);
    void Release();
    // The cable: while unplugged the board is neither found nor answers.
    void Plug(bool plugged);
    // Opening fails with this text, as when the device file is not the user's; empty: opens.
    std::string strOpenRefusal;

    // One typed line: "21" (hexadecimal, as in USBCODE) a dart, "hold 21" a contact that stays
    // closed, "0" or "release" to open it, "unplug" and "plug". The answer says what was done,
    // or why the line was not understood.
    std::string Feed(const std::string& line);

    int Output() const { return output_; }
    // Every value written to the outputs, in order.
    std::vector<int> writes;
    // Called when the outputs change.
    std::function<void(int value)> onOutput;
    // Requests that asked for port 0.
    int iContactReads = 0;

private:
    BoardLayout layout_;
    bool plugged_ = true;
    bool open_ = false;
    int input_ = 0;
    // The value of a contact that stays closed; 0: none.
    int held_ = 0;
    int output_ = 0xFF;
    std::deque<std::vector<std::uint8_t>> replies_;
    std::string problem_;
};

// The outputs as a line: the byte, the lamps lit (in the order of the LED_ settings, "1" lit)
// and whether the driver waits for the contacts to open: "OUT 0E lamps 100 busy 0".
std::string DescribeOutput(int value);

}  // namespace kalv
