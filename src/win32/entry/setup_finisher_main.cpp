// The setup finisher (QMwS3cdi / QMwS3pdi): the Win32 adapters handed to the portable program.
#include <exception>

#include "common/build_variant.h"
#include "setup_finisher/setup_finisher.h"
#include "win32/files_win32.h"
#include "win32/processes_win32.h"
#include "win32/profile_win32.h"
#include "win32/registry_win32.h"
#include "win32/restart_win32.h"
#include "win32/ui_backend.h"

// Last: its MessageBox macro would rename the toolkit's members.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    qm::win32::Win32Ui ui;
    try {
        qm::ui::Application app(ui);
        app.SetPath(ui.ProgramFolder());

        qm::win32::Win32Registry registry;
        qm::win32::Win32Profile profile;
        qm::win32::Win32Files files;
        qm::win32::Win32Processes processes;
        qm::win32::Win32Restart restart;
        qm::SetupFinisher finisher(
            app, qm::SetupFinisherPorts{registry, profile, files, processes, restart},
            qm::kBuildVariant);
        return finisher.Run();
    } catch (const std::exception& e) {
        ui.ReportFault(e.what());
    } catch (...) {
        ui.ReportFault("unknown exception");
    }
    return qm::kSetupExitNoProductData;
}
