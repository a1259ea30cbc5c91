/*
 * Builds and runs the removal question dialog. The constructor places every control in twips,
 * draws the warning picture in code and wires Yes to Removal::RemoveNow and No to ending the
 * program with the normal code. Form_Load loads the product data, ending with the failure code
 * when that fails, then applies the vendor branding, rewrites the question with the product name
 * and calls LayOut. LayOut widens the form to fit its caption and centres the frame, the buttons
 * and the etched separator; Form_Activate then focuses No once, using the flag Form_Load sets.
 */
#include "removal/frm_main.h"

#include "common/classic.h"
#include "common_ui/frm_about.h"
#include "common_ui/product_icon.h"
#include "removal/removal.h"

namespace qm {

namespace {

// System colours of the etched line (the classic toolkit's vbButtonShadow, vb3DHighlight).
constexpr ui::Color kButtonShadow = 0x80000010u;
constexpr ui::Color k3DHighlight = 0x80000014u;

// The classic integer division: both sides rounded to whole numbers (a half to the even one),
// then divided with the remainder dropped.
double IntDiv(double numerator, int denominator) {
    // Example: 841 / 2 gives 420 (remainder dropped), and 420.5 first rounds to the even 420,
    // giving 210.
    return static_cast<double>(RoundHalfEven(numerator) / denominator);
}

// A warning sign: a yellow triangle with a black exclamation mark.
ui::PicturePtr WarningPicture() {
    constexpr int kSize = 32;
    ui::Surface s(kSize, kSize, ui::Rgb(192, 192, 192));
    for (int y = 3; y <= 28; ++y) {
        // Each row widens with y: at y = 3 half is 0, at y = 28 it is 14, so the last row spans x
        // 2 to 29 and meets the black base line.
        const int half = (y - 3) * 14 / 25;
        s.Line(16 - half, y, 15 + half, y, ui::Rgb(255, 208, 0));
    }
    s.Line(2, 28, 29, 28, ui::vbBlack);
    s.Line(2, 28, 15, 3, ui::vbBlack);
    s.Line(16, 3, 29, 28, ui::vbBlack);
    s.FillRect(15, 10, 16, 21, ui::vbBlack);
    s.FillRect(15, 24, 16, 25, ui::vbBlack);
    return ui::NewPicture(kSize, kSize, s.Pixels());
}

void DesignLine(ui::Shape& line, ui::Color color) {
    line.SetBorderStyle(1);
    line.SetBorderColor(color);
    line.SetBorderWidth(1);
}

}  // namespace

RemovalForm::RemovalForm(Removal& removal) : ui::Form(removal.app, "frmMain"), removal_(removal) {
    SetBorderStyle(ui::vbFixedDialog);
    // Position and size in twips, as for every control below.
    Move(0, 0, 6705, 4440);

    header.Design(ProductIconPicture());
    header.lblSystem.SetCaption("TouchScreen Software Removal Version ");
    // A double click on either form of the icon opens the about box.
    header.imgIcon.onDblClick = [this] { imgIcon_DblClick(); };
    header.picIcon.onDblClick = [this] { imgIcon_DblClick(); };

    shpRemoval.Move(480, 1380, 5745, 1560);
    shpRemoval.SetBorderStyle(1);
    shpRemoval.SetBorderWidth(2);
    shpRemoval.SetBorderColor(ui::vbBlack);
    imgRemoval.Move(660, 1620, 480, 480);
    imgRemoval.SetStretch(true);
    imgRemoval.SetPicture(WarningPicture());

    lblText.Move(1320, 1560, 4680, 390);
    lblText.SetBackStyle(ui::vbTransparent);
    lblText.SetFont({"MS Sans Serif", 8.25, true, false, false});
    lblText.SetForeColor(ui::vbRed);
    lblText.SetWordWrap(true);
    lblText.SetAutoSize(true);
    lblText.SetCaption(
        "If Removal is complete, TouchScreen will not work next time when you start Windows!");
    lblAsk.Move(1320, 2220, 4680, 390);
    lblAsk.SetBackStyle(ui::vbTransparent);
    lblAsk.SetWordWrap(true);
    lblAsk.SetAutoSize(true);
    lblAsk.SetCaption("Are you sure you want to remove TouchScreen Driver now?");

    DesignLine(linShadow, kButtonShadow);
    DesignLine(linHighlight, k3DHighlight);

    cmdYes.Move(1560, 3420, 1095, 375);
    cmdYes.SetCaption("&Yes");
    cmdNo.Move(3200, 3420, 1095, 375);
    cmdNo.SetCaption("&No");
    // Enter and Esc both answer No.
    cmdNo.SetDefault(true);
    cmdNo.SetCancel(true);

    cmdYes.onClick = [this] { removal_.RemoveNow(); };
    cmdNo.onClick = [this] {
        Unload();
        App().End(kRemovalExitNormal);
    };
}

void RemovalForm::Form_Load() {
    ui::Application& app = App();
    SetCaption(kRemovalTitle);
    // Runs once per load, appending the variant's version to the designed caption.
    header.lblSystem.SetCaption(header.lblSystem.Caption() + VersionText(removal_.variant));

    app.screen.SetMousePointer(ui::vbHourglass);
    const bool loaded = removal_.store.LoadProductData();
    app.screen.SetMousePointer(ui::vbDefault);
    // On failure LayOut is skipped and firstActivate_ stays false, so the focus step never runs.
    if (!loaded) {
        app.MsgBox("Fail to load data from Register File!", ui::vbOKOnly, Caption());
        app.End(kRemovalExitFailed);
        return;
    }

    removal_.LogoPresent =
        ApplyMainBranding(header.Branding(), removal_.ports.files, removal_.store.InstallPath,
                          removal_.store.VenderName, removal_.store.VenderStyle);

    lblAsk.SetCaption("Are you sure you want to completely remove " +
                      ProductDisplayName(removal_.variant) + " and all of its components?");
    LayOut();
    firstActivate_ = true;
}

void RemovalForm::LayOut() {
    // The form widens, never shrinks, to two Yes widths plus the caption's width in twips: a
    // 350-pixel caption at 15 twips per pixel needs 5250 + 2190 = 7440 > 6705, so the width
    // becomes 7440.
    const ui::TextExtent caption = App().GetBackend().MeasureText(GetFont(), Caption(), 0);
    const double needed = 2 * cmdYes.Width() + caption.width * App().screen.TwipsPerPixelX();
    if (needed > Width()) SetWidth(needed);

    shpRemoval.SetLeft(IntDiv(ScaleWidth() - shpRemoval.Width(), 2));
    // Yes and No span 1.5 Yes widths plus No's width, leaving half a button between them; for a
    // scale width of 6585, (6585 - 1642.5 - 1095) = 3847.5 rounds to 3848 and halves to 1924.
    cmdYes.SetLeft(IntDiv(ScaleWidth() - 1.5 * cmdYes.Width() - cmdNo.Width(), 2));
    cmdNo.SetLeft(cmdYes.Left() + 1.5 * cmdYes.Width());

    // The etched line: a shadow line, and a highlight line one pixel under it reaching a
    // little further on both sides.
    const double x0 = shpRemoval.Left() - 50;
    const double w = shpRemoval.Width() + 100;
    // The line sits half a button height above the buttons.
    const double y0 = cmdYes.Top() - IntDiv(cmdNo.Height(), 2);
    const double pixel = App().screen.TwipsPerPixelY();
    linShadow.Move(x0, y0, w + pixel, pixel);
    linHighlight.Move(x0 - 5, y0 + 20, w + 10 + pixel, pixel);

    // Centring comes last so that it uses the widened size.
    CenterForm(*this);
    CenterIcon(header.picIcon, header.imgIcon);
}

void RemovalForm::Form_Activate() {
    // The safe answer has the focus when the question first shows.
    if (firstActivate_) {
        firstActivate_ = false;
        cmdNo.SetFocus();
    }
}

void RemovalForm::imgIcon_DblClick() { HandOverWindow(*this, removal_.frmAbout()); }

}  // namespace qm
