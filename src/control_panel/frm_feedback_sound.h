// frmFeedbackSound: the feedback sound dialog. When a touch sounds (never, on touch-down, on
// lift-off or both) and the tone and duration of the sound; a test button plays the tone and
// duration shown, without applying them.
#pragma once

#include <cstdint>

#include "control_panel/settings_dialog.h"

namespace qm {

class FeedbackSoundForm : public SettingsDialog {
  public:
    explicit FeedbackSoundForm(ControlPanel& cp);

    ui::Frame Frame1{*this, "Frame1"};
    ui::ControlArray<ui::OptionButton> optFeedbackSound{Frame1, "optFeedbackSound", {1, 2, 3, 4}};
    ui::Frame frameTone{*this, "frameTone"};
    ui::HScrollBar hscTone{frameTone, "hscTone"};
    ui::Label lblTone{frameTone, "lblTone"};
    ui::Frame frameDuration{*this, "frameDuration"};
    ui::HScrollBar hscDuration{frameDuration, "hscDuration"};
    ui::Label lblDuration{frameDuration, "lblDuration"};
    // The scales' end captions: 3 "High" and 2 "Low" in frameTone, 0 "Short" and 1 "Long" in
    // frameDuration (loaded there by the constructor).
    ui::ControlArray<ui::Label> Label1{frameTone, "Label1", {3, 2}};
    ui::CommandButton cmdSoundTest{*this, "cmdSoundTest"};
    ui::CommandButton cmdApply{*this, "cmdApply"};
    ui::CommandButton cmdOK{*this, "cmdOK"};
    // Kept as spelt: see "Names kept as spelt" in README.md.
    ui::CommandButton cmdCandel{*this, "cmdCandel"};

    // The option the dialog would apply; a stored value outside 1..4 stays until the user
    // picks an option.
    std::uint8_t PendingSound = 0;

  private:
    void LoadSettings() override;
    bool ApplySettings() override;
    bool PendingDiffers() const;
    void optFeedbackSound_Click(int index);
    void hscTone_Change();
    void hscDuration_Change();
    void cmdSoundTest_Press();
};

}  // namespace qm
