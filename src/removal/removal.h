// The removal program (QMwS3cde / QMwS3pde, in the Windows folder): asks before it removes the
// touch driver and its utilities, then closes the resident companions, runs the installer's
// uninstaller silently and waits for it, marks its own files for deletion at the next
// restart, and hands Windows its standard mouse driver back through the registrar (PS/2) or
// restarts Windows itself (serial).
#pragma once

#include <memory>
#include <string>

#include "common/driver_link.h"
#include "common/registry.h"
#include "common/settings_store.h"
#include "common/variant.h"
#include "common_ui/frm_message.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/registry_port.h"
#include "platform/restart.h"
#include "platform/windows_port.h"
#include "ui/forms.h"

namespace qm {

struct RemovalPorts {
    Device& device;
    RegistryPort& registry;
    Processes& processes;
    Windows& windows;
    Files& files;
    Restart& restart;
    Clock& clock;

    // From the Win32 adapters or the simulated world, which name their parts alike.
    template <class Adapters>
    static RemovalPorts From(Adapters& a) {
        return {a.device, a.registry, a.processes, a.windows, a.files, a.restart, a.clock};
    }
};

inline constexpr const char* kRemovalTitle = "TouchScreen Software Removal";
inline constexpr const char* kUninstallerFile = "unins000.exe";

inline constexpr int kRemovalExitNormal = 0;
inline constexpr int kRemovalExitFailed = 1;
inline constexpr int kRemovalExitFault = kRemovalExitFailed;

class RemovalForm;

class Removal {
  public:
    Removal(ui::Application& app, const RemovalPorts& ports, const Variant& variant);
    ~Removal();
    Removal(const Removal&) = delete;
    Removal& operator=(const Removal&) = delete;

    // Shows the question and runs events until the program ends; returns the exit code.
    int Run();

    // Yes: the removal itself.
    void RemoveNow();
    // The uninstaller's command line: its path in the install folder (quoted) and "/SILENT".
    std::string UninstallerCommandLine() const;

    ui::Application& app;
    RemovalPorts ports;
    const Variant variant;  // held as a copy, as everywhere: small, and safe whatever was passed
    DriverLink link;
    Registry registry;
    SettingsStore store;
    bool LogoPresent = false;

    RemovalForm& frmMain() { return *frmMain_; }
    MessageForm frmMessage;
    // The suite's about box, opened by a double click on the icon.
    ui::Form& frmAbout() { return *frmAbout_; }

  private:
    // Warning box, then the end of the program.
    void Abandon(const std::string& text);
    void FinishPs2();
    void FinishSerial();

    std::unique_ptr<RemovalForm> frmMain_;
    std::unique_ptr<ui::Form> frmAbout_;
};

}  // namespace qm
