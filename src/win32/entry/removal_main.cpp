// The removal program (QMwS3cde / QMwS3pde): what the program shell runs.
#include "common/build_variant.h"
#include "removal/removal.h"
#include "win32/shell/shell.h"

const int qm::win32::kProgramFaultExit = qm::kRemovalExitFault;

int qm::win32::RunProgram(Shell& shell) {
    Removal removal(shell.app, RemovalPorts::From(shell.adapters), kBuildVariant);
    return removal.Run();
}
