// One startup program run in a simulated world of one hardware build: the product data
// installed, a controller detected on COM1, Windows at its own double-click defaults.
#pragma once

#include <optional>
#include <string>

#include "sim/world.h"
#include "startup/frm_main.h"
#include "startup/startup.h"

namespace qm::test {

inline constexpr int kErrorFlags = ui::vbOKOnly | ui::vbCritical | ui::vbSystemModal;
inline constexpr const char* kInstall = "C:\\Program Files\\TouchScreen";
inline constexpr const char* kMouseKey = "Control Panel\\Mouse";

struct StartupRun {
    explicit StartupRun(const Variant& v, std::string arguments = "", bool installed = true)
        : world(v), app(world.ui), program(app, StartupPorts::From(world), v, arguments) {
        if (installed) world.InstallProductData(kInstall);
        world.driver.Block().ComPort = 1;
    }

    int Run() { return program.Run(); }
    StartupForm& frm() { return program.frmMain(); }
    std::string Title() const { return StartupProgram::Title(world.variant); }

    // The command line that starts a companion of this build.
    std::string Command(Role role) const {
        return QuotedCommand(ProgramPath(kInstall, ProgramFileName(world.variant, role)));
    }
    void StoreDoubleClick(std::uint32_t speed, std::uint32_t width, std::uint32_t height) {
        const std::string key = world.ProductKey();
        world.registry.PutDword(kHkeyLocalMachine, key, "DoubleClickSpeed", speed);
        world.registry.PutDword(kHkeyLocalMachine, key, "DoubleClickWidth", width);
        world.registry.PutDword(kHkeyLocalMachine, key, "DoubleClickHeight", height);
    }
    std::optional<std::uint32_t> StoredDword(const std::string& name) const {
        return world.registry.ReadDword(kHkeyLocalMachine, world.ProductKey(), name);
    }
    // A value of the user's mouse key exactly as stored: REG_SZ bytes, NUL included.
    std::optional<SimRegistry::RawValue> MouseValue(const std::string& name) const {
        return world.registry.ReadValue(kHkeyCurrentUser, kMouseKey, name);
    }
    // What Windows uses now.
    std::uint32_t SystemTime() { return world.systemSettings.DoubleClickTime(); }
    std::int32_t SystemWidth() { return world.systemSettings.Metric(kSmCxDoubleClk); }
    std::int32_t SystemHeight() { return world.systemSettings.Metric(kSmCyDoubleClk); }

    sim::World world;
    ui::Application app;
    StartupProgram program;
};

}  // namespace qm::test
