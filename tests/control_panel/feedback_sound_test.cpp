// The feedback sound dialog: options from the name table and their colours, the two scales
// with their readouts, the change rule, the test button's two tones per touch, and stored
// values outside the dialog's ranges.
#include <gtest/gtest.h>

#include "control_panel/frm_feedback_sound.h"
#include "dialog_bench.h"

namespace qm::test {
namespace {

// Starts from InRangeBlock and replaces only the three feedback fields. The default tone of 1000
// and duration of 20 lie inside both scales, so a test that passes only a sound sees no clamping
// and an apply button that starts disabled.
DriverParameterBlock WithSound(std::uint8_t sound, std::int16_t tone = 1000,
                               std::int16_t duration = 20) {
    DriverParameterBlock b = InRangeBlock();
    b.FeedbackSound = sound;
    b.FeedbackTone = tone;
    b.FeedbackDuration = duration;
    return b;
}

// Exactly the element `selected` is selected, in black; the others teal.
void ExpectSelected(FeedbackSoundForm& d, int selected) {
    // Walks all four options. An out-of-range `selected` such as 0 or 7 therefore expects every
    // one of them unselected and teal.
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.optFeedbackSound(i).Value(), i == selected);
        EXPECT_EQ(d.optFeedbackSound(i).ForeColor(),
                  i == selected ? SettingsDialog::kSelectedText : SettingsDialog::kOptionText);
    }
}

TEST(FeedbackSoundDialog, LoadSelectsTheStoredOptionAndEnablesTheTestOnlyForSilence) {
    // 0, 7 and 255 match no option; 255 is the largest value the uint8_t field can hold.
    for (int stored : {1, 2, 3, 4, 0, 7, 255}) {
        SCOPED_TRACE(stored);
        DialogBench b(kPs2Variant, WithSound(static_cast<std::uint8_t>(stored)));
        auto& d = b.Open<FeedbackSoundForm>("frmFeedbackSound");
        EXPECT_EQ(d.optFeedbackSound(1).Caption(), " Silence ( No Sound )");
        EXPECT_EQ(d.optFeedbackSound(2).Caption(), " Touch Down Only");
        EXPECT_EQ(d.optFeedbackSound(3).Caption(), " Lift Off Only");
        EXPECT_EQ(d.optFeedbackSound(4).DisplayText(), " Both Touch Down & Lift Off");
        ExpectSelected(d, stored);  // a value outside 1..4 selects none
        // PendingSound keeps the raw stored value even when no option shows it.
        EXPECT_EQ(d.PendingSound, stored);
        // Out-of-range values leave the test button disabled, as options 2 to 4 do.
        EXPECT_EQ(d.cmdSoundTest.Enabled(), stored == 1);
        // Opening is never a change when both stored scale values fit, whatever the option.
        EXPECT_FALSE(d.cmdApply.Enabled());
    }
}

TEST(FeedbackSoundDialog, ScalesShowTheStoredValuesInRangeFromTheStart) {
    struct Case {
        std::int16_t tone, duration;
        int toneBar, durationBar;
        const char *toneText, *durationText;
        bool apply;
    };
    // The scales run from 200 to 5000 for the tone and from 10 to 50 for the duration. A stored
    // value outside is shown at the nearer end, and that counts as a pending change. For example,
    // a tone of -300 shows as 200 and a duration of 60 shows as 50, both with apply enabled.
    const Case cases[] = {
        {200, 10, 200, 10, "200", "10", false},  // the design values: no change event fires
        {5000, 50, 5000, 50, "5000", "50", false}, {1234, 33, 1234, 33, "1234", "33", false},
        {100, 20, 200, 20, "200", "20", true},  // outside: shown at the nearer end
        {1000, 60, 1000, 50, "1000", "50", true},  {-300, 0, 200, 10, "200", "10", true},
        {32767, -1, 5000, 10, "5000", "10", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tone) + "/" + std::to_string(c.duration));
        // Sound 1 keeps the test button enabled, so the click below reaches the driver.
        DialogBench b(kSerialVariant, WithSound(1, c.tone, c.duration));
        auto& d = b.Open<FeedbackSoundForm>("frmFeedbackSound");
        EXPECT_EQ(d.hscTone.Value(), c.toneBar);
        EXPECT_EQ(d.hscDuration.Value(), c.durationBar);
        EXPECT_EQ(d.lblTone.Caption(), c.toneText);
        EXPECT_EQ(d.lblDuration.Caption(), c.durationText);
        EXPECT_EQ(d.cmdApply.Enabled(), c.apply);
        // The test plays what the readouts show.
        b.world.ui.Click(d.cmdSoundTest);
        // A click is a press and a release, and each sounds once, so two tones are logged.
        ASSERT_EQ(b.world.driver.Tones().size(), 2u);
        EXPECT_EQ(b.world.driver.Tones()[0],
                  (ToneRequest{static_cast<std::int16_t>(c.toneBar),
                               static_cast<std::int16_t>(c.durationBar)}));
    }
}

TEST(FeedbackSoundDialog, ChangeRuleOverOptionToneAndDuration) {
    DialogBench b(kSerialVariant, WithSound(2, 1000, 20));
    auto& d = b.Open<FeedbackSoundForm>("frmFeedbackSound");
    // Clicking the selected option does nothing, with or without a pending change.
    b.world.ui.Click(d.optFeedbackSound(2));
    EXPECT_FALSE(d.cmdApply.Enabled());
    ExpectSelected(d, 2);

    // A page step moves the tone by 100: 1000 becomes 1100.
    b.world.ui.Scroll(d.hscTone, ui::ScrollAction::PageRight);
    EXPECT_EQ(d.lblTone.Caption(), "1100");
    EXPECT_TRUE(d.cmdApply.Enabled());
    b.world.ui.Click(d.optFeedbackSound(2));
    EXPECT_TRUE(d.cmdApply.Enabled());
    // Apply follows whether the option, tone or duration differs from the loaded values, not
    // whether anything was touched.
    b.world.ui.Scroll(d.hscTone, ui::ScrollAction::PageLeft);
    EXPECT_FALSE(d.cmdApply.Enabled()) << "the tone is back, nothing else differs";

    // The duration's readout follows its thumb while dragging.
    d.hscDuration.DeliverScroll(ui::ScrollAction::Track, 44);
    EXPECT_EQ(d.lblDuration.Caption(), "44");
    EXPECT_TRUE(d.cmdApply.Enabled());
    // The thumb returns to the loaded 20 and the drag ends, which clears the pending change.
    d.hscDuration.DeliverScroll(ui::ScrollAction::Track, 20);
    d.hscDuration.DeliverScroll(ui::ScrollAction::EndTrack, 20);
    EXPECT_EQ(d.lblDuration.Caption(), "20");
    EXPECT_FALSE(d.cmdApply.Enabled());

    // Picking another option and then the loaded one again applies the same rule to the option.
    b.world.ui.Click(d.optFeedbackSound(3));
    ExpectSelected(d, 3);
    EXPECT_TRUE(d.cmdApply.Enabled());
    b.world.ui.Click(d.optFeedbackSound(2));
    ExpectSelected(d, 2);
    EXPECT_FALSE(d.cmdApply.Enabled());
}

TEST(FeedbackSoundDialog, TheTestButtonFollowsTheAppliedSoundOnly) {
    struct Case {
        std::uint8_t stored, picked;
        bool enabledBeforeApply, enabledAfterApply;
    };
    // Each row is the stored option, the one clicked, and the button state before and after apply.
    // The button follows the applied option, so leaving silence keeps it enabled until the change
    // is applied.
    const Case cases[] = {
        {2, 1, false, true},  // silence picked: the test waits until it is applied
        {1, 3, true, false},
        {1, 4, true, false},
        {4, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " -> " + std::to_string(c.picked));
        DialogBench b(kSerialVariant, WithSound(c.stored));
        auto& d = b.Open<FeedbackSoundForm>("frmFeedbackSound");
        b.world.ui.Click(d.optFeedbackSound(c.picked));
        EXPECT_EQ(d.cmdSoundTest.Enabled(), c.enabledBeforeApply);
        b.world.ui.Click(d.cmdApply);
        EXPECT_EQ(d.cmdSoundTest.Enabled(), c.enabledAfterApply);
    }
}

TEST(FeedbackSoundDialog, OneTouchOfTheTestButtonSoundsThePendingToneTwice) {
    DialogBench b(kSerialVariant, WithSound(1, 1000, 20));
    auto& d = b.Open<FeedbackSoundForm>("frmFeedbackSound");
    // Both pending values now differ from the stored ones. The log is cleared so only the test
    // button's requests are counted.
    b.world.ui.DragThumb(d.hscTone, {3000});
    b.world.ui.DragThumb(d.hscDuration, {45});
    b.world.driver.ClearLog();

    b.world.ui.MouseDown(d.cmdSoundTest, ui::vbLeftButton);
    ASSERT_EQ(b.Codes(), std::vector<std::uint32_t>{IOCTL_TOUCH_PLAY_TONE}) << "on the press";
    b.world.ui.MouseUp(d.cmdSoundTest, ui::vbLeftButton);
    ASSERT_EQ(b.Codes(), (std::vector<std::uint32_t>{IOCTL_TOUCH_PLAY_TONE, IOCTL_TOUCH_PLAY_TONE}))
        << "and on the release";
    for (const sim::DriverRequest& r : b.world.driver.Log()) {
        EXPECT_EQ(r.input, (std::vector<std::uint8_t>{0xB8, 0x0B, 45, 0})) << "3000 and 45";
        EXPECT_EQ(r.inSize, QM_TONE_REQUEST_SIZE);
        EXPECT_TRUE(r.sameBuffer);
    }
    // Testing plays the pending values without committing them, so apply stays available.
    EXPECT_EQ(b.cp.link.Block().FeedbackTone, 1000) << "nothing is applied";
    EXPECT_TRUE(d.cmdApply.Enabled());
}

TEST(FeedbackSoundDialog, AnOptionOutsideTheTableStaysUntilTheUserPicksOne) {
    // Stored option 7 matches none of the four, so none is selected.
    DialogBench b(kSerialVariant, WithSound(7));
    auto& d = b.Open<FeedbackSoundForm>("frmFeedbackSound");
    // One line step moves the duration from 20 to 21, making a change without touching the option.
    b.world.ui.Scroll(d.hscDuration, ui::ScrollAction::LineRight);
    b.world.ui.Click(d.cmdApply);
    // The applied block keeps 7 because no option was picked, and the main window's label shows it
    // as Invalid#7.
    EXPECT_EQ(b.world.driver.Block().FeedbackSound, 7);
    EXPECT_EQ(b.world.driver.Block().FeedbackDuration, 21);
    EXPECT_EQ(b.frmMain().lblFeedbackSound.Caption(), "Invalid#7");

    // Picking option 4 replaces 7, and OK applies it so the main window shows the option's name.
    b.world.ui.Click(d.optFeedbackSound(4));
    ExpectSelected(d, 4);
    EXPECT_TRUE(d.cmdApply.Enabled());
    b.world.ui.Click(d.cmdOK);
    EXPECT_EQ(b.world.driver.Block().FeedbackSound, 4);
    EXPECT_EQ(b.frmMain().lblFeedbackSound.DisplayText(), "Both Touch Down & Lift Off");
}

}  // namespace
}  // namespace qm::test
