// The touch sensitivity dialog: the mirrored scale, its readout while dragging, Apply only for
// a new position where the thumb is dropped, and the test box.
#include <gtest/gtest.h>

#include "control_panel/frm_sensitivity.h"
#include "dialog_bench.h"

namespace qm::test {
namespace {

DriverParameterBlock WithSensitivity(std::uint8_t value) {
    DriverParameterBlock b = InRangeBlock();
    b.Sensitivity = value;
    return b;
}

TEST(SensitivityDialog, LoadMirrorsTheStoredByteOntoTheScale) {
    struct Case {
        std::uint8_t stored;
        int position;
        const char* readout;
        bool apply;
    };
    const Case cases[] = {
        {64, 63, "63", false},    // the design position: nothing fires, the design caption stays
        {127, 0, " 0", false},    // "Light"
        {0, 127, " 127", false},  // "Heavy"
        {27, 100, " 100", false},
        {128, 0, " 0", true},  // past "Light": shown at the end, ready to send 127
        {200, 0, " 0", true},
        {255, 0, " 0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stored));
        DialogBench b(kSerialVariant, WithSensitivity(c.stored));
        auto& d = b.Open<SensitivityForm>("frmSensitivity");
        EXPECT_EQ(d.hscSensitivity.Value(), c.position);
        EXPECT_EQ(d.lblSV.Caption(), c.readout);
        EXPECT_EQ(d.cmdApply.Enabled(), c.apply);
        if (c.apply) {
            b.world.ui.Click(d.cmdOK);
            EXPECT_EQ(b.world.driver.Block().Sensitivity, 127);
            EXPECT_EQ(b.frmMain().lblSensitivity.Caption(), "Level 0");
        }
    }
}

TEST(SensitivityDialog, DraggingUpdatesTheReadoutAndTheDropDecides) {
    DialogBench b(kSerialVariant, WithSensitivity(64));
    auto& d = b.Open<SensitivityForm>("frmSensitivity");
    d.hscSensitivity.DeliverScroll(ui::ScrollAction::Track, 90);
    EXPECT_EQ(d.lblSV.Caption(), " 90");
    d.hscSensitivity.DeliverScroll(ui::ScrollAction::Track, 100);
    EXPECT_EQ(d.lblSV.Caption(), " 100");
    EXPECT_FALSE(d.cmdApply.Enabled()) << "not while the thumb is held";
    d.hscSensitivity.DeliverScroll(ui::ScrollAction::EndTrack, 100);
    EXPECT_TRUE(d.cmdApply.Enabled());

    b.world.ui.Click(d.cmdApply);
    EXPECT_EQ(b.world.driver.Block().Sensitivity, 27);
    EXPECT_EQ(b.frmMain().lblSensitivity.Caption(), "Level 100");

    // Away and back to the applied position: nothing to apply, and OK sends nothing.
    b.world.ui.Scroll(d.hscSensitivity, ui::ScrollAction::PageLeft);
    EXPECT_TRUE(d.cmdApply.Enabled());
    b.world.ui.DragThumb(d.hscSensitivity, {120, 100});
    EXPECT_FALSE(d.cmdApply.Enabled());
    b.world.driver.ClearLog();
    b.world.ui.Click(d.cmdOK);
    EXPECT_TRUE(b.Codes().empty());
}

TEST(SensitivityDialog, TheTestBoxLightsWhileEitherElementIsPressed) {
    DialogBench b(kSerialVariant, WithSensitivity(64));
    auto& d = b.Open<SensitivityForm>("frmSensitivity");
    ui::Label& box = d.lblTestBox(0);
    // A point of the box outside its caption, as the user sees it.
    const ui::PixelRect r = box.FormPixelBounds();
    auto lit = [&] { return b.world.ui.Render(d).At(r.x + 10, r.y + 5) == ui::vbYellow; };
    EXPECT_FALSE(lit());
    for (int element : {0, 1}) {
        SCOPED_TRACE(element);
        b.world.ui.MouseDown(d.lblTestBox(element), ui::vbLeftButton);
        EXPECT_EQ(box.BackStyle(), ui::vbOpaque);
        EXPECT_TRUE(lit());
        EXPECT_EQ(d.lblTestBox(1).BackStyle(), ui::vbTransparent) << "the caption stays as it is";
        b.world.ui.MouseUp(d.lblTestBox(element), ui::vbLeftButton);
        EXPECT_FALSE(lit());
    }
    EXPECT_TRUE(b.Codes().empty()) << "the test uses the driver's current setting";
}

}  // namespace
}  // namespace qm::test
