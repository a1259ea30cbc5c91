#include "control_panel/frm_support.h"

#include "common_ui/frm_about.h"
#include "common_ui/message_boxes.h"
#include "common_ui/window_helpers.h"
#include "control_panel/frm_main.h"

namespace qm {

SupportForm::SupportForm(ControlPanel& cp) : ui::Form(cp.app, "frmSupport"), cp_(cp) {
    SetCaption("Support");
    SetBorderStyle(ui::vbFixedDialog);
    Move(0, 0, 4800, 3600);
    picSupport.Move(0, 60, 4500, 2400);
    picSupport.SetBorderStyle(ui::vbBSNone);
    picSupport.SetAutoSize(true);
    picSupport.SetTabStop(false);
    DesignOkButton(cmdOK, 1800, 2580);
    cmdOK.onClick = [this] { Unload(); };
}

void SupportForm::Form_Load() {
    const std::string title = cp_.frmMain().Caption();
    SetCaption(title);
    ui::PicturePtr picture = LoadBitmapFile(cp_.ports.files, cp_.VendorBitmapPath);
    if (!picture) {
        // The pointer the opener set would stay over the box the user must answer.
        App().screen.SetMousePointer(ui::vbDefault);
        ErrorBox(App(), "Fail to load support picture! (" + cp_.VendorBitmapPath + ")", title);
        Unload();
        return;
    }
    picSupport.SetPicture(std::move(picture));  // sizes itself to the picture

    // The window around the picture, in twips: the picture at its design margin from the
    // left and top, the button twice that margin below it, and the same again under it.
    const double margin = picSupport.Top();
    SetWidth(Width() - ScaleWidth() + picSupport.Width() + 2 * picSupport.Left());
    SetHeight(Height() - ScaleHeight() + picSupport.Height() + 5 * margin + cmdOK.Height());
    cmdOK.SetTop(3 * margin + picSupport.Height());
    cmdOK.SetLeft((ScaleWidth() - cmdOK.Width()) / 2);
    CenterForm(*this);
}

void SupportForm::Form_Unload(bool& cancel) {
    (void)cancel;
    cp_.ShowMainWindow();
}

}  // namespace qm
