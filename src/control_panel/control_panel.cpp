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
    AddForm(*frmCalibration_);
    AddForm(*frmTest_);
    frmAbout_ = std::make_unique<AboutForm>(
        app, AboutOpener{*frmMain_, frmMain_->Header(), frmMain_->imgIcon, LogoPresent,
                         store.VenderStyle});
    AddForm(*frmAbout_);
    frmSerialPort_ = std::make_unique<SerialPortForm>(*this);
    frmCOMxSet_ = std::make_unique<COMxSetForm>(*this);
    frmMcuInfo_ = std::make_unique<McuInfoForm>(*this);
    frmSupport_ = std::make_unique<SupportForm>(*this);
    AddForm(*frmSerialPort_);
    AddForm(*frmCOMxSet_);
    AddForm(*frmMcuInfo_);
    AddForm(*frmSupport_);
    frmFeedbackSound_ = std::make_unique<FeedbackSoundForm>(*this);
    frmMouseSpeed_ = std::make_unique<MouseSpeedForm>(*this);
    frmSensitivity_ = std::make_unique<SensitivityForm>(*this);
    frmSleepTime_ = std::make_unique<SleepTimeForm>(*this);
    frmVirtualButton_ = std::make_unique<VirtualButtonForm>(*this);
    AddForm(*frmFeedbackSound_);
    AddForm(*frmMouseSpeed_);
    AddForm(*frmSensitivity_);
    AddForm(*frmSleepTime_);
    AddForm(*frmVirtualButton_);
}

ControlPanel::~ControlPanel() = default;

std::string ControlPanel::Title(const Variant& v) {
    return " TouchScreen Control Panel #" + ProductTag(v);
}

int ControlPanel::Run() { return app.Run(*frmMain_); }

ui::Form* ControlPanel::FindForm(const std::string& name) const {
    auto it = forms_.find(name);
    return it == forms_.end() ? nullptr : it->second;
}

void ControlPanel::AddForm(ui::Form& form) { forms_[form.Name()] = &form; }

void ControlPanel::ShowMainWindow() {
    frmMain_->Show();
    frmMain_->SetFocus();
}

void PrepareDialog(ControlPanel& cp, ui::Form& dialog, const DialogFrame& frame) {
    MainForm& main = cp.frmMain();
    frame.header.lblSystem.SetCaption(main.lblSystem.Caption());
    dialog.SetCaption(main.Caption());
    ApplyDialogBranding(frame.header, main.Header(), cp.LogoPresent, cp.store.VenderStyle);
    CenterForm(dialog);
    CenterIcon(frame.picIcon, frame.imgIcon);
}

}  // namespace qm
