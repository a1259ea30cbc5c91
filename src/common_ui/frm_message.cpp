#include "common_ui/frm_message.h"

#include "common_ui/window_helpers.h"

namespace qm {

MessageForm::MessageForm(ui::Application& app, ui::PicturePtr picture)
    : ui::Form(app, "frmMessage") {
    SetBorderStyle(ui::vbFixedDialog);
    SetControlBox(false);
    SetShowInTaskbar(false);
    Move(0, 0, 5340, 900);
    SetFont({"MS Sans Serif", 8.25, true, false, false});
    imgMsg.SetStretch(true);
    imgMsg.Move(270, 210, 480, 480);
    imgMsg.SetPicture(std::move(picture));
    lblMsg.SetFont({"MS Sans Serif", 8.25, true, false, false});
    lblMsg.SetBackStyle(ui::vbTransparent);
    lblMsg.SetWordWrap(true);
    lblMsg.SetAutoSize(true);
    lblMsg.Move(945, 210, 4110, 195);
    lblMsg.SetCaption("*");
}

void MessageForm::Form_Load() { SetCaption(App().Title()); }

void MessageForm::ShowProgressMessage(const std::string& text) {
    Load();
    lblMsg.SetCaption(text);

    const double frame = Height() - ScaleHeight();
    double inner = 2 * imgMsg.Height();
    if (lblMsg.Height() > inner) inner = imgMsg.Height() / 2 + lblMsg.Height();
    SetHeight(inner + frame);

    imgMsg.SetTop((ScaleHeight() - imgMsg.Height()) / 2);
    lblMsg.SetTop((ScaleHeight() - lblMsg.Height()) / 2);

    ui::Screen& screen = App().screen;
    screen.SetMousePointer(ui::vbHourglass);
    CenterForm(*this);
    screen.SetMousePointer(ui::vbDefault);
    // Showing paints the window at once; the program then works on without running events.
    Show();
}

namespace {

constexpr int kSize = 32;

ui::PicturePtr ToPicture(const ui::Surface& s) {
    return ui::NewPicture(s.Width(), s.Height(), s.Pixels());
}

// A monitor on a stand; the screen's colour and the mark drawn on it tell the two apart.
ui::Surface Monitor(ui::Color screen) {
    ui::Surface s(kSize, kSize, ui::Rgb(192, 192, 192));
    s.FillRect(3, 3, 28, 22, ui::Rgb(64, 64, 64));
    s.FillRect(5, 5, 26, 20, screen);
    s.FillRect(13, 23, 18, 25, ui::Rgb(96, 96, 96));
    s.FillRect(8, 26, 23, 28, ui::Rgb(64, 64, 64));
    return s;
}

}  // namespace

ui::PicturePtr SetupPicture() {
    ui::Surface s = Monitor(ui::Rgb(0, 0, 128));
    // A green tick: set up and working.
    s.Line(9, 12, 13, 16, ui::Rgb(0, 224, 0), 2);
    s.Line(13, 16, 22, 8, ui::Rgb(0, 224, 0), 2);
    return ToPicture(s);
}

ui::PicturePtr RemovalPicture() {
    ui::Surface s = Monitor(ui::Rgb(0, 0, 128));
    // A red cross: being taken away.
    s.Line(10, 8, 21, 17, ui::Rgb(224, 0, 0), 2);
    s.Line(21, 8, 10, 17, ui::Rgb(224, 0, 0), 2);
    return ToPicture(s);
}

}  // namespace qm
