// The shared message boxes and the cursor helpers: the exact flags, the beep that only the
// error box gives (before the box, so the user hears it as the box appears), and the cursor
// counter driven past zero from wherever it stood.
#include "common_ui/window_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_ui/message_boxes.h"
#include "sim/headless_ui.h"
#include "sim/sim_system_settings.h"

namespace qm {
namespace {

// The onBox hook records how many beeps had happened when each box appeared, so a beep given
// before the box is already counted in the entry.
class MessageBoxes : public ::testing::Test {
  protected:
    MessageBoxes() {
        app.SetTitle(" TouchScreen Control Panel #QM-COM");
        ui.onBox = [this](const sim::HeadlessUi::Box&) { beepsWhileUp.push_back(ui.Beeps()); };
    }
    sim::HeadlessUi ui;
    ui::Application app{ui};
    std::vector<int> beepsWhileUp;
};

// One OK answer is queued; ErrorBox hands back whatever answer the box returns.
TEST_F(MessageBoxes, ErrorBoxBeepsFirstThenShowsASystemModalStopBox) {
    ui.Answer(ui::vbOK);
    EXPECT_EQ(ErrorBox(app, "Fail to load data from Register File!", "the caption"), ui::vbOK);
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text, "Fail to load data from Register File!");
    EXPECT_EQ(ui.Boxes()[0].title, "the caption");
    EXPECT_EQ(ui.Boxes()[0].flags, ui::vbOKOnly | ui::vbCritical | ui::vbSystemModal);
    EXPECT_EQ(beepsWhileUp, std::vector<int>{1}) << "the beep comes before the box";
    EXPECT_EQ(ui.Beeps(), 1);
}

// The flags are Yes/No, Question and SystemModal, OR'd with the caller's extra flags; the box's
// answer passes back unchanged.
TEST_F(MessageBoxes, AskBoxAddsTheCallersFlagsAndDoesNotBeep) {
    struct Case {
        int extra;
        int answer;
    };
    // One box is shown per case, so beepsWhileUp gets one zero entry per case.
    for (const Case c : {Case{0, ui::vbYes}, Case{ui::vbDefaultButton2, ui::vbNo}}) {
        SCOPED_TRACE(c.extra);
        ui.Answer(c.answer);
        EXPECT_EQ(AskBox(app, "Keep it?", c.extra, "TouchScreen Calibration"), c.answer);
        const auto& box = ui.Boxes().back();
        EXPECT_EQ(box.flags, ui::vbYesNo | ui::vbQuestion | ui::vbSystemModal | c.extra);
        EXPECT_EQ(box.title, "TouchScreen Calibration");
    }
    EXPECT_EQ(ui.Beeps(), 0);
    EXPECT_EQ(beepsWhileUp, (std::vector<int>{0, 0}));
}

// The text names the driver file of each variant. The title is the application title set in the
// fixture, not a caption passed by the caller. The beep counts 1 and 2 are running totals, one
// beep before each box.
TEST_F(MessageBoxes, DriverOpenFailureNamesTheBuildsDriverUnderTheApplicationTitle) {
    for (const Variant* v : {&kSerialVariant, &kPs2Variant}) {
        ui.Answer(ui::vbOK);
        ReportDriverOpenFailure(app, *v);
    }
    ASSERT_EQ(ui.Boxes().size(), 2u);
    EXPECT_EQ(ui.Boxes()[0].text, "Fail to open QMWS3COM.sys!");
    EXPECT_EQ(ui.Boxes()[1].text, "Fail to open QMWS3PS2.sys!");
    for (const auto& box : ui.Boxes()) {
        EXPECT_EQ(box.title, " TouchScreen Control Panel #QM-COM");
        EXPECT_EQ(box.flags, ui::vbOKOnly | ui::vbCritical | ui::vbSystemModal);
    }
    EXPECT_EQ(beepsWhileUp, (std::vector<int>{1, 2}));
}

// Every call is counted, hiding and showing alike. From 3, hiding takes 4 calls (3, 2, 1, 0, -1)
// and showing then takes 1. From -5, a single hide call still happens (giving -6), and showing
// then needs 6 calls to get back to 0.
TEST(MouseCursor, HiddenAndShownWhateverTheCounterWas) {
    struct Case {
        int counter;
        int callsToHide;  // until the counter is negative
        int callsToShow;  // from there until it is 0 or more
    };
    const Case cases[] = {{0, 1, 1}, {3, 4, 1}, {-1, 1, 2}, {-5, 1, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        // Fresh settings for each case, so the call count starts at zero.
        sim::SimSystemSettings settings;
        settings.SetCursorCounter(c.counter);
        HideMouseCursor(settings);
        EXPECT_EQ(settings.CursorCounter(), c.counter >= 0 ? -1 : c.counter - 1);
        EXPECT_EQ(settings.ShowCursorCalls(), c.callsToHide);
        ShowMouseCursor(settings);
        EXPECT_EQ(settings.CursorCounter(), 0);
        EXPECT_EQ(settings.ShowCursorCalls(), c.callsToHide + c.callsToShow);
    }
}

}  // namespace
}  // namespace qm
