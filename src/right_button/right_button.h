// The right-button helper (QMwS3crb / QMwS3prb): the resident program that arms the driver's
// right-button function when its button is touched. Its process-wide state: the ports it runs
// on, the driver link and its one window. Created by the entry file (or a test).
#pragma once

#include <memory>
#include <string>

#include "common/driver_link.h"
#include "common/variant.h"
#include "platform/device.h"
#include "platform/processes.h"
#include "platform/system_settings.h"
#include "platform/windows_port.h"
#include "ui/forms.h"

namespace qm {

struct RightButtonPorts {
    Device& device;
    Processes& processes;
    Windows& windows;
    SystemSettings& systemSettings;

    // From the Win32 adapters or the simulated world, which name their parts alike.
    template <class Adapters>
    static RightButtonPorts From(Adapters& a) {
        return {a.device, a.processes, a.windows, a.systemSettings};
    }
};

class RbMainForm;

class RightButton {
  public:
    RightButton(ui::Application& app, const RightButtonPorts& ports, const Variant& variant);
    ~RightButton();
    RightButton(const RightButton&) = delete;
    RightButton& operator=(const RightButton&) = delete;

    // " TouchScreen Right-Button #QM-COM": the program's title (message boxes).
    static std::string Title(const Variant& variant);
    // " C-RBF" / " P-RBF": the window's caption.
    static std::string Caption(const Variant& variant);

    // Shows the window and handles events until it unloads. A program ended without its
    // window's unload (the system's quit message) still leaves the driver unregistered.
    int Run();

    ui::Application& app;
    RightButtonPorts ports;
    const Variant variant;  // held as a copy, as everywhere: small, and safe whatever was passed
    DriverLink link;

    RbMainForm& frmMain() { return *frmMain_; }

  private:
    std::unique_ptr<RbMainForm> frmMain_;
};

// Exit codes of the right-button helper.
inline constexpr int kRightButtonExitNormal = 0;
inline constexpr int kRightButtonExitStartFailed = 1;
inline constexpr int kRightButtonExitFault = kRightButtonExitStartFailed;

}  // namespace qm
