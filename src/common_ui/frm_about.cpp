#include "common_ui/frm_about.h"

namespace qm {

// "(C)" rather than the copyright sign: the text is ANSI and must read the same in every
// code page.
const char* const AboutForm::kCopyrightLine =
    "Copyright (C) 2003-2026 Vestamorel. All rights reserved.";

void DesignDialogHeader(const BrandingHeader& header, ui::PictureBox& picIcon, ui::Image& imgIcon,
                        const ui::PicturePtr& icon) {
    header.picLogo.Move(480, 360, 4740, 780);
    header.picLogo.SetScaleMode(ui::vbPixels);
    header.picLogo.SetBorderStyle(ui::vbBSNone);
    header.picLogo.SetTabStop(false);
    // Inside the logo box positions are pixels.
    header.lblOemTitle.Move(0, 0, 196, 31);
    header.lblOemTitle.SetCaption("Vestamorel");
    header.lblOemTitle.SetBackStyle(ui::vbTransparent);
    header.lblOemTitle.SetFont({"Times New Roman", 18, true, false, false});
    header.lblOemTitle.SetForeColor(ui::vbRed);
    header.lblSystem.Move(0, 40, 207, 13);
    header.lblSystem.SetCaption("TouchScreen Control Panel Version ");
    header.lblSystem.SetBackStyle(ui::vbTransparent);
    header.lblSystem.SetFont({"MS Sans Serif", 8.25, true, false, false});
    header.lblSystem.SetForeColor(ui::vbBlue);
    header.lblSystem.SetAutoSize(true);

    picIcon.Move(5280, 360, 780, 780);
    picIcon.SetBorderStyle(ui::vbBSNone);
    picIcon.SetTabStop(false);
    imgIcon.SetPicture(icon);
}

void DesignOkButton(ui::CommandButton& cmdOK, double left, double top) {
    cmdOK.Move(left, top, 1215, 375);
    cmdOK.SetCaption("&OK");
    cmdOK.SetDefault(true);
    cmdOK.SetCancel(true);
}

AboutForm::AboutForm(ui::Application& app, const AboutOpener& opener)
    : ui::Form(app, "frmAbout"), opener_(opener) {
    SetCaption(" About");
    SetBorderStyle(ui::vbFixedDialog);
    Move(0, 0, 6705, 3000);
    DesignDialogHeader(Header(), picIcon, imgIcon, nullptr);

    lblCopyright.Move(480, 1380, 5580, 195);
    lblCopyright.SetBackStyle(ui::vbTransparent);

    DesignOkButton(cmdOK, 2700, 1860);
    cmdOK.onClick = [this] { Unload(); };
}

void AboutForm::Form_Load() {
    lblSystem.SetCaption(opener_.header.lblSystem.Caption());
    lblCopyright.SetCaption(kCopyrightLine);
    imgIcon.SetPicture(opener_.imgIcon.GetPicture());
    ApplyDialogBranding(Header(), opener_.header, opener_.logoPresent, opener_.venderStyle);
    CenterForm(*this);
    CenterIcon(picIcon, imgIcon);
}

void AboutForm::Form_Unload(bool& cancel) {
    (void)cancel;
    opener_.window.Show();
    opener_.window.SetFocus();
}

}  // namespace qm
