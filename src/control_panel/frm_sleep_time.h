// frmSleepTime: the power save dialog. One scale sets how long the controller may stay idle
// before it powers down, in steps of 10 seconds up to 300; 0 switches the power-down off.
#pragma once

#include "control_panel/settings_dialog.h"

namespace qm {

class SleepTimeForm : public SettingsDialog {
  public:
    explicit SleepTimeForm(ControlPanel& cp);

    ui::Frame Frame3{*this, "Frame3"};
    ui::Label lblST{Frame3, "lblST"};
    ui::ControlArray<ui::Label> Label1{Frame3, "Label1", {1, 2, 3, 4}};
    ui::HScrollBar hscSleepTime{Frame3, "hscSleepTime"};
    ui::Label lblSS{Frame3, "lblSS"};
    ui::Shape Shape3{Frame3, "Shape3"};
    ui::CommandButton cmdApply{*this, "cmdApply"};
    ui::CommandButton cmdOK{*this, "cmdOK"};
    // Kept as spelt: see "Names kept as spelt" in README.md.
    ui::CommandButton cmdCandel{*this, "cmdCandel"};

  private:
    void LoadSettings() override;
    bool ApplySettings() override;
    void hscSleepTime_Scroll();
    void hscSleepTime_Change();
};

}  // namespace qm
