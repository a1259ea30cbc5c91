// The mouse speed dialog: the load (with "Set Both" ticked only for equal speeds), the
// coupling of the two scales on change and while a thumb is dragged, bypass, the acceleration
// options, and stored values outside the dialog's ranges.
#include <gtest/gtest.h>

#include "control_panel/frm_mouse_speed.h"
#include "dialog_bench.h"

namespace qm::test {
namespace {

// The block starts from InRangeBlock and overrides only the four mouse bytes. By default,
// acceleration is option 2 ("Medium") and bypass is off.
DriverParameterBlock WithSpeeds(std::uint8_t h, std::uint8_t v, std::uint8_t accel = 2,
                                std::uint8_t bypass = 0) {
    DriverParameterBlock b = InRangeBlock();
    b.MouseHSpeed = h;
    b.MouseVSpeed = v;
    b.MouseAcceleration = accel;
    b.MouseBypass = bypass;
    return b;
}

// Each speed scale runs from 1 to 20, and its readout is five times the value, so 10 shows "50%".
// Stored speeds outside that range are clamped on load, so 0 loads as 1 and 25 as 20. Because the
// scales then differ from the block, Apply starts enabled. An acceleration of 0 or 5 selects no
// option and does not enable Apply. A bypass byte of 2 disables the controls like 1 does, but it
// does enable Apply.
TEST(MouseSpeedDialog, LoadShowsTheStoredValues) {
    struct Case {
        const char* what;
        DriverParameterBlock stored;
        bool both;
        int h, v;
        const char *hs, *vs;
        int selected;  // acceleration option, 0 for none
        bool enabled;  // the speed and acceleration controls
        bool apply;
    };
    const Case cases[] = {
        {"equal speeds", WithSpeeds(10, 10), true, 10, 10, "50%", "50%", 2, true, false},
        {"unequal speeds load apart", WithSpeeds(10, 20, 3), false, 10, 20, "50%", "100%", 3, true,
         false},
        {"the design value", WithSpeeds(1, 1, 1), true, 1, 1, "5%", "5%", 1, true, false},
        {"bypass", WithSpeeds(4, 8, 4, 1), false, 4, 8, "20%", "40%", 4, false, false},
        {"acceleration 0", WithSpeeds(10, 10, 0), true, 10, 10, "50%", "50%", 0, true, false},
        {"acceleration 5", WithSpeeds(10, 10, 5), true, 10, 10, "50%", "50%", 0, true, false},
        {"speeds 0", WithSpeeds(0, 0), true, 1, 1, "5%", "5%", 2, true, true},
        {"speeds 25", WithSpeeds(25, 25), true, 20, 20, "100%", "100%", 2, true, true},
        {"speeds 0 and 25", WithSpeeds(0, 25), false, 1, 20, "5%", "100%", 2, true, true},
        {"bypass 2", WithSpeeds(10, 10, 2, 2), true, 10, 10, "50%", "50%", 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogBench b(kPs2Variant, c.stored);
        auto& d = b.Open<MouseSpeedForm>("frmMouseSpeed");
        // "Set Both" is ticked exactly when the two loaded positions are equal, and its text
        // colour follows the tick.
        EXPECT_EQ(d.chkBoth.Value(), c.both ? ui::vbChecked : ui::vbUnchecked);
        EXPECT_EQ(d.chkBoth.ForeColor(),
                  c.both ? SettingsDialog::kSelectedText : SettingsDialog::kOptionText);
        EXPECT_EQ(d.hscMouseHSpeed.Value(), c.h);
        EXPECT_EQ(d.hscMouseVSpeed.Value(), c.v);
        EXPECT_EQ(d.lblHS.Caption(), c.hs);
        EXPECT_EQ(d.lblVS.Caption(), c.vs);
        EXPECT_EQ(d.chkBypass.Value(), c.stored.MouseBypass ? ui::vbChecked : ui::vbUnchecked);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(d.optAcceleration(i).Value(), i == c.selected) << i;
            EXPECT_EQ(d.optAcceleration(i).Enabled(), c.enabled) << i;
        }
        EXPECT_EQ(d.optAcceleration(2).Caption(), "Medium");
        EXPECT_EQ(d.chkBoth.Enabled(), c.enabled);
        EXPECT_EQ(d.hscMouseHSpeed.Enabled(), c.enabled);
        EXPECT_EQ(d.hscMouseVSpeed.Enabled(), c.enabled);
        // The bypass box stays enabled in every case, so bypass can always be cleared again.
        EXPECT_TRUE(d.chkBypass.Enabled());
        EXPECT_EQ(d.cmdApply.Enabled(), c.apply);
    }
}

TEST(MouseSpeedDialog, SetBothCouplesTheScalesOnChangeAndWhileDragging) {
    DialogBench b(kSerialVariant, WithSpeeds(10, 10));
    auto& d = b.Open<MouseSpeedForm>("frmMouseSpeed");
    ASSERT_EQ(d.chkBoth.Value(), ui::vbChecked);
    // Dropping the thumb at 12 moves the coupled vertical scale to 12 as well, and 12 × 5 gives
    // "60%" on both.
    b.world.ui.DragThumb(d.hscMouseHSpeed, {12});
    EXPECT_EQ(d.hscMouseVSpeed.Value(), 12);
    EXPECT_EQ(d.lblHS.Caption(), "60%");
    EXPECT_EQ(d.lblVS.Caption(), "60%");
    EXPECT_TRUE(d.cmdApply.Enabled());

    // While the thumb is held the other scale follows at once; the held one's readout
    // follows when it is dropped.
    d.hscMouseVSpeed.DeliverScroll(ui::ScrollAction::Track, 16);
    // Tracking the vertical thumb to 16 moves the horizontal scale and its readout to 80% at once.
    // The held scale keeps showing 60% until EndTrack.
    EXPECT_EQ(d.hscMouseHSpeed.Value(), 16);
    EXPECT_EQ(d.lblHS.Caption(), "80%");
    EXPECT_EQ(d.lblVS.Caption(), "60%");
    d.hscMouseVSpeed.DeliverScroll(ui::ScrollAction::EndTrack, 16);
    EXPECT_EQ(d.lblVS.Caption(), "80%");

    // Arrows and pages move both too; back at the stored speeds nothing is pending.
    b.world.ui.Scroll(d.hscMouseVSpeed, ui::ScrollAction::PageLeft);
    b.world.ui.Scroll(d.hscMouseHSpeed, ui::ScrollAction::PageLeft);
    b.world.ui.Scroll(d.hscMouseHSpeed, ui::ScrollAction::PageLeft);
    EXPECT_EQ(d.hscMouseHSpeed.Value(), 10);
    EXPECT_EQ(d.hscMouseVSpeed.Value(), 10);
    EXPECT_FALSE(d.cmdApply.Enabled());

    // Untick: the scales move alone, and the box's text turns teal.
    b.world.ui.Click(d.chkBoth);
    EXPECT_EQ(d.chkBoth.ForeColor(), SettingsDialog::kOptionText);
    // With the scales uncoupled, LineRight moves only the horizontal scale, from 10 to 11. The
    // drag moves only the vertical one, to 3, which shows "15%".
    b.world.ui.Scroll(d.hscMouseHSpeed, ui::ScrollAction::LineRight);
    b.world.ui.DragThumb(d.hscMouseVSpeed, {3});
    EXPECT_EQ(d.hscMouseHSpeed.Value(), 11);
    EXPECT_EQ(d.hscMouseVSpeed.Value(), 3);
    EXPECT_EQ(d.lblHS.Caption(), "55%");
    EXPECT_EQ(d.lblVS.Caption(), "15%");

    // Ticking again aligns nothing by itself; the next movement does.
    b.world.ui.Click(d.chkBoth);
    EXPECT_EQ(d.chkBoth.ForeColor(), SettingsDialog::kSelectedText);
    EXPECT_EQ(d.hscMouseVSpeed.Value(), 3);
    // One LineRight on the vertical scale, from 3 to 4, pulls the horizontal scale from 11
    // straight to 4.
    b.world.ui.Scroll(d.hscMouseVSpeed, ui::ScrollAction::LineRight);
    EXPECT_EQ(d.hscMouseHSpeed.Value(), 4);

    b.world.ui.Click(d.cmdOK);
    EXPECT_EQ(b.world.driver.Block().MouseHSpeed, 4);
    EXPECT_EQ(b.world.driver.Block().MouseVSpeed, 4);
    // The main window's label uses the stored values: 4 × 5 = 20%, and the untouched acceleration
    // 2 reads "Medium".
    EXPECT_EQ(b.frmMain().lblMouseSpeed.Caption(), "HS=20%, VS=20%, Acceleration=Medium");
}

TEST(MouseSpeedDialog, BypassDisablesTheSpeedControlsButKeepsAndStoresTheirValues) {
    DialogBench b(kPs2Variant, WithSpeeds(6, 9, 3));
    auto& d = b.Open<MouseSpeedForm>("frmMouseSpeed");
    // The horizontal speed moves from 6 to 7 before bypass is ticked, so a pending value sits
    // under the disabled controls.
    b.world.ui.Scroll(d.hscMouseHSpeed, ui::ScrollAction::LineRight);
    b.world.ui.Click(d.chkBypass);
    EXPECT_FALSE(d.hscMouseHSpeed.Enabled());
    EXPECT_FALSE(d.chkBoth.Enabled());
    EXPECT_FALSE(d.optAcceleration(1).Enabled());
    // Click returns false on a disabled control, so the acceleration choice cannot change under
    // bypass.
    EXPECT_FALSE(b.world.ui.Click(d.optAcceleration(1))) << "out of reach";
    EXPECT_EQ(d.hscMouseHSpeed.Value(), 7);
    // Apply stores the speeds and acceleration along with bypass. The main window's label then
    // shows only the bypass text.
    b.world.ui.Click(d.cmdApply);
    const DriverParameterBlock& kept = b.world.driver.Block();
    EXPECT_EQ(kept.MouseBypass, 1);
    EXPECT_EQ(kept.MouseHSpeed, 7);
    EXPECT_EQ(kept.MouseVSpeed, 9);
    EXPECT_EQ(kept.MouseAcceleration, 3);
    EXPECT_EQ(b.frmMain().lblMouseSpeed.Caption(), "Enable Bypass Mode");

    // Clearing it again brings the controls back; that alone is a change now.
    b.world.ui.Click(d.chkBypass);
    EXPECT_TRUE(d.hscMouseHSpeed.Enabled());
    EXPECT_TRUE(d.optAcceleration(4).Enabled());
    // The stored bypass is now 1, so clearing the box differs from the block by itself.
    EXPECT_TRUE(d.cmdApply.Enabled());
    b.world.ui.Click(d.cmdApply);
    // 7 × 5 = 35% and 9 × 5 = 45%, and acceleration 3 reads "Fast".
    EXPECT_EQ(b.frmMain().lblMouseSpeed.Caption(), "HS=35%, VS=45%, Acceleration=Fast");
}

TEST(MouseSpeedDialog, AccelerationOptions) {
    // Acceleration 0 is stored, so no option starts selected.
    DialogBench b(kSerialVariant, WithSpeeds(20, 20, 0));
    auto& d = b.Open<MouseSpeedForm>("frmMouseSpeed");
    EXPECT_EQ(d.optAcceleration(1).Caption(), "Slow");
    EXPECT_EQ(d.optAcceleration(4).Caption(), "Off");
    b.world.ui.Click(d.optAcceleration(2));
    EXPECT_TRUE(d.cmdApply.Enabled());
    EXPECT_EQ(d.optAcceleration(2).ForeColor(), SettingsDialog::kSelectedText);
    // The selected one again changes nothing.
    b.world.ui.Click(d.optAcceleration(2));
    // PendingAcceleration holds the 1-based number of the selected option.
    EXPECT_EQ(d.PendingAcceleration, 2);
    b.world.ui.Click(d.optAcceleration(4));
    // Selecting option 4 returns option 2 to the plain option colour and clears it.
    EXPECT_EQ(d.optAcceleration(2).ForeColor(), SettingsDialog::kOptionText);
    EXPECT_FALSE(d.optAcceleration(2).Value());
    b.world.ui.Click(d.optAcceleration(2));
    b.world.ui.Click(d.cmdApply);
    // The speeds of 20 read as 100%, and option 2 reads "Medium".
    EXPECT_EQ(b.frmMain().lblMouseSpeed.Caption(), "HS=100%, VS=100%, Acceleration=Medium");
}

}  // namespace
}  // namespace qm::test
