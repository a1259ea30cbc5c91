/*
 * Simulates the Windows device installation calls a program makes to find and install a mouse
 * device, against a scripted device list and registered INF files. Devices live in one list with a
 * parallel removed flag, and info set handles name either a snapshot of present devices or an
 * empty list of a class in which new elements are created, given hardware IDs and registered as
 * root-enumerated devices. Each call can be made to fail with a set error code through Fail, and
 * every call goes through Result, which logs it and sets the last error. Registering needs the
 * order CreateDeviceInfoList, CreateDeviceInfo, SetHardwareIdProperty, then CallClassInstaller.
 */
#include "sim/sim_device_setup.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace qm::sim {

namespace {

std::string Upper(std::string s) {
    // The cast to unsigned char keeps toupper defined for characters above 127; INF paths and
    // hardware IDs are compared after this.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

constexpr std::uint32_t kErrorFileNotFound = 2;
constexpr std::uint32_t kErrorInvalidHandle = 6;
constexpr std::uint32_t kErrorInvalidParameter = 87;
constexpr std::uint32_t kErrorInvalidUserBuffer = 1784;
constexpr std::uint32_t kErrorClassMismatch = 0xE0000201u;

// The entries of a stored property, as Windows would read a well-formed one (only used by
// the driver update, which matches IDs without regard to case).
std::vector<std::string> Entries(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t at = 0;
    // Stops at the empty entry that ends the list or at the end of the bytes, and a final entry
    // with no NUL is kept: "A\0B\0\0" gives {"A", "B"}.
    while (at < bytes.size() && bytes[at] != '\0') {
        std::size_t end = bytes.find('\0', at);
        if (end == std::string::npos) end = bytes.size();
        out.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

}  // namespace

SimDeviceSetup::SimDeviceSetup() {
    // These are the only codes SystemMessage has text for.
    messages_[kErrorInsufficientBuffer] = "The data area passed to a system call is too small.\r\n";
    messages_[kErrorNoMoreItems] = "No more data is available.\r\n";
    messages_[kErrorFileNotFound] = "The system cannot find the file specified.\r\n";
    messages_[kErrorInvalidData] = "The data is invalid.\r\n";
}

ClassGuid SimDeviceSetup::MouseClassGuid() {
    // {4D36E96F-E325-11CE-BFC1-08002BE10318}
    return {0x6F, 0xE9, 0x36, 0x4D, 0x25, 0xE3, 0xCE, 0x11,
            0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18};
}

std::size_t SimDeviceSetup::AddDevice(const std::vector<std::string>& hardwareIds,
                                      const std::string& driverInf) {
    std::string bytes;
    // Each ID is NUL-terminated and one more NUL ends the list: {"X", "Y"} becomes "X\0Y\0\0".
    for (const auto& id : hardwareIds) bytes += id + '\0';
    bytes += '\0';
    const std::size_t index = AddDeviceRaw(bytes);
    devices_[index].driverInf = driverInf;
    return index;
}

std::size_t SimDeviceSetup::AddDeviceRaw(std::optional<std::string> propertyBytes) {
    Device d;
    // No value means the device has no such property, and reading it fails with kErrorInvalidData.
    d.hardwareIds = std::move(propertyBytes);
    // The instance name comes from the device's index, so the first device is ACPI\DEVICE\0.
    d.instanceName = "ACPI\\DEVICE\\" + std::to_string(devices_.size());
    devices_.push_back(d);
    // removed_ is kept the same length as devices_, so both are indexed by the device index.
    removed_.push_back(false);
    return devices_.size() - 1;
}

void SimDeviceSetup::AddInf(const std::string& path, const std::string& className,
                            const ClassGuid& guid) {
    // Paths are stored upper-cased so lookups ignore case.
    infs_[Upper(path)] = {className, guid};
}

// Setting a call again replaces its code; Failure does not consume it, so it applies to every
// later call of that kind.
void SimDeviceSetup::Fail(Call call, std::uint32_t code) { failures_[call] = code; }

std::optional<std::uint32_t> SimDeviceSetup::Failure(Call call) const {
    auto it = failures_.find(call);
    if (it == failures_.end()) return std::nullopt;
    return it->second;
}

bool SimDeviceSetup::Result(Call call, const std::string& detail, bool ok, std::uint32_t error) {
    calls_.push_back({call, detail, ok});
    if (ok) {
        // A successful call leaves the last error as it was, unless leftBySuccess_ is set; then
        // success overwrites it too.
        if (leftBySuccess_ != 0) lastError_ = leftBySuccess_;
    } else {
        lastError_ = error;
    }
    return ok;
}

std::vector<SimDeviceSetup::Call> SimDeviceSetup::CallKinds() const {
    std::vector<Call> out;
    for (const auto& c : calls_) out.push_back(c.call);
    return out;
}

SimDeviceSetup::Set* SimDeviceSetup::FindSet(DeviceInfoSet set) {
    auto it = sets_.find(set);
    return it == sets_.end() ? nullptr : &it->second;
}

std::uint32_t SimDeviceSetup::ElementId(const DeviceElement& e) {
    std::uint32_t id = 0;
    // An element carries its ID in its first four bytes; MakeElement writes them the same way.
    std::memcpy(&id, e.opaque.data(), sizeof id);
    return id;
}

DeviceElement SimDeviceSetup::MakeElement(std::uint32_t id) {
    DeviceElement e;
    std::memcpy(e.opaque.data(), &id, sizeof id);
    return e;
}

DeviceInfoSet SimDeviceSetup::GetAllPresentDevices() {
    if (auto f = Failure(Call::GetAllPresentDevices)) {
        Result(Call::GetAllPresentDevices, "", false, *f);
        return kInvalidDeviceInfoSet;
    }
    Set s;
    s.present = true;
    // The set is a snapshot: devices added or registered later are not in it, and removed ones are
    // left out.
    for (std::size_t i = 0; i < devices_.size(); ++i)
        if (!removed_[i]) s.items.push_back(i);
    // Handles come from a counter and are not reused after a set is destroyed.
    const DeviceInfoSet h = nextSet_++;
    sets_[h] = s;
    Result(Call::GetAllPresentDevices, "", true);
    return h;
}

bool SimDeviceSetup::EnumDeviceInfo(DeviceInfoSet set, std::uint32_t index,
                                    DeviceElement& element) {
    const std::string detail = std::to_string(index);
    if (auto f = Failure(Call::EnumDeviceInfo))
        return Result(Call::EnumDeviceInfo, detail, false, *f);
    Set* s = FindSet(set);
    if (!s) return Result(Call::EnumDeviceInfo, detail, false, kErrorInvalidHandle);
    // Enumerating past the last item is how a loop ends; an empty list from CreateDeviceInfoList
    // fails at index 0.
    if (index >= s->items.size())
        return Result(Call::EnumDeviceInfo, detail, false, kErrorNoMoreItems);
    element = MakeElement(static_cast<std::uint32_t>(s->items[index]));
    return Result(Call::EnumDeviceInfo, detail, true);
}

bool SimDeviceSetup::GetHardwareIdProperty(DeviceInfoSet set, const DeviceElement& element,
                                           std::uint8_t* buffer, std::uint32_t size,
                                           std::uint32_t* requiredSize) {
    const std::uint32_t id = ElementId(element);
    const std::string detail = std::to_string(id);
    if (auto f = Failure(Call::GetHardwareIdProperty))
        return Result(Call::GetHardwareIdProperty, detail, false, *f);
    Set* s = FindSet(set);
    if (!s || id >= devices_.size())
        return Result(Call::GetHardwareIdProperty, detail, false, kErrorInvalidHandle);
    const auto& bytes = devices_[id].hardwareIds;
    if (!bytes) return Result(Call::GetHardwareIdProperty, detail, false, kErrorInvalidData);
    const auto needed = static_cast<std::uint32_t>(bytes->size());
    // The required size is written before the buffer checks, so a sizing call with no buffer and
    // size 0 learns that a 6-byte property needs 6 and fails with kErrorInsufficientBuffer.
    if (requiredSize) *requiredSize = needed;
    if (buffer == nullptr && size != 0)
        return Result(Call::GetHardwareIdProperty, detail, false, kErrorInvalidUserBuffer);
    if (size < needed)
        return Result(Call::GetHardwareIdProperty, detail, false, kErrorInsufficientBuffer);
    std::memcpy(buffer, bytes->data(), needed);
    return Result(Call::GetHardwareIdProperty, detail, true);
}

bool SimDeviceSetup::GetInfClass(const std::string& infPath, ClassGuid& guid,
                                 std::string& className, std::uint32_t classNameChars) {
    if (auto f = Failure(Call::GetInfClass)) return Result(Call::GetInfClass, infPath, false, *f);
    auto it = infs_.find(Upper(infPath));
    if (it == infs_.end()) return Result(Call::GetInfClass, infPath, false, kErrorFileNotFound);
    // The buffer must hold the name and its terminator: "Mouse" needs 6 characters. The outputs
    // are untouched on any failure.
    if (it->second.first.size() + 1 > classNameChars)
        return Result(Call::GetInfClass, infPath, false, kErrorInsufficientBuffer);
    className = it->second.first;
    guid = it->second.second;
    return Result(Call::GetInfClass, infPath, true);
}

DeviceInfoSet SimDeviceSetup::CreateDeviceInfoList(const ClassGuid& guid) {
    if (auto f = Failure(Call::CreateDeviceInfoList)) {
        Result(Call::CreateDeviceInfoList, "", false, *f);
        return kInvalidDeviceInfoSet;
    }
    Set s;
    // A created list is not present, so it enumerates nothing and only its created elements can be
    // removed from it through registration.
    s.guid = guid;
    const DeviceInfoSet h = nextSet_++;
    sets_[h] = s;
    Result(Call::CreateDeviceInfoList, "", true);
    return h;
}

bool SimDeviceSetup::CreateDeviceInfo(DeviceInfoSet set, const std::string& name,
                                      const ClassGuid& guid, DeviceElement& element) {
    if (auto f = Failure(Call::CreateDeviceInfo))
        return Result(Call::CreateDeviceInfo, name, false, *f);
    Set* s = FindSet(set);
    if (!s) return Result(Call::CreateDeviceInfo, name, false, kErrorInvalidHandle);
    // The element's class must match the list's; the name is otherwise only logged.
    if (s->guid != guid) return Result(Call::CreateDeviceInfo, name, false, kErrorClassMismatch);
    if (name.empty()) return Result(Call::CreateDeviceInfo, name, false, kErrorInvalidParameter);
    const std::uint32_t id = s->nextCreated++;
    // A new element starts with no hardware ID property, which registration would copy as absent.
    s->created[id] = std::nullopt;
    element = MakeElement(id);
    return Result(Call::CreateDeviceInfo, name, true);
}

bool SimDeviceSetup::SetHardwareIdProperty(DeviceInfoSet set, const DeviceElement& element,
                                           const std::uint8_t* data, std::uint32_t size) {
    // The bytes are built before the failure check so the log shows the data even when the call
    // fails; a later call replaces the stored value.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (auto f = Failure(Call::SetHardwareIdProperty))
        return Result(Call::SetHardwareIdProperty, bytes, false, *f);
    Set* s = FindSet(set);
    if (!s || !s->created.count(ElementId(element)))
        return Result(Call::SetHardwareIdProperty, bytes, false, kErrorInvalidHandle);
    s->created[ElementId(element)] = bytes;
    return Result(Call::SetHardwareIdProperty, bytes, true);
}

bool SimDeviceSetup::CallClassInstaller(InstallFunction function, DeviceInfoSet set,
                                        const DeviceElement& element) {
    const Call call =
        function == InstallFunction::RegisterDevice ? Call::RegisterDevice : Call::RemoveDevice;
    if (auto f = Failure(call)) return Result(call, "", false, *f);
    Set* s = FindSet(set);
    const std::uint32_t id = ElementId(element);
    if (!s) return Result(call, "", false, kErrorInvalidHandle);
    if (function == InstallFunction::RegisterDevice) {
        auto it = s->created.find(id);
        // Only an element created in this set, and not already registered, can be registered.
        if (it == s->created.end() || s->registered.count(id))
            return Result(call, "", false, kErrorInvalidParameter);
        Device d;
        d.hardwareIds = it->second;
        d.rootEnumerated = true;
        // Root instance numbers are zero-padded to four digits: the eighth device registered gets
        // ROOT\MOUSE\0007.
        d.instanceName = "ROOT\\MOUSE\\" + std::string(4 - std::to_string(rootCount_).size(), '0') +
                         std::to_string(rootCount_);
        ++rootCount_;
        devices_.push_back(d);
        removed_.push_back(false);
        s->registered[id] = devices_.size() - 1;
        return Result(call, d.instanceName, true);
    }
    std::size_t device = 0;
    // Removing goes by the device an element registered in this set; in a present set the element
    // ID is the device index itself.
    if (auto r = s->registered.find(id); r != s->registered.end()) {
        device = r->second;
    } else if (s->present && id < devices_.size()) {
        device = id;
    } else {
        return Result(call, "", false, kErrorInvalidParameter);
    }
    // A removed device keeps its slot, so later indices stay valid; it is skipped by new snapshots
    // and driver updates.
    removed_[device] = true;
    return Result(call, devices_[device].instanceName, true);
}

bool SimDeviceSetup::UpdateDriver(const std::string& hardwareId, const std::string& infPath,
                                  std::uint32_t flags, std::int32_t* rebootRequired) {
    // The flags are kept even when the call fails.
    lastUpdateFlags_ = flags;
    const std::string detail = hardwareId + " " + infPath;
    if (auto f = Failure(Call::UpdateDriver)) return Result(Call::UpdateDriver, detail, false, *f);
    if (!infs_.count(Upper(infPath)))
        return Result(Call::UpdateDriver, detail, false, kErrorFileNotFound);
    bool any = false;
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        if (removed_[i] || !devices_[i].hardwareIds) continue;
        for (const auto& e : Entries(*devices_[i].hardwareIds)) {
            // Every present device with a matching ID, ignoring case, gets the driver, not only
            // the first.
            if (Upper(e) == Upper(hardwareId)) {
                devices_[i].driverInf = infPath;
                any = true;
                break;
            }
        }
    }
    if (!any) return Result(Call::UpdateDriver, detail, false, kErrorNoSuchDevinst);
    // The reboot flag is written only on success.
    if (rebootRequired) *rebootRequired = restartNeeded_ ? 1 : 0;
    return Result(Call::UpdateDriver, detail, true);
}

bool SimDeviceSetup::DestroyDeviceInfoList(DeviceInfoSet set) {
    auto it = sets_.find(set);
    if (it == sets_.end()) {
        // Destroying an unknown or already destroyed handle is counted as well as logged.
        ++badDestroys_;
        return Result(Call::DestroyDeviceInfoList, "", false, kErrorInvalidHandle);
    }
    sets_.erase(it);
    return Result(Call::DestroyDeviceInfoList, "", true);
}

std::optional<std::string> SimDeviceSetup::SystemMessage(std::uint32_t code) {
    auto it = messages_.find(code);
    // Codes without a stored text give no message.
    if (it == messages_.end()) return std::nullopt;
    return it->second;
}

}  // namespace qm::sim
