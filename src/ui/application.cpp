/*
 * Screen converts the backend's pixel sizes to twips and passes the pointer on to the backend.
 * Application tracks the loaded forms and the ended flag, and every event-pumping call does
 * nothing once End has run.
 */
#include "ui/application.h"

#include <algorithm>

#include "ui/form.h"

namespace qm::ui {

// Pixels times twips per pixel: 1024 pixels at 15 twips each give 15360.
double Screen::Width() const { return backend_.ScreenWidthPixels() * backend_.TwipsPerPixel(); }

double Screen::Height() const { return backend_.ScreenHeightPixels() * backend_.TwipsPerPixel(); }

void Screen::SetMousePointer(int pointer) {
    mousePointer_ = pointer;
    backend_.SetScreenMousePointer(pointer);
}

Application::Application(Backend& backend) : screen(backend), backend_(backend) {}

void Application::DoEvents() {
    if (!ended_) backend_.DoEvents(*this);
}

void Application::PollWait() {
    if (ended_) return;
    backend_.DoEvents(*this);
    // Ended is checked again because a handler run by DoEvents may have called End.
    if (!ended_) backend_.Idle(*this, kPollIntervalMs, true);
}

void Application::PollPause() {
    if (!ended_) backend_.Idle(*this, kPollIntervalMs, false);
}

int Application::MsgBox(const std::string& prompt, int flags, const std::string& title) {
    return backend_.MessageBox(prompt, flags, title.empty() ? title_ : title);
}

void Application::Beep() { backend_.Beep(); }

void Application::Loaded(Form& f) { forms_.push_back(&f); }

void Application::Unloaded(Form& f) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), &f), forms_.end());
    if (active_ == &f) active_ = nullptr;
}

void Application::End(int exitCode) {
    if (ended_) return;
    ended_ = true;
    exitCode_ = exitCode;
    // The loop walks a copy, last-loaded form first, so changes to forms_ while forms are
    // discarded do not disturb it.
    std::vector<Form*> open = forms_;
    for (auto it = open.rbegin(); it != open.rend(); ++it) (*it)->Discard();
}

int Application::Run(Form& startup) {
    startup.Show();
    if (!ended_ && !forms_.empty()) backend_.RunLoop(*this);
    return exitCode_;
}

}  // namespace qm::ui
