/*
 * Sets the header's design state: the logo box with its two labels, and the icon box holding the
 * given picture.
 */
#include "common_ui/dialog_header.h"

namespace qm {

void BrandedHeader::Design(const ui::PicturePtr& icon) {
    // In the form's twips the logo box spans 480 to 5220, and the icon box starts 60 twips to its
    // right.
    picLogo.Move(480, 360, 4740, 780);
    picLogo.SetScaleMode(ui::vbPixels);
    picLogo.SetBorderStyle(ui::vbBSNone);
    picLogo.SetTabStop(false);
    // Inside the logo box positions are pixels.
    lblOemTitle.Move(0, 0, 196, 31);
    lblOemTitle.SetCaption("Vestamorel");
    lblOemTitle.SetBackStyle(ui::vbTransparent);
    lblOemTitle.SetFont({"Times New Roman", 18, true, false, false});
    lblOemTitle.SetForeColor(ui::vbRed);
    lblSystem.Move(0, 40, 207, 13);
    lblSystem.SetCaption("TouchScreen Control Panel Version ");
    lblSystem.SetBackStyle(ui::vbTransparent);
    lblSystem.SetFont({"MS Sans Serif", 8.25, true, false, false});
    lblSystem.SetForeColor(ui::vbBlue);
    // The label's width then follows its caption rather than the 207 set above.
    lblSystem.SetAutoSize(true);

    picIcon.Move(5280, 360, 780, 780);
    picIcon.SetBorderStyle(ui::vbBSNone);
    picIcon.SetTabStop(false);
    imgIcon.SetPicture(icon);
}

}  // namespace qm
