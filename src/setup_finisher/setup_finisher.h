// The setup finisher (QMwS3cdi / QMwS3pdi): run once by the installer after it copied the
// program files and wrote the product data. Under a progress window it stores the default
// settings of setup.ini and the vendor data of setup.oem, then either restarts Windows
// (serial) or detects the PS/2 hardware ID, rewrites the driver INF's texts and starts the
// driver registrar, which installs the driver and restarts Windows (PS/2).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/registry.h"
#include "common/settings_store.h"
#include "common/variant.h"
#include "common_ui/frm_message.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/profile.h"
#include "platform/registry_port.h"
#include "platform/restart.h"
#include "ui/forms.h"

namespace qm {

struct SetupFinisherPorts {
    RegistryPort& registry;
    Profile& profile;
    Files& files;
    Processes& processes;
    Restart& restart;

    // From the Win32 adapters or the simulated world, which name their parts alike.
    template <class Adapters>
    static SetupFinisherPorts From(Adapters& a) {
        return {a.registry, a.profile, a.files, a.processes, a.restart};
    }
};

inline constexpr const char* kSetupFinisherTitle = "TouchScreen Driver Installation";
inline constexpr const char* kI8042EnumKey = "System\\CurrentControlSet\\Services\\i8042prt\\Enum";
inline constexpr const char* kPs2DefaultHardwareId = "*PNP0F03";

inline constexpr int kSetupFinisherExitDone = 0;
inline constexpr int kSetupFinisherExitNoProductData = 1;
// Like a run without product data: the installer sees the finisher failed.
inline constexpr int kSetupFinisherExitFault = kSetupFinisherExitNoProductData;

// The hardware ID a PS/2 port's device instance path names ("ACPI\PNP0F13\4&..." gives
// "*PNP0F13", "Root\*PNP0F03\0000" gives "*PNP0F03", with the stored case), or nothing when it
// is none of the four mouse IDs.
std::optional<std::string> Ps2HardwareIdFromPath(const std::string& instancePath);

// The driver INF's [Strings] keys with their values, quotes included, in writing order.
std::vector<std::pair<std::string, std::string>> InfDeviceStrings(const Variant& variant);

class SetupFinisher {
  public:
    SetupFinisher(ui::Application& app, const SetupFinisherPorts& ports, const Variant& variant);

    // The main sequence; then, in the PS/2 build, the progress window stays up (events run)
    // until Windows restarts or the user logs off. Returns the exit code.
    int Run();

    std::int32_t ReadIniSetting(const std::string& key, std::int32_t min, std::int32_t max);
    void SaveSettingsFromIni();
    // The PS/2 port's mouse ID from the i8042prt list; nothing when none is found.
    std::optional<std::string> DetectPs2HardwareId();
    void WriteInfStrings();
    std::string SetupIniPath() const;
    std::string SetupOemPath() const;
    std::string InfPath() const;

    ui::Application& app;
    SetupFinisherPorts ports;
    const Variant variant;  // held as a copy, as everywhere: small, and safe whatever was passed
    Registry registry;
    SettingsStore store;
    MessageForm frmMessage;

  private:
    void Notify(const std::string& text);
};

}  // namespace qm
