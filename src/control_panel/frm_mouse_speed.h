// frmMouseSpeed: the mouse speed dialog. How fast the pointer follows a moving touch across
// and down, the acceleration, and a bypass mode that switches the speed settings off as a
// whole. "Set Both" couples the two speeds: moving either scale moves the other one along.
#pragma once

#include <cstdint>

#include "control_panel/settings_dialog.h"

namespace qm {

class MouseSpeedForm : public SettingsDialog {
  public:
    explicit MouseSpeedForm(ControlPanel& cp);

    ui::Frame frameHS{*this, "frameHS"};
    ui::HScrollBar hscMouseHSpeed{frameHS, "hscMouseHSpeed"};
    ui::Label lblHS{frameHS, "lblHS"};
    ui::Frame frameVS{*this, "frameVS"};
    ui::HScrollBar hscMouseVSpeed{frameVS, "hscMouseVSpeed"};
    ui::Label lblVS{frameVS, "lblVS"};
    // The scales' end captions: 0 "Slow" and 1 "Fast" in frameHS, 2 and 3 in frameVS (loaded
    // there by the constructor).
    ui::ControlArray<ui::Label> Label1{frameHS, "Label1", {0, 1}};
    ui::Frame frameAM{*this, "frameAM"};
    ui::CheckBox chkBoth{frameAM, "chkBoth"};
    ui::Frame frameAC{*this, "frameAC"};
    ui::ControlArray<ui::OptionButton> optAcceleration{frameAC, "optAcceleration", {1, 2, 3, 4}};
    ui::Frame Frame5{*this, "Frame5"};
    ui::CheckBox chkBypass{Frame5, "chkBypass"};
    ui::CommandButton cmdApply{*this, "cmdApply"};
    ui::CommandButton cmdOK{*this, "cmdOK"};
    // Kept as spelt: see "Names kept as spelt" in README.md.
    ui::CommandButton cmdCandel{*this, "cmdCandel"};

    // The acceleration the dialog would apply; a stored value outside 1..4 stays until the
    // user picks an option.
    std::uint8_t PendingAcceleration = 0;

  private:
    void LoadSettings() override;
    bool ApplySettings() override;
    bool PendingDiffers() const;
    void hscMouseHSpeed_Change();
    void hscMouseVSpeed_Change();
    void hscMouseHSpeed_Scroll();
    void hscMouseVSpeed_Scroll();
    void chkBoth_Click();
    void chkBypass_Click();
    void optAcceleration_Click(int index);
};

}  // namespace qm
