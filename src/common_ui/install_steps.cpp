/*
 * Restart and command-line helpers. RestartSystem turns the first failing step of the privilege
 * setup or the restart request into a detail text and a message box. NoticeAndRestart puts a
 * notice before it. The command-line builders quote what needs quoting.
 */
#include "common_ui/install_steps.h"

#include "common/classic.h"
#include "common/variant.h"

namespace qm {

bool RestartSystem(ui::Application& app, Restart& restart, const std::string& title) {
    std::string detail;
    const PrivilegeResult privilege = restart.EnableShutdownPrivilege();
    // A failing privilege step names itself with its code, and a failed step means ExitSystem is
    // never called.
    switch (privilege.failedStep) {
        case PrivilegeStep::OpenToken:
            detail = "OpenProcessToken=" + NumberText(privilege.code);
            break;
        case PrivilegeStep::LookupPrivilege:
            detail = "LookupPrivilegeValue = " + NumberText(privilege.code);
            break;
        case PrivilegeStep::AdjustPrivileges:
            detail = "AdjustTokenPrivileges = " + NumberText(privilege.code);
            break;
        case PrivilegeStep::None: {
            const std::int32_t result = restart.ExitSystem(kEwxReboot | kEwxForceIfHung, 0);
            // Only a result of 0 counts as failure here, so this detail always ends in 0.
            if (result == 0) detail = "ExitWindowsEx=" + NumberText(result);
            break;
        }
    }
    if (detail.empty()) return true;
    app.MsgBox("Fail to restart system! (" + detail + ")", ui::vbOKOnly, title);
    return false;
}

void NoticeAndRestart(ui::Application& app, Restart& restart, MessageForm& progress,
                      const std::string& done, const std::string& title) {
    progress.Unload();
    app.MsgBox(done + "\r\n\r\nThe Windows must be restarted.",
               ui::vbOKOnly | ui::vbInformation | ui::vbSystemModal, title);
    RestartSystem(app, restart, title);
}

std::string CommandArgument(const std::string& text) {
    // A path with a space or tab, such as C:\Program Files\a.inf, comes back in quotes; one
    // without, such as C:\a.inf, comes back unchanged.
    if (text.find_first_of(" \t") == std::string::npos) return text;
    return "\"" + text + "\"";
}

std::string RegistrarCommandLine(const std::string& windowsPath, const std::string& infPath,
                                 const std::string& hardwareId, const std::string& operation) {
    // The hardware ID and the operation word go in as they are, unquoted.
    return QuotedCommand(ProgramPath(windowsPath, RegistrarFileName())) + " " +
           CommandArgument(infPath) + " " + hardwareId + " " + operation;
}

}  // namespace qm
