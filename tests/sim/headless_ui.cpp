/*
 * Stands in for the windowing backend so tests can drive forms without windows. The input methods
 * check the target is reachable and then deliver each event straight to the widget in the order a
 * real user's input would produce, re-checking between events because handlers may hide, disable
 * or unload things. DoEvents counts polling calls and runs actions scheduled with AtDoEvents.
 * MessageBox answers from a scripted queue or a callback, or throws. The remaining backend calls
 * record peers, property updates, focus, beeps and drawn text, and supply fixed screen and text
 * metrics for tests to check.
 */
#include "sim/headless_ui.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "ui/input.h"

namespace qm::sim {

using namespace qm::ui;

namespace {

// The low three bits of the flags pick the button set; any other value gives a lone OK button.
std::vector<int> ButtonsOf(int flags) {
    switch (flags & 7) {
        case vbOKCancel:
            return {vbOK, vbCancel};
        case vbAbortRetryIgnore:
            return {vbAbort, vbRetry, vbIgnore};
        case vbYesNoCancel:
            return {vbYes, vbNo, vbCancel};
        case vbYesNo:
            return {vbYes, vbNo};
        case vbRetryCancel:
            return {vbRetry, vbCancel};
        default:
            return {vbOK};
    }
}

// The character a key gives (0 for none), as the keyboard translation makes it.
int CharFor(int keyCode, int shift) {
    // Ctrl+letter gives the control character (Ctrl+C gives 3); with Ctrl held, no other key gives
    // a character.
    bool ctrl = shift & vbCtrlMask;
    if (keyCode >= 'A' && keyCode <= 'Z') {
        if (ctrl) return keyCode - 'A' + 1;
        return (shift & vbShiftMask) ? keyCode : keyCode - 'A' + 'a';
    }
    if (ctrl) return 0;
    if (keyCode >= '0' && keyCode <= '9') return keyCode;
    switch (keyCode) {
        case vbKeyBack:
        case vbKeyReturn:
        case vbKeyEscape:
        case vbKeySpace:
            return keyCode;
        default:
            return 0;
    }
}

// The key code and shift state that type a character.
std::pair<int, int> KeyFor(char c) {
    // Goes through unsigned char so the ctype calls never see a negative value; 'a' becomes ('A',
    // no shift), which CharFor turns back into 'a'.
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isupper(u)) return {u, vbShiftMask};
    if (std::islower(u)) return {std::toupper(u), 0};
    return {u, 0};
}

}  // namespace

HeadlessUi::HeadlessUi(int screenWidth, int screenHeight, double twipsPerPixel)
    : screenWidth_(screenWidth), screenHeight_(screenHeight), twipsPerPixel_(twipsPerPixel) {
    // One counter for each Prop value from 0 through KeyPreview, indexed by Update and Updates.
    updates_.assign(static_cast<std::size_t>(Prop::KeyPreview) + 1, 0);
}

// ---------------------------------------------------------------- input

bool HeadlessUi::Reachable(const Widget& w) const { return IsReachable(w); }

bool HeadlessUi::Mouse(Widget& target, MouseAction action, int button, int shift, int x, int y) {
    if (!Reachable(target)) return false;
    PixelRect inner = target.ClientPixelRect();
    // Any negative coordinate means the centre of the inner area: a width of 75 gives x = 37.
    if (x < 0) x = inner.width / 2;
    if (y < 0) y = inner.height / 2;
    target.DeliverMouse(action, button, shift, x, y);
    return true;
}

bool HeadlessUi::MouseDown(Widget& target, int button, int shift, int x, int y) {
    return Mouse(target, MouseAction::Down, button, shift, x, y);
}
bool HeadlessUi::MouseMove(Widget& target, int button, int shift, int x, int y) {
    return Mouse(target, MouseAction::Move, button, shift, x, y);
}
bool HeadlessUi::MouseUp(Widget& target, int button, int shift, int x, int y) {
    return Mouse(target, MouseAction::Up, button, shift, x, y);
}

bool HeadlessUi::Click(Widget& target, int shift) {
    if (!MouseDown(target, vbLeftButton, shift)) return false;
    // A MouseDown handler may hide or disable the target, so each later event is sent only while
    // it is still reachable; the call still returns true.
    if (Reachable(target)) MouseUp(target, vbLeftButton, shift);
    if (Reachable(target)) target.DeliverClick();
    return true;
}

bool HeadlessUi::DblClick(Widget& target) {
    if (!Click(target)) return false;
    if (Reachable(target)) target.DeliverDblClick();
    // A second MouseUp ends the sequence after DblClick, so a double click gives down, up, Click,
    // DblClick, up.
    if (Reachable(target)) MouseUp(target, vbLeftButton, 0);
    return true;
}

bool HeadlessUi::AccessKey(Form& form, char letter) { return PressAccessKey(form, letter); }

bool HeadlessUi::PressKey(Form& form, int keyCode, int shift) {
    // A key goes to the active control, or to the form itself when no control is active.
    if (!form.IsLoaded() || !form.Visible() || !form.Enabled()) return false;
    Widget* target = form.ActiveControl();
    if (!target) target = &form;
    // KeyDown returns the key that survives key preview; 0 means it was swallowed and only KeyUp
    // follows.
    int key = target->DeliverKeyDown(keyCode, shift);
    if (key != 0 && form.IsLoaded()) {
        // The form's own handlers may have unloaded it; focus stays null when the form itself took
        // the key, so no button or option rule applies.
        Widget* focus = target == &form ? nullptr : target;
        bool isButton = focus && focus->GetKind() == Kind::CommandButton;
        // Tab without Ctrl or Alt moves focus to the next tab stop, backwards with Shift.
        if (key == vbKeyTab && !(shift & (vbCtrlMask | vbAltMask))) {
            if (Widget* next = form.NextTabStop(focus, shift & vbShiftMask)) next->SetFocus();
        } else if ((shift & vbAltMask) && key >= 'A' && key <= 'Z') {
            // Alt with a letter is handled as that form's access key.
            AccessKey(form, static_cast<char>(key));
        } else if (focus && focus->GetKind() == Kind::OptionButton && shift == 0 &&
                   key >= vbKeyLeft && key <= vbKeyDown) {
            // The arrows move through the option group and select where they land.
            if (Widget* next = form.NextOption(focus, key == vbKeyLeft || key == vbKeyUp)) {
                next->SetFocus();
                // Landing on an option selects it, which is why Click follows SetFocus.
                next->DeliverClick();
            }
        } else if (key == vbKeyReturn && shift == 0 &&
                   (isButton || (form.DefaultButton() && Reachable(*form.DefaultButton())))) {
            (isButton ? focus : form.DefaultButton())->DeliverClick();
        } else if (key == vbKeyEscape && shift == 0 && form.CancelButton() &&
                   Reachable(*form.CancelButton())) {
            form.CancelButton()->DeliverClick();
        } else if (int c = CharFor(key, shift)) {
            // KeyPress may change or cancel the character; a focused button, check box or option
            // is clicked only if a space is still left afterwards.
            int left = target->DeliverKeyPress(c);
            bool clickable = focus && (focus->GetKind() == Kind::CommandButton ||
                                       focus->GetKind() == Kind::CheckBox ||
                                       focus->GetKind() == Kind::OptionButton);
            if (left == vbKeySpace && clickable && Reachable(*focus)) focus->DeliverClick();
        }
    }
    // KeyUp carries the original key code and shift, not what key preview returned.
    if (form.IsLoaded()) target->DeliverKeyUp(keyCode, shift);
    return true;
}

bool HeadlessUi::TypeText(Form& form, const std::string& text) {
    for (char c : text) {
        auto [key, shift] = KeyFor(c);
        // Typing stops at the first key the form refuses; earlier characters have already been
        // delivered.
        if (!PressKey(form, key, shift)) return false;
    }
    return true;
}

bool HeadlessUi::Pick(ComboBox& combo, int index) {
    if (!Reachable(combo)) return false;
    combo.SetFocus();
    combo.DeliverPick(index);
    return true;
}

bool HeadlessUi::Edit(ComboBox& combo, const std::string& text) {
    if (!Reachable(combo)) return false;
    combo.SetFocus();
    combo.DeliverEdit(text);
    return true;
}

bool HeadlessUi::Scroll(HScrollBar& bar, ScrollAction action) {
    if (!Reachable(bar)) return false;
    // The current value is passed along as the position for a non-drag scroll action.
    bar.DeliverScroll(action, bar.Value());
    return true;
}

bool HeadlessUi::DragThumb(HScrollBar& bar, const std::vector<int>& positions) {
    // An empty drag delivers nothing and reports failure.
    if (!Reachable(bar) || positions.empty()) return false;
    for (int p : positions) bar.DeliverScroll(ScrollAction::Track, p);
    bar.DeliverScroll(ScrollAction::EndTrack, positions.back());
    return true;
}

bool HeadlessUi::CloseBox(Form& form) {
    if (!form.IsLoaded() || !form.Visible()) return false;
    form.DeliverClose();
    return true;
}

// ---------------------------------------------------------------- polling loops

void HeadlessUi::AtDoEvents(int n, std::function<void()> action) {
    // n below 1 is treated as 1, so the action runs in the next DoEvents at the earliest; with 5
    // calls made and n = 3 it runs inside the 8th.
    scheduled_.push_back({doEvents_ + std::max(1, n), std::move(action)});
}

void HeadlessUi::DoEvents(Application&) {
    ++doEvents_;
    // The count is raised before the check, so the call that exceeds the limit throws before
    // running any action.
    if (doEvents_ > doEventsLimit_)
        throw std::runtime_error("the program is still polling after " +
                                 std::to_string(doEventsLimit_) + " DoEvents calls");
    // Actions may schedule more; run those due now, in the order they were scheduled.
    for (;;) {
        // The search restarts from the front after each action, so actions an action schedules for
        // the current count also run in this call.
        auto due = std::find_if(scheduled_.begin(), scheduled_.end(),
                                [&](const Scheduled& s) { return s.at <= doEvents_; });
        if (due == scheduled_.end()) break;
        // The action is moved out before erase, which invalidates the iterator, and before it
        // runs, since it may add to scheduled_.
        std::function<void()> action = std::move(due->action);
        scheduled_.erase(due);
        action();
    }
}

void HeadlessUi::Idle(Application&, int milliseconds, bool wakeOnInput) {
    idles_.push_back({milliseconds, wakeOnInput, doEvents_});
    // Nothing blocks: the pause is recorded with the DoEvents count so far and, with a clock set,
    // added to that clock.
    if (clock_ && milliseconds > 0) clock_->Sleep(static_cast<std::uint32_t>(milliseconds));
}

// Nothing runs here; the test itself drives the program through the input methods.
void HeadlessUi::RunLoop(Application&) {}

// ---------------------------------------------------------------- message boxes

void HeadlessUi::Answer(int button) { answers_.push_back(button); }

void HeadlessUi::Answer(std::initializer_list<int> buttons) {
    for (int b : buttons) answers_.push_back(b);
}

int HeadlessUi::MessageBox(const std::string& text, int flags, const std::string& title) {
    Box box{text, flags, title, 0};
    // onBox sees the box before it is answered, with answer still 0.
    if (onBox) onBox(box);
    int answer = 0;
    if (!answers_.empty()) {
        answer = answers_.front();
        // Scripted answers are used in the order they were given, one per box.
        answers_.pop_front();
    } else if (onUnscripted) {
        answer = onUnscripted(box);
    } else {
        // The box is recorded with answer 0 before throwing, so a test can still inspect it
        // through Boxes.
        boxes_.push_back(box);
        throw UnscriptedMessageBox("message box without a scripted answer: \"" + text +
                                   "\" (flags " + std::to_string(flags) + ", title \"" + title +
                                   "\")");
    }
    std::vector<int> allowed = ButtonsOf(flags);
    // A scripted answer is taken off the queue even when it is rejected here.
    if (std::find(allowed.begin(), allowed.end(), answer) == allowed.end()) {
        boxes_.push_back(box);
        throw UnscriptedMessageBox("answer " + std::to_string(answer) +
                                   " is not a button of the box \"" + text + "\" (flags " +
                                   std::to_string(flags) + ")");
    }
    box.answer = answer;
    boxes_.push_back(box);
    return answer;
}

// ---------------------------------------------------------------- peers

void HeadlessUi::Create(Widget& widget) {
    // Containers must get their peers first, and a widget cannot be created twice while its peer
    // lives.
    if (widget.Container() && !peers_.count(widget.Container()))
        throw std::logic_error(widget.Name() + " created before its container");
    if (!peers_.insert(&widget).second) throw std::logic_error(widget.Name() + " created twice");
    // A form's window gets a handle of its own, as other programs see it.
    if (widget.GetKind() == Kind::Form) {
        // Form handles go 0x7F0004, 0x7F0008 and so on; other widgets keep their peer value.
        nextFormWindow_ += 4;
        widget.peer = nextFormWindow_;
    }
}

void HeadlessUi::Destroy(Widget& widget) {
    peers_.erase(&widget);
    if (widget.GetKind() == Kind::Form) widget.peer = 0;
    // Destroying the focused widget leaves nothing focused.
    if (focused_ == &widget) focused_ = nullptr;
}

void HeadlessUi::Update(Widget& widget, Prop what) {
    // Updates are counted per property group, and only for widgets that currently have a peer.
    if (!peers_.count(&widget)) throw std::logic_error(widget.Name() + " updated without a peer");
    ++updates_[static_cast<std::size_t>(what)];
}

int HeadlessUi::Updates(Prop what) const { return updates_[static_cast<std::size_t>(what)]; }

void HeadlessUi::SetFocus(Widget& widget) { focused_ = &widget; }

// ---------------------------------------------------------------- metrics

Insets HeadlessUi::FormFrame(int borderStyle, bool hasCaption) const {
    if (borderStyle == vbBSNone) return {};
    // Every side is 3 pixels, except the second field, which is 22 when the form has a caption.
    return {3, hasCaption ? 22 : 3, 3, 3};
}

TextExtent HeadlessUi::MeasureText(const Font& font, const std::string& text, int wrapWidth) {
    // A 9-point font gives 6-pixel characters and 15-pixel lines.
    int charWidth = std::max(1, static_cast<int>(std::lround(font.size * 2 / 3)));
    int lineHeight = static_cast<int>(std::lround(font.size * 4 / 3)) + 3;
    int width = static_cast<int>(text.size()) * charWidth;
    int lines = 1;
    // Wrapping ignores word breaks: 10 characters of 6 pixels in a wrap width of 25 give ceil(60 /
    // 25) = 3 lines, so the extent is 25 by 45.
    if (wrapWidth > 0 && width > wrapWidth) {
        lines = (width + wrapWidth - 1) / wrapWidth;
        width = wrapWidth;
    }
    return {width, lines * lineHeight};
}

Color HeadlessUi::SystemColor(int index) const {
    switch (index) {
        case 5:  // window
            return Rgb(255, 255, 255);
        case 8:   // window text
        case 18:  // button text
            return Rgb(0, 0, 0);
        case 17:  // grey text
            return Rgb(128, 128, 128);
        default:  // button face and the rest of the 3D colours
            // Every index not listed above gets this colour.
            return Rgb(212, 208, 200);
    }
}

void HeadlessUi::DrawText(Surface&, int x, int y, const std::string& text, const Font&,
                          Color color) {
    // The surface is left untouched; the text, position and colour are kept for Printed.
    printed_.push_back({text, x, y, color});
}

}  // namespace qm::sim
