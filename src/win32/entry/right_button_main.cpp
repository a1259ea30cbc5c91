// The right-button helper (QMwS3crb / QMwS3prb): the Win32 adapters handed to the portable
// program.
#include <exception>

#include "common/build_variant.h"
#include "right_button/right_button.h"
#include "win32/device_win32.h"
#include "win32/processes_win32.h"
#include "win32/system_settings_win32.h"
#include "win32/ui_backend.h"
#include "win32/windows_win32.h"

// Last: its MessageBox and DrawText macros would rename the toolkit's members.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    qm::win32::Win32Ui ui;
    try {
        qm::ui::Application app(ui);
        app.SetPath(ui.ProgramFolder());

        qm::win32::Win32Device device;
        qm::win32::Win32Processes processes;
        qm::win32::Win32Windows windows;
        qm::win32::Win32SystemSettings systemSettings;
        const qm::RightButtonPorts ports{device, processes, windows, systemSettings};
        qm::RightButton rightButton(app, ports, qm::kBuildVariant);
        return rightButton.Run();
    } catch (const std::exception& e) {
        ui.ReportFault(e.what());
    } catch (...) {
        ui.ReportFault("unknown exception");
    }
    return qm::RightButton::kExitStartFailed;
}
