// What the suite's branded windows share besides their branding: the header's design (where
// the five header controls stand and how they look before any branding is applied) and the
// hand-over from one window to the next. A file of its own, so a program without such windows
// (the right-button helper) does not carry it.
#pragma once

#include "common_ui/window_helpers.h"
#include "ui/forms.h"

namespace qm {

// The header every branded window of the suite carries, placed as on the main windows: the logo
// box with the vendor title and the system line (design texts, fonts and colours), and the
// icon box with `icon` at the right, for a dialog as wide as the main window (6705 twips).
void DesignDialogHeader(const BrandingHeader& header, ui::PictureBox& picIcon, ui::Image& imgIcon,
                        const ui::PicturePtr& icon);

// One window takes over from another under the hourglass: `from` is hidden and `to` shown.
// With `hideFirst` false `to` is shown before `from` goes, so the screen is never empty
// between the two. The pointer is normal again afterwards. No `to` (a form looked up by name
// that the program does not carry): nothing happens.
inline void HandOverWindow(ui::Form& from, ui::Form* to, bool hideFirst = true) {
    if (!to) return;
    ui::Screen& screen = from.App().screen;
    screen.SetMousePointer(ui::vbHourglass);
    if (hideFirst) from.Hide();
    to->Show();
    if (!hideFirst) from.Hide();
    screen.SetMousePointer(ui::vbDefault);
}

}  // namespace qm
