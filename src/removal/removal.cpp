/*
 * Wires the parts of the removal program and carries out the removal once Yes is pressed. The
 * constructor builds the driver link, registry, settings store and forms, then the about box,
 * which needs the main form's header. RemoveNow hides the question, closes the companions, shows
 * progress, runs the uninstaller and waits for it, marks the removal files for deletion at restart
 * and hands over to FinishPs2 or FinishSerial. A failure shows a warning box and ends with exit
 * code 1.
 */
#include "removal/removal.h"

#include "common_ui/frm_about.h"
#include "common_ui/install_steps.h"
#include "common_ui/wait_seconds.h"
#include "removal/frm_main.h"

namespace qm {

Removal::Removal(ui::Application& application, const RemovalPorts& p, const Variant& v)
    : app(application),
      ports(p),
      variant(v),
      link(p.device, p.processes, p.windows, v),
      registry(p.registry),
      store(registry, v),
      frmMessage(application, RemovalPicture()),
      frmMain_(std::make_unique<RemovalForm>(*this)) {
    app.SetTitle(kRemovalTitle);
    RemovalForm& main = *frmMain_;
    // Built after frmMain_, whose header the opener refers to.
    frmAbout_ = std::make_unique<AboutForm>(
        app, AboutOpener{main, main.header, LogoPresent, store.VenderStyle});
}

Removal::~Removal() = default;

int Removal::Run() { return app.Run(*frmMain_); }

std::string Removal::UninstallerCommandLine() const {
    return QuotedCommand(ProgramPath(store.InstallPath, kUninstallerFile)) + " /SILENT";
}

void Removal::Abandon(const std::string& text) {
    app.MsgBox(text, ui::vbOKOnly | ui::vbExclamation | ui::vbSystemModal, kRemovalTitle);
}

void Removal::RemoveNow() {
    frmMain_->Hide();

    // The companions hold files of the package open: they are told to close first.
    if (link.OpenDriver()) {
        link.CloseRbHelper();
        link.CloseVrProgram();
        link.CloseDriver();
    }

    frmMessage.ShowProgressMessage("Removing files from your system...");
    WaitSeconds(app, ports.clock, 3);
    // The program may have been ended during the wait; nothing more runs then.
    if (app.Ended()) return;

    const ProcessHandle uninstaller =
        ports.processes.StartForWait(UninstallerCommandLine(), kSwShowNormal);
    if (uninstaller == 0) {
        Abandon("Fail to remove files! (Startup)");
        app.End(kRemovalExitFailed);
        return;
    }
    bool ended = false;
    constexpr int kWaits = 10;
    // Up to ten one-second waits, events handled before each, so about ten seconds in all; the
    // process handle is closed afterwards on every path.
    for (int i = 1; i <= kWaits; ++i) {
        app.DoEvents();
        const WaitResult result = ports.processes.Wait(uninstaller, 1000);
        if (result == WaitResult::Signalled) {
            ended = true;
            break;
        }
        if (result == WaitResult::Failed) {
            Abandon("Fail to remove files! (WAIT_FAILED)");
            break;
        }
        if (result == WaitResult::Abandoned) {
            Abandon("Fail to remove files! (WAIT_ABANDONED)");
            break;
        }
        if (i == kWaits) Abandon("Fail to remove files! (WAIT_TIMEOUT)");
    }
    ports.processes.CloseProcess(uninstaller);
    if (!ended) {
        app.End(kRemovalExitFailed);
        return;
    }

    // The removal program itself, and for PS/2 the registrar, cannot be deleted while running, so
    // both go at the next restart.
    ports.processes.DeleteAtRestart(
        ProgramPath(store.WindowsPath, ProgramFileName(variant, Role::Removal)));
    if (variant.isPs2) {
        ports.processes.DeleteAtRestart(ProgramPath(store.WindowsPath, RegistrarFileName()));
        FinishPs2();
    } else {
        FinishSerial();
    }
}

void Removal::FinishPs2() {
    frmMessage.ShowProgressMessage("Removal is updating your system...");
    // The registrar, run hidden, binds the standard mouse INF to the stored hardware ID and
    // restarts Windows when needed.
    ports.processes.Exec(
        RegistrarCommandLine(store.WindowsPath, store.WindowsPath + "\\inf\\MSMOUSE.inf",
                             store.HardwareID, "Remove"),
        kSwHide);
    // The progress window stays until the registrar restarts Windows or the user logs off.
}

void Removal::FinishSerial() {
    // Waits ten seconds, then shows the notice, restarts and ends with code 0.
    WaitSeconds(app, ports.clock, 10);
    if (app.Ended()) return;
    NoticeAndRestart(app, ports.restart, frmMessage,
                     "Removal is complete to uninstall TouchScreen drivers and utilities.",
                     kRemovalTitle);
    app.End(kRemovalExitNormal);
}

}  // namespace qm
