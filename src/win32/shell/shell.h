// The one skeleton of every shipped program. The shell owns WinMain: it makes the toolkit's
// Win32 backend and the application (with the program's folder), hands them and the Win32
// adapters to the program's RunProgram, and turns an exception that escapes the program code
// into a fault box and the program's fault exit code. Each entry file in entry/ defines only
// what its program differs in:
//
//     const int qm::win32::kProgramFaultExit = qm::kRemovalExitFault;
//     int qm::win32::RunProgram(Shell& shell) {
//         qm::Removal removal(shell.app, qm::RemovalPorts::From(shell.adapters),
//         qm::kBuildVariant); return removal.Run();
//     }
//
// Exit codes follow one scheme: 0 is a normal end in every program; each program's header
// names its codes k<Program>Exit<Meaning>, among them k<Program>ExitFault, the code the shell
// returns after the fault box.
#pragma once

#include <string_view>

#include "ui/application.h"
#include "win32/clock_win32.h"
#include "win32/device_setup_win32.h"
#include "win32/device_win32.h"
#include "win32/files_win32.h"
#include "win32/processes_win32.h"
#include "win32/profile_win32.h"
#include "win32/registry_win32.h"
#include "win32/restart_win32.h"
#include "win32/system_settings_win32.h"
#include "win32/ui_backend.h"
#include "win32/windows_win32.h"

namespace qm::win32 {

// One stateless adapter, made the first time a program's ports name it: a program links, and
// imports from Windows, only the adapters it uses (the device installation libraries stay
// with the registrar).
template <class Adapter>
class OnUse {
  public:
    operator Adapter&() const { return adapter_; }

  private:
    // A member of a template, so it exists only in the programs that convert.
    static inline Adapter adapter_;
};

// The Win32 adapters under the names the simulated world gives its own, so a program's
// XxxPorts::From reads the same for both.
struct Adapters {
    OnUse<Win32Device> device;
    OnUse<Win32Registry> registry;
    OnUse<Win32Processes> processes;
    OnUse<Win32Windows> windows;
    OnUse<Win32Files> files;
    OnUse<Win32SystemSettings> systemSettings;
    OnUse<Win32Clock> clock;
    OnUse<Win32Profile> profile;
    OnUse<Win32Restart> restart;
    OnUse<Win32DeviceSetup> deviceSetup;
};

struct Shell {
    Win32Ui& ui;
    ui::Application& app;
    Adapters& adapters;
    // The command line after the program's name.
    std::string_view arguments;
};

// Defined by the program's entry file.
extern const int kProgramFaultExit;
int RunProgram(Shell& shell);

}  // namespace qm::win32
