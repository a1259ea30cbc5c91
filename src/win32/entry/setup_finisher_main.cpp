// The setup finisher (QMwS3cdi / QMwS3pdi): what the program shell runs.
#include "common/build_variant.h"
#include "setup_finisher/setup_finisher.h"
#include "win32/shell/shell.h"

const int qm::win32::kProgramFaultExit = qm::kSetupFinisherExitFault;

int qm::win32::RunProgram(Shell& shell) {
    SetupFinisher finisher(shell.app, SetupFinisherPorts::From(shell.adapters), kBuildVariant);
    return finisher.Run();
}
