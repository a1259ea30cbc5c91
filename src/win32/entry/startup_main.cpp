// The startup program (QMwS3cao / QMwS3pao): what the program shell runs.
#include "common/build_variant.h"
#include "startup/startup.h"
#include "win32/shell/shell.h"

const int qm::win32::kProgramFaultExit = qm::kStartupExitFault;

int qm::win32::RunProgram(Shell& shell) {
    shell.app.SetPrevInstance(shell.ui.AnotherInstanceRunning());
    StartupProgram startup(shell.app, StartupPorts::From(shell.adapters), kBuildVariant,
                           shell.arguments);
    return startup.Run();
}
