/*
 * Runs the feedback sound dialog on top of SettingsDialog. The constructor lays out the option
 * frame, the tone and duration scales and the test button. LoadSettings copies the driver's
 * parameter block into them, and ApplySettings writes them back into the block and has the link
 * send it. PendingSound holds the chosen option apart from the option buttons. After every change,
 * PendingDiffers compares it and both bars with the block, so Apply is enabled only while applying
 * would change something.
 */
#include "control_panel/frm_feedback_sound.h"

#include <algorithm>
#include <limits>

#include "common/classic.h"
#include "common/status_texts.h"
#include "control_panel/frm_main.h"

namespace qm {

namespace {

// The FeedbackSound value the test button follows: the button is enabled only while the block
// holds this value, both at load and after a successful Apply.
constexpr std::uint8_t kSilence = 1;

// The numeric value of a readout's text, to the nearest 16-bit integer.
std::int16_t ReadoutValue(const ui::Label& lbl) {
    // LeadingNumber takes the number at the start of the caption; the clamp stops a larger value
    // from wrapping, so 40000 would be played as 32767.
    const std::int32_t v = LeadingNumber(lbl.Caption());
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(
        v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

FeedbackSoundForm::FeedbackSoundForm(ControlPanel& cp)
    : SettingsDialog(cp, "frmFeedbackSound", "Feedback Sound", "feedback sound") {
    Frame1.SetCaption("  Feedback Sound Option  ");
    Frame1.Move(kContentLeft, kContentTop, 2775, 1740);
    const char* const designCaptions[] = {"Silence ( No Sound )", "Touch Down Only",
                                          "Lift Off Only", "Both Touch Down && Lift Off"};
    for (int i : optFeedbackSound.Indexes()) optFeedbackSound(i).SetCaption(designCaptions[i - 1]);
    DesignOptions(optFeedbackSound, Frame1.Width());
    optFeedbackSound.onClick = [this](int index) { optFeedbackSound_Click(index); };

    // The tone and duration frames start 105 twips right of the option frame and take whatever is
    // left of the content width.
    const double right = kContentLeft + 2775 + 105;
    const double width = kContentLeft + kContentWidth - right;
    frameTone.SetCaption("  Tone  ");
    frameTone.Move(right, kContentTop, width, 870);
    frameDuration.SetCaption("  Duration  ");
    frameDuration.Move(right, kContentTop + 870, width, 870);
    Label1(3).SetCaption("High");
    Label1(2).SetCaption("Low");
    Label1.Load(0, frameDuration).SetCaption("Short");
    Label1.Load(1, frameDuration).SetCaption("Long");
    lblTone.SetCaption("9999");
    lblDuration.SetCaption("99");
    hscTone.Move(120, 300, width - 240, 255);
    DesignBar(hscTone, 200, 5000, 1, 100, 200);
    DesignScaleRow(Label1(3), &lblTone, Label1(2), width, 600, 120);
    hscDuration.Move(120, 300, width - 240, 255);
    DesignBar(hscDuration, 10, 50, 1, 5, 10);
    DesignScaleRow(Label1(0), &lblDuration, Label1(1), width, 600, 120);
    // Dragging runs the change handler too, so the readouts follow the thumb.
    hscTone.onChange = hscTone.onScroll = [this] { hscTone_Change(); };
    hscDuration.onChange = hscDuration.onScroll = [this] { hscDuration_Change(); };

    // The buttons row sits 180 twips under the option frame, whose height is read after it was
    // moved.
    const double buttonsTop = kContentTop + Frame1.Height() + 180;
    cmdSoundTest.SetCaption("Touch Here to Test");
    cmdSoundTest.Move(kContentLeft, buttonsTop, 2175, 435);
    // One touch of the button sounds twice: on the press and on the release.
    cmdSoundTest.onMouseDown = [this](int, int, double, double) { cmdSoundTest_Press(); };
    cmdSoundTest.onMouseUp = [this](int, int, double, double) { cmdSoundTest_Press(); };

    UseButtons(cmdApply, cmdOK, cmdCandel, buttonsTop);
}

void FeedbackSoundForm::LoadSettings() {
    const DriverParameterBlock& b = Block();
    for (int i : optFeedbackSound.Indexes())
        optFeedbackSound(i).SetCaption(" " + cp_.names.FeedbackSoundNames[i]);
    PendingSound = b.FeedbackSound;
    ShowPendingOption(optFeedbackSound, PendingSound);
    // Stored values outside a scale show at its nearer end, and Apply offers to send that.
    hscTone.SetValue(b.FeedbackTone);
    hscDuration.SetValue(b.FeedbackDuration);
    hscTone_Change();  // the readouts show the loaded values, also a bar's design value
    hscDuration_Change();
    cmdSoundTest.SetEnabled(b.FeedbackSound == kSilence);
}

bool FeedbackSoundForm::PendingDiffers() const {
    const DriverParameterBlock& b = cp_.link.Block();
    return PendingSound != b.FeedbackSound || hscDuration.Value() != b.FeedbackDuration ||
           hscTone.Value() != b.FeedbackTone;
}

void FeedbackSoundForm::hscTone_Change() {
    lblTone.SetCaption(NumberText(hscTone.Value()));
    cmdApply.SetEnabled(PendingDiffers());
}

void FeedbackSoundForm::hscDuration_Change() {
    lblDuration.SetCaption(NumberText(hscDuration.Value()));
    cmdApply.SetEnabled(PendingDiffers());
}

void FeedbackSoundForm::optFeedbackSound_Click(int index) {
    // A click that does not move the pending option leaves the Apply button as it was.
    if (!MovePendingOption(optFeedbackSound, PendingSound, index)) return;
    cmdApply.SetEnabled(PendingDiffers());
}

void FeedbackSoundForm::cmdSoundTest_Press() {
    // The test plays the readouts' text rather than the bars, which matches only because each
    // change handler rewrites its readout.
    cp_.link.PlayTone(ReadoutValue(lblTone), ReadoutValue(lblDuration));
}

bool FeedbackSoundForm::ApplySettings() {
    DriverParameterBlock& b = Block();
    b.FeedbackTone = static_cast<std::int16_t>(hscTone.Value());
    b.FeedbackDuration = static_cast<std::int16_t>(hscDuration.Value());
    // The block is filled before the send, so the link sends the new values.
    b.FeedbackSound = PendingSound;
    // On a failed send the caller gets false, and neither the status line nor the test button
    // changes.
    if (!cp_.link.SetFeedbackSound()) return false;
    Main().ShowStatusLine(MainForm::StatusLine::FeedbackSound);
    cmdSoundTest.SetEnabled(PendingSound == kSilence);
    return true;
}

}  // namespace qm
