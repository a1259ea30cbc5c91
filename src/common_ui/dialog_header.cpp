#include "common_ui/dialog_header.h"

namespace qm {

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

}  // namespace qm
