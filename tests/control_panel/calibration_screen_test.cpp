/*
 * Drives the control panel's calibration screen end to end in a simulated world. A Panel starts
 * the panel with known driver parameters, and a Finger scripts the raw touch samples the driver
 * will return. Each test clicks the Calibration button and then reads the driver's request log,
 * the calibration states sent, the message boxes, the surface pixels and which forms are visible.
 * Window events are the hook for acting in the middle of a run: AtDoEvents callbacks run at the
 * n-th event, EscAt presses Esc there, and onBox sees the state while a box is open. Answers must
 * be queued before the click, because the whole run, boxes included, finishes inside it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "control_panel/frm_calibration.h"
#include "panel_fixture.h"

namespace qm {
namespace {

using Point = std::pair<std::int16_t, std::int16_t>;
// Registered as the right-button helper's window by the fixture; HelperCommands keeps only the
// messages sent to this handle.
constexpr WindowHandle kHelperWindow = 0x3333;
// The calibration the driver holds before any run; a refused, broken or failed run must leave
// these values in the driver.
const CalibrationValues kOldValues{11, 22, 33, 44, 55, 66};
// What the corner method computes for kWorkedCorners on a 1024 x 768 screen, the same result the
// engine tests expect for these touches.
const CalibrationValues kWorkedValues{87, 500, 913, 103, 500, 897};
// In capture order: TOP-LEFT, TOP-RIGHT, DOWN-RIGHT, DOWN-LEFT.
const Point kWorkedCorners[] = {{100, 120}, {900, 120}, {900, 880}, {100, 880}};

// Raw samples as a finger makes them, with a counter that advances per sample.
struct Finger {
    std::vector<sim::RawSample> samples;
    std::int16_t counter = 0;
    // Each sample gets a counter value of its own, lifted or held, so no two samples here repeat a
    // count.
    Finger& Lifted(int polls = 1) {
        for (int i = 0; i < polls; ++i) samples.push_back({0, 0, false, counter++});
        return *this;
    }
    Finger& Hold(Point p, int polls) {
        for (int i = 0; i < polls; ++i) samples.push_back({p.first, p.second, true, counter++});
        return *this;
    }
    // One lifted poll, three held polls and a lift: the held samples give the two counter advances
    // at one place that a capture needs.
    Finger& Tap(Point p) { return Lifted().Hold(p, 3).Lifted(); }
    Finger& TapCorners() {
        for (const Point& p : kWorkedCorners) Tap(p);
        return *this;
    }
};

// The control panel, started, with the calibration screen one click away.
struct Panel : paneltest::PanelRun {
    // On the world's 1024 x 768 screen, or on the one given.
    explicit Panel(sim::HeadlessUi* screen = nullptr) : PanelRun(kSerialVariant, screen) {
        world.InstallProductData();
        DriverParameterBlock& b = world.driver.Block();
        b.ComPort = 1;
        b.BaudRateIndex = 4;
        b.ScreenWidth = 1024;
        b.ScreenHeight = 768;
        b.VirtualButton = 4;
        b.RightButtonFunction = 1;
        b.RightButtonAutoMode = 1;
        // Direction 2 and these values differ from the worked run's direction 0, so the tests can
        // tell restored values from kept ones.
        b.CalibrationData = kOldValues;
        b.PanelDirection = 2;
        // Makes the right-button helper look registered and running; the not-running case
        // re-registers with -1.
        world.driver.SetRbRegistration(kHelperWindow, 0);
    }
    void Start() {
        cp.Run();
        // The log is cleared after start-up, so Requests, Codes and CalibrationStates hold only
        // what the calibration run sends.
        world.driver.ClearLog();
    }
    void Script(const Finger& f) { world.driver.Script(f.samples); }
    // The static_cast does no check; it relies on frmCalibration() holding a CalibrationForm.
    CalibrationForm& frm() { return static_cast<CalibrationForm&>(cp.frmCalibration()); }
    // Returns whether the click was taken. The run, every box in it and the closing of the screen
    // all happen before this returns.
    bool Calibrate() { return world.ui.Click(cp.frmMain().cmdCalibration); }
    // At the n-th window event of the run: Esc, answered with the first answer; the others
    // answer the boxes after it.
    void EscAt(int n, std::vector<int> answers) {
        // The lambda copies answers, so the vector need not outlive the call. The answers are
        // queued before Esc is pressed, so the break question finds the first one waiting.
        world.ui.AtDoEvents(n, [this, answers] {
            for (int a : answers) world.ui.Answer(a);
            world.ui.PressKey(frm(), ui::vbKeyEscape);
        });
    }
    // Shown while the display counter is zero or above, as with the system ShowCursor count.
    bool CursorShown() const { return world.systemSettings.CursorCounter() >= 0; }
    ui::Color Pixel(int x, int y) { return frm().picCalibration.Pixels().At(x, y); }
    // Blank means every pixel is white: no mark or trace of one is left.
    bool SurfaceBlank() {
        const ui::Surface& s = frm().picCalibration.Pixels();
        return s.Count(ui::vbWhite) == s.Width() * s.Height();
    }

    // The requests of the run, with each stretch of raw-point polls shown once.
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        for (const sim::DriverRequest& r : world.driver.Log()) {
            std::string name;
            switch (r.code) {
                case IOCTL_TOUCH_GET_RAW_POINT:
                    name = "raw";
                    break;
                case IOCTL_TOUCH_GET_VR_STATE:
                    name = "vr";
                    break;
                case IOCTL_TOUCH_SET_CALIBRATION:
                    name = "calibration";
                    break;
                case IOCTL_TOUCH_SET_TOUCH_MODE:
                    name = "touch mode";
                    break;
                case IOCTL_TOUCH_GET_RB_STATE:
                    name = "rb state";
                    break;
                case IOCTL_TOUCH_SET_CALIBRATION_STATE:
                    // at(0) throws if a state request carries no input, so the test fails instead
                    // of reading past the buffer.
                    name = "state " + std::to_string(r.input.at(0));
                    break;
                default:
                    // Unlisted codes keep their number, so an unexpected request still shows up in
                    // the compared list.
                    name = "code " + std::to_string(r.code);
            }
            // Only a raw entry straight after another raw entry is dropped, so each "raw" stands
            // for one or more polls in a row.
            if (name == "raw" && !out.empty() && out.back() == "raw") continue;
            out.push_back(name);
        }
        return out;
    }
    std::vector<DriverParameterBlock> CalibrationsSent() const {
        return paneltest::CalibrationsSent(world.driver);
    }
    std::vector<std::uintptr_t> HelperCommands() const {
        std::vector<std::uintptr_t> out;
        for (const sim::SentMessage& m : world.windows.Messages())
            if (m.window == kHelperWindow) out.push_back(m.wParam);
        return out;
    }
};

// Both the completion and the break question use these flags; the completion box defaults to its
// first button, the break box to its second.
constexpr int kQuestionFlags = ui::vbYesNo | ui::vbQuestion | ui::vbSystemModal;
// The lines of this text are split by a bare \r, unlike the direction error's \r\n.
const char* const kCompleteText =
    "CALIBRATION IS COMPLETE.\r\rFor test, touch on the screen and check cursor position.\r"
    "To save new calibration, click Yes button.\rTo restore old calibration, click No button.";

// Yes keeps the new calibration in the driver. No sends the old block back, which shows as a
// second calibration request before touch mode is set again.
TEST(CalibrationScreen, CompleteCornerRunKeptOrRefused) {
    struct Case {
        int answer;
        std::vector<std::string> requests;
        CalibrationValues finalValues;
        std::uint8_t finalDirection;
    };
    // Touch mode is set, the VR state read, one poll checks the panel is free, then each of the
    // four targets ends in a state 5. A last poll sees the lift-off, and the new calibration goes
    // out with state 0.
    const std::vector<std::string> run = {
        "touch mode", "vr",  "raw",     "state 5", "raw",         "state 5", "raw",
        "state 5",    "raw", "state 5", "raw",     "calibration", "state 0"};
    auto with = [&](std::vector<std::string> tail) {
        std::vector<std::string> all = run;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const Case cases[] = {
        {ui::vbYes, with({"touch mode"}), kWorkedValues, 0},
        {ui::vbNo, with({"calibration", "touch mode"}), kOldValues, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == ui::vbYes ? "kept" : "refused");
        Panel p;
        p.Start();
        p.Script(Finger().TapCorners());
        bool mainHidden = false, cursorHidden = false;
        // By the first window event the calibration screen is up: the main window must be hidden
        // and the cursor too.
        p.world.ui.AtDoEvents(1, [&] {
            mainHidden = !p.cp.frmMain().Visible();
            cursorHidden = !p.CursorShown();
        });
        bool triedWhileAsked = false;
        p.world.ui.onBox = [&](const sim::HeadlessUi::Box&) {
            // While the question is open the surface is hidden, the cursor shown, the new values
            // in the driver and state 0 sent, so the user can try the calibration before
            // answering.
            triedWhileAsked = !p.frm().picCalibration.Visible() && p.CursorShown() &&
                              p.world.driver.Block().CalibrationData == kWorkedValues &&
                              p.world.driver.CalibrationStates().back() == 0;
        };
        // Queued before the click, since the completion question comes up inside it.
        p.world.ui.Answer(c.answer);
        ASSERT_TRUE(p.Calibrate());

        EXPECT_EQ(p.Requests(), c.requests);
        ASSERT_EQ(p.world.ui.Boxes().size(), 1u);
        EXPECT_EQ(p.world.ui.Boxes()[0].text, kCompleteText);
        EXPECT_EQ(p.world.ui.Boxes()[0].flags, kQuestionFlags | ui::vbDefaultButton1);
        EXPECT_EQ(p.world.ui.Boxes()[0].title, "TouchScreen Calibration");
        EXPECT_TRUE(triedWhileAsked) << "the new calibration is in force while the box is open";
        const auto sent = p.CalibrationsSent();
        ASSERT_FALSE(sent.empty());
        // In both outcomes the first block sent carries the new values and direction 0.
        EXPECT_EQ(sent[0].CalibrationData, kWorkedValues);
        EXPECT_EQ(sent[0].PanelDirection, 0);
        EXPECT_EQ(p.world.driver.Block().CalibrationData, c.finalValues);
        // Yes leaves the worked values with direction 0; No leaves the old values with direction
        // 2.
        EXPECT_EQ(p.world.driver.Block().PanelDirection, c.finalDirection);
        EXPECT_TRUE(mainHidden);
        EXPECT_TRUE(cursorHidden);
        EXPECT_FALSE(p.frm().IsLoaded());
        EXPECT_TRUE(p.cp.frmMain().Visible());
        EXPECT_TRUE(p.CursorShown());
    }
}

// Records the screen pointer at each calibration request. Yes gives one request with the default
// pointer. No adds the restore, which goes out under the hourglass, and the pointer is back to
// default afterwards.
TEST(CalibrationScreen, HourglassOnlyWhileTheOldCalibrationGoesBack) {
    for (int answer : {ui::vbYes, ui::vbNo}) {
        Panel p;
        p.Start();
        p.Script(Finger().TapCorners());
        std::vector<int> pointers;  // at each calibration request
        p.world.driver.beforeRequest = [&](std::uint32_t code) {
            if (code == IOCTL_TOUCH_SET_CALIBRATION)
                pointers.push_back(p.world.ui.ScreenMousePointer());
        };
        p.world.ui.Answer(answer);
        // The run is started by showing the form itself, without the main window's button.
        p.frm().Show();
        const std::vector<int> want = answer == ui::vbYes
                                          ? std::vector<int>{ui::vbDefault}
                                          : std::vector<int>{ui::vbDefault, ui::vbHourglass};
        EXPECT_EQ(pointers, want) << "answer " << answer;
        EXPECT_EQ(p.world.ui.ScreenMousePointer(), ui::vbDefault);
    }
}

// The driver reports 1280 x 1024 while the simulated screen is 1024 x 768. The surface and its
// geometry follow the simulated screen, and only the resolution label shows the driver's numbers.
TEST(CalibrationScreen, LayoutAndTheFirstTarget) {
    Panel p;
    p.world.driver.Block().ScreenWidth = 1280;
    p.world.driver.Block().ScreenHeight = 1024;
    p.Start();
    p.Script(Finger().Lifted());
    bool checked = false;
    p.world.ui.AtDoEvents(1, [&] {
        CalibrationForm& f = p.frm();
        const ui::PixelRect surface = f.picCalibration.FormPixelBounds();
        EXPECT_EQ(surface.width, 1024);
        EXPECT_EQ(surface.height, 768);
        EXPECT_EQ(f.Engine().Geometry(), (SurfaceGeometry{1023, 767, 511, 383, 16, 16}));
        EXPECT_EQ(f.lblResolution.Caption(), "Resolution: 1280 X 1024");
        // The message panel is centred; the title sits above it, centred too.
        EXPECT_EQ(f.picHome.Width(), 456);
        // Centred across the surface: (1024 - 456) / 2 = 284.
        EXPECT_EQ(f.picHome.Left(), 284);
        EXPECT_EQ(f.picHome.Top(), 318);
        EXPECT_EQ(f.picStat.Left(), 28);
        EXPECT_EQ(f.picMesg.Left(), 8);
        EXPECT_EQ(f.lblMesg3.Top(), 4);
        // Centred: twice its left plus its width is the surface width. Its top sits one and a half
        // title heights above the message panel.
        EXPECT_DOUBLE_EQ(2 * f.lblTitle.Left() + f.lblTitle.Width(), 1024);
        EXPECT_DOUBLE_EQ(f.lblTitle.Top(), f.picHome.Top() - 1.5 * f.lblTitle.Height());
        EXPECT_GT(f.lblTitle.Height(), 0);
        // The first target, pixel for pixel on the form's own surface: a red box over
        // (0, 0)-(31, 31) crossed by black lines through (15, 15), nothing else.
        const ui::Surface& pixels = f.picCalibration.Pixels();
        ASSERT_EQ(pixels.Width(), 1024);
        ASSERT_EQ(pixels.Height(), 768);
        // Every wrong pixel is counted but at most five are reported, so a wrong surface does not
        // flood the output.
        int wrong = 0;
        for (int y = 0; y < 768; ++y) {
            for (int x = 0; x < 1024; ++x) {
                const bool inBox = x <= 31 && y <= 31;
                // The lines through 15 are tested first, since they cross the edges in black. On
                // 0..31, x % 31 == 0 picks only columns 0 and 31, the box's edges, and the same
                // holds for rows.
                const ui::Color want = inBox && (x == 15 || y == 15)           ? ui::vbBlack
                                       : inBox && (x % 31 == 0 || y % 31 == 0) ? ui::vbRed
                                                                               : ui::vbWhite;
                if (pixels.At(x, y) != want && ++wrong <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
            }
        }
        EXPECT_EQ(wrong, 0);
        // Its prompt.
        EXPECT_EQ(f.lblMesg1.Caption(), "Please touch on the center of Cross Mark that");
        EXPECT_EQ(f.lblMesg2.Caption(), "show on the TOP-LEFT of the screen");
        // Both lines start at the same column: the first one's box is as wide as its text
        // and centred, and the second one is left-aligned at the same left edge.
        const double textWidth =
            p.world.ui.MeasureText(f.lblMesg1.GetFont(), f.lblMesg1.Caption(), 0).width;
        EXPECT_DOUBLE_EQ(f.lblMesg1.Width(), textWidth);
        // Allows a difference of one between the two sides of the centred label.
        EXPECT_NEAR(2 * f.lblMesg1.Left() + f.lblMesg1.Width(), f.picMesg.Width(), 1);
        EXPECT_GT(f.lblMesg1.Left(), 0);
        EXPECT_EQ(f.lblMesg2.Left(), f.lblMesg1.Left());
        EXPECT_LE(f.lblMesg2.Left() + f.lblMesg2.Width(), f.picMesg.Width());
        EXPECT_TRUE(f.lblMesg1.Visible() && f.lblMesg2.Visible());
        EXPECT_FALSE(f.lblMesg3.Visible());
        EXPECT_EQ(f.picStat.BackColor(), ui::Rgb(255, 255, 255));
        checked = true;
    });
    // Esc with Yes at the next event ends the run once the checks at the first event have been
    // made.
    p.EscAt(2, {ui::vbYes});
    ASSERT_TRUE(p.Calibrate());
    EXPECT_TRUE(checked);
}

// A finger on the panel as the screen opens gets the lift-off message on a yellow status and no
// target. The run then proceeds normally once the finger lifts.
TEST(CalibrationScreen, TouchedAtTheStartWaitsForLiftOff) {
    Panel p;
    p.Start();
    Finger f;
    f.Hold({500, 500}, 6);
    f.TapCorners();
    p.Script(f);
    bool checked = false;
    p.world.ui.AtDoEvents(1, [&] {
        CalibrationForm& frm = p.frm();
        EXPECT_TRUE(frm.lblMesg3.Visible());
        EXPECT_EQ(frm.lblMesg3.Caption(), "PLEASE LIFT OFF TO START CALIBRATION!");
        EXPECT_FALSE(frm.lblMesg1.Visible());
        EXPECT_EQ(frm.picStat.BackColor(), ui::Rgb(255, 255, 0));
        EXPECT_TRUE(p.SurfaceBlank()) << "no target before lift-off";
        // Only state 3 has gone out by the first event; no target state has been sent yet.
        EXPECT_EQ(p.world.driver.CalibrationStates(), std::vector<std::int32_t>{3});
        checked = true;
    });
    p.world.ui.Answer(ui::vbYes);
    ASSERT_TRUE(p.Calibrate());
    EXPECT_TRUE(checked);
    EXPECT_EQ(p.world.driver.CalibrationStates(), (std::vector<std::int32_t>{3, 5, 5, 5, 5, 0}));
    EXPECT_EQ(p.world.driver.Block().CalibrationData, kWorkedValues);
}

// Esc confirmed during the start wait leaves the surface blank after the question and sends 3,
// then 0. No calibration goes out. PendingSamples of 0 shows the screen read the held samples and
// the lift before closing.
TEST(CalibrationScreen, EscConfirmedDuringTheStartWaitShowsNoTarget) {
    Panel p;
    p.Start();
    Finger f;
    f.Hold({500, 500}, 6).Lifted();
    p.Script(f);
    p.EscAt(2, {ui::vbYes});
    bool blankAfterQuestion = false;
    // Event 3 comes after the break question has been answered.
    p.world.ui.AtDoEvents(3, [&] { blankAfterQuestion = p.SurfaceBlank(); });
    ASSERT_TRUE(p.Calibrate());
    EXPECT_TRUE(blankAfterQuestion);
    EXPECT_EQ(p.world.driver.CalibrationStates(), (std::vector<std::int32_t>{3, 0}));
    EXPECT_EQ(p.world.driver.PendingSamples(), 0u) << "the screen closes once the finger is lifted";
    EXPECT_TRUE(p.CalibrationsSent().empty());
    EXPECT_FALSE(p.frm().IsLoaded());
    EXPECT_TRUE(p.cp.frmMain().Visible());
}

// Esc at the third event finds the first target waiting. The break question defaults to No. Only
// states 0 and 4 are sent, and the old values stay in the driver.
TEST(CalibrationScreen, EscConfirmedWhileATargetWaits) {
    Panel p;
    p.Start();
    p.Script(Finger().Lifted());
    p.EscAt(3, {ui::vbYes});
    bool behindTheBox = false;
    p.world.ui.onBox = [&](const sim::HeadlessUi::Box&) {
        CalibrationForm& f = p.frm();
        behindTheBox =
            p.SurfaceBlank() && !f.picMesg.Visible() && !f.lblHelp.Visible() && p.CursorShown();
    };
    ASSERT_TRUE(p.Calibrate());
    ASSERT_EQ(p.world.ui.Boxes().size(), 1u);
    EXPECT_EQ(p.world.ui.Boxes()[0].text, "Are you sure you want to break calibration?");
    EXPECT_EQ(p.world.ui.Boxes()[0].flags, kQuestionFlags | ui::vbDefaultButton2);
    EXPECT_EQ(p.world.ui.Boxes()[0].title, "TouchScreen Calibration");
    EXPECT_TRUE(behindTheBox) << "mark erased, panel hidden, cursor shown while asking";
    EXPECT_EQ(p.world.driver.CalibrationStates(), (std::vector<std::int32_t>{0, 4}));
    EXPECT_TRUE(p.CalibrationsSent().empty());
    EXPECT_EQ(p.world.driver.Block().CalibrationData, kOldValues);
    EXPECT_FALSE(p.frm().IsLoaded());
    EXPECT_TRUE(p.cp.frmMain().Visible());
    EXPECT_TRUE(p.CursorShown());
}

// The controller vanishes while a finger is on a target: every raw-point request fails from
// then on. The failed reads count as "not touched", so window events run again, Esc is seen
// and the screen closes with the cursor back instead of hanging over a held panel.
TEST(CalibrationScreen, AControllerGoneWithTheFingerDownStillLetsEscEndTheRun) {
    Panel p;
    p.Start();
    p.Script(Finger().Lifted().Hold({500, 500}, 2));
    int polls = 0;
    p.world.driver.beforeRequest = [&](std::uint32_t code) {
        if (code != IOCTL_TOUCH_GET_RAW_POINT) return;
        // From the fourth raw-point request on, the request fails. The guard turns an endless poll
        // of a held panel into a thrown error instead of a hung test.
        if (++polls == 4) p.world.driver.FailRequest(IOCTL_TOUCH_GET_RAW_POINT);
        if (polls > 100000) throw std::runtime_error("the screen polls a held panel forever");
    };
    // The eighth event is reached only because failed reads let window events run again.
    p.EscAt(8, {ui::vbYes});
    ASSERT_TRUE(p.Calibrate());
    EXPECT_GE(polls, 4);
    ASSERT_EQ(p.world.ui.Boxes().size(), 1u);
    EXPECT_EQ(p.world.ui.Boxes()[0].text, "Are you sure you want to break calibration?");
    EXPECT_EQ(p.world.driver.CalibrationStates(), (std::vector<std::int32_t>{0, 4}));
    EXPECT_TRUE(p.CalibrationsSent().empty());
    EXPECT_FALSE(p.frm().IsLoaded());
    EXPECT_TRUE(p.cp.frmMain().Visible());
    EXPECT_TRUE(p.CursorShown());
}

// The same at the start: a finger on the panel as the screen opens and the controller gone.
TEST(CalibrationScreen, AFailedReadEndsTheStartWaitForLiftOff) {
    Panel p;
    p.Start();
    // Three held samples and no lift; the third poll fails while the finger is still down.
    p.Script(Finger().Hold({500, 500}, 3));
    int polls = 0;
    p.world.driver.beforeRequest = [&](std::uint32_t code) {
        if (code == IOCTL_TOUCH_GET_RAW_POINT && ++polls == 3)
            p.world.driver.FailRequest(IOCTL_TOUCH_GET_RAW_POINT);
    };
    bool targetShown = false;
    // At event 5 the first target is already up, since the failed read ended the start wait as a
    // lift would. Esc is then answered Yes.
    p.world.ui.AtDoEvents(5, [&] {
        targetShown = p.frm().lblMesg1.Visible() && !p.SurfaceBlank();
        p.world.ui.Answer(ui::vbYes);
        p.world.ui.PressKey(p.frm(), ui::vbKeyEscape);
    });
    ASSERT_TRUE(p.Calibrate());
    EXPECT_TRUE(targetShown) << "the run went on to the first target";
    // State 3 from the start wait, then 0 and 4 from the confirmed break.
    EXPECT_EQ(p.world.driver.CalibrationStates(), (std::vector<std::int32_t>{3, 0, 4}));
    EXPECT_FALSE(p.frm().IsLoaded());
    EXPECT_TRUE(p.CursorShown());
}

// Every wait of the run pauses between its polls; none polls back to back.
TEST(CalibrationScreen, WaitsPauseBetweenPolls) {
    Panel p;
    p.Start();
    Finger f;
    // A held start, twenty lifted polls and four taps, so the run has every kind of wait: start
    // lift-off, free panel, held panel and lift-off after a point.
    f.Hold({500, 500}, 4);
    f.Lifted(20);
    f.TapCorners();
    p.Script(f);
    p.world.ui.Answer(ui::vbYes);
    ASSERT_TRUE(p.Calibrate());
    ASSERT_EQ(p.world.driver.Block().CalibrationData, kWorkedValues);
    std::size_t polls = 0;
    for (const auto& r : p.world.driver.Log()) polls += r.code == IOCTL_TOUCH_GET_RAW_POINT;
    // One pause per poll, but for the last poll of each target (the point taken, or the
    // lift-off seen) and the run's first and last.
    EXPECT_GE(p.world.ui.Idles().size() + 10, polls);
    // The clock moves only through idles, so the elapsed time must equal the idle count times the
    // poll interval, with each idle the full interval.
    EXPECT_EQ(
        p.world.clock.Now(),
        p.world.ui.Idles().size() * static_cast<std::uint64_t>(ui::Application::kPollIntervalMs));
    for (const auto& idle : p.world.ui.Idles())
        EXPECT_EQ(idle.milliseconds, ui::Application::kPollIntervalMs);
}

// Esc answered No at event 2 erases the mark while asking. At the next event the mark, message
// panel and help are back, the cursor is hidden again and the break flag is cleared. The same
// target is then captured, and the run completes with the worked values.
TEST(CalibrationScreen, EscAnsweredNoContinuesWithTheSameTarget) {
    Panel p;
    p.Start();
    Finger f;
    f.Lifted(3).TapCorners();
    p.Script(f);
    // No answers the break question; Yes answers the completion question at the end.
    p.EscAt(2, {ui::vbNo, ui::vbYes});  // then the completion question
    bool erasedWhileAsked = false, redrawnAfter = false;
    p.world.ui.onBox = [&](const sim::HeadlessUi::Box& box) {
        // Only the break question defaults to its second button, so this records only while that
        // box is open.
        if (box.flags & ui::vbDefaultButton2) erasedWhileAsked = p.Pixel(15, 15) == ui::vbWhite;
    };
    p.world.ui.AtDoEvents(3, [&] {
        CalibrationForm& frm = p.frm();
        redrawnAfter = p.Pixel(15, 15) == ui::vbBlack && frm.picMesg.Visible() &&
                       frm.lblHelp.Visible() && !p.CursorShown() && !frm.Engine().BreakRequested;
    });
    ASSERT_TRUE(p.Calibrate());
    EXPECT_TRUE(erasedWhileAsked);
    EXPECT_TRUE(redrawnAfter);
    EXPECT_EQ(p.world.driver.CalibrationStates(), (std::vector<std::int32_t>{0, 5, 5, 5, 5, 0}));
    EXPECT_EQ(p.world.driver.Block().CalibrationData, kWorkedValues);
}

// Esc answered No while the screen waits for lift-off after a point: no mark is drawn, before or
// after the question, and the next-step message stays. States show the first point (5), the break
// question (0) and the other three points.
TEST(CalibrationScreen, EscWhileNextStepIsShownDrawsNoMark) {
    Panel p;
    p.Start();
    Finger f;
    // A lift, three held samples that take the point, four more held samples while lift-off is
    // awaited, then a lift.
    f.Lifted().Hold(kWorkedCorners[0], 3).Hold(kWorkedCorners[0], 4).Lifted();
    for (int i = 1; i < 4; ++i) f.Tap(kWorkedCorners[i]);
    p.Script(f);
    // 1 target shown, 2 idle poll, 3 touch-down, 4 waiting for lift-off.
    p.EscAt(4, {ui::vbNo, ui::vbYes});
    bool blankWhileAsked = false, blankAfter = false;
    p.world.ui.onBox = [&](const sim::HeadlessUi::Box& box) {
        if (box.flags & ui::vbDefaultButton2) blankWhileAsked = p.SurfaceBlank();
    };
    p.world.ui.AtDoEvents(5, [&] {
        blankAfter = p.SurfaceBlank() &&
                     p.frm().lblMesg3.Caption() == "PLEASE LIFT OFF TO NEXT STEP!" &&
                     p.frm().lblMesg3.Visible();
    });
    ASSERT_TRUE(p.Calibrate());
    EXPECT_TRUE(blankWhileAsked);
    EXPECT_TRUE(blankAfter);
    EXPECT_EQ(p.world.driver.CalibrationStates(), (std::vector<std::int32_t>{5, 0, 5, 5, 5, 0}));
}

TEST(CalibrationScreen, UnsupportedModeIsRefusedWithoutSendingAnything) {
    // Any mode other than the corner and edge ones is refused the same way.
    for (std::int32_t mode : {2, -1, 7}) {
        SCOPED_TRACE(mode);
        Panel p;
        p.Start();
        // Set after Start, so the mode is read from the store when the button is clicked.
        p.cp.store.CalibrationMode = mode;
        p.world.ui.Answer(ui::vbOK);
        ASSERT_TRUE(p.Calibrate());
        ASSERT_EQ(p.world.ui.Boxes().size(), 1u);
        EXPECT_EQ(p.world.ui.Boxes()[0].text,
                  "Fail to calibration! ( mode " + std::to_string(mode) + " not support )");
        EXPECT_EQ(p.world.ui.Boxes()[0].flags, ui::vbOKOnly);
        EXPECT_EQ(p.world.ui.Boxes()[0].title, p.app.Title());
        // One raw poll goes out before the refusal but no calibration state, and touch mode is set
        // back.
        EXPECT_EQ(p.Requests(),
                  (std::vector<std::string>{"touch mode", "vr", "raw", "touch mode"}));
        EXPECT_FALSE(p.frm().IsLoaded());
        EXPECT_TRUE(p.cp.frmMain().Visible());
        EXPECT_TRUE(p.CursorShown());
    }
}

// Four taps at one spot give the pattern pair 00000000-00000000. A critical box with one beep
// follows, shown with the cursor visible. Four 5s are sent but no 0, no block goes out, and the
// old values stay.
TEST(CalibrationScreen, UnrecognisedDirectionEndsTheRunWithoutHandingAnythingOver) {
    Panel p;
    p.Start();
    Finger f;
    for (int i = 0; i < 4; ++i) f.Tap({100, 100});
    p.Script(f);
    bool cursorForTheBox = false;
    p.world.ui.onBox = [&](const sim::HeadlessUi::Box&) { cursorForTheBox = p.CursorShown(); };
    p.world.ui.Answer(ui::vbOK);
    ASSERT_TRUE(p.Calibrate());
    ASSERT_EQ(p.world.ui.Boxes().size(), 1u) << "no completion question follows";
    const sim::HeadlessUi::Box& box = p.world.ui.Boxes()[0];
    EXPECT_EQ(box.text,
              "Incorrect Panel Direction! (00000000-00000000)\r\n\r\nPlease checkout the "
              "pinout of your touch panel.");
    EXPECT_EQ(box.title, "Touchscreen Calibration");
    EXPECT_EQ(box.flags, ui::vbOKOnly | ui::vbCritical | ui::vbSystemModal);
    EXPECT_EQ(p.world.ui.Beeps(), 1);
    EXPECT_TRUE(cursorForTheBox);
    EXPECT_TRUE(p.CalibrationsSent().empty());
    EXPECT_EQ(p.world.driver.CalibrationStates(), (std::vector<std::int32_t>{5, 5, 5, 5}));
    EXPECT_EQ(p.world.driver.Block().CalibrationData, kOldValues);
    EXPECT_FALSE(p.frm().IsLoaded());
    EXPECT_TRUE(p.cp.frmMain().Visible());
    EXPECT_TRUE(p.CursorShown());
}

TEST(CalibrationScreen, AScreenSmallerThanTheMarksStillRuns) {
    // 40 x 30 pixels: the marks reach past the surface's edges and the message panel is
    // larger than the screen. What fits is drawn; the run itself is unchanged.
    sim::HeadlessUi tiny(40, 30);
    Panel p(&tiny);
    p.Start();
    p.Script(Finger().TapCorners());
    int marked = -1;
    tiny.AtDoEvents(1, [&] {
        CalibrationForm& f = p.frm();
        // 39 and 29 are the last column and row of the 40 x 30 surface; the 32-pixel marks reach
        // past row 29.
        EXPECT_EQ(f.Engine().Geometry(), (SurfaceGeometry{39, 29, 19, 14, 16, 16}));
        const ui::Surface& pixels = f.picCalibration.Pixels();
        EXPECT_EQ(pixels.At(15, 15), ui::vbBlack);
        EXPECT_EQ(pixels.At(0, 0), ui::vbRed);
        marked = pixels.Width() * pixels.Height() - pixels.Count(ui::vbWhite);
    });
    tiny.Answer(ui::vbYes);
    ASSERT_TRUE(p.Calibrate());
    EXPECT_GT(marked, 0);
    // The driver still reports 1024 x 768, so the values match the worked run; only the drawing
    // follows the small surface.
    EXPECT_EQ(p.world.driver.Block().CalibrationData, kWorkedValues);
    EXPECT_FALSE(p.frm().IsLoaded());
}

// Mode 1 captures TOP, RIGHT, DOWN and LEFT in that order; the values match the engine tests' edge
// case for the same touches.
TEST(CalibrationScreen, EdgeModeRunsTheEdgeTargets) {
    Panel p;
    p.Start();
    p.cp.store.CalibrationMode = 1;
    Finger f;
    for (Point pt : {Point{480, 120}, Point{900, 490}, Point{530, 880}, Point{100, 520}}) f.Tap(pt);
    p.Script(f);
    std::string firstPrompt;
    p.world.ui.AtDoEvents(1, [&] { firstPrompt = p.frm().lblMesg2.Caption(); });
    p.world.ui.Answer(ui::vbYes);
    ASSERT_TRUE(p.Calibrate());
    EXPECT_EQ(firstPrompt, "show on the TOP of the screen");
    EXPECT_EQ(p.world.driver.Block().CalibrationData,
              (CalibrationValues{86, 505, 913, 102, 505, 897}));
}

// Only automatic drag and drop (function 1, mode 4, auto 1) switches the auto mode to 0 for the
// run, through two touch mode requests. With the function on, the other cases read the helper
// state twice and, if the helper runs, send it RBM_HIDE and later RBM_SHOW. With the function off
// nothing is sent.
TEST(CalibrationScreen, RightButtonFunctionSuspendedAndResumed) {
    struct Case {
        const char* what;
        std::uint8_t rbf, mode, autoMode;
        bool helperRunning;
        std::uint8_t autoWhileOpen;
        std::vector<std::uintptr_t> commandsWhileOpen, commandsAfter;
        int touchModeRequests, rbStateRequests;
    };
    const Case cases[] = {
        {"drag drop, automatic", 1, 4, 1, true, 0, {}, {}, 2, 0},
        {"drag drop, manual", 1, 4, 0, true, 0, {RBM_HIDE}, {RBM_HIDE, RBM_SHOW}, 0, 2},
        {"other mode, automatic", 1, 3, 1, true, 1, {RBM_HIDE}, {RBM_HIDE, RBM_SHOW}, 0, 2},
        {"helper not running", 1, 3, 1, false, 1, {}, {}, 0, 2},
        {"function off", 0, 4, 1, true, 1, {}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel p;
        DriverParameterBlock& b = p.world.driver.Block();
        b.RightButtonFunction = c.rbf;
        b.VirtualButton = c.mode;
        b.RightButtonAutoMode = c.autoMode;
        // Registering -1 makes the helper look not running.
        if (!c.helperRunning) p.world.driver.SetRbRegistration(-1, 0);
        p.Start();
        p.Script(Finger().Lifted());
        // 99 shows whether the callback at the first event ran.
        std::uint8_t autoWhileOpen = 99;
        std::vector<std::uintptr_t> whileOpen;
        p.world.ui.AtDoEvents(1, [&] {
            autoWhileOpen = p.world.driver.Block().RightButtonAutoMode;
            whileOpen = p.HelperCommands();
        });
        p.EscAt(2, {ui::vbYes});
        ASSERT_TRUE(p.Calibrate());
        EXPECT_EQ(autoWhileOpen, c.autoWhileOpen);
        EXPECT_EQ(whileOpen, c.commandsWhileOpen);
        EXPECT_EQ(p.HelperCommands(), c.commandsAfter);
        EXPECT_EQ(p.world.driver.Block().RightButtonAutoMode, c.autoMode) << "as before";
        const auto codes = p.world.driver.Codes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), IOCTL_TOUCH_SET_TOUCH_MODE),
                  c.touchModeRequests);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), IOCTL_TOUCH_GET_RB_STATE),
                  c.rbStateRequests);
    }
}

TEST(CalibrationScreen, ClosingTheWindowDuringARunBreaksItOff) {
    Panel p;
    p.Start();
    p.Script(Finger().Lifted());
    bool stillOpen = false;
    // Both callbacks are set for event 2. The check expects the form still loaded right after the
    // close request, since the window goes only once the run has ended.
    p.world.ui.AtDoEvents(2, [&] { p.world.ui.CloseBox(p.frm()); });
    p.world.ui.AtDoEvents(2, [&] { stillOpen = p.frm().IsLoaded(); });
    ASSERT_TRUE(p.Calibrate());
    EXPECT_TRUE(stillOpen) << "the run ends before the window goes";
    EXPECT_EQ(p.world.driver.CalibrationStates(), std::vector<std::int32_t>{4});
    EXPECT_FALSE(p.frm().IsLoaded());
    EXPECT_TRUE(p.cp.frmMain().Visible());
    // The auto mode switched off for the run is back to 1.
    EXPECT_EQ(p.world.driver.Block().RightButtonAutoMode, 1);
}

// A kept first run, then a second with mirrored touches answered No. Three blocks are sent: the
// first run's new values, the second run's direction-1 values, then the restore of the first run's
// values.
TEST(CalibrationScreen, ASecondRunStartsAfresh) {
    Panel p;
    p.Start();
    p.Script(Finger().TapCorners());
    p.world.ui.Answer(ui::vbYes);
    ASSERT_TRUE(p.Calibrate());
    // The panel was mounted mirrored after all: the second run finds it.
    Finger f;
    for (Point pt : {Point{900, 120}, Point{100, 120}, Point{100, 880}, Point{900, 880}}) f.Tap(pt);
    p.Script(f);
    p.world.ui.Answer(ui::vbNo);
    // The screen is made anew: what the first run hid or wrote is back as designed.
    bool fresh = false;
    p.world.ui.AtDoEvents(1, [&] {
        CalibrationForm& frm = p.frm();
        fresh = frm.picCalibration.Visible() && frm.lblMesg1.Visible() && !frm.lblMesg3.Visible() &&
                p.Pixel(15, 15) == ui::vbBlack && frm.picStat.BackColor() == ui::Rgb(255, 255, 255);
    });
    ASSERT_TRUE(p.Calibrate());
    EXPECT_TRUE(fresh);
    const auto sent = p.CalibrationsSent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].CalibrationData, (CalibrationValues{110, 523, 936, 103, 500, 897}));
    EXPECT_EQ(sent[1].PanelDirection, 1);
    EXPECT_EQ(sent[2].CalibrationData, kWorkedValues) << "the old values are the first run's";
    EXPECT_EQ(sent[2].PanelDirection, 0);
}

}  // namespace
}  // namespace qm
