// Command buttons (plain and graphical), option buttons and check boxes: native BUTTON
// windows; a graphical command button is drawn by us.
#include "win32/ui/kinds.h"

namespace qm::win32 {

using namespace qm::ui;

namespace {

WNDPROC g_buttonProc = nullptr;

// The BUTTON type of a command button: drawn by us when graphical, else a push button that
// shows whether it is the default.
DWORD ButtonType(const CommandButton& button) {
    // The graphical test comes first, so a graphical button that is also the default stays
    // BS_OWNERDRAW and never gets the system's default-push look.
    if (button.Style() == vbButtonGraphical) return BS_OWNERDRAW;
    return button.Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

// Only button-type bits are added; the extended style passed in is left as it is.
void CommandButtonStyles(const Widget& w, DWORD& style, DWORD&) {
    style |= ButtonType(static_cast<const CommandButton&>(w));
}

void RestyleCommandButton(Win32Ui::Impl&, Widget& w, HWND hwnd) {
    // The push, default-push and owner-draw types are values inside the BS_TYPEMASK field, not
    // separate flags, so the whole field is cleared first; OR-ing one type over another would give
    // neither.
    LONG style = GetWindowLongA(hwnd, GWL_STYLE) & ~static_cast<LONG>(BS_TYPEMASK);
    style |= static_cast<LONG>(ButtonType(static_cast<const CommandButton&>(w)));
    SetWindowLongA(hwnd, GWL_STYLE, style);
}

// Paints in the order background, edge, picture, caption, focus rectangle, so each later part lies
// on top of the earlier ones.
void DrawGraphicalButton(Win32Ui::Impl& impl, const DRAWITEMSTRUCT& di, CommandButton& button) {
    RECT r = di.rcItem;
    HDC dc = di.hDC;
    FillRect(dc, &r, impl.brushes.Get(button.Resolve(button.BackColor())));
    const bool down = (di.itemState & ODS_SELECTED) != 0;
    DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // While pressed, the picture and the caption both move one pixel right and down, which
    // together with the sunken edge gives the pressed look.
    int shift = down ? 1 : 0;
    // With no picture the caption area starts 4 px below the top; a picture pushes it below
    // itself, e.g. a 32 px picture with r.top 0 puts the caption at 4 + 32 + 2 = 38.
    int textTop = r.top + 4;
    if (const PicturePtr& picture = button.GetPicture()) {
        // The picture is put onto a surface already filled with the button's back colour, so its
        // uncovered parts show that colour.
        Surface s(picture->Width(), picture->Height(), button.Resolve(button.BackColor()));
        s.Blit(*picture, 0, 0);
        OffscreenBitmap off(dc, s.Width(), s.Height());
        if (off.Ok()) {
            off.Put(s, 0, 0);
            // Centred horizontally: for r.left 0, r.right 100 and a 32 px wide picture, x = (100 -
            // 32) / 2 = 34, plus the press shift.
            int x = (r.left + r.right - s.Width()) / 2 + shift;
            // Without a caption the picture sits in the middle, as the classic button has it.
            int y = (button.Caption().empty() ? (r.top + r.bottom - s.Height()) / 2 : r.top + 4) +
                    shift;
            BitBlt(dc, x, y, s.Width(), s.Height(), off.Dc(), 0, 0, SRCCOPY);
        }
        // This runs even when the offscreen bitmap failed, so the caption still leaves room for
        // the undrawn picture.
        textTop += s.Height() + 2;
    }
    // The caption is inset 2 px at the sides and 3 px at the bottom, so it stays clear of the
    // edge.
    RECT t{r.left + 2 + shift, textTop + shift, r.right - 2 + shift, r.bottom - 3 + shift};
    HGDIOBJ oldFont = SelectObject(dc, impl.fonts.Get(button.GetFont()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, (di.itemState & ODS_DISABLED)
                         ? GetSysColor(COLOR_GRAYTEXT)
                         : ToColorRef(button.Resolve(button.ForeColor())));
    UINT format = DT_CENTER | DT_WORDBREAK;
    // Without a picture the caption is one line centred both ways over the whole button; with one
    // it word-wraps in the space below the picture.
    if (!button.GetPicture()) {
        format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        t.top = r.top + shift;
        t.bottom = r.bottom + shift;
    }
    DrawTextA(dc, button.Caption().c_str(), -1, &t, format);
    // The caller's font goes back into the DC before the focus rectangle is drawn and the DC is
    // given back.
    SelectObject(dc, oldFont);
    if (di.itemState & ODS_FOCUS) {
        RECT f = r;
        // The focus rectangle sits 4 px inside the button's edge.
        InflateRect(&f, -4, -4);
        DrawFocusRect(dc, &f);
    }
}

// Claims WM_DRAWITEM and every WM_COMMAND (true); any other message is returned false, unhandled.
bool CommandButtonNotify(Win32Ui::Impl& impl, Widget& w, HWND, UINT msg, WPARAM wParam,
                         LPARAM lParam) {
    if (msg == WM_DRAWITEM) {
        const auto& di = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        impl.Guarded([&] { DrawGraphicalButton(impl, di, static_cast<CommandButton&>(w)); });
        return true;
    }
    if (msg != WM_COMMAND) return false;
    // A graphical (owner-drawn) button reports a quick second press as a double click; every
    // press of a command button is a click.
    const int code = HIWORD(wParam);
    // Other notification codes are ignored, but the message still counts as handled.
    if (code == BN_CLICKED || code == BN_DOUBLECLICKED) impl.Guarded([&] { w.DeliverClick(); });
    return true;
}

// Option buttons and check boxes put their text on the left when right-justified.
void AlignmentStyles(const Widget& w, DWORD& style, DWORD&) {
    // The bit is only ever added here; RestyleAlignment is what clears it when the alignment
    // changes back.
    if (w.Alignment() == vbRightJustify) style |= BS_LEFTTEXT;
}

void RestyleAlignment(Win32Ui::Impl&, Widget& w, HWND hwnd) {
    // Cleared first, so going back from right-justified removes the left-text bit.
    LONG style = GetWindowLongA(hwnd, GWL_STYLE) & ~static_cast<LONG>(BS_LEFTTEXT);
    if (w.Alignment() == vbRightJustify) style |= BS_LEFTTEXT;
    SetWindowLongA(hwnd, GWL_STYLE, style);
}

void PushOptionValue(Win32Ui::Impl&, Widget& w, HWND hwnd) {
    // An option button has just two states, checked or unchecked.
    SendMessageA(hwnd, BM_SETCHECK,
                 static_cast<OptionButton&>(w).Value() ? BST_CHECKED : BST_UNCHECKED, 0);
}

void PushCheckValue(Win32Ui::Impl&, Widget& w, HWND hwnd) {
    // vbChecked maps to checked, vbGrayed to indeterminate, and any other value to unchecked;
    // BS_3STATE in the row's style allows the indeterminate state.
    const int v = static_cast<CheckBox&>(w).Value();
    SendMessageA(hwnd, BM_SETCHECK,
                 v == vbChecked ? BST_CHECKED : (v == vbGrayed ? BST_INDETERMINATE : BST_UNCHECKED),
                 0);
}

bool ClickNotify(Win32Ui::Impl& impl, Widget& w, HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg != WM_COMMAND) return false;
    // Only BN_CLICKED becomes a click here; the command button's notify is the one that also takes
    // BN_DOUBLECLICKED.
    if (HIWORD(wParam) == BN_CLICKED) impl.Guarded([&] { w.DeliverClick(); });
    return true;
}

}  // namespace

// systemColors makes ContainerProc leave a command button's WM_CTLCOLORBTN to the system;
// BS_MULTILINE lets long captions wrap.
const KindRow kCommandButtonRow{
    .windowClass = "BUTTON",
    .nativeProc = &g_buttonProc,
    .style = WS_TABSTOP | BS_MULTILINE,
    .styles = CommandButtonStyles,
    .systemColors = true,
    .doubleClickIsPress = true,
    .restyle = RestyleCommandButton,
    .notify = CommandButtonNotify,
};

// BS_RADIOBUTTON is not the automatic kind, so the system does not check the button when clicked;
// its check mark comes from the model through pushValue.
const KindRow kOptionButtonRow{
    .windowClass = "BUTTON",
    .nativeProc = &g_buttonProc,
    .style = WS_TABSTOP | BS_RADIOBUTTON | BS_MULTILINE,
    .styles = AlignmentStyles,
    .doubleClickIsPress = true,
    .pushValue = PushOptionValue,
    .restyle = RestyleAlignment,
    .notify = ClickNotify,
};

const KindRow kCheckBoxRow{
    .windowClass = "BUTTON",
    .nativeProc = &g_buttonProc,
    .style = WS_TABSTOP | BS_3STATE | BS_MULTILINE,
    .styles = AlignmentStyles,
    .doubleClickIsPress = true,
    .pushValue = PushCheckValue,
    .restyle = RestyleAlignment,
    .notify = ClickNotify,
};

// Brings each windowed, non-graphical command button's look in line with its Default setting;
// graphical ones are skipped because BM_SETSTYLE would replace their owner-draw type. TRUE asks
// for a redraw.
void Win32Ui::Impl::PushButtons(Form& form) {
    for (Widget* w : form.AllWidgets()) {
        if (w->GetKind() != Kind::CommandButton || !HwndOf(*w)) continue;
        auto* button = static_cast<CommandButton*>(w);
        if (button->Style() == vbButtonGraphical) continue;
        SendMessageA(HwndOf(*w), BM_SETSTYLE, ButtonType(*button), TRUE);
    }
}

}  // namespace qm::win32
