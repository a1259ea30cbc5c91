// Command buttons (plain and graphical), option buttons and check boxes: native BUTTON
// windows; a graphical command button is drawn by us.
#include "win32/ui/impl.h"

namespace qm::win32 {

using namespace qm::ui;

void Win32Ui::Impl::PushButtons(Form& form) {
    for (Widget* w : form.AllWidgets()) {
        if (w->GetKind() != Kind::CommandButton || !HwndOf(*w)) continue;
        auto* button = static_cast<CommandButton*>(w);
        if (button->Style() == vbButtonGraphical) continue;
        SendMessageA(HwndOf(*w), BM_SETSTYLE, button->Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                     TRUE);
    }
}

void Win32Ui::Impl::DrawGraphicalButton(const DRAWITEMSTRUCT& di, CommandButton& button) {
    RECT r = di.rcItem;
    HDC dc = di.hDC;
    FillRect(dc, &r, brushes.Get(button.Resolve(button.BackColor())));
    const bool down = (di.itemState & ODS_SELECTED) != 0;
    DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    int shift = down ? 1 : 0;
    int textTop = r.top + 4;
    if (const PicturePtr& picture = button.GetPicture()) {
        Surface s(picture->Width(), picture->Height(), button.Resolve(button.BackColor()));
        s.Blit(*picture, 0, 0);
        OffscreenBitmap off(dc, s.Width(), s.Height());
        if (off.Ok()) {
            off.Put(s, 0, 0);
            int x = (r.left + r.right - s.Width()) / 2 + shift;
            // Without a caption the picture sits in the middle, as the classic button has it.
            int y = (button.Caption().empty() ? (r.top + r.bottom - s.Height()) / 2 : r.top + 4) +
                    shift;
            BitBlt(dc, x, y, s.Width(), s.Height(), off.Dc(), 0, 0, SRCCOPY);
        }
        textTop += s.Height() + 2;
    }
    RECT t{r.left + 2 + shift, textTop + shift, r.right - 2 + shift, r.bottom - 3 + shift};
    HGDIOBJ oldFont = SelectObject(dc, fonts.Get(button.GetFont()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, (di.itemState & ODS_DISABLED)
                         ? GetSysColor(COLOR_GRAYTEXT)
                         : ToColorRef(button.Resolve(button.ForeColor())));
    UINT format = DT_CENTER | DT_WORDBREAK;
    if (!button.GetPicture()) {
        format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        t.top = r.top + shift;
        t.bottom = r.bottom + shift;
    }
    DrawTextA(dc, button.Caption().c_str(), -1, &t, format);
    SelectObject(dc, oldFont);
    if (di.itemState & ODS_FOCUS) {
        RECT f = r;
        InflateRect(&f, -4, -4);
        DrawFocusRect(dc, &f);
    }
}

}  // namespace qm::win32
