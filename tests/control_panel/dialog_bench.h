// The settings dialogs' bench: a control panel started in a simulated world, a dialog opened
// from its main window the way a user opens it, and the driver's requests read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "panel_fixture.h"

namespace qm::test {

// A controller on COM1 with every setting inside its dialog's range.
inline DriverParameterBlock InRangeBlock() {
    DriverParameterBlock b{};
    b.ComPort = 1;
    b.BasePort = 0x3F8;
    b.Irq = 4;
    b.BaudRateIndex = 4;
    b.VirtualButton = 2;
    b.RightButtonFunction = 0;
    b.RightButtonAutoMode = 0;
    b.RightButtonAutoSTime = 1;
    b.RightButtonAutoETime = 3;
    b.RightButtonAutoBeep = 1;
    b.FeedbackSound = 2;
    b.FeedbackTone = 1000;
    b.FeedbackDuration = 20;
    b.Sensitivity = 64;
    b.MouseBypass = 0;
    b.MouseHSpeed = 10;
    b.MouseVSpeed = 10;
    b.MouseAcceleration = 2;
    b.PowerDownTime = 15;
    b.CalibrationData = {100, 512, 900, 120, 500, 880};
    b.ScreenWidth = 1024;
    b.ScreenHeight = 768;
    return b;
}

struct DialogBench : paneltest::Panel {
    explicit DialogBench(const Variant& v = kSerialVariant,
                         const DriverParameterBlock& block = InRangeBlock())
        : Panel(v) {
        world.driver.Block() = block;
        // The headless event loop returns at once: the test is the user from here on.
        if (Start() != kControlPanelExitNormal || !frm().Visible())
            throw std::runtime_error("the control panel did not start");
        world.driver.ClearLog();
    }

    MainForm& frmMain() { return frm(); }

    // Opens the dialog from the main window as a user does: its button, or Ctrl+J for the
    // serial build's mouse speed dialog; the sensitivity button is hidden, so code presses it.
    template <class Dialog>
    Dialog& Open(const std::string& name) {
        MainForm& m = frmMain();
        if (name == "frmVirtualButton") world.ui.Click(m.cmdVirtualButton);
        if (name == "frmFeedbackSound") world.ui.Click(m.cmdFeedbackSound);
        if (name == "frmSleepTime") world.ui.Click(m.cmdSleepTime);
        if (name == "frmSensitivity") m.cmdSensivitity.SetValue(true);
        if (name == "frmMouseSpeed") {
            if (world.variant.isPs2)
                world.ui.Click(m.cmdMouseSpeed);
            else
                world.ui.PressKey(m, ui::vbKeyJ, ui::vbCtrlMask);
        }
        auto* dialog = dynamic_cast<Dialog*>(cp.FindForm(name));
        if (!dialog || !dialog->Visible()) throw std::runtime_error(name + " did not open");
        return *dialog;
    }

    // The requests the driver saw since the dialog bench started, all or of one code.
    std::vector<std::uint32_t> Codes() const { return world.driver.Codes(); }
    std::vector<sim::DriverRequest> Requests(std::uint32_t code) const {
        std::vector<sim::DriverRequest> out;
        for (const sim::DriverRequest& r : world.driver.Log())
            if (r.code == code) out.push_back(r);
        return out;
    }
};

// The bytes a set request carries: the whole block, sent and answered in one buffer.
inline std::vector<std::uint8_t> BlockBytes(const DriverParameterBlock& b) {
    const ParameterBytes bytes = Encode(b);
    return {bytes.begin(), bytes.end()};
}

}  // namespace qm::test
