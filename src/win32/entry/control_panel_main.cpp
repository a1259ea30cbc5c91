// The control panel (QMwS3ccp / QMwS3pcp): what the program shell runs.
#include "common/build_variant.h"
#include "control_panel/control_panel.h"
#include "win32/shell/shell.h"

const int qm::win32::kProgramFaultExit = qm::kControlPanelExitFault;

int qm::win32::RunProgram(Shell& shell) {
    shell.app.SetPrevInstance(shell.ui.AnotherInstanceRunning());
    ControlPanel controlPanel(shell.app, ControlPanelPorts::From(shell.adapters), kBuildVariant);
    return controlPanel.Run();
}
