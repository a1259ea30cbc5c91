// One control panel run in a simulated world, for the tests of the dialogs the main window
// opens: the product installed, a controller on COM1 at 03F8h, IRQ 4, 9600 baud.
#pragma once

#include <string>

#include "control_panel/control_panel.h"
#include "control_panel/frm_main.h"
#include "sim/world.h"

namespace qm::paneltest {

inline constexpr const char* kInstallFolder = "C:\\Program Files\\TouchScreen";

struct Panel {
    explicit Panel(const Variant& v = kSerialVariant)
        : world(v),
          app(world.ui),
          cp(app,
             ControlPanelPorts{world.driver, world.registry, world.processes, world.windows,
                               world.files, world.systemSettings, world.clock},
             v) {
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

    sim::World world;
    ui::Application app;
    ControlPanel cp;
};

}  // namespace qm::paneltest
