// The right-button helper (QMwS3crb / QMwS3prb): what the program shell runs.
#include "common/build_variant.h"
#include "right_button/right_button.h"
#include "win32/shell/shell.h"

const int qm::win32::kProgramFaultExit = qm::kRightButtonExitFault;

int qm::win32::RunProgram(Shell& shell) {
    RightButton rightButton(shell.app, RightButtonPorts::From(shell.adapters), kBuildVariant);
    return rightButton.Run();
}
