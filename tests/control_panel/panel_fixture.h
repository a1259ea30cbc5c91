// The control panel in a simulated world, as the tests of this folder run it: `PanelRun` is the
// bare run (each test file sets the driver up as its behaviour needs), `Panel` the one the
// tests of the dialogs the main window opens share: the product installed, a controller on
// COM1 at 03F8h, IRQ 4, 9600 baud.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "common/wire.h"
#include "control_panel/control_panel.h"
#include "control_panel/frm_main.h"
#include "sim/world.h"

namespace qm::paneltest {

inline constexpr const char* kInstallFolder = "C:\\Program Files\\TouchScreen";

// One control panel, not started, in a simulated world of one hardware build; on the world's
// own screen or on the one given.
struct PanelRun {
    explicit PanelRun(const Variant& v, sim::HeadlessUi* screen = nullptr)
        : world(v), app(screen ? *screen : world.ui), cp(app, ControlPanelPorts::From(world), v) {}

    sim::World world;
    ui::Application app;
    ControlPanel cp;
};

// The parameter blocks of the driver's set-calibration requests, in the order sent.
inline std::vector<DriverParameterBlock> CalibrationsSent(const sim::SimDriver& driver) {
    std::vector<DriverParameterBlock> sent;
    for (const sim::DriverRequest& r : driver.Log()) {
        if (r.code != IOCTL_TOUCH_SET_CALIBRATION) continue;
        ParameterBytes bytes{};
        std::copy_n(r.input.begin(), bytes.size(), bytes.begin());
        sent.push_back(DecodeParameterBlock(bytes));
    }
    return sent;
}

struct Panel : PanelRun {
    explicit Panel(const Variant& v = kSerialVariant) : PanelRun(v) {
        world.InstallProductData(kInstallFolder);
        DriverParameterBlock& b = world.driver.Block();
        b.ComPort = 1;
        b.BasePort = 0x3F8;
        b.Irq = 4;
        b.BaudRateIndex = 4;
        b.PortTable[0] = {0x3F8, 4, 0};
        b.VirtualButton = 1;
        b.FeedbackSound = 1;
        b.MouseAcceleration = 1;
    }
    // Starts the program; the main window is up unless the start failed.
    int Start() { return cp.Run(); }
    MainForm& frm() { return cp.frmMain(); }
    std::string Title() const { return ControlPanel::Title(world.variant); }
    std::string InstallFile(const std::string& name) const {
        return std::string(kInstallFolder) + "\\" + name;
    }
    // The main window is back: shown, active and focused.
    bool MainWindowBack() {
        return frm().Visible() && app.ActiveForm() == &frm() && world.ui.Focused() == &frm();
    }
};

}  // namespace qm::paneltest
