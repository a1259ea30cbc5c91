// The driver registrar (QMwS3reg): what the program shell runs.
#include <cstdint>
#include <cstdio>
#include <string>

#include "registrar/registrar.h"
#include "win32/shell/shell.h"

// Last: its MessageBox macro would rename the toolkit's members.
#include <windows.h>

const int qm::win32::kProgramFaultExit = qm::kRegistrarExitFault;

int qm::win32::RunProgram(Shell& shell) {
    // No window of its own: every box is owned by the desktop window.
    shell.ui.SetFallbackBoxOwner(reinterpret_cast<std::uintptr_t>(GetDesktopWindow()));
    // The trace is seen only when standard output is redirected.
    auto trace = [](const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    };
    Registrar registrar(shell.app, RegistrarPorts::From(shell.adapters, trace));
    return registrar.Run(SplitArguments(GetCommandLineA()));
}
