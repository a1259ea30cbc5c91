/*
 * Win32 side of the DeviceSetup port: each override forwards to one Windows device-installation
 * call and converts the port's opaque sets, elements and GUID bytes. The class holds no state.
 */
#pragma once

#include "platform/device_setup.h"

namespace qm::win32 {

// SetupAPI and newdev, as the driver registrar uses them.
class Win32DeviceSetup final : public DeviceSetup {
  public:
    // The returned set must be freed with DestroyDeviceInfoList; the result is
    // kInvalidDeviceInfoSet on failure.
    DeviceInfoSet GetAllPresentDevices() override;
    bool EnumDeviceInfo(DeviceInfoSet set, std::uint32_t index, DeviceElement& element) override;
    bool GetHardwareIdProperty(DeviceInfoSet set, const DeviceElement& element,
                               std::uint8_t* buffer, std::uint32_t size,
                               std::uint32_t* requiredSize) override;
    // classNameChars bounds the name read from the INF, not counting the terminator.
    bool GetInfClass(const std::string& infPath, ClassGuid& guid, std::string& className,
                     std::uint32_t classNameChars) override;
    DeviceInfoSet CreateDeviceInfoList(const ClassGuid& guid) override;
    bool CreateDeviceInfo(DeviceInfoSet set, const std::string& name, const ClassGuid& guid,
                          DeviceElement& element) override;
    bool SetHardwareIdProperty(DeviceInfoSet set, const DeviceElement& element,
                               const std::uint8_t* data, std::uint32_t size) override;
    bool CallClassInstaller(InstallFunction function, DeviceInfoSet set,
                            const DeviceElement& element) override;
    bool UpdateDriver(const std::string& hardwareId, const std::string& infPath,
                      std::uint32_t flags, std::int32_t* rebootRequired) override;
    bool DestroyDeviceInfoList(DeviceInfoSet set) override;
    std::uint32_t LastError() override;
    void SetLastError(std::uint32_t code) override;
    // Empty when Windows has no text for code.
    std::optional<std::string> SystemMessage(std::uint32_t code) override;
};

}  // namespace qm::win32
