#include "common_ui/frm_about.h"

namespace qm {

// "(C)" rather than the copyright sign: the text is ANSI and must read the same in every
// code page.
const char* const AboutForm::kCopyrightLine =
    "Copyright (C) 2003-2026 Vestamorel. All rights reserved.";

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
    header.Design(nullptr);

    lblCopyright.Move(480, 1380, 5580, 195);
    lblCopyright.SetBackStyle(ui::vbTransparent);

    DesignOkButton(cmdOK, 2700, 1860);
    cmdOK.onClick = [this] { Unload(); };
}

void AboutForm::Form_Load() {
    header.lblSystem.SetCaption(opener_.header.lblSystem.Caption());
    lblCopyright.SetCaption(kCopyrightLine);
    header.imgIcon.SetPicture(opener_.header.imgIcon.GetPicture());
    ApplyDialogBranding(header.Branding(), opener_.header.Branding(), opener_.logoPresent,
                        opener_.venderStyle);
    // Both centrings come last, after the header is filled, and the icon is placed from the
    // image's size once its picture is set.
    CenterForm(*this);
    CenterIcon(header.picIcon, header.imgIcon);
}

void AboutForm::Form_Unload(bool& cancel) {
    (void)cancel;
    opener_.window.Show();
    opener_.window.SetFocus();
}

}  // namespace qm
