/*
 * Builds the UI, application and adapters for RunProgram, and maps any exception that escapes to
 * the fault exit code.
 */
#include <exception>

#include "win32/shell/shell.h"

// Last: its MessageBox and DrawText macros would rename the toolkit's members.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    // Made outside the try so the handlers can still show the fault box with it.
    qm::win32::Win32Ui ui;
    try {
        qm::ui::Application app(ui);
        app.SetPath(ui.ProgramFolder());
        qm::win32::Adapters adapters;
        qm::win32::Shell shell{ui, app, adapters, commandLine ? commandLine : ""};
        return qm::win32::RunProgram(shell);
    } catch (const std::exception& e) {
        ui.ReportFault(e.what());
    } catch (...) {
        ui.ReportFault("unknown exception");
    }
    return qm::win32::kProgramFaultExit;
}
