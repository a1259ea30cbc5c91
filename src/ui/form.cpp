/*
 * Keeps a form's lifecycle and the registry of its controls, in creation order, in all_. Load
 * saves the design once, creates native peers with containers first, then raises Form_Load.
 * Discard destroys the peers in reverse and restores the design, so a later Load starts fresh.
 * Handlers run synchronously and may unload the form or end the application, so loaded_ is checked
 * again after each one. The registry also drives tab order, default and cancel lookup, and the
 * docking of picture boxes on resize.
 */
#include "ui/form.h"

#include <algorithm>

#include "ui/application.h"

namespace qm::ui {

// form_ points at the form itself, so ParentForm works on a form too; the design size is 4800 by
// 3600 twips.
Form::Form(Application& app, std::string name) : Widget(app, Kind::Form, std::move(name)) {
    form_ = this;
    s_.visible = false;  // a form shows when it is shown
    s_.borderStyle = vbSizable;
    s_.caption = Name();
    s_.width = 4800;
    s_.height = 3600;
    s_.tabStop = false;
}

// A form destroyed while loaded drops only its own peer and tells the application; Form_Unload is
// not raised and the design is not restored.
Form::~Form() {
    if (loaded_) {
        GetBackend().Destroy(*this);
        loaded_ = false;
        App().Unloaded(*this);
    }
}

// Clears focus_ along with the entry, so focus_ never points at a widget that has left the form.
void Form::Unregister(Widget& w) {
    all_.erase(std::remove(all_.begin(), all_.end(), &w), all_.end());
    if (focus_ == &w) focus_ = nullptr;
}

std::vector<Widget*> Form::AllWidgets() const { return all_; }

// The form's own name is checked first; an element of a control array matches only by its full
// "name(index)".
Widget* Form::FindByName(const std::string& name) const {
    if (name == Name()) return const_cast<Form*>(this);
    for (Widget* w : all_)
        if (w->Name() == name) return w;
    return nullptr;
}

// The second argument tells the backend whether the border style draws any border at all.
Insets Form::FrameInsets() const {
    return GetBackend().FormFrame(s_.borderStyle, s_.borderStyle != vbBSNone);
}

// Client pixels turned into twips: 300 pixels at 15 twips per pixel give 4500.
double Form::ScaleWidth() const { return ClientPixelRect().width * GetBackend().TwipsPerPixel(); }

double Form::ScaleHeight() const { return ClientPixelRect().height * GetBackend().TwipsPerPixel(); }

void Form::SetKeyPreview(bool preview) {
    f_.keyPreview = preview;
    Changed(Prop::KeyPreview);
}

void Form::SetControlBox(bool box) {
    f_.controlBox = box;
    Changed(Prop::Appearance);
}

void Form::SetShowInTaskbar(bool show) {
    f_.showInTaskbar = show;
    Changed(Prop::Appearance);
}

void Form::SetTopmost(bool topmost) {
    f_.topmost = topmost;
    Changed(Prop::Appearance);
}

void Form::SetPicture(PicturePtr picture) {
    f_.picture = std::move(picture);
    Changed(Prop::Picture);
}

// Returns the hook it replaces, so the caller can chain to it or put it back later.
Form::MessageHook Form::SetMessageHook(MessageHook hook) {
    MessageHook previous = std::move(messageHook_);
    messageHook_ = std::move(hook);
    return previous;
}

bool Form::DeliverMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                          std::intptr_t& result) {
    if (!loaded_ || !messageHook_) return false;
    // A copy: the hook may put the previous one back (or unload the form) while it runs.
    MessageHook hook = messageHook_;
    return hook(message, wParam, lParam, result);
}

// The state is stored at any time, but it takes effect only on a displayed form; before that, the
// first Show applies it. Geometry changes only when entering or leaving vbMaximized.
void Form::SetWindowState(int state) {
    if (state == f_.windowState) return;
    int old = f_.windowState;
    f_.windowState = state;
    if (!loaded_ || !displayed_) return;
    Changed(Prop::WindowState);
    if (old == vbMaximized || state == vbMaximized) ApplyWindowState();
}

// normalWidth_ > 0 marks a saved normal rectangle. Restoring zeroes it, so a second vbNormal does
// not move the form again. Any other state leaves the geometry alone.
void Form::ApplyWindowState() {
    if (f_.windowState == vbMaximized) {
        normalLeft_ = s_.left;
        normalTop_ = s_.top;
        normalWidth_ = s_.width;
        normalHeight_ = s_.height;
        const Screen& screen = App().screen;
        SetGeometry(0, 0, screen.Width(), screen.Height());
    } else if (f_.windowState == vbNormal && normalWidth_ > 0) {
        SetGeometry(normalLeft_, normalTop_, normalWidth_, normalHeight_);
        normalWidth_ = 0;
    }
}

// Returns the first match in creation order.
CommandButton* Form::DefaultButton() const {
    for (Widget* w : all_)
        if (w->GetKind() == Kind::CommandButton && static_cast<CommandButton*>(w)->Default())
            return static_cast<CommandButton*>(w);
    return nullptr;
}

CommandButton* Form::CancelButton() const {
    for (Widget* w : all_)
        if (w->GetKind() == Kind::CommandButton && static_cast<CommandButton*>(w)->Cancel())
            return static_cast<CommandButton*>(w);
    return nullptr;
}

namespace {

bool CanStop(const Widget* w) {
    return w->CanTakeFocus() && w->TabStop() && w->IsShowing() && w->IsEffectivelyEnabled();
}

bool IsSelectedOption(const Widget* w) {
    return w->GetKind() == Kind::OptionButton && static_cast<const OptionButton*>(w)->Value();
}

// An option button that Tab passes over: another one of its group is selected and reachable.
bool PassedOver(const Widget* w) {
    // An unselected button is skipped only when a selected, reachable sibling exists. In a group
    // with nothing selected, every button is a stop.
    if (w->GetKind() != Kind::OptionButton || IsSelectedOption(w)) return false;
    for (const Widget* sibling : w->Container()->Children())
        if (IsSelectedOption(sibling) && CanStop(sibling)) return true;
    return false;
}

// Steps one place around the ring. With 3 stops and from at 0, backwards gives (0+2)%3 = 2. A from
// that is absent gives the first or last stop, and a ring of one returns from itself.
Widget* Cycle(const std::vector<Widget*>& ring, Widget* from, bool backwards) {
    if (ring.empty()) return nullptr;
    auto it = std::find(ring.begin(), ring.end(), from);
    if (it == ring.end()) return backwards ? ring.back() : ring.front();
    std::ptrdiff_t i = it - ring.begin();
    std::ptrdiff_t n = static_cast<std::ptrdiff_t>(ring.size());
    return ring[static_cast<std::size_t>((i + (backwards ? n - 1 : 1)) % n)];
}

}  // namespace

// from is kept even when it would be passed over, so Cycle can find where to step from.
Widget* Form::NextTabStop(Widget* from, bool backwards) const {
    std::vector<Widget*> stops;
    for (Widget* w : all_)
        if (CanStop(w) && (w == from || !PassedOver(w))) stops.push_back(w);
    return Cycle(stops, from, backwards);
}

// Arrow keys move within siblings of the same container; TabStop is not required. Returns nullptr
// when no other button qualifies.
Widget* Form::NextOption(Widget* from, bool backwards) const {
    if (!from || from->GetKind() != Kind::OptionButton) return nullptr;
    std::vector<Widget*> group;
    for (Widget* w : from->Container()->Children())
        if (w->GetKind() == Kind::OptionButton &&
            (w == from || (w->CanTakeFocus() && w->IsShowing() && w->IsEffectivelyEnabled())))
            group.push_back(w);
    Widget* next = Cycle(group, from, backwards);
    return next == from ? nullptr : next;
}

// The form's own peer is created first, since every control's peer lives inside it.
void Form::CreatePeers() {
    Backend& b = GetBackend();
    b.Create(*this);
    // Containers are created before their contents, which creation order guarantees.
    for (Widget* w : all_) b.Create(*w);
}

// Reverse creation order removes contents before their containers, and the form last.
void Form::DestroyPeers() {
    Backend& b = GetBackend();
    for (auto it = all_.rbegin(); it != all_.rend(); ++it) b.Destroy(**it);
    b.Destroy(*this);
}

// The design is saved only before the first Load, so later changes made at run time never become
// the design.
void Form::Load() {
    if (loaded_ || App().Ended()) return;
    if (!designSaved_) {
        SaveDesign();
        for (Widget* w : all_) w->SaveDesign();
        designSaved_ = true;
    }
    loaded_ = true;
    displayed_ = false;
    focus_ = nullptr;
    App().Loaded(*this);
    CreatePeers();
    Form_Load();
}

void Form::Show() {
    if (App().Ended()) return;
    Load();
    if (!loaded_) return;
    bool first = !displayed_;
    if (!s_.visible) {
        s_.visible = true;
        if (first) ApplyWindowState();
        Changed(Prop::Visible);
    }
    // The first display applies the window state, then lays out the docked boxes. Form_Resize may
    // unload the form or end the application.
    if (first) {
        displayed_ = true;
        Resized();
        if (!loaded_ || App().Ended()) return;
    }
    if (!focus_) {
        if (Widget* w = NextTabStop(nullptr, false)) w->SetFocus();
    }
    // The new form becomes active before Form_Deactivate runs on the old one. Form_Activate is
    // skipped if that handler unloaded this form or activated another.
    if (App().ActiveForm() != this) {
        Form* previous = App().ActiveForm();
        App().SetActive(this);
        if (previous) previous->Form_Deactivate();
        if (loaded_ && App().ActiveForm() == this) Form_Activate();
    }
}

void Form::Hide() {
    // Hiding a form that is not loaded loads it, raising Form_Load, but does not show it.
    if (!loaded_) Load();
    if (!loaded_) return;
    if (s_.visible) {
        s_.visible = false;
        Changed(Prop::Visible);
    }
    if (App().ActiveForm() == this) App().SetActive(nullptr);
}

void Form::Unload() {
    if (!loaded_) return;
    bool cancel = false;
    Form_Unload(cancel);
    // Form_Unload may cancel, or may already have discarded the form itself.
    if (cancel || !loaded_) return;
    Discard();
}

// Unloads without asking Form_Unload.
void Form::Discard() {
    if (!loaded_) return;
    if (s_.visible) {
        s_.visible = false;
        Changed(Prop::Visible);
    }
    DestroyPeers();
    loaded_ = false;
    displayed_ = false;
    focus_ = nullptr;
    App().Unloaded(*this);
    RestoreDesign();
    for (Widget* w : all_) w->RestoreDesign();
}

void Form::SaveDesign() {
    Widget::SaveDesign();
    fDesign_ = f_;
}

void Form::RestoreDesign() {
    Widget::RestoreDesign();
    f_ = fDesign_;
    // Forgets the saved normal rectangle, so a reloaded form does not restore a stale one.
    normalWidth_ = 0;
}

// Before the first display, nothing is laid out; Show's first display does it.
void Form::GeometryChanged(bool sizeChanged) {
    if (sizeChanged && loaded_ && displayed_) Resized();
}

// Example: client height 3000 with top boxes of 500 and 300 and a bottom box of 400 places them at
// 0, 500 and 2600. Only direct children are docked.
void Form::Resized() {
    // Docked picture boxes follow the client area: top ones stacked from the top, bottom ones
    // from the bottom, each as wide as the form.
    double width = ScaleWidth();
    double top = 0;
    double bottom = ScaleHeight();
    for (Widget* w : Children()) {
        if (w->GetKind() != Kind::PictureBox) continue;
        auto* pic = static_cast<PictureBox*>(w);
        if (pic->Align() == vbAlignTop) {
            pic->SetGeometry(0, top, width, pic->HeightTwips());
            top += pic->HeightTwips();
        } else if (pic->Align() == vbAlignBottom) {
            bottom -= pic->HeightTwips();
            pic->SetGeometry(0, bottom, width, pic->HeightTwips());
        }
        // Moving a box can raise its resize handler, which may unload the form.
        if (!loaded_) return;
    }
    Form_Resize();
}

// Outer pixels become twips, so 320 pixels at 15 twips per pixel give 4800. An unchanged size
// raises no Resize.
void Form::DeliverResize(int outerWidthPx, int outerHeightPx) {
    if (!loaded_) return;
    double tpp = GetBackend().TwipsPerPixel();
    double w = outerWidthPx * tpp, h = outerHeightPx * tpp;
    if (w == s_.width && h == s_.height) return;
    s_.width = w;
    s_.height = h;
    GeometryChanged(true);
}

// Only records the position; no event fires.
void Form::DeliverMove(int leftPx, int topPx) {
    double tpp = GetBackend().TwipsPerPixel();
    s_.left = leftPx * tpp;
    s_.top = topPx * tpp;
}

// Goes through Unload, so Form_Unload can still cancel the close.
void Form::DeliverClose() { Unload(); }

void Form::DeliverActivate() {
    // Ignores forms that are unloaded, hidden or already active.
    if (!loaded_ || !s_.visible || App().ActiveForm() == this) return;
    Form* previous = App().ActiveForm();
    App().SetActive(this);
    if (previous) previous->Form_Deactivate();
    if (loaded_ && App().ActiveForm() == this) Form_Activate();
}

void Form::RaiseMouse(MouseAction action, int button, int shift, double x, double y) {
    switch (action) {
        case MouseAction::Down:
            Form_MouseDown(button, shift, x, y);
            break;
        case MouseAction::Move:
            Form_MouseMove(button, shift, x, y);
            break;
        case MouseAction::Up:
            Form_MouseUp(button, shift, x, y);
            break;
    }
}

// Empty defaults for forms that do not handle these events.
void Form::Form_MouseDown(int, int, double, double) {}
void Form::Form_MouseMove(int, int, double, double) {}
void Form::Form_MouseUp(int, int, double, double) {}
void Form::Form_KeyDown(int&, int) {}
void Form::Form_KeyUp(int&, int) {}
void Form::Form_KeyPress(int&) {}

}  // namespace qm::ui
