// frmMain of the startup program: the logo window a logon run shows while it works, and in
// full, with "/SDC", the double-click settings dialog (three scales, the values Windows uses
// now, a test picture to try them on).
#pragma once

#include "common_ui/dialog_header.h"
#include "startup/startup.h"
#include "ui/forms.h"

namespace qm {

class StartupForm : public ui::Form {
  public:
    explicit StartupForm(StartupProgram& program);

    BrandedHeader header{*this};
    ui::Shape Shape1{*this, "Shape1"};

    ui::Frame Frame1{*this, "Frame1"};
    // Frames around the bars first: the classic toolkit draws later controls above earlier ones.
    ui::Shape Shape2{Frame1, "Shape2"};
    ui::Shape Shape3{Frame1, "Shape3"};
    ui::Shape Shape4{Frame1, "Shape4"};
    ui::Label lblTT{Frame1, "lblTT"};
    ui::HScrollBar hscTT{Frame1, "hscTT"};
    ui::Label lblWW{Frame1, "lblWW"};
    ui::HScrollBar hscWW{Frame1, "hscWW"};
    ui::Label lblHH{Frame1, "lblHH"};
    ui::HScrollBar hscHH{Frame1, "hscHH"};
    ui::ControlArray<ui::Label> Label1{Frame1, "Label1", {0, 1, 2, 3, 4, 5}};

    ui::Frame Frame2{*this, "Frame2"};
    ui::Label Label2{Frame2, "Label2"};
    ui::Label lblSiTT{Frame2, "lblSiTT"};
    ui::Label Label4{Frame2, "Label4"};
    ui::Label lblSiWW{Frame2, "lblSiWW"};
    ui::Label Label3{Frame2, "Label3"};
    ui::Label lblSiHH{Frame2, "lblSiHH"};

    ui::Frame Frame4{*this, "Frame4"};
    ui::PictureBox picTest{Frame4, "picTest"};
    ui::Image imgON{picTest, "imgON"};
    ui::Image imgOFF{picTest, "imgOFF"};

    // Kept as spelt: see "Names kept as spelt" in README.md.
    ui::CommandButton cmdCandel{*this, "cmdCandel"};
    ui::CommandButton cmdOK{*this, "cmdOK"};
    ui::CommandButton cmdApply{*this, "cmdApply"};

    // The window's height in a logon run: the logo band and nothing else.
    static constexpr double kLogonHeight = 2025;

  protected:
    void Form_Load() override;

  private:
    void PrepareDoubleClickDialog();
    void LayOutForLogon();
    // lblSiTT, lblSiWW, lblSiHH from what Windows uses now.
    void ShowSystemValues();
    // Apply is offered unless the bars, the applied values and Windows all agree.
    void UpdateApplyButton();

    void hscTT_Change();
    void hscWW_Change();
    void hscHH_Change();
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCandel_Click();
    void imgON_DblClick();
    void imgOFF_DblClick();
    void imgIcon_DblClick();

    StartupProgram& sp_;
};

}  // namespace qm
