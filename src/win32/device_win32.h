/*
 * Win32 side of the Device port: opens a device path with CreateFileA, sends control requests with
 * DeviceIoControl, and keeps each request's error so DeviceGone can judge it.
 */
#pragma once

#include <cstdint>

#include "platform/device.h"

namespace qm::win32 {

class Win32Device final : public Device {
  public:
    DeviceHandle Open(const DeviceOpenArgs& args) override;
    std::int32_t IoControl(DeviceHandle handle, std::uint32_t code, const void* in,
                           std::uint32_t inSize, void* out, std::uint32_t outSize,
                           std::uint32_t* bytesReturned) override;
    bool DeviceGone() const override;
    void Close(DeviceHandle handle) override;

  private:
    std::uint32_t lastError_ = 0;  // of the last request
};

}  // namespace qm::win32
