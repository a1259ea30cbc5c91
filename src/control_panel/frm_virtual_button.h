// frmVirtualButton: the touch mode and the right-button function. The right button is made
// either by hand (the right-button helper's small button arms it for the next touch) or, in
// the drag-and-drop mode only, by the driver itself after touch-hold delays chosen here. Apply
// sends the settings, then starts the right-button helper or tells a running one to quit.
#pragma once

#include <cstdint>
#include <string>

#include "control_panel/settings_dialog.h"

namespace qm {

class VirtualButtonForm : public SettingsDialog {
  public:
    explicit VirtualButtonForm(ControlPanel& cp);

    ui::Frame Frame1{*this, "Frame1"};
    ui::ControlArray<ui::OptionButton> optVirtualButton{Frame1, "optVirtualButton", {1, 2, 3, 4}};
    ui::Frame Frame2{*this, "Frame2"};
    ui::ControlArray<ui::OptionButton> optRBFunction{Frame2, "optRBFunction", {0, 1}};
    ui::ComboBox cboRBAutoMode{Frame2, "cboRBAutoMode"};
    ui::Frame Frame3{*this, "Frame3"};
    ui::Label lblRBAutoSTime{Frame3, "lblRBAutoSTime"};
    ui::ComboBox cboRBAutoSTime{Frame3, "cboRBAutoSTime"};
    ui::Label lblRBAutoSTimeSec{Frame3, "lblRBAutoSTimeSec"};
    ui::Label lblRBAutoETime{Frame3, "lblRBAutoETime"};
    ui::ComboBox cboRBAutoETime{Frame3, "cboRBAutoETime"};
    ui::Label lblRBAutoETimeSec{Frame3, "lblRBAutoETimeSec"};
    ui::Label lblRBAutoBeep{Frame3, "lblRBAutoBeep"};
    ui::ComboBox cboRBAutoBeep{Frame3, "cboRBAutoBeep"};
    ui::CommandButton cmdApply{*this, "cmdApply"};
    ui::CommandButton cmdOK{*this, "cmdOK"};
    // Kept as spelt: see "Names kept as spelt" in README.md.
    ui::CommandButton cmdCandel{*this, "cmdCandel"};

    // What the dialog would apply, one byte per field. A stored byte outside its list stays
    // until the user chooses.
    std::uint8_t PendingMode = 0;
    std::uint8_t PendingFunction = 0;
    std::uint8_t PendingAutoMode = 0;
    std::uint8_t PendingAutoSTime = 0;
    std::uint8_t PendingAutoETime = 0;
    std::uint8_t PendingAutoBeep = 0;

    // A toggle delay of the lists: index 0..9 is 0.5 to 5 seconds in half-second steps,
    // written without trailing zeros with the given decimal separator ("0.5", "1", "1.5").
    static std::string ToggleTimeText(int index, const std::string& decimalSeparator);

  private:
    void LoadSettings() override;
    bool ApplySettings() override;
    void EnablingRule();
    bool ChangeRule() const;
    void optVirtualButton_Click(int index);
    void optRBFunction_Click(int index);
    void cboRBAutoMode_Click();
    void cboRBAutoGroup_Click(ui::ComboBox& cbo, std::uint8_t& pending);
};

}  // namespace qm
