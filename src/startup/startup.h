// The startup program's process-wide state and its main routine: the ports it runs on, the
// driver link, the product data with the double-click settings, and its one window, which is
// the logo window of a logon run and, with "/SDC", the double-click settings dialog. One object
// per program, created by the entry file (or a test) and passed by reference to the form.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/driver_link.h"
#include "common/registry.h"
#include "common/settings_store.h"
#include "common/variant.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/registry_port.h"
#include "platform/system_settings.h"
#include "platform/windows_port.h"
#include "ui/forms.h"

namespace qm {

struct StartupPorts {
    Device& device;
    RegistryPort& registry;
    Processes& processes;
    Windows& windows;
    Files& files;
    SystemSettings& systemSettings;
    Clock& clock;

    // From the Win32 adapters or the simulated world, which name their parts alike.
    template <class Adapters>
    static StartupPorts From(Adapters& a) {
        return {a.device, a.registry, a.processes, a.windows, a.files, a.systemSettings, a.clock};
    }
};

// The program sets no exit code of its own (0); an escaped fault ends it with 1.
inline constexpr int kStartupExitFault = 1;

class AboutForm;
class StartupForm;

class StartupProgram {
  public:
    // `arguments` is the command line after the program's name.
    StartupProgram(ui::Application& app, const StartupPorts& ports, const Variant& variant,
                   std::string_view arguments);
    ~StartupProgram();
    StartupProgram(const StartupProgram&) = delete;
    StartupProgram& operator=(const StartupProgram&) = delete;

    // " TouchScreen System Startup #QM-COM" (the leading blank belongs to it).
    static std::string Title(const Variant& variant);
    // Dialog mode: the arguments, upper-cased, are exactly "/SDC".
    static bool IsDialogMode(std::string_view arguments);

    // Runs the program: shows the window; a logon run then does its work and ends, the dialog
    // runs until the user closes it. The program sets no exit code of its own: always 0.
    int Run();

    // Shows the window again and gives it the focus (the about box's unload does this).
    void ShowMainWindow();

    // The double-click settings of the store into Windows and both keys (see double_click.h).
    void ApplyDoubleClickSettings();

    ui::Application& app;
    StartupPorts ports;
    const Variant variant;  // held as a copy, as everywhere: small, and safe whatever was passed
    const bool DialogMode;

    DriverLink link;
    Registry registry;
    SettingsStore store;
    bool LogoPresent = false;

    StartupForm& frmMain() { return *frmMain_; }

    // The about box's slot: the suite's about box, unless a test has put a stand-in there
    // (UseAboutForm) to watch how it is opened.
    ui::Form& frmAbout() { return *about_; }
    void UseAboutForm(ui::Form& form) { about_ = &form; }

  private:
    // The logon run, after the window's load: settings, driver checks, companions, the pause.
    void RunLogonSequence();
    void StartCompanions();

    std::unique_ptr<StartupForm> frmMain_;
    std::unique_ptr<AboutForm> frmAbout_;
    ui::Form* about_ = nullptr;
};

}  // namespace qm
