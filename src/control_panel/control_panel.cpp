/*
 * Builds the control panel's process-wide object and every form it opens, each form taking the
 * panel by reference. The link, registry and settings store come from the ports, the main form
 * from the initialiser list, and the dialogs from the body. The dialogs are reached only through
 * the forms_ slots, which the accessors, UseForm and FindForm all share. Run hands the main form
 * to the application's event loop, and PrepareDialog copies the main window's look onto a dialog.
 */
#include "control_panel/control_panel.h"

#include "common_ui/frm_about.h"
#include "control_panel/frm_calibration.h"
#include "control_panel/frm_comx_set.h"
#include "control_panel/frm_feedback_sound.h"
#include "control_panel/frm_main.h"
#include "control_panel/frm_mcu_info.h"
#include "control_panel/frm_mouse_speed.h"
#include "control_panel/frm_sensitivity.h"
#include "control_panel/frm_serial_port.h"
#include "control_panel/frm_sleep_time.h"
#include "control_panel/frm_support.h"
#include "control_panel/frm_test.h"
#include "control_panel/frm_virtual_button.h"

namespace qm {

// Members are built in header order, so store is built from the registry member only because
// registry is declared before it; link and store use the passed variant v.
ControlPanel::ControlPanel(ui::Application& application, const ControlPanelPorts& p,
                           const Variant& v)
    : app(application),
      ports(p),
      variant(v),
      link(p.device, p.processes, p.windows, v),
      registry(p.registry),
      store(registry, v),
      frmMain_(std::make_unique<MainForm>(*this)) {
    app.SetTitle(Title(v));
    frmCalibration_ = std::make_unique<CalibrationForm>(*this);
    frmTest_ = std::make_unique<TestForm>(*this);
    // The About box gets the application and an opener made of the main form, its header,
    // LogoPresent and the store's VenderStyle as they stand at this point.
    frmAbout_ = std::make_unique<AboutForm>(
        app, AboutOpener{*frmMain_, frmMain_->header, LogoPresent, store.VenderStyle});
    frmSerialPort_ = std::make_unique<SerialPortForm>(*this);
    frmCOMxSet_ = std::make_unique<COMxSetForm>(*this);
    frmMcuInfo_ = std::make_unique<McuInfoForm>(*this);
    frmSupport_ = std::make_unique<SupportForm>(*this);
    frmFeedbackSound_ = std::make_unique<FeedbackSoundForm>(*this);
    frmMouseSpeed_ = std::make_unique<MouseSpeedForm>(*this);
    frmSensitivity_ = std::make_unique<SensitivityForm>(*this);
    frmSleepTime_ = std::make_unique<SleepTimeForm>(*this);
    frmVirtualButton_ = std::make_unique<VirtualButtonForm>(*this);
    // Aggregate assignment fills the Forms slots in their declared order, so this list must keep
    // the struct's field order; UseForm can later swap any slot.
    forms_ = {frmCalibration_.get(), frmTest_.get(),          frmAbout_.get(),
              frmSerialPort_.get(),  frmCOMxSet_.get(),       frmMcuInfo_.get(),
              frmSupport_.get(),     frmFeedbackSound_.get(), frmMouseSpeed_.get(),
              frmSensitivity_.get(), frmSleepTime_.get(),     frmVirtualButton_.get()};
}

ControlPanel::~ControlPanel() = default;

std::string ControlPanel::Title(const Variant& v) {
    return " TouchScreen Control Panel #" + ProductTag(v);
}

int ControlPanel::Run() { return app.Run(*frmMain_); }

ui::Form* ControlPanel::FindForm(const std::string& name) const {
    for (ui::Form* form : {forms_.frmCalibration, forms_.frmTest, forms_.frmAbout,
                           forms_.frmSerialPort, forms_.frmCOMxSet, forms_.frmMcuInfo,
                           forms_.frmSupport, forms_.frmFeedbackSound, forms_.frmMouseSpeed,
                           forms_.frmSensitivity, forms_.frmSleepTime, forms_.frmVirtualButton})
        if (form->Name() == name) return form;
    return nullptr;
}

void ControlPanel::ShowMainWindow() {
    frmMain_->Show();
    frmMain_->SetFocus();
}

// The dialog is centred before its icon, so the icon's placement follows the dialog's final
// position.
void PrepareDialog(ControlPanel& cp, ui::Form& dialog, BrandedHeader& header) {
    MainForm& main = cp.frmMain();
    header.lblSystem.SetCaption(main.header.lblSystem.Caption());
    dialog.SetCaption(main.Caption());
    ApplyDialogBranding(header.Branding(), main.header.Branding(), cp.LogoPresent,
                        cp.store.VenderStyle);
    CenterForm(dialog);
    CenterIcon(header.picIcon, header.imgIcon);
}

}  // namespace qm
