/*
 * Builds the full-screen calibration form and runs a whole calibration from its activate event.
 * The constructor lays out a pixel-scaled drawing surface holding the title and a picHome panel
 * with the touch indicator, prompt lines and help line; Form_Resize centres them and passes the
 * surface's inner size to the engine. Form_Load switches the right-button auto mode off (or hides
 * the helper) and Form_Unload undoes that. RunCalibration waits for lift-off, runs the method
 * chosen by CalibrationMode, applies the result and restores the old values on No. The
 * CalibrationScreen overrides route the engine's drawing, prompts and polling to these controls,
 * setting BreakRequested once the application has ended.
 */
#include "control_panel/frm_calibration.h"

#include <algorithm>
#include <cmath>

#include "common/classic.h"
#include "common_ui/message_boxes.h"
#include "common_ui/window_helpers.h"

namespace qm {

namespace {

constexpr ui::Color kFormGrey = ui::Rgb(192, 192, 192);
constexpr ui::Color kIndicatorOn = ui::Rgb(255, 255, 0);
constexpr ui::Color kIndicatorOff = ui::Rgb(255, 255, 255);
constexpr ui::Color kPromptGreen = ui::Rgb(0, 255, 0);

const char* const kQuestionTitle = "TouchScreen Calibration";
const char* const kCompleteText =
    "CALIBRATION IS COMPLETE.\r\rFor test, touch on the screen and check cursor position.\r"
    "To save new calibration, click Yes button.\rTo restore old calibration, click No button.";
const char* const kBreakText = "Are you sure you want to break calibration?";

// Shared styling of the three prompt lines: transparent background and one bold font; the caption
// is set last.
void DesignPromptLine(ui::Label& lbl, ui::Color color, int alignment, const std::string& text) {
    lbl.SetBackStyle(ui::vbTransparent);
    lbl.SetForeColor(color);
    lbl.SetAlignment(alignment);
    lbl.SetFont({"MS Sans Serif", 9.75, true, false, false});
    lbl.SetCaption(text);
}

}  // namespace

// The engine draws and prompts through this form, which it holds as its CalibrationScreen.
CalibrationForm::CalibrationForm(ControlPanel& cp)
    : ui::Form(cp.app, "frmCalibration"), cp_(cp), engine_(cp.link, *this) {
    SetCaption("Calibration");
    SetBorderStyle(ui::vbBSNone);
    SetWindowState(ui::vbMaximized);
    SetBackColor(kFormGrey);

    // Everything inside the drawing surface is laid out in pixels.
    picCalibration.SetBorderStyle(ui::vbBSNone);
    picCalibration.SetScaleMode(ui::vbPixels);
    picCalibration.SetBackColor(ui::vbWindowBackground);
    // The key is passed on by value, so the handler never changes keyAscii.
    picCalibration.onKeyPress = [this](int& keyAscii) { HandleCalibrationKey(keyAscii); };

    picHome.SetBorderStyle(ui::vbBSNone);
    picHome.SetScaleMode(ui::vbPixels);
    picHome.SetTabStop(false);
    // 456 equals 2 * 8 + 440, the width Form_Resize computes from picMesg, so the resize keeps
    // this width.
    picHome.Move(0, 0, 456, 132);

    picStat.SetScaleMode(ui::vbPixels);
    picStat.SetTabStop(false);
    picStat.SetBackColor(kIndicatorOff);
    // Left 28 is (456 - 400) / 2, the centred place Form_Resize computes again.
    picStat.Move(28, 8, 400, 24);
    lblResolution.SetBackStyle(ui::vbTransparent);
    lblResolution.SetAlignment(ui::vbCenter);
    lblResolution.SetFont({"MS Sans Serif", 8.25, true, false, false});
    lblResolution.SetCaption("Resolution: 1280 X 1024");
    lblResolution.Move(0, 3, 396, 16);

    picMesg.SetBorderStyle(ui::vbBSNone);
    picMesg.SetScaleMode(ui::vbPixels);
    picMesg.SetTabStop(false);
    picMesg.SetBackColor(ui::vbBlack);
    picMesg.Move(8, 40, 440, 60);
    DesignPromptLine(lblMesg3, ui::vbYellow, ui::vbCenter,
                     "Please lift off from TouchScreen to start calibration");
    lblMesg3.Move(0, 4, 440, 16);
    // Hidden until a lift-off prompt replaces the two touch lines.
    lblMesg3.SetVisible(false);
    // The first line's box is as wide as its text and centred in the panel, so the second
    // line, which the prompt moves to the first one's left edge, starts under its first letter.
    DesignPromptLine(lblMesg1, kPromptGreen, ui::vbCenter,
                     "Please touch on the center of Cross Mark that");
    lblMesg1.SetAutoSize(true);
    // Centred and floored, never below 0: a 300-pixel auto-sized label gets left (440 - 300) / 2 =
    // 70.
    lblMesg1.Move(std::max(0.0, std::floor((picMesg.Width() - lblMesg1.Width()) / 2)), 10);
    DesignPromptLine(lblMesg2, kPromptGreen, ui::vbLeftJustify,
                     // Kept as spelt: see "Names kept as spelt" in README.md.
                     "show on the TOP-LEFT coner of the screen");
    // The second line runs from the first line's left edge to the panel's right edge.
    lblMesg2.Move(lblMesg1.Left(), 32, picMesg.Width() - lblMesg1.Left(), 16);

    lblHelp.SetBackStyle(ui::vbTransparent);
    lblHelp.SetForeColor(ui::vbBlue);
    lblHelp.SetAlignment(ui::vbCenter);
    lblHelp.SetFont({"MS Sans Serif", 8.25, true, false, false});
    lblHelp.SetCaption("Press ESC key to break calibration");
    lblHelp.Move(0, 108, 456, 16);

    lblTitle.SetBackStyle(ui::vbTransparent);
    lblTitle.SetForeColor(ui::vbRed);
    lblTitle.SetFont({"Times New Roman", 21.75, true, false, false});
    lblTitle.SetCaption("TouchScreen Calibration");
    lblTitle.SetAutoSize(true);
}

// ---------------------------------------------------------------- events

void CalibrationForm::Form_Load() {
    DriverParameterBlock& b = cp_.link.Block();
    lblResolution.SetCaption("Resolution: " + NumberText(b.ScreenWidth) + " X " +
                             NumberText(b.ScreenHeight));
    // Saved before the mode may be cleared, so Form_Unload knows whether to switch it on again.
    SavedAutoMode = b.RightButtonAutoMode;
    // Touches on the targets must not turn into right clicks while the screen is open.
    if (b.RightButtonFunction == 1) {
        // With virtual button 4 and auto mode on, the mode is cleared and sent with the touch mode
        // request; any other case with right-button function 1 hides the helper instead.
        if (b.VirtualButton == 4 && b.RightButtonAutoMode != 0) {
            b.RightButtonAutoMode = 0;
            cp_.link.SetTouchMode();
        } else {
            cp_.link.HideRbHelper();
        }
    }
}

void CalibrationForm::Form_Resize() {
    picCalibration.Move(0, 0, ScaleWidth(), ScaleHeight());
    const double width = picCalibration.ScaleWidth();
    const double height = picCalibration.ScaleHeight();

    picHome.SetWidth(2 * picMesg.Left() + picMesg.Width());
    // Coordinates are in the surface's pixels; picHome is centred on it.
    picHome.Move((width - picHome.Width()) / 2, (height - picHome.Height()) / 2);
    // The title sits 1.5 of its heights above picHome: a 33-pixel title gets a top 49.5 pixels
    // above it.
    lblTitle.Move((width - lblTitle.Width()) / 2, picHome.Top() - 1.5 * lblTitle.Height());
    picStat.SetLeft((picHome.Width() - picStat.Width()) / 2);
    picMesg.SetLeft((picHome.Width() - picMesg.Width()) / 2);
    // (24 - 16) / 2 = 4, the same top the constructor gives lblMesg3.
    lblMesg3.SetTop((picStat.Height() - lblMesg3.Height()) / 2);

    const ui::PixelRect inner = picCalibration.ClientPixelRect();
    // The engine places the cross marks from this inner size, so it must be set again on every
    // resize.
    engine_.SetSurfaceSize(inner.width, inner.height);
}

void CalibrationForm::Form_Activate() {
    // The run keeps this event busy; an activation while it runs is not a new run.
    if (running_) return;
    running_ = true;
    RunCalibration();
    // running_ is cleared before Unload, so Form_Unload restores the right-button state instead of
    // cancelling.
    running_ = false;
    Unload();
}

void CalibrationForm::Form_Unload(bool& cancel) {
    // A close during the run is refused and turned into a break; the polling loops then end and
    // Form_Activate unloads after the run returns.
    if (running_) {
        // Closed while the run polls: end the run as a break, then close.
        engine_.BreakRequested = true;
        cancel = true;
        return;
    }
    DriverParameterBlock& b = cp_.link.Block();
    if (b.RightButtonFunction == 1) {
        if (b.VirtualButton == 4 && SavedAutoMode != 0) {
            // Restored as 1, not as the saved value.
            b.RightButtonAutoMode = 1;
            cp_.link.SetTouchMode();
        } else {
            cp_.link.ShowRbHelper();
        }
    }
    cp_.ShowMainWindow();
    ShowMouseCursor();
}

// ---------------------------------------------------------------- the run

bool CalibrationForm::PollTouched() {
    // A failed raw point request counts as not touched, and RawPoint is then not read.
    return cp_.link.GetRawPoint() && (cp_.link.RawPoint().RawStatus & kRawTouchedBit) != 0;
}

void CalibrationForm::RunCalibration() {
    // Cleared first: an earlier run's Esc answer or close would otherwise stop this one at once.
    engine_.BreakRequested = false;
    engine_.BeginCalibrationRun();
    HideMouseCursor();

    // A panel held as the screen opens must be released first; the driver gets state 3 and the
    // indicator shows yellow meanwhile.
    if (PollTouched()) {
        ShowLiftOffPrompt("START CALIBRATION!");
        SetTouchIndicator(true);
        cp_.link.SetCalibrationState(kCalibrationStateWaitLiftOff);
        do {
            PollWait();
        } while (PollTouched());
    }
    SetTouchIndicator(false);

    // An Esc answered Yes or a close during the lift-off wait skips the method entirely.
    if (!engine_.BreakRequested) {
        const std::int32_t mode = cp_.store.CalibrationMode;
        int result = kCalibrationStopped;
        if (mode == 0) {
            result = engine_.CalibrateCorners();
        } else if (mode == 1) {
            result = engine_.CalibrateEdges();
        } else {
            // An unknown mode leaves result at kCalibrationStopped, so nothing is handed to the
            // driver.
            App().MsgBox("Fail to calibration! ( mode " + NumberText(mode) + " not support )",
                         ui::vbOKOnly);
        }
        if (result == kCalibrationOk) {
            // The driver maps touches with the new values from now on, so the user can try
            // them while the question is open.
            engine_.ApplyNewCalibration();
            // The surface is hidden and the state set to idle so the user tests the new values
            // with a visible cursor behind the question.
            picCalibration.SetVisible(false);
            ShowMouseCursor();
            cp_.link.SetCalibrationState(kCalibrationStateIdle);
            // Yes is the default button; Yes keeps the new values already sent, No sends the saved
            // ones back.
            if (AskBox(App(), kCompleteText, ui::vbDefaultButton1, kQuestionTitle) == ui::vbNo) {
                ui::Screen& screen = App().screen;
                screen.SetMousePointer(ui::vbHourglass);
                engine_.RestoreOldCalibration();
                screen.SetMousePointer(ui::vbDefault);
            }
        }
    }
    // Reached on every path, so the cursor is also shown after a break or a failed method.
    ShowMouseCursor();
}

void CalibrationForm::HandleCalibrationKey(int keyCode) {
    if (keyCode != ui::vbKeyEscape) return;
    // The driver is set idle while the question is open.
    cp_.link.SetCalibrationState(kCalibrationStateIdle);
    // The target on display is kept so the same cross mark can be drawn again after the box.
    const int shown = engine_.CurrentTarget;
    if (shown != 0) engine_.DrawTarget(shown, false);
    picMesg.SetVisible(false);
    lblHelp.SetVisible(false);
    ShowMouseCursor();
    // No is the default button, and a No answer sets BreakRequested back to false.
    engine_.BreakRequested =
        AskBox(App(), kBreakText, ui::vbDefaultButton2, kQuestionTitle) == ui::vbYes;
    HideMouseCursor();
    lblHelp.SetVisible(true);
    picMesg.SetVisible(true);
    if (shown != 0) engine_.DrawTarget(shown, true);
}

// ---------------------------------------------------------------- for the engine

void CalibrationForm::DrawLine(int x1, int y1, int x2, int y2, ui::Color color) {
    picCalibration.Line(x1, y1, x2, y2, color);
}

void CalibrationForm::DrawRectangle(int x1, int y1, int x2, int y2, ui::Color color) {
    picCalibration.Box(x1, y1, x2, y2, color);
}

// The first line's caption is set again and the second line realigned to its left edge.
void CalibrationForm::ShowTouchPrompt(const std::string& placeName) {
    lblMesg3.SetVisible(false);
    lblMesg1.SetCaption("Please touch on the center of Cross Mark that");
    lblMesg2.SetCaption("show on the " + placeName + " of the screen");
    lblMesg2.SetLeft(lblMesg1.Left());
    lblMesg1.SetVisible(true);
    lblMesg2.SetVisible(true);
}

void CalibrationForm::ShowLiftOffPrompt(const std::string& text) {
    lblMesg1.SetVisible(false);
    lblMesg2.SetVisible(false);
    // For example "START CALIBRATION!" shows "PLEASE LIFT OFF TO START CALIBRATION!".
    lblMesg3.SetCaption("PLEASE LIFT OFF TO " + text);
    lblMesg3.SetVisible(true);
}

void CalibrationForm::SetTouchIndicator(bool on) {
    // Yellow while the panel is held, white otherwise.
    picStat.SetBackColor(on ? kIndicatorOn : kIndicatorOff);
}

void CalibrationForm::DoEvents() {
    App().DoEvents();
    // A program that is ending runs no more events: the run must not wait for them.
    if (App().Ended()) engine_.BreakRequested = true;
}

void CalibrationForm::PollWait() {
    App().PollWait();
    if (App().Ended()) engine_.BreakRequested = true;
}

// No Ended check: no window events run during the pause.
void CalibrationForm::PollPause() { App().PollPause(); }

void CalibrationForm::ShowMouseCursor() { qm::ShowMouseCursor(cp_.ports.systemSettings); }

void CalibrationForm::HideMouseCursor() { qm::HideMouseCursor(cp_.ports.systemSettings); }

void CalibrationForm::ErrorBox(const std::string& text, const std::string& title) {
    qm::ErrorBox(App(), text, title);
}

}  // namespace qm
