/*
 * Runs the mouse speed dialog on top of SettingsDialog: horizontal and vertical speed bars with
 * percent readouts, a box that couples the bars, an acceleration option set and a bypass box.
 * LoadSettings copies the block into these controls. The change and scroll handlers keep readouts,
 * coupling and the Apply state in step, and ApplySettings writes all four values into the block
 * and sends them through the link. PendingAcceleration holds the chosen option apart from the
 * buttons, and PendingDiffers compares it, both bars and the bypass box with the block.
 */
#include "control_panel/frm_mouse_speed.h"

#include "common/classic.h"
#include "common/status_texts.h"
#include "control_panel/frm_main.h"

namespace qm {

namespace {

constexpr double kLeftWidth = 3135, kGap = 105;

// Each bar step is 5 percent: 1 shows "5%" and 20 shows "100%".
std::string SpeedText(int value) { return NumberText(5 * value) + "%"; }

}  // namespace

MouseSpeedForm::MouseSpeedForm(ControlPanel& cp)
    : SettingsDialog(cp, "frmMouseSpeed", "Mouse Speed", "mouse speed") {
    frameHS.SetCaption("  Horizontal Speed  ");
    frameHS.Move(kContentLeft, kContentTop, kLeftWidth, 870);
    frameVS.SetCaption("  Vertical Speed  ");
    frameVS.Move(kContentLeft, kContentTop + 870, kLeftWidth, 870);
    Label1.Load(2, frameVS);
    Label1.Load(3, frameVS);
    for (ui::HScrollBar* bar : {&hscMouseHSpeed, &hscMouseVSpeed}) {
        bar->Move(120, 300, kLeftWidth - 240, 255);
        // Both bars run from 1 to 20.
        DesignBar(*bar, 1, 20, 1, 2, 1);
    }
    for (int i : Label1.Indexes()) Label1(i).SetCaption(i % 2 == 0 ? "Slow" : "Fast");
    lblHS.SetCaption("100%");
    lblVS.SetCaption("100%");
    DesignScaleRow(Label1(0), &lblHS, Label1(1), kLeftWidth, 600, 120);
    DesignScaleRow(Label1(2), &lblVS, Label1(3), kLeftWidth, 600, 120);
    hscMouseHSpeed.onChange = [this] { hscMouseHSpeed_Change(); };
    hscMouseHSpeed.onScroll = [this] { hscMouseHSpeed_Scroll(); };
    hscMouseVSpeed.onChange = [this] { hscMouseVSpeed_Change(); };
    hscMouseVSpeed.onScroll = [this] { hscMouseVSpeed_Scroll(); };

    frameAM.SetCaption("  Adjust Mode");
    frameAM.Move(kContentLeft, kContentTop + 1740, kLeftWidth, 615);
    chkBoth.SetCaption("Set Both Horizontal && Vertical ");
    chkBoth.Move(120, 270, kLeftWidth - 240, 255);
    chkBoth.SetForeColor(kOptionText);
    chkBoth.onClick = [this] { chkBoth_Click(); };

    // The right column starts 105 twips right of the left one and takes the rest of the content
    // width.
    const double right = kContentLeft + kLeftWidth + kGap;
    const double width = kContentLeft + kContentWidth - right;
    frameAC.SetCaption("  Acceleration  ");
    frameAC.Move(right, kContentTop, width, 1740);
    DesignOptions(optAcceleration, width);
    optAcceleration.onClick = [this](int index) { optAcceleration_Click(index); };

    Frame5.SetCaption("  Bypass Mode");
    Frame5.Move(right, kContentTop + 1740, width, 615);
    chkBypass.SetCaption("Enable");
    chkBypass.Move(240, 270, width - 360, 255);
    chkBypass.SetForeColor(kOptionText);
    chkBypass.onClick = [this] { chkBypass_Click(); };

    // The buttons sit 180 twips under the bottom of the lowest frames.
    UseButtons(cmdApply, cmdOK, cmdCandel, kContentTop + 1740 + 615 + 180);
}

void MouseSpeedForm::LoadSettings() {
    const DriverParameterBlock& b = Block();
    for (int i : optAcceleration.Indexes())
        optAcceleration(i).SetCaption(cp_.names.AccelerationNames[i]);
    PendingAcceleration = b.MouseAcceleration;
    // Any bypass byte but 0 means on, as the status line reads it.
    chkBypass.SetValue(b.MouseBypass != 0 ? ui::vbChecked : ui::vbUnchecked);
    // Ticked only for equal speeds, so loading unequal ones does not couple them.
    chkBoth.SetValue(b.MouseHSpeed == b.MouseVSpeed ? ui::vbChecked : ui::vbUnchecked);
    // Only recolours the box to match its loaded tick.
    chkBoth_Click();
    // Speeds outside 1..20 show at the scale's nearer end, and Apply offers to send that.
    hscMouseHSpeed.SetValue(b.MouseHSpeed);
    hscMouseVSpeed.SetValue(b.MouseVSpeed);
    lblHS.SetCaption(SpeedText(hscMouseHSpeed.Value()));
    lblVS.SetCaption(SpeedText(hscMouseVSpeed.Value()));
    ShowPendingOption(optAcceleration, PendingAcceleration);
    // Runs last, once every control holds its loaded value, so both the enabling and the Apply
    // state reflect the whole load.
    chkBypass_Click();
}

bool MouseSpeedForm::PendingDiffers() const {
    const DriverParameterBlock& b = cp_.link.Block();
    return chkBypass.Value() != b.MouseBypass || hscMouseVSpeed.Value() != b.MouseVSpeed ||
           hscMouseHSpeed.Value() != b.MouseHSpeed || PendingAcceleration != b.MouseAcceleration;
}

void MouseSpeedForm::hscMouseHSpeed_Change() {
    lblHS.SetCaption(SpeedText(hscMouseHSpeed.Value()));
    // The horizontal handler also runs the coupling; the vertical handler does the same steps in a
    // different order.
    hscMouseHSpeed_Scroll();
    cmdApply.SetEnabled(PendingDiffers());
}

void MouseSpeedForm::hscMouseVSpeed_Change() {
    lblVS.SetCaption(SpeedText(hscMouseVSpeed.Value()));
    cmdApply.SetEnabled(PendingDiffers());
    hscMouseVSpeed_Scroll();
}

// While a thumb is dragged only the coupling runs: the other bar follows (its own change
// handler updates its readout); the dragged bar's readout follows when the thumb is dropped.
void MouseSpeedForm::hscMouseHSpeed_Scroll() {
    // Worked through: with the box ticked and the horizontal thumb dropped at 12, the vertical bar
    // is set to 12 and its readout shows "60%".
    if (chkBoth.Value() == ui::vbChecked) hscMouseVSpeed.SetValue(hscMouseHSpeed.Value());
}

void MouseSpeedForm::hscMouseVSpeed_Scroll() {
    if (chkBoth.Value() == ui::vbChecked) hscMouseHSpeed.SetValue(hscMouseVSpeed.Value());
}

void MouseSpeedForm::chkBoth_Click() {
    // The ticked box is drawn in the selected colour.
    chkBoth.SetForeColor(chkBoth.Value() == ui::vbChecked ? kSelectedText : kOptionText);
}

void MouseSpeedForm::chkBypass_Click() {
    // Disabled controls keep their values, and Apply still stores them.
    const bool enabled = chkBypass.Value() == ui::vbUnchecked;
    chkBoth.SetEnabled(enabled);
    hscMouseHSpeed.SetEnabled(enabled);
    hscMouseVSpeed.SetEnabled(enabled);
    for (int i : optAcceleration.Indexes()) optAcceleration(i).SetEnabled(enabled);
    cmdApply.SetEnabled(PendingDiffers());
}

void MouseSpeedForm::optAcceleration_Click(int index) {
    if (!MovePendingOption(optAcceleration, PendingAcceleration, index)) return;
    cmdApply.SetEnabled(PendingDiffers());
}

bool MouseSpeedForm::ApplySettings() {
    DriverParameterBlock& b = Block();
    // The box's value is stored as the bypass byte as it stands.
    b.MouseBypass = static_cast<std::uint8_t>(chkBypass.Value());
    b.MouseHSpeed = static_cast<std::uint8_t>(hscMouseHSpeed.Value());
    b.MouseVSpeed = static_cast<std::uint8_t>(hscMouseVSpeed.Value());
    b.MouseAcceleration = PendingAcceleration;
    if (!cp_.link.SetMouseSpeed()) return false;
    // The status line is refreshed only once the link has taken the send.
    Main().ShowStatusLine(MainForm::StatusLine::MouseSpeed);
    return true;
}

}  // namespace qm
