/*
 * Implements DeviceSetup over SetupAPI and newdev. Sets cross the interface as opaque
 * DeviceInfoSet values, device elements as byte storage holding an SP_DEVINFO_DATA, and class
 * GUIDs as raw bytes; the helpers in the anonymous namespace convert each way. Sets come from
 * GetAllPresentDevices or CreateDeviceInfoList and are freed with DestroyDeviceInfoList. On
 * failure the Windows error is left in place for LastError.
 */
#include "win32/device_setup_win32.h"

#include <windows.h>
// After windows.h.
#include <newdev.h>
#include <setupapi.h>

#include <cstring>
#include <vector>

namespace qm::win32 {

namespace {

// Elements and class GUIDs are copied byte for byte, so the element's storage must hold a whole
// SP_DEVINFO_DATA and ClassGuid must match a GUID exactly.
static_assert(sizeof(SP_DEVINFO_DATA) <= sizeof(DeviceElement::opaque),
              "a device element must hold SP_DEVINFO_DATA");
static_assert(sizeof(GUID) == sizeof(ClassGuid));

HDEVINFO ToSet(DeviceInfoSet set) { return reinterpret_cast<HDEVINFO>(set); }
// SetupAPI's INVALID_HANDLE_VALUE becomes kInvalidDeviceInfoSet, so callers test the interface's
// own value and never a Win32 one.
DeviceInfoSet FromSet(HDEVINFO set) {
    return set == INVALID_HANDLE_VALUE ? kInvalidDeviceInfoSet
                                       : reinterpret_cast<DeviceInfoSet>(set);
}

// cbSize is set after the copy, so even a default-constructed element passes SetupAPI's size
// check.
SP_DEVINFO_DATA ToData(const DeviceElement& element) {
    SP_DEVINFO_DATA data{};
    std::memcpy(&data, element.opaque.data(), sizeof data);
    data.cbSize = sizeof data;
    return data;
}
void FromData(const SP_DEVINFO_DATA& data, DeviceElement& element) {
    element = DeviceElement{};
    std::memcpy(element.opaque.data(), &data, sizeof data);
}

GUID ToGuid(const ClassGuid& g) {
    GUID guid{};
    std::memcpy(&guid, g.data(), sizeof guid);
    return guid;
}

}  // namespace

// A null class GUID with DIGCF_ALLCLASSES lists every class, and DIGCF_PRESENT keeps only devices
// present now.
DeviceInfoSet Win32DeviceSetup::GetAllPresentDevices() {
    return FromSet(
        SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES));
}

// Index counts from 0. The call fails past the last element, which ends the caller's loop and
// leaves element untouched.
bool Win32DeviceSetup::EnumDeviceInfo(DeviceInfoSet set, std::uint32_t index,
                                      DeviceElement& element) {
    SP_DEVINFO_DATA data{};
    data.cbSize = sizeof data;
    if (!SetupDiEnumDeviceInfo(ToSet(set), index, &data)) return false;
    FromData(data, element);
    return true;
}

// requiredSize is reported even when the call fails. A caller can probe with a small buffer, read
// the needed size, and call again. The property type is discarded.
bool Win32DeviceSetup::GetHardwareIdProperty(DeviceInfoSet set, const DeviceElement& element,
                                             std::uint8_t* buffer, std::uint32_t size,
                                             std::uint32_t* requiredSize) {
    SP_DEVINFO_DATA data = ToData(element);
    DWORD type = 0;
    DWORD required = 0;
    const BOOL ok = SetupDiGetDeviceRegistryPropertyA(ToSet(set), &data, SPDRP_HARDWAREID, &type,
                                                      buffer, size, &required);
    if (requiredSize) *requiredSize = required;
    return ok != FALSE;
}

bool Win32DeviceSetup::GetInfClass(const std::string& infPath, ClassGuid& guid,
                                   std::string& className, std::uint32_t classNameChars) {
    GUID g{};
    // The buffer has one zero char beyond what SetupAPI is told about, so the name is always
    // terminated before it is copied.
    std::vector<char> name(classNameChars + 1, '\0');
    if (!SetupDiGetINFClassA(infPath.c_str(), &g, name.data(), classNameChars, nullptr)) {
        return false;
    }
    std::memcpy(guid.data(), &g, sizeof g);
    className = name.data();
    return true;
}

DeviceInfoSet Win32DeviceSetup::CreateDeviceInfoList(const ClassGuid& guid) {
    const GUID g = ToGuid(guid);
    return FromSet(SetupDiCreateDeviceInfoList(&g, nullptr));
}

bool Win32DeviceSetup::CreateDeviceInfo(DeviceInfoSet set, const std::string& name,
                                        const ClassGuid& guid, DeviceElement& element) {
    const GUID g = ToGuid(guid);
    SP_DEVINFO_DATA data{};
    data.cbSize = sizeof data;
    // DICD_GENERATE_ID makes SetupAPI derive a unique instance ID from name instead of using name
    // as given.
    if (!SetupDiCreateDeviceInfoA(ToSet(set), name.c_str(), &g, nullptr, nullptr, DICD_GENERATE_ID,
                                  &data)) {
        return false;
    }
    FromData(data, element);
    return true;
}

bool Win32DeviceSetup::SetHardwareIdProperty(DeviceInfoSet set, const DeviceElement& element,
                                             const std::uint8_t* bytes, std::uint32_t size) {
    SP_DEVINFO_DATA data = ToData(element);
    return SetupDiSetDeviceRegistryPropertyA(ToSet(set), &data, SPDRP_HARDWAREID, bytes, size) !=
           FALSE;
}

bool Win32DeviceSetup::CallClassInstaller(InstallFunction function, DeviceInfoSet set,
                                          const DeviceElement& element) {
    SP_DEVINFO_DATA data = ToData(element);
    // Any InstallFunction other than RegisterDevice asks for DIF_REMOVE.
    const DI_FUNCTION request =
        function == InstallFunction::RegisterDevice ? DIF_REGISTERDEVICE : DIF_REMOVE;
    return SetupDiCallClassInstaller(request, ToSet(set), &data) != FALSE;
}

bool Win32DeviceSetup::UpdateDriver(const std::string& hardwareId, const std::string& infPath,
                                    std::uint32_t flags, std::int32_t* rebootRequired) {
    // rebootRequired is written only when the update succeeds.
    BOOL reboot = FALSE;
    const BOOL ok = UpdateDriverForPlugAndPlayDevicesA(nullptr, hardwareId.c_str(), infPath.c_str(),
                                                       flags, &reboot);
    if (ok && rebootRequired) *rebootRequired = reboot;
    return ok != FALSE;
}

bool Win32DeviceSetup::DestroyDeviceInfoList(DeviceInfoSet set) {
    return SetupDiDestroyDeviceInfoList(ToSet(set)) != FALSE;
}

std::uint32_t Win32DeviceSetup::LastError() { return GetLastError(); }

// Qualified because the bare name here would be this member itself.
void Win32DeviceSetup::SetLastError(std::uint32_t code) { ::SetLastError(code); }

std::optional<std::string> Win32DeviceSetup::SystemMessage(std::uint32_t code) {
    char* text = nullptr;
    // Windows allocates the text and stores its address through the cast pointer, so the text is
    // released with LocalFree.
    const DWORD n = FormatMessageA(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&text), 0,
        nullptr);
    if (n == 0 || text == nullptr) {
        if (text) LocalFree(text);
        return std::nullopt;
    }
    // n excludes the terminator. Any trailing line break in the Windows text is kept.
    std::string result(text, n);
    LocalFree(text);
    return result;
}

}  // namespace qm::win32
