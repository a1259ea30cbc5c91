// Device installation, simulated: present devices with their hardware-ID properties kept as
// raw bytes (so a test can hand the program a list without its final empty string, or of an
// odd size), INF files with their setup class, device creation, registration and removal,
// and the driver update binding an INF to every device that lists the hardware ID. Calls are
// recorded, any call can be made to fail with an error code, and the thread's last-error
// code behaves as on Windows: a failure sets it, a success leaves it as it was (or, to
// model what Wine does, sets it to a stale code chosen by the test).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/device_setup.h"

namespace qm::sim {

class SimDeviceSetup final : public DeviceSetup {
  public:
    enum class Call {
        GetAllPresentDevices,
        EnumDeviceInfo,
        GetHardwareIdProperty,
        GetInfClass,
        CreateDeviceInfoList,
        CreateDeviceInfo,
        SetHardwareIdProperty,
        RegisterDevice,
        RemoveDevice,
        UpdateDriver,
        DestroyDeviceInfoList,
    };
    struct CallRecord {
        Call call;
        std::string detail;  // the ID, path or class name the call was given
        bool ok;
    };
    struct Device {
        // The hardware-ID property as stored; nothing when the device has none.
        std::optional<std::string> hardwareIds;
        std::string instanceName;  // e.g. "ROOT\MOUSE\0000"
        std::string driverInf;     // the INF last installed on it
        bool rootEnumerated = false;
    };

    SimDeviceSetup();

    // ---- the machine ----
    // A present device with these hardware IDs (each entry gets its NUL, the list its empty
    // string); returns its index.
    std::size_t AddDevice(const std::vector<std::string>& hardwareIds,
                          const std::string& driverInf = "");
    // A present device whose property is exactly these bytes, or has no property at all.
    std::size_t AddDeviceRaw(std::optional<std::string> propertyBytes);
    // An INF file of this setup class (paths compare without regard to case).
    void AddInf(const std::string& path, const std::string& className,
                const ClassGuid& guid = MouseClassGuid());
    // The next driver updates report that Windows must restart.
    void SetRestartNeeded(bool needed) { restartNeeded_ = needed; }
    // From now on `call` fails with `code` (and changes nothing).
    void Fail(Call call, std::uint32_t code);
    void ClearFailures() { failures_.clear(); }
    // A successful call sets the last-error code to this (0: leaves it alone).
    void SetErrorLeftBySuccess(std::uint32_t code) { leftBySuccess_ = code; }
    // The system's text for a code; codes without one have no text.
    void SetSystemMessage(std::uint32_t code, const std::string& text) { messages_[code] = text; }

    static ClassGuid MouseClassGuid();

    // ---- what happened ----
    const std::vector<Device>& Devices() const { return devices_; }
    const std::vector<CallRecord>& Calls() const { return calls_; }
    std::vector<Call> CallKinds() const;
    // False once the device was removed.
    bool IsPresent(std::size_t device) const {
        return device < removed_.size() && !removed_[device];
    }
    std::size_t OpenSets() const { return sets_.size(); }
    int BadDestroys() const { return badDestroys_; }

    // ---- DeviceSetup ----
    DeviceInfoSet GetAllPresentDevices() override;
    bool EnumDeviceInfo(DeviceInfoSet set, std::uint32_t index, DeviceElement& element) override;
    bool GetHardwareIdProperty(DeviceInfoSet set, const DeviceElement& element,
                               std::uint8_t* buffer, std::uint32_t size,
                               std::uint32_t* requiredSize) override;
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
    std::uint32_t LastError() override { return lastError_; }
    void SetLastError(std::uint32_t code) override { lastError_ = code; }
    std::optional<std::string> SystemMessage(std::uint32_t code) override;

    // The flags of the last driver update.
    std::uint32_t LastUpdateFlags() const { return lastUpdateFlags_; }

  private:
    struct Set {
        bool present = false;            // the present-device set, a snapshot of indexes
        std::vector<std::size_t> items;  // device indexes in the set
        ClassGuid guid{};
        // Elements made by CreateDeviceInfo, not yet registered: their pending property.
        std::map<std::uint32_t, std::optional<std::string>> created;
        // Created elements that were registered: the device each became.
        std::map<std::uint32_t, std::size_t> registered;
        std::uint32_t nextCreated = 0x10000;
    };
    bool Result(Call call, const std::string& detail, bool ok, std::uint32_t error = 0);
    std::optional<std::uint32_t> Failure(Call call) const;
    Set* FindSet(DeviceInfoSet set);
    static std::uint32_t ElementId(const DeviceElement& e);
    static DeviceElement MakeElement(std::uint32_t id);

    std::vector<Device> devices_;
    std::vector<bool> removed_;
    std::map<std::string, std::pair<std::string, ClassGuid>> infs_;  // upper-cased path
    std::map<DeviceInfoSet, Set> sets_;
    DeviceInfoSet nextSet_ = 0x5000;
    std::map<Call, std::uint32_t> failures_;
    std::map<std::uint32_t, std::string> messages_;
    std::vector<CallRecord> calls_;
    std::uint32_t lastError_ = 0;
    std::uint32_t leftBySuccess_ = 0;
    bool restartNeeded_ = false;
    std::uint32_t lastUpdateFlags_ = 0;
    int badDestroys_ = 0;
    int rootCount_ = 0;
};

}  // namespace qm::sim
