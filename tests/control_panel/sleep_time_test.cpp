// The power save dialog: the scale and its two readouts from the block, while dragging and
// after, the change rule, and stored times past the scale.
#include <gtest/gtest.h>

#include "control_panel/frm_sleep_time.h"
#include "dialog_bench.h"

namespace qm::test {
namespace {

DriverParameterBlock WithTime(std::uint8_t units) {
    DriverParameterBlock b = InRangeBlock();
    b.PowerDownTime = units;
    return b;
}

TEST(SleepTimeDialog, LoadShowsTheStoredTimeInBothReadouts) {
    struct Case {
        std::uint8_t stored;
        int position;
        const char* seconds;
        const char* text;
        bool apply;  // a stored time past the scale shows at its end, ready to be sent
    };
    const Case cases[] = {
        {0, 0, " 0", "Disable Power Down Function", false},
        {3, 3, " 30", "Power Down When Idle  30 Sec.", false},
        {6, 6, " 60", "Power Down When Idle  1 Min. ", false},
        {9, 9, " 90", "Power Down When Idle  1 Min.  30 Sec.", false},
        {15, 15, " 150", "Power Down When Idle  2 Min.  30 Sec.", false},  // the design value
        {30, 30, " 300", "Power Down When Idle  5 Min. ", false},
        {31, 30, " 300", "Power Down When Idle  5 Min. ", true},
        {200, 30, " 300", "Power Down When Idle  5 Min. ", true},
        {255, 30, " 300", "Power Down When Idle  5 Min. ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stored));
        DialogBench b(kSerialVariant, WithTime(c.stored));
        auto& d = b.Open<SleepTimeForm>("frmSleepTime");
        EXPECT_EQ(d.hscSleepTime.Value(), c.position);
        EXPECT_EQ(d.lblST.Caption(), c.seconds);
        EXPECT_EQ(d.lblSS.Caption(), c.text);
        EXPECT_EQ(d.cmdApply.Enabled(), c.apply);
        b.world.ui.Click(d.cmdOK);
        const auto sent = b.Requests(IOCTL_TOUCH_SET_POWER_DOWN);
        ASSERT_EQ(sent.size(), c.apply ? 1u : 0u);
        if (c.apply) {
            EXPECT_EQ(b.cp.link.Block().PowerDownTime, 30);
            EXPECT_EQ(b.frmMain().lblSleepTime.Caption(), "Power Down When Idle  5 Min. ");
        }
    }
}

TEST(SleepTimeDialog, ReadoutsFollowTheThumbAndApplyFollowsTheDrop) {
    DialogBench b(kSerialVariant, WithTime(15));
    auto& d = b.Open<SleepTimeForm>("frmSleepTime");
    d.hscSleepTime.DeliverScroll(ui::ScrollAction::Track, 20);
    EXPECT_EQ(d.lblST.Caption(), " 200");
    EXPECT_EQ(d.lblSS.Caption(), "Power Down When Idle  3 Min.  20 Sec.");
    EXPECT_FALSE(d.cmdApply.Enabled()) << "not while dragging";
    d.hscSleepTime.DeliverScroll(ui::ScrollAction::Track, 0);
    EXPECT_EQ(d.lblST.Caption(), " 0");
    EXPECT_EQ(d.lblSS.Caption(), "Disable Power Down Function");
    d.hscSleepTime.DeliverScroll(ui::ScrollAction::EndTrack, 0);
    EXPECT_TRUE(d.cmdApply.Enabled());

    // Away and back by the arrows: the stored value again disables Apply.
    b.world.ui.DragThumb(d.hscSleepTime, {14});
    EXPECT_TRUE(d.cmdApply.Enabled());
    b.world.ui.Scroll(d.hscSleepTime, ui::ScrollAction::LineRight);
    EXPECT_EQ(d.hscSleepTime.Value(), 15);
    EXPECT_EQ(d.lblST.Caption(), " 150");
    EXPECT_FALSE(d.cmdApply.Enabled());
    // A drag that ends where it began changes nothing.
    b.world.ui.DragThumb(d.hscSleepTime, {22, 15});
    EXPECT_FALSE(d.cmdApply.Enabled());
    EXPECT_EQ(d.lblSS.Caption(), "Power Down When Idle  2 Min.  30 Sec.");
}

TEST(SleepTimeDialog, ApplyingZeroSwitchesThePowerDownOff) {
    DialogBench b(kSerialVariant, WithTime(9));
    auto& d = b.Open<SleepTimeForm>("frmSleepTime");
    b.world.ui.Scroll(d.hscSleepTime, ui::ScrollAction::Home);
    b.world.ui.Click(d.cmdApply);
    EXPECT_EQ(b.world.driver.Block().PowerDownTime, 0);
    EXPECT_EQ(b.frmMain().lblSleepTime.Caption(), "Disable Power Down Function");
}

}  // namespace
}  // namespace qm::test
