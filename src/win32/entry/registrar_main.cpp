// The driver registrar (QMwS3reg): the Win32 adapters handed to the portable program.
#include <cstdio>
#include <exception>

#include "registrar/registrar.h"
#include "win32/device_setup_win32.h"
#include "win32/files_win32.h"
#include "win32/restart_win32.h"
#include "win32/ui_backend.h"

// Last: its MessageBox macro would rename the toolkit's members.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    qm::win32::Win32Ui ui;
    try {
        // No window of its own: every box is owned by the desktop window.
        ui.SetFallbackBoxOwner(reinterpret_cast<std::uintptr_t>(GetDesktopWindow()));
        qm::ui::Application app(ui);
        app.SetPath(ui.ProgramFolder());

        qm::win32::Win32DeviceSetup setup;
        qm::win32::Win32Files files;
        qm::win32::Win32Restart restart;
        // The trace is seen only when standard output is redirected.
        auto trace = [](const std::string& text) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
        };
        qm::Registrar registrar(app, qm::RegistrarPorts{setup, files, restart, trace});
        return registrar.Run(qm::SplitArguments(GetCommandLineA()));
    } catch (const std::exception& e) {
        ui.ReportFault(e.what());
    } catch (...) {
        ui.ReportFault("unknown exception");
    }
    return qm::kRegistrarExitFailed;
}
