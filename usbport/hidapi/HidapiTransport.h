// HID reports to a real board through hidapi's hidraw backend.
#pragma once

#include <string>

#include "basUsbBoard.h"

struct hid_device_;

namespace kalv::hid {

// The udev rule shipped for the board, named in the message when the device is not ours.
inline constexpr const char* kUdevRule = "60-kalvport.rules";

class HidapiTransport : public kalv::HidTransport {
public:
    HidapiTransport();
    ~HidapiTransport() override;
    HidapiTransport(const HidapiTransport&) = delete;
    HidapiTransport& operator=(const HidapiTransport&) = delete;

    std::vector<HidDevice> Devices() override;
    bool Open(const std::string& path) override;
    void Close() override;
    bool Write(const std::vector<std::uint8_t>& report) override;
    std::optional<std::vector<std::uint8_t>> Read(int timeoutMs) override;
    std::string Problem() const override { return problem_; }

private:
    void Fail(const char* what);

    hid_device_* device_ = nullptr;
    std::string path_;
    std::string problem_;
};

}  // namespace kalv::hid
