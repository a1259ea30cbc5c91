#include "control_panel/frm_sensitivity.h"

#include "common/classic.h"
#include "common/status_texts.h"
#include "control_panel/frm_main.h"

namespace qm {

namespace {

void DesignMark(ui::Label& lbl, const char* caption, double left, int alignment) {
    lbl.SetCaption(caption);
    lbl.Move(left, 900, 735, 255);
    lbl.SetAlignment(alignment);
}

}  // namespace

SensitivityForm::SensitivityForm(ControlPanel& cp)
    : SettingsDialog(cp, "frmSensitivity", "Touch Sensitivity") {
    Frame3.SetCaption("  Touch Sensitivity Adjustment ");
    Frame3.Move(kContentLeft, kContentTop, kContentWidth, 1335);

    Label1(1).SetCaption("Light");
    Label1(1).Move(240, 300, 1215, 255);
    Label1(2).SetCaption("Heavy");
    Label1(2).Move(4200, 300, 1215, 255);
    Label1(2).SetAlignment(ui::vbRightJustify);
    lblSV.SetCaption("63");
    lblSV.Move(2220, 300, 1215, 255);
    lblSV.SetAlignment(ui::vbCenter);
    lblSV.SetFontBold(true);
    lblSV.SetForeColor(ui::vbBlue);

    hscSensitivity.Move(240, 600, 5175, 255);
    hscSensitivity.SetMin(0);
    hscSensitivity.SetMax(127);
    hscSensitivity.SetSmallChange(1);
    hscSensitivity.SetLargeChange(10);
    hscSensitivity.SetValue(63);
    hscSensitivity.onScroll = [this] { hscSensitivity_Scroll(); };
    hscSensitivity.onChange = [this] { hscSensitivity_Change(); };

    DesignMark(Label1(3), "0", 240, ui::vbLeftJustify);
    DesignMark(Label1(0), "63", 2460, ui::vbCenter);
    DesignMark(Label1(4), "127", 4680, ui::vbRightJustify);

    // The test area: a frame, the yellow box (shown only while pressed) and its caption.
    const double testTop = kContentTop + Frame3.Height() + 120;
    Shape3.Move(kContentLeft, testTop, kContentWidth, 855);
    Shape3.SetBorderColor(ui::Rgb(128, 128, 128));
    lblTestBox(0).SetCaption("");
    lblTestBox(0).Move(kContentLeft + 240, testTop + 120, kContentWidth - 480, 615);
    lblTestBox(0).SetBackColor(ui::vbYellow);
    lblTestBox(0).SetBorderStyle(ui::vbFixedSingle);
    lblTestBox(0).SetBackStyle(ui::vbTransparent);
    lblTestBox(1).SetCaption("Touch On This Box To Test");
    lblTestBox(1).Move(kContentLeft + 240, testTop + 300, kContentWidth - 480, 255);
    lblTestBox(1).SetAlignment(ui::vbCenter);
    lblTestBox(1).SetBackStyle(ui::vbTransparent);
    lblTestBox.onMouseDown = [this](int, int, int, double, double) { lblTestBox_MouseDown(); };
    lblTestBox.onMouseUp = [this](int, int, int, double, double) { lblTestBox_MouseUp(); };

    UseButtons(cmdApply, cmdOK, cmdCandel, testTop + Shape3.Height() + 180);
}

void SensitivityForm::LoadSettings() {
    // A byte above 127 lies left of "Light": the scale shows its left end, and Apply offers
    // to send what that end stands for. At the design position nothing fires, and the
    // readout keeps its design caption.
    hscSensitivity.SetValue(PositionOf(Block().Sensitivity));
}

void SensitivityForm::hscSensitivity_Scroll() {
    lblSV.SetCaption(SignBlankText(hscSensitivity.Value()));
}

void SensitivityForm::hscSensitivity_Change() {
    hscSensitivity_Scroll();
    cmdApply.SetEnabled(SensitivityOf(hscSensitivity.Value()) != Block().Sensitivity);
}

void SensitivityForm::ApplySettings() {
    Block().Sensitivity = static_cast<std::uint8_t>(SensitivityOf(hscSensitivity.Value()));
    cp_.link.SetSensitivity();
    Main().lblSensitivity.SetCaption(SensitivityText(Block().Sensitivity));
}

// Either element lights element 0: the caption lies over the box and may take the touch.
void SensitivityForm::lblTestBox_MouseDown() { lblTestBox(0).SetBackStyle(ui::vbOpaque); }

void SensitivityForm::lblTestBox_MouseUp() { lblTestBox(0).SetBackStyle(ui::vbTransparent); }

}  // namespace qm
