// What a scroll bar puts into its native window and takes back from it: the range and position
// another process reads, the value a native position stands for (reversed ranges mirrored), and
// the full position behind the 16 bits a scroll message carries.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "sim/headless_ui.h"

namespace qm {
namespace {

using namespace ui;

// Test form holding one horizontal scroll bar; every Change and Scroll event appends a line with
// the bar's value at the moment the event fires, so tests compare the whole event sequence.
class BarForm : public Form {
  public:
    explicit BarForm(Application& app) : Form(app, "frmBar") {
        hscBar.onChange = [this] { log.push_back("Change " + std::to_string(hscBar.Value())); };
        hscBar.onScroll = [this] { log.push_back("Scroll " + std::to_string(hscBar.Value())); };
    }
    // Sets Min, then Max, then Value, and then empties the log, so a test's expected log holds
    // only the events that come after the setup.
    void Range(int min, int max, int value) {
        hscBar.SetMin(min);
        hscBar.SetMax(max);
        hscBar.SetValue(value);
        log.clear();
    }
    HScrollBar hscBar{*this, "hscBar"};
    std::vector<std::string> log;
};

// Members are built in declaration order: the headless UI first, then the Application that takes
// it, then the form that takes the Application.
class NativeScroll : public ::testing::Test {
  protected:
    sim::HeadlessUi ui;
    Application app{ui};
    BarForm frm{app};
};

// Reversed ranges reach the native window as ascending min..max, with the position mirrored as min
// + max - value; for 100..0 at 30 that gives native 0..100 at 100 + 0 - 30 = 70. The widest case
// expects INT_MAX even though the plain sum INT_MAX + INT_MIN - INT_MIN would overflow in between.
TEST_F(NativeScroll, RangeAndPositionAreTheValuesTheUserSees) {
    struct Case {
        const char* what;
        int min, max, value;
        int nativeMin, nativeMax, nativePos;
    } cases[] = {
        {"feedback tone", 200, 5000, 1000, 200, 5000, 1000},
        {"double-click speed", 100, 900, 400, 100, 900, 400},
        {"mouse speed at its top", 1, 20, 20, 1, 20, 20},
        {"sensitivity at zero", 0, 127, 0, 0, 127, 0},
        {"a range across zero", -100, 100, -1, -100, 100, -1},
        {"one value", 7, 7, 7, 7, 7, 7},
        {"reversed, at Min", 100, 0, 100, 0, 100, 0},
        {"reversed, inside", 100, 0, 30, 0, 100, 70},
        {"reversed, at Max", 100, 0, 0, 0, 100, 100},
        {"reversed, negative", -5, -20, -8, -20, -5, -17},
        {"reversed, widest", INT_MAX, INT_MIN, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frm.Range(c.min, c.max, c.value);
        // The value is asserted first, so a setup that failed stops the case before the native
        // checks run.
        ASSERT_EQ(frm.hscBar.Value(), c.value);
        const HScrollBar::NativeState n = frm.hscBar.Native();
        EXPECT_EQ(n.min, c.nativeMin);
        EXPECT_EQ(n.max, c.nativeMax);
        EXPECT_EQ(n.pos, c.nativePos);
        EXPECT_EQ(frm.hscBar.ValueOfNative(n.pos), c.value) << "back from the native position";
    }
}

// On 50..10 the native range is 10..50; value 10 sits at native 50 and value 50 sits at native 10,
// so pos - min always equals 50 - v.
TEST_F(NativeScroll, EveryValueOfAReversedRangeGoesThereAndBack) {
    frm.Range(50, 10, 50);
    for (int v = 10; v <= 50; ++v) {
        frm.hscBar.SetValue(v);
        const HScrollBar::NativeState n = frm.hscBar.Native();
        ASSERT_GE(n.pos, n.min) << v;
        ASSERT_LE(n.pos, n.max) << v;
        ASSERT_EQ(frm.hscBar.ValueOfNative(n.pos), v);
        // The left end is Min: the further right, the nearer Max.
        ASSERT_EQ(n.pos - n.min, 50 - v);
    }
}

// A native position outside the range clamps to the nearer end. For the reversed 100..0, native -5
// lies left of native 0, which is the Min end, 100. The INT_MIN and INT_MAX rows must clamp
// without overflowing.
TEST_F(NativeScroll, ANativePositionOutsideTheRangeLandsOnAnEnd) {
    struct Case {
        int min, max, pos, value;
    } cases[] = {
        {200, 5000, 9000, 5000},
        {200, 5000, 0, 200},
        {100, 0, -5, 100},
        {100, 0, 500, 0},
        {1, 20, INT_MIN, 1},
        {1, 20, INT_MAX, 20},
        {INT_MAX, 0, INT_MIN, INT_MAX},
        {0, INT_MIN, INT_MAX, INT_MIN},
    };
    for (const Case& c : cases) {
        // Min is a valid value in every range, so each case can start from it.
        frm.Range(c.min, c.max, c.min);
        EXPECT_EQ(frm.hscBar.ValueOfNative(c.pos), c.value)
            << c.min << ".." << c.max << " at native " << c.pos;
    }
}

// From 50 in 100..0, LineRight moves 1 towards Max (49). PageLeft moves 10 towards Min (59). End
// goes to Max (0). PageRight at Max raises no event. Home goes to Min (100). A drag logs Scroll
// and then Change.
TEST_F(NativeScroll, ReversedRangeStepsTowardsMaxToTheRight) {
    frm.Show();
    frm.Range(100, 0, 50);
    frm.hscBar.SetSmallChange(1);
    frm.hscBar.SetLargeChange(10);
    ui.Scroll(frm.hscBar, ScrollAction::LineRight);
    ui.Scroll(frm.hscBar, ScrollAction::PageLeft);
    ui.Scroll(frm.hscBar, ScrollAction::End);
    ui.Scroll(frm.hscBar, ScrollAction::PageRight);  // already at Max: nothing
    ui.Scroll(frm.hscBar, ScrollAction::Home);
    // A thumb dropped at native 30 of 0..100 is the value 70.
    ui.DragThumb(frm.hscBar, {frm.hscBar.ValueOfNative(30)});
    EXPECT_EQ(frm.log, (std::vector<std::string>{"Change 49", "Change 59", "Change 0", "Change 100",
                                                 "Scroll 70", "Change 70"}));
}

// The expected result is the int whose low 16 bits equal the word and which lies nearest to the
// track position. For word 100 near 70000 that is 0x10064 = 65636, 4364 away. Near INT_MAX, word 0
// gives 0x7FFF0000, because the next candidate up would not fit in an int.
TEST(WidenThumbPosition, SixteenBitsAndTheTrackPositionGiveTheFullPosition) {
    struct Case {
        const char* what;
        unsigned word;
        int near, expect;
    } cases[] = {
        {"a script's value, bar elsewhere", 1500, 800, 1500},
        {"a script's value, track position unknown", 4999, 0, 4999},
        {"a negative value", 0xFFFF, 5, -1},
        {"a negative value near a negative position", 0xFF38, -50, -200},
        {"a drag on a wide range: exact", 0x1234, 0x51234, 0x51234},
        {"a wide range, nearest the current position", 100, 70000, 65636},
        {"just below a 64K step", 0xFFF0, 0x20005, 0x1FFF0},
        {"near the top of int", 0, INT_MAX, INT_MAX - 0xFFFF},
        {"near the bottom of int", 0xFFFF, INT_MIN, INT_MIN + 0xFFFF},
        {"only the low 16 bits count", 0x10005, 0, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(WidenThumbPosition(c.word, c.near), c.expect) << c.what;
}

}  // namespace
}  // namespace qm
