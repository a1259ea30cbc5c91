#include "control_panel/frm_sensitivity.h"

#include "common/classic.h"
#include "common/status_texts.h"
#include "control_panel/frm_main.h"

namespace qm {

SensitivityForm::SensitivityForm(ControlPanel& cp)
    : SettingsDialog(cp, "frmSensitivity", "Touch Sensitivity", "touch sensitivity") {
    Frame3.SetCaption("  Touch Sensitivity Adjustment ");
    Frame3.Move(kContentLeft, kContentTop, kContentWidth, 1335);

    Label1(1).SetCaption("Light");
    Label1(2).SetCaption("Heavy");
    lblSV.SetCaption("63");
    lblSV.SetFontBold(true);
    lblSV.SetForeColor(ui::vbBlue);
    DesignScaleRow(Label1(1), &lblSV, Label1(2), kContentWidth, 300, 240);
    hscSensitivity.Move(240, 600, kContentWidth - 480, 255);
    DesignBar(hscSensitivity, 0, 127, 1, 10, 63);
    hscSensitivity.onScroll = [this] { hscSensitivity_Scroll(); };
    hscSensitivity.onChange = [this] { hscSensitivity_Change(); };
    Label1(3).SetCaption("0");
    Label1(0).SetCaption("63");
    Label1(4).SetCaption("127");
    DesignScaleRow(Label1(3), &Label1(0), Label1(4), kContentWidth, 900, 240);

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

bool SensitivityForm::ApplySettings() {
    Block().Sensitivity = static_cast<std::uint8_t>(SensitivityOf(hscSensitivity.Value()));
    if (!cp_.link.SetSensitivity()) return false;
    Main().ShowStatusLine(MainForm::StatusLine::Sensitivity);
    return true;
}

// Either element lights element 0: the caption lies over the box and may take the touch.
void SensitivityForm::lblTestBox_MouseDown() { lblTestBox(0).SetBackStyle(ui::vbOpaque); }

void SensitivityForm::lblTestBox_MouseUp() { lblTestBox(0).SetBackStyle(ui::vbTransparent); }

}  // namespace qm
