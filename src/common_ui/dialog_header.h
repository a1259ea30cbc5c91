// What the suite's branded windows share besides their branding: the header's five controls
// with their design (where they stand and how they look before any branding is applied) and
// the hand-over from one window to the next. A file of its own, so a program without such
// windows (the right-button helper) does not carry it.
#pragma once

#include "common_ui/window_helpers.h"
#include "ui/forms.h"

namespace qm {

// The header every branded window of the suite carries: the logo box with the vendor title and
// the system line, and the icon box with the product icon. A window holds one where its
// header controls belong in its creation order (the toolkit creates, stacks and tabs controls
// in the order they are built), and other programs find the controls by these names.
class BrandedHeader {
  public:
    explicit BrandedHeader(ui::Form& form)
        : picLogo{form, "picLogo"},
          lblOemTitle{picLogo, "lblOemTitle"},
          lblSystem{picLogo, "lblSystem"},
          picIcon{form, "picIcon"},
          imgIcon{picIcon, "imgIcon"} {}

    ui::PictureBox picLogo;
    ui::Label lblOemTitle;
    ui::Label lblSystem;
    ui::PictureBox picIcon;
    ui::Image imgIcon;

    // What the branding rules read and change.
    BrandingHeader Branding() { return {picLogo, lblOemTitle, lblSystem}; }

    // The design, placed as on the main windows: the logo box with the vendor title and the
    // system line (design texts, fonts and colours), and the icon box with `icon` at the right,
    // for a window as wide as the main window (6705 twips).
    void Design(const ui::PicturePtr& icon);
};

// One window takes over from another under the hourglass: `from` is hidden and `to` shown.
// With `hideFirst` false `to` is shown before `from` goes, so the screen is never empty
// between the two. The pointer is normal again afterwards.
inline void HandOverWindow(ui::Form& from, ui::Form& to, bool hideFirst = true) {
    ui::Screen& screen = from.App().screen;
    screen.SetMousePointer(ui::vbHourglass);
    if (hideFirst) from.Hide();
    to.Show();
    if (!hideFirst) from.Hide();
    screen.SetMousePointer(ui::vbDefault);
}

}  // namespace qm
