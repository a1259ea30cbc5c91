// The double-click settings dialog ("/SDC"): what it opens with, when Apply is offered, what
// Apply, OK and Cancel do to Windows and the keys, the test picture, the icon's about box, and
// the artwork the test picture is drawn from.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common_ui/frm_about.h"
#include "startup/test_pictures.h"
#include "startup_run.h"

namespace qm::test {
namespace {

using Call = sim::SimSystemSettings::SetCall;

// A dialog run: the stored values and what Windows uses now, arranged before the start.
struct DialogRun : StartupRun {
    // Stores the speed, width and height in the product key first, then sets what the simulated
    // Windows reports. These setters leave the recorded set-call list empty, which is why a test
    // can expect no calls right after opening.
    DialogRun(std::uint32_t storedSpeed, std::uint32_t storedWidth, std::uint32_t storedHeight,
              std::uint32_t systemSpeed, std::int32_t systemWidth, std::int32_t systemHeight)
        : StartupRun(kSerialVariant, "/SDC") {
        StoreDoubleClick(storedSpeed, storedWidth, storedHeight);
        world.systemSettings.SetDoubleClickTime(systemSpeed);
        world.systemSettings.SetMetric(kSmCxDoubleClk, systemWidth);
        world.systemSettings.SetMetric(kSmCyDoubleClk, systemHeight);
    }
    // Windows and the store agree.
    DialogRun(std::uint32_t speed, std::uint32_t width, std::uint32_t height)
        : DialogRun(speed, width, height, speed, static_cast<std::int32_t>(width),
                    static_cast<std::int32_t>(height)) {}

    // In dialog mode Run returns 0 and leaves the form shown and the application running, so each
    // test goes on to drive the open dialog.
    void Start() {
        ASSERT_EQ(Run(), 0);
        ASSERT_TRUE(frm().Visible());
        ASSERT_FALSE(app.Ended());
    }
    // Returns the set calls in the order the program made them. Tests compare the whole list, so
    // an extra call or a reordered call fails.
    const std::vector<Call>& Calls() { return world.systemSettings.SetCalls(); }
};

// Windows matches the store (300, 20, 24). So the bars, the Speed/Width/Hight labels and the lblSi
// labels that show what Windows uses all read the same, and Apply starts withdrawn.
TEST(DoubleClickDialog, OpensWithTheStoredValuesWhatWindowsUsesAndThePictureOff) {
    DialogRun run(300, 20, 24);
    run.Start();
    StartupForm& f = run.frm();
    EXPECT_EQ(f.Caption(), run.Title());
    EXPECT_EQ(f.header.lblSystem.Caption(), "TouchScreen System Startup Version 7.0.COM");
    // The dialog layout is taller than the logon layout because the settings frames are shown.
    EXPECT_GT(f.Height(), StartupForm::kLogonHeight);
    for (ui::Widget* w : {static_cast<ui::Widget*>(&f.Frame1), static_cast<ui::Widget*>(&f.Frame2),
                          static_cast<ui::Widget*>(&f.Frame4), static_cast<ui::Widget*>(&f.Shape1)})
        EXPECT_TRUE(w->IsShowing()) << w->Name();

    EXPECT_EQ(f.hscTT.Value(), 300);
    EXPECT_EQ(f.hscWW.Value(), 20);
    EXPECT_EQ(f.hscHH.Value(), 24);
    EXPECT_EQ(f.lblTT.Caption(), "Speed: 300");
    EXPECT_EQ(f.lblWW.Caption(), "Width: 20");
    EXPECT_EQ(f.lblHH.Caption(), "Hight: 24");
    // The lblSi labels mirror what Windows reports, not the bar positions.
    EXPECT_EQ(f.lblSiTT.Caption(), "300");
    EXPECT_EQ(f.lblSiWW.Caption(), "20");
    EXPECT_EQ(f.lblSiHH.Caption(), "24");
    EXPECT_FALSE(f.cmdApply.Enabled());
    EXPECT_TRUE(run.Calls().empty()) << "opening changes nothing in Windows";

    // The test picture: off, centred in the test area, the on picture at the same place.
    EXPECT_TRUE(f.imgOFF.Visible());
    EXPECT_TRUE(f.imgOFF.Enabled());
    EXPECT_FALSE(f.imgON.Visible());
    EXPECT_FALSE(f.imgON.Enabled());
    EXPECT_EQ(f.picTest.BackColor(), ui::Rgb(250, 250, 250));
    // The picture is centred: left = (ScaleWidth − Width) / 2. For example, a 200-wide area and a
    // 40-wide picture give 80.
    EXPECT_DOUBLE_EQ(f.imgOFF.Left(), (f.picTest.ScaleWidth() - f.imgOFF.Width()) / 2);
    EXPECT_DOUBLE_EQ(f.imgOFF.Top(), (f.picTest.ScaleHeight() - f.imgOFF.Height()) / 2);
    // The on picture shares the off picture's position, so flipping between them never moves the
    // bulb.
    EXPECT_EQ(f.imgON.Left(), f.imgOFF.Left());
    EXPECT_EQ(f.imgON.Top(), f.imgOFF.Top());

    // The dialog's keys: Enter is OK, Esc is Cancel.
    EXPECT_EQ(f.DefaultButton(), &f.cmdOK);
    EXPECT_EQ(f.CancelButton(), &f.cmdCandel);
    EXPECT_EQ(f.cmdCandel.Caption(), "&Cancel");
    EXPECT_EQ(f.cmdOK.Caption(), "&OK");
    EXPECT_EQ(f.cmdApply.Caption(), "&Apply");
}

// Each case makes Windows differ from the store (500, 32, 32) in one value. Any difference enables
// Apply as soon as the dialog opens. Apply then sends the bar values, which still equal the stored
// ones.
TEST(DoubleClickDialog, ApplyIsOfferedAtOnceWhenWindowsUsesOtherValues) {
    struct Case {
        const char* what;
        std::uint32_t time;
        std::int32_t width, height;
        bool offered;
    };
    const Case cases[] = {
        {"Windows as stored", 500, 32, 32, false},
        {"time 400", 400, 32, 32, true},
        {"width 4", 500, 4, 32, true},
        {"height 33", 500, 32, 33, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogRun run(500, 32, 32, c.time, c.width, c.height);
        run.Start();
        StartupForm& f = run.frm();
        EXPECT_EQ(f.cmdApply.Enabled(), c.offered);
        if (!c.offered) continue;
        // Apply without moving a bar puts the stored values into Windows.
        ASSERT_TRUE(run.world.ui.Click(f.cmdApply));
        // Width and height are sent before the time, the same order the logon run uses.
        const std::vector<Call> calls = {{kSpiSetDoubleClkWidth, 32, 2},
                                         {kSpiSetDoubleClkHeight, 32, 2},
                                         {kSpiSetDoubleClickTime, 500, 2}};
        EXPECT_EQ(run.Calls(), calls);
        EXPECT_EQ(f.lblSiTT.Caption(), "500");
        EXPECT_EQ(f.lblSiWW.Caption(), "32");
        EXPECT_EQ(f.lblSiHH.Caption(), "32");
        // After a successful Apply the bars equal what Windows uses, so Apply is withdrawn again.
        EXPECT_FALSE(f.cmdApply.Enabled());
        EXPECT_TRUE(f.Visible()) << "Apply keeps the dialog open";
    }
}

// Apply tracks whether any bar differs from what Windows uses. Speed 500 → 501 (line step 1)
// enables it, and 501 → 500 withdraws it. Height's page step is 5, so PageRight moves it from 32
// to 37.
TEST(DoubleClickDialog, MovingABarAwayAndBackWithdrawsApplyAgain) {
    DialogRun run(500, 32, 32);
    run.Start();
    StartupForm& f = run.frm();
    sim::HeadlessUi& ui = run.world.ui;

    ASSERT_TRUE(ui.Scroll(f.hscTT, ui::ScrollAction::LineRight));
    EXPECT_EQ(f.lblTT.Caption(), "Speed: 501");
    EXPECT_TRUE(f.cmdApply.Enabled());
    ASSERT_TRUE(ui.Scroll(f.hscTT, ui::ScrollAction::LineLeft));
    EXPECT_EQ(f.lblTT.Caption(), "Speed: 500");
    EXPECT_FALSE(f.cmdApply.Enabled());

    ASSERT_TRUE(ui.Scroll(f.hscHH, ui::ScrollAction::PageRight));
    EXPECT_EQ(f.lblHH.Caption(), "Hight: 37");
    EXPECT_TRUE(f.cmdApply.Enabled());
    // Dragging the thumb shows each position as it passes and ends where it was.
    f.lblWW.SetCaption("");
    // The thumb passes 40 and 50 and is released at 32, the value Windows uses. Only the height
    // still differs, so PageLeft (37 → 32) withdraws Apply.
    ASSERT_TRUE(ui.DragThumb(f.hscWW, {40, 50, 32}));
    EXPECT_EQ(f.lblWW.Caption(), "Width: 32");
    ASSERT_TRUE(ui.Scroll(f.hscHH, ui::ScrollAction::PageLeft));
    EXPECT_FALSE(f.cmdApply.Enabled());
    ASSERT_TRUE(ui.DragThumb(f.hscWW, {41}));
    EXPECT_EQ(f.lblWW.Caption(), "Width: 41");
    EXPECT_TRUE(f.cmdApply.Enabled());
    // Scrolling and dragging only change the form; Windows is untouched until Apply.
    EXPECT_TRUE(run.Calls().empty()) << "nothing reaches Windows before Apply";
}

// Home puts the speed at 100 and the sizes at 0; End puts the speed at 900 and the sizes at 64.
// The extra page step past the end shows that the bar stops there, so exactly the end value is
// applied.
TEST(DoubleClickDialog, RangeEndsAreAppliedUnchanged) {
    struct Case {
        ui::ScrollAction speed, size;
        std::uint32_t speedValue, sizeValue;
    };
    const Case cases[] = {{ui::ScrollAction::Home, ui::ScrollAction::End, 100, 64},
                          {ui::ScrollAction::End, ui::ScrollAction::Home, 900, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedValue);
        DialogRun run(500, 32, 32);
        run.Start();
        StartupForm& f = run.frm();
        ASSERT_TRUE(run.world.ui.Scroll(f.hscTT, c.speed));
        ASSERT_TRUE(run.world.ui.Scroll(f.hscWW, c.size));
        ASSERT_TRUE(run.world.ui.Scroll(f.hscHH, c.size));
        // One more step past the end changes nothing.
        ASSERT_TRUE(run.world.ui.Scroll(f.hscTT, c.speed == ui::ScrollAction::Home
                                                     ? ui::ScrollAction::PageLeft
                                                     : ui::ScrollAction::PageRight));
        ASSERT_TRUE(run.world.ui.Click(f.cmdApply));
        const std::vector<Call> calls = {{kSpiSetDoubleClkWidth, c.sizeValue, 2},
                                         {kSpiSetDoubleClkHeight, c.sizeValue, 2},
                                         {kSpiSetDoubleClickTime, c.speedValue, 2}};
        EXPECT_EQ(run.Calls(), calls);
        // Apply also stores the applied values back in the product key as DWORDs.
        EXPECT_EQ(run.StoredDword("DoubleClickSpeed"), c.speedValue);
        EXPECT_EQ(run.StoredDword("DoubleClickWidth"), c.sizeValue);
        EXPECT_EQ(run.StoredDword("DoubleClickHeight"), c.sizeValue);
        EXPECT_EQ(f.lblSiTT.Caption(), std::to_string(c.speedValue));
        EXPECT_FALSE(f.cmdApply.Enabled());
    }
}

// After PageLeft the speed bar reads 450 (page step 50). Only OK with a change pending sends the
// three calls and stores 450. Enter acts as OK, and Esc acts as Cancel. Every way of closing ends
// the program and unloads the form.
TEST(DoubleClickDialog, OkAppliesOnlyWhatIsPendingAndCancelNothingBothEndTheProgram) {
    struct Case {
        const char* what;
        bool movePending;
        std::function<void(DialogRun&)> close;
        bool applied;
    };
    const Case cases[] = {
        {"OK, nothing pending", false, [](DialogRun& r) { r.world.ui.Click(r.frm().cmdOK); },
         false},
        {"Enter, nothing pending", false,
         [](DialogRun& r) { r.world.ui.PressKey(r.frm(), ui::vbKeyReturn); }, false},
        {"OK, a bar moved", true, [](DialogRun& r) { r.world.ui.Click(r.frm().cmdOK); }, true},
        {"Cancel, a bar moved", true, [](DialogRun& r) { r.world.ui.Click(r.frm().cmdCandel); },
         false},
        {"Esc, a bar moved", true,
         [](DialogRun& r) { r.world.ui.PressKey(r.frm(), ui::vbKeyEscape); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogRun run(500, 32, 32);
        run.Start();
        if (c.movePending) {
            ASSERT_TRUE(run.world.ui.Scroll(run.frm().hscTT, ui::ScrollAction::PageLeft));
        }
        c.close(run);
        EXPECT_TRUE(run.app.Ended());
        EXPECT_FALSE(run.frm().IsLoaded());
        if (c.applied) {
            EXPECT_EQ(run.Calls().size(), 3u);
            EXPECT_EQ(run.SystemTime(), 450u);
            EXPECT_EQ(run.StoredDword("DoubleClickSpeed"), 450u);
        } else {
            EXPECT_TRUE(run.Calls().empty());
            EXPECT_EQ(run.StoredDword("DoubleClickSpeed"), 500u);
            // An absent MouseValue means Windows' mouse key received no DoubleClickSpeed value at
            // all.
            EXPECT_FALSE(run.MouseValue("DoubleClickSpeed")) << "Windows' key untouched";
        }
        // Closing shows no message box in any of these cases.
        EXPECT_TRUE(run.world.ui.Boxes().empty());
        EXPECT_TRUE(run.world.driver.Opens().empty()) << "the dialog never opens the driver";
    }
}

// Windows uses time 400 against the stored 500, so Apply starts enabled and takes part in the Tab
// walk. After Alt+A applies, Apply is disabled and drops out of the walk.
TEST(DoubleClickDialog, KeyboardWalksTheScalesAndButtonsAndAltAApplies) {
    DialogRun run(500, 32, 32, 400, 32, 32);
    run.Start();
    StartupForm& f = run.frm();
    sim::HeadlessUi& ui = run.world.ui;
    // Tab follows the dialog from top to bottom and left to right, and wraps; Shift+Tab goes
    // back.
    const std::vector<std::string> expected = {"hscWW",    "hscHH", "cmdCandel", "cmdOK",
                                               "cmdApply", "hscTT", "hscWW"};
    f.hscTT.SetFocus();
    std::vector<std::string> order;
    // Seven Tabs from hscTT pass all six stops and wrap once, back to hscWW.
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(ui.PressKey(f, ui::vbKeyTab));
        order.push_back(f.ActiveControl() ? f.ActiveControl()->Name() : "(none)");
    }
    EXPECT_EQ(order, expected);
    // Shift+Tab from hscWW steps back to hscTT.
    ASSERT_TRUE(ui.PressKey(f, ui::vbKeyTab, ui::vbShiftMask));
    EXPECT_EQ(f.ActiveControl(), &f.hscTT);

    ASSERT_TRUE(ui.PressKey(f, 'A', ui::vbAltMask));
    EXPECT_EQ(run.SystemTime(), 500u) << "Alt+A is Apply";
    EXPECT_FALSE(f.cmdApply.Enabled());
    // With Apply withdrawn the walk skips it.
    f.cmdOK.SetFocus();
    ASSERT_TRUE(ui.PressKey(f, ui::vbKeyTab));
    EXPECT_EQ(f.ActiveControl(), &f.hscTT);
}

// Only the time call fails. The message names it with T. The lblSi labels are then read back from
// Windows, so the time shows the old 500, while the width shows the applied 31 (32 after one
// LineLeft).
TEST(DoubleClickDialog, FailedApplyShowsItsLettersAndRefreshesWhatWindowsUses) {
    DialogRun run(500, 32, 32);
    run.world.systemSettings.FailAction(kSpiSetDoubleClickTime);
    run.Start();
    StartupForm& f = run.frm();
    ASSERT_TRUE(run.world.ui.Scroll(f.hscTT, ui::ScrollAction::PageRight));
    ASSERT_TRUE(run.world.ui.Scroll(f.hscWW, ui::ScrollAction::LineLeft));
    run.world.ui.Answer(ui::vbOK);
    ASSERT_TRUE(run.world.ui.Click(f.cmdApply));
    ASSERT_EQ(run.world.ui.Boxes().size(), 1u);
    EXPECT_EQ(run.world.ui.Boxes()[0].text, "Fail to SetDoubleClock (T)!");
    EXPECT_EQ(run.world.ui.Boxes()[0].title, run.Title());
    EXPECT_EQ(f.lblSiTT.Caption(), "500") << "Windows kept its time";
    EXPECT_EQ(f.lblSiWW.Caption(), "31");
    // Apply is withdrawn even though the speed bar (550) still differs from Windows (500). A later
    // bar move, even one that ends where it began, enables Apply again.
    EXPECT_FALSE(f.cmdApply.Enabled());
    // Windows now differs from the applied values: a bar moved away and back offers Apply again.
    ASSERT_TRUE(run.world.ui.Scroll(f.hscHH, ui::ScrollAction::LineLeft));
    ASSERT_TRUE(run.world.ui.Scroll(f.hscHH, ui::ScrollAction::LineRight));
    EXPECT_TRUE(f.cmdApply.Enabled());
}

// The dialog loads value by value as the logon run does: an out-of-range value opens at its
// scale's nearer end, an unreadable one at its default, the rest as stored; Windows uses
// none of that yet, so Apply is offered and sends exactly what the bars show.
TEST(DoubleClickDialog, StoredValuesOpenOneByOneClampedOrDefaulted) {
    // The stored speed 5000 clamps to 900. The height 0xFFFFFFFF, read unsigned, clamps to 64. The
    // width is then replaced by the text "7", which is not a DWORD, so it opens at its default of
    // 32 rather than 7.
    DialogRun run(5000, 7, 0xFFFFFFFFu, 500, 32, 32);
    run.world.registry.PutString(kHkeyLocalMachine, run.world.ProductKey(), "DoubleClickWidth",
                                 "7");
    run.Start();
    StartupForm& f = run.frm();
    EXPECT_EQ(f.hscTT.Value(), 900);
    EXPECT_EQ(f.hscWW.Value(), 32);
    EXPECT_EQ(f.hscHH.Value(), 64);
    EXPECT_EQ(f.lblHH.Caption(), "Hight: 64");
    ASSERT_TRUE(f.cmdApply.Enabled());
    ASSERT_TRUE(run.world.ui.Click(f.cmdApply));
    const std::vector<Call> calls = {{kSpiSetDoubleClkWidth, 32, 2},
                                     {kSpiSetDoubleClkHeight, 64, 2},
                                     {kSpiSetDoubleClickTime, 900, 2}};
    EXPECT_EQ(run.Calls(), calls);
    // Applying writes the width back as a DWORD, replacing the text value.
    EXPECT_EQ(run.StoredDword("DoubleClickWidth"), std::optional<std::uint32_t>(32));
}

// Double-clicking the visible picture swaps it for the other one. It also switches the test area's
// background between (250,250,250) and (0,0,255). A second double-click restores the first state
// exactly.
TEST(DoubleClickDialog, DoubleClickFlipsTheTestPictureAndItsBackground) {
    DialogRun run(500, 32, 32);
    run.Start();
    StartupForm& f = run.frm();
    sim::HeadlessUi& ui = run.world.ui;
    // The corner of the test area shows the background; the centre shows the bulb.
    auto corner = [&] { return ui.Render(f.picTest).At(1, 1); };
    auto centre = [&] {
        ui::Surface s = ui.Render(f.picTest);
        return s.At(s.Width() / 2, s.Height() / 2);
    };
    EXPECT_EQ(corner(), ui::Rgb(250, 250, 250));
    const ui::Color offCentre = centre();
    EXPECT_NE(offCentre, ui::Rgb(250, 250, 250));

    // The hidden on picture is also disabled, so the simulated UI reports the double-click as not
    // delivered.
    EXPECT_FALSE(ui.DblClick(f.imgON)) << "the hidden picture takes no input";
    ASSERT_TRUE(ui.DblClick(f.imgOFF));
    EXPECT_TRUE(f.imgON.Visible());
    EXPECT_TRUE(f.imgON.Enabled());
    EXPECT_FALSE(f.imgOFF.Visible());
    EXPECT_FALSE(f.imgOFF.Enabled());
    EXPECT_EQ(f.picTest.BackColor(), ui::Rgb(0, 0, 255));
    EXPECT_EQ(corner(), ui::Rgb(0, 0, 255));
    EXPECT_NE(centre(), offCentre);

    ASSERT_TRUE(ui.DblClick(f.imgON));
    EXPECT_TRUE(f.imgOFF.Visible());
    EXPECT_FALSE(f.imgON.Visible());
    EXPECT_EQ(corner(), ui::Rgb(250, 250, 250));
    EXPECT_EQ(centre(), offCentre);
    EXPECT_TRUE(run.Calls().empty());
}

// The about box as the suite's carries it: it hands the window back when it closes.
struct AboutProbe : ui::Form {
    // The probe is built under the form name frmAbout, so UseAboutForm can put it in place of the
    // suite's about box. It records the mouse pointer and whether the main form was visible when
    // it loaded.
    explicit AboutProbe(StartupProgram& sp) : ui::Form(sp.app, "frmAbout"), sp(sp) {}
    void Form_Load() override {
        pointerAtLoad = sp.app.screen.MousePointer();
        dialogShownAtLoad = sp.frmMain().Visible();
    }
    // Closing the probe shows the main form again, which is what lets the dialog come back.
    void Form_Unload(bool&) override { sp.ShowMainWindow(); }
    StartupProgram& sp;
    int pointerAtLoad = -1;
    bool dialogShownAtLoad = true;
};

// Double-clicking the header icon hides the dialog first, shows the hourglass while the about box
// loads, and restores the default pointer afterwards. Unloading the about box shows the dialog
// again without ending the program.
TEST(DoubleClickDialog, IconDoubleClickSwapsTheDialogForTheAboutBoxAndBack) {
    DialogRun run(500, 32, 32);
    AboutProbe about(run.program);
    run.program.UseAboutForm(about);
    run.Start();
    StartupForm& f = run.frm();
    ASSERT_TRUE(run.world.ui.DblClick(f.header.imgIcon));
    EXPECT_TRUE(about.Visible());
    EXPECT_FALSE(about.dialogShownAtLoad) << "the dialog hides first";
    EXPECT_EQ(about.pointerAtLoad, ui::vbHourglass);
    EXPECT_EQ(run.app.screen.MousePointer(), ui::vbDefault);
    EXPECT_FALSE(f.Visible());
    about.Unload();
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(run.app.Ended());
}

// Without a probe, the program uses the suite's AboutForm. That form takes this program's header
// line, the vendor name from the installed product data, and the same icon picture.
TEST(DoubleClickDialog, IconOpensTheSuitesAboutBoxWithThisProgramsHeader) {
    DialogRun run(500, 32, 32);
    run.Start();
    StartupForm& f = run.frm();
    ASSERT_TRUE(run.world.ui.DblClick(f.header.imgIcon));
    auto* about = dynamic_cast<AboutForm*>(&run.program.frmAbout());
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->Visible());
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(about->Caption(), " About");
    EXPECT_EQ(about->header.lblSystem.Caption(), "TouchScreen System Startup Version 7.0.COM");
    EXPECT_EQ(about->header.lblOemTitle.Caption(), "Acme Kiosks") << "the product data's vendor";
    EXPECT_EQ(about->header.imgIcon.GetPicture(), f.header.imgIcon.GetPicture());
    // The about box's OK unloads only the about box; the dialog returns and keeps running.
    ASSERT_TRUE(run.world.ui.Click(about->cmdOK));
    EXPECT_FALSE(about->IsLoaded());
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(run.app.Ended()) << "closing the about box leaves the dialog running";
}

// Both pictures share one size, have a transparent corner at (0, Height−1) and an opaque centre.
// They must differ in more than a quarter of their pixels, for example in over 2,500 of a 100×100
// picture.
TEST(TestPictures, TwoBulbsOfOneSizeOverTheBackground) {
    const ui::PicturePtr on = TestPictureOn();
    const ui::PicturePtr off = TestPictureOff();
    ASSERT_TRUE(on && off);
    EXPECT_EQ(on->Width(), off->Width());
    EXPECT_EQ(on->Height(), off->Height());
    EXPECT_FALSE(on->Opaque(0, off->Height() - 1)) << "the background shows at the corners";
    EXPECT_TRUE(on->Opaque(on->Width() / 2, on->Height() / 2));
    int differing = 0;
    for (int y = 0; y < on->Height(); ++y)
        for (int x = 0; x < on->Width(); ++x)
            if (on->Opaque(x, y) != off->Opaque(x, y) || on->At(x, y) != off->At(x, y)) ++differing;
    EXPECT_GT(differing, on->Width() * on->Height() / 4) << "the two states look different";
}

// The accepted form has a header of four numbers (width, height, colour count, characters per
// pixel). Then comes one line per colour with a #RRGGBB value or None, then exactly height rows of
// width characters. Each failing case breaks one of these rules and must give a null picture.
TEST(TestPictures, PixelMapsOtherThanTheExpectedFormGiveNoPicture) {
    struct Case {
        const char* what;
        std::vector<const char*> lines;
        bool decodes;
    };
    const Case cases[] = {
        {"good", {"2 2 2 1", "a c #FF0000", "  c None", "a ", " a"}, true},
        {"empty", {}, false},
        {"null line", {"2 1 1 1", "a c #FF0000", nullptr}, false},
        {"two characters a pixel", {"2 1 1 2", "aa c #FF0000", "aaaa"}, false},
        {"header with a sign", {"-2 1 1 1", "a c #FF0000", "aa"}, false},
        {"header number too long", {"999999 1 1 1", "a c #FF0000", "a"}, false},
        {"header with extra field", {"1 1 1 1 0", "a c #FF0000", "a"}, false},
        {"short row", {"2 1 1 1", "a c #FF0000", "a"}, false},
        {"long row", {"2 1 1 1", "a c #FF0000", "aaa"}, false},
        {"unknown colour character", {"2 1 1 1", "a c #FF0000", "ab"}, false},
        {"bad hex", {"1 1 1 1", "a c #FF00G0", "a"}, false},
        {"named colour", {"1 1 1 1", "a c red", "a"}, false},
        {"colour defined twice", {"1 1 2 1", "a c #FF0000", "a c #00FF00", "a"}, false},
        {"missing row", {"1 2 1 1", "a c #FF0000", "a"}, false},
        {"extra row", {"1 1 1 1", "a c #FF0000", "a", "a"}, false},
        {"zero size", {"0 0 1 1", "a c #FF0000"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The line count is passed separately from the lines, so the null-line case puts a null
        // entry inside the counted range.
        const ui::PicturePtr p = PictureFromXpm(c.lines.data(), c.lines.size());
        EXPECT_EQ(p != nullptr, c.decodes);
        if (p) {
            // In the good case 'a' is red and the space is None. So row "a " gives an opaque red
            // pixel followed by a transparent one.
            EXPECT_EQ(p->At(0, 0), ui::Rgb(255, 0, 0));
            EXPECT_TRUE(p->Opaque(0, 0));
            EXPECT_FALSE(p->Opaque(1, 0));
        }
    }
}

}  // namespace
}  // namespace qm::test
