// Steps the setup finisher and the removal program share: the restart of Windows with its
// failure box, and the command lines they start other programs with.
#pragma once

#include <string>

#include "common_ui/frm_message.h"
#include "platform/restart.h"
#include "ui/application.h"

namespace qm {

// Enables the shutdown privilege and asks Windows to restart (reboot, force if hung). A
// failure stops at its step and shows "Fail to restart system! (<detail>)" in a plain box
// titled `title`; returns whether the restart was requested.
bool RestartSystem(ui::Application& app, Restart& restart, const std::string& title);

// The serial build's end: the progress window goes, the notice ("<done>" and that Windows
// must be restarted) waits for OK, then RestartSystem.
void NoticeAndRestart(ui::Application& app, Restart& restart, MessageForm& progress,
                      const std::string& done, const std::string& title);

// An argument as a command line carries it: quoted when it holds a blank, so the program
// started receives it whole.
std::string CommandArgument(const std::string& text);

// The driver registrar's command line: its path in the Windows folder (quoted), the INF path,
// the hardware ID and the operation word ("Install" or "Remove").
std::string RegistrarCommandLine(const std::string& windowsPath, const std::string& infPath,
                                 const std::string& hardwareId, const std::string& operation);

}  // namespace qm
