// frmSensitivity: the touch sensitivity dialog. The scale runs from "Light" to "Heavy"; the
// driver's byte is its mirror image (127 at "Light", 0 at "Heavy"). A yellow box lights while
// it is pressed, so the user can try how firm a touch the current setting needs.
#pragma once

#include "control_panel/settings_dialog.h"

namespace qm {

class SensitivityForm : public SettingsDialog {
  public:
    explicit SensitivityForm(ControlPanel& cp);

    ui::Frame Frame3{*this, "Frame3"};
    ui::ControlArray<ui::Label> Label1{Frame3, "Label1", {0, 1, 2, 3, 4}};
    ui::Label lblSV{Frame3, "lblSV"};
    ui::HScrollBar hscSensitivity{Frame3, "hscSensitivity"};
    ui::Shape Shape3{*this, "Shape3"};
    ui::ControlArray<ui::Label> lblTestBox{*this, "lblTestBox", {0, 1}};
    ui::CommandButton cmdApply{*this, "cmdApply"};
    ui::CommandButton cmdOK{*this, "cmdOK"};
    // Kept as spelt: see "Names kept as spelt" in README.md.
    ui::CommandButton cmdCandel{*this, "cmdCandel"};

    // The driver's byte for a scale position, and back.
    static int SensitivityOf(int position) { return 127 - position; }
    static int PositionOf(int sensitivity) { return 127 - sensitivity; }

  private:
    void LoadSettings() override;
    bool ApplySettings() override;
    void hscSensitivity_Scroll();
    void hscSensitivity_Change();
    void lblTestBox_MouseDown();
    void lblTestBox_MouseUp();
};

}  // namespace qm
