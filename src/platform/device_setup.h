// Port: the Windows device installation calls the driver registrar makes (SetupAPI's class
// device enumeration, device registry property, INF class, device creation and class
// installer calls, and newdev's driver update), with the thread's last-error code they
// report through and the system's text for an error code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qm {

// A device information set (HDEVINFO); kInvalidDeviceInfoSet when it could not be made.
using DeviceInfoSet = std::intptr_t;
inline constexpr DeviceInfoSet kInvalidDeviceInfoSet = -1;

// A setup class GUID, as its sixteen bytes.
using ClassGuid = std::array<std::uint8_t, 16>;

// One element of a device information set (SP_DEVINFO_DATA). Opaque here: the adapter
// keeps its own record in it and hands it back to the calls that name the element.
struct DeviceElement {
    alignas(8) std::array<std::uint8_t, 32> opaque{};
};

// Error codes the registrar tells apart.
inline constexpr std::uint32_t kErrorInsufficientBuffer = 122;
inline constexpr std::uint32_t kErrorInvalidData = 13;
inline constexpr std::uint32_t kErrorNoMoreItems = 259;
inline constexpr std::uint32_t kErrorNoSuchDevinst = 0xE000020Bu;

// Class installer requests.
enum class InstallFunction { RegisterDevice, Remove };  // DIF_REGISTERDEVICE, DIF_REMOVE

// UpdateDriverForPlugAndPlayDevices: install even when the present driver is a better match.
inline constexpr std::uint32_t kInstallFlagForce = 0x1;

// Buffer size the registrar gives SetupDiGetINFClass for the class name.
inline constexpr std::uint32_t kClassNameChars = 32;

class DeviceSetup {
  protected:
    // Never owned through the port.
    ~DeviceSetup() = default;

  public:
    // SetupDiGetClassDevs(no class, no enumerator, no window, DIGCF_PRESENT|DIGCF_ALLCLASSES).
    virtual DeviceInfoSet GetAllPresentDevices() = 0;
    // SetupDiEnumDeviceInfo; false (ERROR_NO_MORE_ITEMS) past the last element.
    virtual bool EnumDeviceInfo(DeviceInfoSet set, std::uint32_t index, DeviceElement& element) = 0;
    // SetupDiGetDeviceRegistryProperty(SPDRP_HARDWAREID) into `buffer` of `size` bytes (null
    // with 0 to learn the size); `requiredSize` receives the size the property needs.
    virtual bool GetHardwareIdProperty(DeviceInfoSet set, const DeviceElement& element,
                                       std::uint8_t* buffer, std::uint32_t size,
                                       std::uint32_t* requiredSize) = 0;
    // SetupDiGetINFClass: the class GUID and the class name (at most classNameChars - 1
    // characters) of the INF file.
    virtual bool GetInfClass(const std::string& infPath, ClassGuid& guid, std::string& className,
                             std::uint32_t classNameChars) = 0;
    // SetupDiCreateDeviceInfoList(class, no window).
    virtual DeviceInfoSet CreateDeviceInfoList(const ClassGuid& guid) = 0;
    // SetupDiCreateDeviceInfo(set, name, class, no description, no window, DICD_GENERATE_ID).
    virtual bool CreateDeviceInfo(DeviceInfoSet set, const std::string& name, const ClassGuid& guid,
                                  DeviceElement& element) = 0;
    // SetupDiSetDeviceRegistryProperty(SPDRP_HARDWAREID) with these exact bytes.
    virtual bool SetHardwareIdProperty(DeviceInfoSet set, const DeviceElement& element,
                                       const std::uint8_t* data, std::uint32_t size) = 0;
    // SetupDiCallClassInstaller.
    virtual bool CallClassInstaller(InstallFunction function, DeviceInfoSet set,
                                    const DeviceElement& element) = 0;
    // UpdateDriverForPlugAndPlayDevicesA(no window, id, inf, flags, &restart).
    virtual bool UpdateDriver(const std::string& hardwareId, const std::string& infPath,
                              std::uint32_t flags, std::int32_t* rebootRequired) = 0;
    // SetupDiDestroyDeviceInfoList.
    virtual bool DestroyDeviceInfoList(DeviceInfoSet set) = 0;

    // The thread's last-error code (GetLastError / SetLastError).
    virtual std::uint32_t LastError() = 0;
    virtual void SetLastError(std::uint32_t code) = 0;
    // The system's message text for the code in the default language (FormatMessage);
    // nothing when the system has none.
    virtual std::optional<std::string> SystemMessage(std::uint32_t code) = 0;
};

}  // namespace qm
