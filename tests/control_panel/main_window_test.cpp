/*
 * Tests the control panel's main window in a simulated world of one hardware build at a time: the
 * start-up failures and their boxes, the second-instance path, the captions and status lines, the
 * layout each build gets, the calibration list and its registry value, the support button, the
 * gestures that open each window, the branding, and PrepareDialog. Each test builds a Panel, which
 * installs product data and fills the driver's parameter block, then calls Start to run the
 * panel's start-up. Gestures go through world.ui. StubForm and ProbeForm are put into the panel's
 * form slots with UseForm, so a test can see which form a gesture opens and what held while it
 * loaded.
 */
#include <gtest/gtest.h>

#include "common_ui/product_icon.h"
#include "panel_fixture.h"

namespace qm {
namespace {

// Every start-up failure box carries these flags; the failure test compares each box against them.
constexpr int kErrorFlags = ui::vbCritical | ui::vbSystemModal;
const char* const kInstall = paneltest::kInstallFolder;

// One control panel run in a simulated world of one hardware build.
struct Panel : paneltest::PanelRun {
    // Each field set here decodes to a valid label, so Start succeeds unless a test changes one.
    // For example, BaudRateIndex 4 shows as 9600, speeds 10 and 20 show as 50% and 100%, and
    // PowerDownTime 9 shows as 1 Min. 30 Sec. Passing installed=false skips the product data,
    // which reaches the missing-key failure.
    explicit Panel(const Variant& v, bool installed = true) : PanelRun(v) {
        if (installed) world.InstallProductData(kInstall);
        DriverParameterBlock& b = world.driver.Block();
        b.ComPort = 1;
        b.BasePort = 0x3F8;
        b.Irq = 4;
        b.BaudRateIndex = 4;
        b.VirtualButton = 4;
        b.RightButtonFunction = 1;
        b.RightButtonAutoMode = 1;
        b.FeedbackSound = 4;
        b.Sensitivity = 127;
        b.MouseHSpeed = 10;
        b.MouseVSpeed = 20;
        b.MouseAcceleration = 2;
        b.PowerDownTime = 9;
    }
    int Start() { return cp.Run(); }
    MainForm& frm() { return cp.frmMain(); }
    std::string Caption() const { return ControlPanel::Title(world.variant); }
    // Reads the mode from this build's own product key, and is empty when the value is absent or
    // cannot be read as a DWORD.
    std::optional<std::uint32_t> StoredMode() const {
        return world.registry.ReadDword(kHkeyLocalMachine, world.ProductKey(), "CalibrationMode");
    }
};

// A dialog of a later step, standing in so a test sees which form a gesture opens.
struct StubForm : ui::Form {
    StubForm(ui::Application& app, const char* name) : ui::Form(app, name) {}
};

// A form's slot in the control panel and the form's name, for the tables of gestures.
#define OPENS(form) &ControlPanel::Forms::form, #form

// A dialog that notes, while it loads, the pointer and whether the main window still shows.
struct ProbeForm : ui::Form {
    // Keeps a reference to the panel so Form_Load can read the screen pointer and the main
    // window's state while the load is under way.
    ProbeForm(ControlPanel& cp, const char* name) : ui::Form(cp.app, name), cp(cp) {}
    // Records the load count, the pointer and whether the main window is still visible, all at
    // load time. The test uses them to check that the hourglass was up and whether the main window
    // was hidden before or after this form loaded.
    void Form_Load() override {
        ++loads;
        pointerAtLoad = cp.app.screen.MousePointer();
        mainShownAtLoad = cp.frmMain().Visible();
    }
    ControlPanel& cp;
    int loads = 0;
    int pointerAtLoad = -1;
    bool mainShownAtLoad = false;
};

// A settings dialog built as every one of them is: the branding header, the icon box, and
// PrepareDialog at the end of its load handler.
struct PreparedDialog : ui::Form {
    // Sets design values that PrepareDialog must replace or keep. The 6000 x 4500 size decides
    // where the form is centred. The system line at 10,40 stays there unless a logo moves it. The
    // 780 x 780 icon box and the 480 x 300 image decide where the icon is centred.
    explicit PreparedDialog(ControlPanel& cp) : ui::Form(cp.app, "frmFeedbackSound"), cp(cp) {
        SetBorderStyle(ui::vbFixedSingle);
        Move(0, 0, 6000, 4500);
        SetCaption("design caption");
        header.picLogo.Move(480, 360, 4000, 780);
        header.picLogo.SetScaleMode(ui::vbPixels);
        header.picLogo.SetBorderStyle(ui::vbBSNone);
        header.lblOemTitle.Move(0, 0, 196, 31);
        header.lblOemTitle.SetCaption("design title");
        header.lblOemTitle.SetFont({"Arial", 18, true, true, false});
        header.lblSystem.Move(10, 40, 207, 13);
        header.lblSystem.SetCaption("design system line");
        header.picIcon.Move(4800, 360, 780, 780);
        header.picIcon.SetBorderStyle(ui::vbBSNone);
        header.imgIcon.Move(0, 0, 480, 300);
    }
    // PrepareDialog runs inside the load handler, so it sees the main window exactly as Start left
    // it.
    void Form_Load() override { PrepareDialog(cp, *this, header); }
    ControlPanel& cp;
    BrandedHeader header{*this};
};

// Both hardware builds, so the start tests run each case once per build.
const Variant* const kBuilds[] = {&kSerialVariant, &kPs2Variant};

TEST(MainWindowStart, FailurePathsShowTheirBoxAndEnd) {
    struct Case {
        const char* what;
        std::function<void(Panel&)> arrange;
        std::string text;     // empty: no box
        bool titleIsCaption;  // else the application title (the same text here)
        bool driverOpened;    // an open was attempted
    };
    // The cases are built inside the loop because the missing-driver text names the current
    // build's driver file.
    for (const Variant* v : kBuilds) {
        const std::string driverFile = DriverFileName(*v);
        const Case cases[] = {
            {"second instance, running window not found",
             [](Panel& p) { p.app.SetPrevInstance(true); },
             "Application is running!\r\rPlease find and select the running window from Taskbar.",
             true, false},
            {"vendor data missing",
             [](Panel& p) {
                 p.world.registry.RemoveValue(kHkeyLocalMachine, p.world.ProductKey(),
                                              "SystemPath");
             },
             "Fail to load data from Register File!", true, false},
            {"driver missing", [](Panel& p) { p.world.driver.SetPresent(false); },
             "Fail to open " + driverFile + "!", false, true},
            {"no controller", [](Panel& p) { p.world.driver.Block().ComPort = 0; },
             "TouchScreen Controller Not Found!", true, true},
            {"parameter read fails",
             [](Panel& p) { p.world.driver.FailRequest(IOCTL_TOUCH_GET_PARAMETERS); },
             "TouchScreen Controller Not Found!", true, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(v->variantName) + ": " + c.what);
            Panel p(*v);
            c.arrange(p);
            // The prepared OK answer closes the one expected box, so Start can return the
            // start-failed code.
            p.world.ui.Answer(ui::vbOK);
            EXPECT_EQ(p.Start(), kControlPanelExitStartFailed);
            EXPECT_TRUE(p.app.Ended());
            EXPECT_FALSE(p.frm().IsLoaded());
            ASSERT_EQ(p.world.ui.Boxes().size(), 1u);
            const auto& box = p.world.ui.Boxes()[0];
            EXPECT_EQ(box.text, c.text);
            EXPECT_EQ(box.flags, kErrorFlags);
            EXPECT_EQ(box.title, c.titleIsCaption ? p.Caption() : p.app.Title());
            EXPECT_EQ(p.world.ui.Beeps(), 1);
            // Only the failures that come after the registry data has been read attempt to open
            // the driver. The second instance and the missing vendor data never try.
            EXPECT_EQ(p.world.driver.Opens().size(), c.driverOpened ? 1u : 0u);
            EXPECT_EQ(p.world.driver.OpenHandleCount(), 0u) << "the handle is closed on exit";
            EXPECT_EQ(p.world.registry.OpenHandleCount(), 0u);
        }
        // Without any product data the key itself is absent. Start shows the same box as for a
        // missing SystemPath value and never opens the driver.
        SCOPED_TRACE("product key missing");
        Panel p(*v, /*installed=*/false);
        p.world.ui.Answer(ui::vbOK);
        EXPECT_EQ(p.Start(), kControlPanelExitStartFailed);
        ASSERT_EQ(p.world.ui.Boxes().size(), 1u);
        EXPECT_EQ(p.world.ui.Boxes()[0].text, "Fail to load data from Register File!");
        EXPECT_TRUE(p.world.registry.HasKey(kHkeyLocalMachine, p.world.ProductKey()))
            << "opening the key creates it";
        EXPECT_TRUE(p.world.driver.Opens().empty());
    }
}

// The search skips the window with another title and the child window, even though the child
// carries the caption. It then brings forward only the top-level window whose title matches. No
// box is shown and no driver open happens, yet Start still returns the start-failed code.
TEST(MainWindowStart, SecondInstanceBringsTheRunningWindowForward) {
    for (const Variant* v : kBuilds) {
        Panel p(*v);
        p.app.SetPrevInstance(true);
        p.world.windows.Add("Some Other Window");
        p.world.windows.Add(p.Caption(), /*parent=*/0x500);  // a child window is skipped
        const WindowHandle running = p.world.windows.Add(p.Caption());
        EXPECT_EQ(p.Start(), kControlPanelExitStartFailed);
        EXPECT_TRUE(p.world.ui.Boxes().empty());
        const std::vector<sim::WindowCall> expected = {
            {sim::WindowCallKind::SetForeground, running},
            {sim::WindowCallKind::BringToTop, running}};
        EXPECT_EQ(p.world.windows.Calls(), expected);
        EXPECT_TRUE(p.world.driver.Opens().empty());
    }
}

TEST(MainWindowStart, CaptionSystemLineAndStatusLinesOfBothBuilds) {
    {
        Panel p(kSerialVariant);
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        MainForm& f = p.frm();
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(f.Caption(), " TouchScreen Control Panel #QM-COM");
        EXPECT_EQ(f.header.lblSystem.Caption(), "TouchScreen Control Panel Version 7.0.COM");
        // BasePort 0x3F8 is printed as four hex digits, and BaudRateIndex 4 shows as 9600 inside
        // the serial settings.
        EXPECT_EQ(f.lblSerialPort.Caption(), "COM1, Port=03F8, IRQ=4, (9600,N,8,1)");
        EXPECT_EQ(f.lblSleepTime.Caption(), "Power Down When Idle  1 Min.  30 Sec.");
        EXPECT_EQ(f.lblVirtualButton.Caption(), "Drag Drop Mode, RBF Enable ( Automatic Mode )");
        // The caption doubles the ampersand so the label shows a literal one rather than an
        // access-key underline.
        EXPECT_EQ(f.lblFeedbackSound.Caption(), "Both Touch Down && Lift Off");
        EXPECT_EQ(f.lblFeedbackSound.DisplayText(), "Both Touch Down & Lift Off");
        EXPECT_EQ(f.lblSensitivity.Caption(), "Level 0");
        EXPECT_EQ(f.lblMouseSpeed.Caption(), "HS=50%, VS=100%, Acceleration=Medium");
        // KeyPreview is on in the serial build and off in the PS/2 build. This matches Ctrl+J
        // opening mouse speed only in the serial build.
        EXPECT_TRUE(f.KeyPreview());
        EXPECT_EQ(p.app.screen.MousePointer(), ui::vbDefault);
        EXPECT_TRUE(p.world.ui.Boxes().empty());
        // A normal start sends exactly one request to the driver: the parameter read.
        EXPECT_EQ(p.world.driver.Codes(), std::vector<std::uint32_t>{IOCTL_TOUCH_GET_PARAMETERS});
    }
    {
        Panel p(kPs2Variant);
        // With bypass set, the mouse speed line shows the bypass text in place of speeds and
        // acceleration.
        p.world.driver.Block().MouseBypass = 1;
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        MainForm& f = p.frm();
        EXPECT_EQ(f.Caption(), " TouchScreen Control Panel #QM-PS2");
        EXPECT_EQ(f.header.lblSystem.Caption(), "TouchScreen Control Panel Version 7.0.PS2");
        EXPECT_EQ(f.lblSerialPort.Caption(), "TouchScreen or Mouse found on PS/2 port");
        EXPECT_EQ(f.lblSleepTime.Caption(), "Disable Power Down Function") << "left at its design";
        EXPECT_EQ(f.lblMouseSpeed.Caption(), "Enable Bypass Mode");
        EXPECT_FALSE(f.KeyPreview());
    }
}

// Each out-of-range byte is shown as Invalid# followed by its value, inside the label it belongs
// to.
TEST(MainWindowStart, DriverBytesOutOfRangeShowAsInvalid) {
    Panel p(kSerialVariant);
    DriverParameterBlock& b = p.world.driver.Block();
    b.BaudRateIndex = 12;
    b.VirtualButton = 0;
    b.RightButtonFunction = 7;
    b.RightButtonAutoMode = 255;
    b.FeedbackSound = 200;
    b.MouseAcceleration = 5;
    b.PowerDownTime = 255;
    ASSERT_EQ(p.Start(), kControlPanelExitNormal);
    MainForm& f = p.frm();
    EXPECT_EQ(f.lblSerialPort.Caption(), "COM1, Port=03F8, IRQ=4, (Invalid#12,N,8,1)");
    // VirtualButton 0 turns the whole virtual button line invalid, and all three button bytes are
    // listed comma-separated.
    EXPECT_EQ(f.lblVirtualButton.Caption(), "Invalid#0,7,255");
    EXPECT_EQ(f.lblFeedbackSound.Caption(), "Invalid#200");
    EXPECT_EQ(f.lblMouseSpeed.Caption(), "HS=50%, VS=100%, Acceleration=Invalid#5");
    // PowerDownTime counts tens of seconds and gets no Invalid marker: 255 gives 2550 s, shown as
    // 42 Min. 30 Sec.
    EXPECT_EQ(f.lblSleepTime.Caption(), "Power Down When Idle  42 Min.  30 Sec.");
}

TEST(MainWindowLayout, SerialBuildHidesTheMouseSpeedRowAndMovesRowsUp) {
    Panel p(kSerialVariant);
    // The height is read before Start because Start changes it.
    const double designHeight = p.frm().Height();
    ASSERT_EQ(p.Start(), kControlPanelExitNormal);
    MainForm& f = p.frm();
    for (ui::Widget* w :
         {static_cast<ui::Widget*>(&f.cmdMouseSpeed), static_cast<ui::Widget*>(&f.shpMouseSpeed),
          static_cast<ui::Widget*>(&f.lblMouseSpeed)}) {
        EXPECT_FALSE(w->Visible()) << w->Name();
        EXPECT_FALSE(w->Enabled()) << w->Name();
    }
    // With the mouse speed row hidden, the sleep row moves up to 3300, with its label 120 lower.
    // The bottom row lands at 3900, and the form loses the same 600 twips.
    EXPECT_EQ(f.cmdSleepTime.Top(), 3300);
    EXPECT_EQ(f.shpSleepTime.Top(), 3300);
    EXPECT_EQ(f.lblSleepTime.Top(), 3420);
    for (ui::Widget* w :
         {static_cast<ui::Widget*>(&f.cmdCalibration), static_cast<ui::Widget*>(&f.shpCalibration),
          static_cast<ui::Widget*>(&f.cmdSupport), static_cast<ui::Widget*>(&f.cmdExit)})
        EXPECT_EQ(w->Top(), 3900) << w->Name();
    EXPECT_EQ(f.cboCalibration.Top(), 3960);
    EXPECT_EQ(f.Height(), designHeight - 600);
    EXPECT_TRUE(f.cmdSerialPort.Visible());
    EXPECT_FALSE(f.shpDetection.Visible());
    EXPECT_FALSE(f.lblDetection.Visible());
}

TEST(MainWindowLayout, Ps2BuildShowsDetectionInPlaceOfTheSerialPortButton) {
    Panel p(kPs2Variant);
    const double designHeight = p.frm().Height();
    ASSERT_EQ(p.Start(), kControlPanelExitNormal);
    MainForm& f = p.frm();
    for (ui::Widget* w :
         {static_cast<ui::Widget*>(&f.cmdSerialPort), static_cast<ui::Widget*>(&f.cmdSleepTime),
          static_cast<ui::Widget*>(&f.shpSleepTime), static_cast<ui::Widget*>(&f.lblSleepTime)}) {
        EXPECT_FALSE(w->Visible()) << w->Name();
        EXPECT_FALSE(w->Enabled()) << w->Name();
    }
    // In the PS/2 build the sleep row goes instead of the mouse speed row, so the rows below end
    // at the same tops and the form again loses 600 twips.
    EXPECT_TRUE(f.shpDetection.Visible());
    EXPECT_TRUE(f.lblDetection.Visible());
    EXPECT_EQ(f.shpDetection.Left(), 480);
    EXPECT_EQ(f.shpDetection.Top(), 1500);
    EXPECT_EQ(f.lblDetection.Left(), 960);
    EXPECT_EQ(f.lblDetection.Top(), 1620);
    EXPECT_TRUE(f.cmdMouseSpeed.Visible());
    EXPECT_EQ(f.cmdMouseSpeed.Top(), 3300);
    EXPECT_EQ(f.cmdCalibration.Top(), 3900);
    EXPECT_EQ(f.cmdExit.Top(), 3900);
    EXPECT_EQ(f.cboCalibration.Top(), 3960);
    EXPECT_EQ(f.Height(), designHeight - 600);
}

TEST(MainWindowCalibrationList, StoredModeSelectsAndIsWrittenBack) {
    struct Case {
        std::optional<std::uint32_t> stored;
        bool storedAsText;
        int selected;
    };
    // Only a DWORD 1 selects the second mode. An absent value, 0, 5, 0xFFFFFFFF and the text "1"
    // all select index 0. Start writes the selection back as a DWORD, so any invalid or text value
    // is replaced by 0.
    const Case cases[] = {
        {std::nullopt, false, 0}, {0u, false, 0},          {1u, false, 1},
        {5u, false, 0},           {0xFFFFFFFFu, false, 0}, {1u, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        Panel p(kSerialVariant);
        if (c.stored && c.storedAsText)
            p.world.registry.PutString(kHkeyLocalMachine, p.world.ProductKey(), "CalibrationMode",
                                       "1");
        else if (c.stored)
            p.world.registry.PutDword(kHkeyLocalMachine, p.world.ProductKey(), "CalibrationMode",
                                      *c.stored);
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        ui::ComboBox& cbo = p.frm().cboCalibration;
        ASSERT_EQ(cbo.ListCount(), 2);
        EXPECT_EQ(cbo.List(0), " 4 points, mode 1");
        EXPECT_EQ(cbo.List(1), " 4 points, mode 2");
        EXPECT_EQ(cbo.ListIndex(), c.selected);
        EXPECT_EQ(p.StoredMode(), static_cast<std::uint32_t>(c.selected));
        // The panel's store holds the same index as the list.
        EXPECT_EQ(p.cp.store.CalibrationMode, c.selected);
    }
}

TEST(MainWindowCalibrationList, PickingAModeStoresIt) {
    Panel p(kPs2Variant);
    ASSERT_EQ(p.Start(), kControlPanelExitNormal);
    // A pick writes the new mode into this build's key straight away.
    ASSERT_TRUE(p.world.ui.Pick(p.frm().cboCalibration, 1));
    EXPECT_EQ(p.StoredMode(), 1u);
    // The serial build's key is a different one and stays untouched.
    EXPECT_FALSE(p.world.registry.ReadDword(
        kHkeyLocalMachine, "SOFTWARE\\Vestamorel\\TouchScreen\\QM-COM", "CalibrationMode"));
}

TEST(MainWindowCalibrationList, AFailedWriteIsIgnoredAndThePickStaysForThisRun) {
    Panel p(kSerialVariant);
    p.world.registry.PutDword(kHkeyLocalMachine, p.world.ProductKey(), "CalibrationMode", 1);
    // This makes every write of CalibrationMode fail, so the pick below cannot reach the registry.
    p.world.registry.FailCall(SimRegistry::Call::SetValue, 5, "CalibrationMode");
    ASSERT_EQ(p.Start(), kControlPanelExitNormal);
    EXPECT_EQ(p.frm().cboCalibration.ListIndex(), 1);
    ASSERT_TRUE(p.world.ui.Pick(p.frm().cboCalibration, 0));
    EXPECT_EQ(p.frm().cboCalibration.ListIndex(), 0);
    // The failed write shows no box and still keeps the pick in the store for the rest of this
    // run.
    EXPECT_EQ(p.cp.store.CalibrationMode, 0);
    EXPECT_EQ(p.StoredMode(), 1u) << "the refused write changed nothing";
    EXPECT_TRUE(p.world.ui.Boxes().empty());
    EXPECT_TRUE(p.frm().Visible());
    EXPECT_EQ(p.world.registry.OpenHandleCount(), 0u);
}

TEST(MainWindowSupportButton, VendorFilesDecideItsLook) {
    struct Case {
        bool cut, bmp;
        const char* caption;
        bool enabled;
        const char* opens;
    };
    // The cut file disables the button with an empty caption, whatever the bitmap. Without the cut
    // file, the bitmap selects the support caption and form, and its absence selects About.
    const Case cases[] = {
        {true, true, "", false, nullptr},
        {true, false, "", false, nullptr},
        {false, true, "S&upport", true, "frmSupport"},
        {false, false, "&About", true, "frmAbout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("cut ") + (c.cut ? "yes" : "no") + ", bmp " +
                     (c.bmp ? "yes" : "no"));
        Panel p(kSerialVariant);
        StubForm support(p.app, "frmSupport"), about(p.app, "frmAbout");
        p.cp.UseForm(&ControlPanel::Forms::frmSupport, support);
        p.cp.UseForm(&ControlPanel::Forms::frmAbout, about);
        if (c.cut) p.world.files.AddFile(std::string(kInstall) + "\\qmvender.cut");
        if (c.bmp) p.world.files.AddFile(std::string(kInstall) + "\\QMVender.Bmp");
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        EXPECT_EQ(p.frm().cmdSupport.Caption(), c.caption);
        EXPECT_EQ(p.frm().cmdSupport.Enabled(), c.enabled);
        // Click reports false on the disabled button, and nothing opens.
        EXPECT_EQ(p.world.ui.Click(p.frm().cmdSupport), c.opens != nullptr);
        if (c.opens) {
            EXPECT_TRUE(p.cp.FindForm(c.opens)->Visible());
            EXPECT_FALSE(p.frm().Visible());
        }
    }
}

TEST(MainWindowGestures, CtrlJOpensMouseSpeedOnlyInTheSerialBuild) {
    for (const Variant* v : kBuilds) {
        SCOPED_TRACE(std::string(v->variantName));
        Panel p(*v);
        StubForm mouseSpeed(p.app, "frmMouseSpeed");
        p.cp.UseForm(&ControlPanel::Forms::frmMouseSpeed, mouseSpeed);
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        // Ctrl+Shift+J and a plain J open nothing; only Ctrl alone with J counts.
        p.world.ui.PressKey(p.frm(), ui::vbKeyJ, ui::vbCtrlMask | ui::vbShiftMask);
        p.world.ui.PressKey(p.frm(), ui::vbKeyJ, 0);
        EXPECT_FALSE(mouseSpeed.IsLoaded()) << "only Ctrl alone with J";
        p.world.ui.PressKey(p.frm(), ui::vbKeyJ, ui::vbCtrlMask);
        // In the PS/2 build, Ctrl+J leaves the main window showing and opens nothing.
        EXPECT_EQ(mouseSpeed.Visible(), !v->isPs2);
        EXPECT_EQ(p.frm().Visible(), v->isPs2);
    }
}

TEST(MainWindowGestures, MiddleButtonWithExactlyShiftCtrlOnExitOpensTheDrawingTest) {
    // No modifier, Shift alone, Ctrl alone, and Shift+Ctrl with Alt added all fail. The right
    // button with exactly Shift+Ctrl fails too.
    const int shifts[] = {0, ui::vbShiftMask, ui::vbCtrlMask,
                          ui::vbShiftMask | ui::vbCtrlMask | ui::vbAltMask};
    for (int shift : shifts) {
        Panel p(kSerialVariant);
        StubForm test(p.app, "frmTest");
        p.cp.UseForm(&ControlPanel::Forms::frmTest, test);
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        p.world.ui.MouseDown(p.frm().cmdExit, ui::vbMiddleButton, shift);
        p.world.ui.MouseDown(p.frm().cmdExit, ui::vbRightButton, ui::vbShiftMask | ui::vbCtrlMask);
        EXPECT_FALSE(test.IsLoaded()) << "shift " << shift;
        EXPECT_TRUE(p.frm().Visible());
    }
    Panel p(kSerialVariant);
    StubForm test(p.app, "frmTest");
    p.cp.UseForm(&ControlPanel::Forms::frmTest, test);
    ASSERT_EQ(p.Start(), kControlPanelExitNormal);
    p.world.ui.MouseDown(p.frm().cmdExit, ui::vbMiddleButton, ui::vbShiftMask | ui::vbCtrlMask);
    EXPECT_TRUE(test.Visible());
    EXPECT_FALSE(p.frm().Visible());
    EXPECT_FALSE(p.app.Ended());
}

TEST(MainWindowGestures, SettingsButtonsOpenTheirDialogsAndEveryWayOutComesBack) {
    struct Case {
        const Variant* build;
        const char* opens;
        std::function<void(Panel&)> gesture;
    };
    // Mouse speed opens by its button in the PS/2 build and by Ctrl+J in the serial build.
    // Sensitivity opens only by setting its hidden button from code.
    const Case cases[] = {
        {&kSerialVariant, "frmVirtualButton",
         [](Panel& p) { p.world.ui.Click(p.frm().cmdVirtualButton); }},
        {&kPs2Variant, "frmVirtualButton",
         [](Panel& p) { p.world.ui.Click(p.frm().cmdVirtualButton); }},
        {&kSerialVariant, "frmFeedbackSound",
         [](Panel& p) { p.world.ui.Click(p.frm().cmdFeedbackSound); }},
        {&kPs2Variant, "frmFeedbackSound",
         [](Panel& p) { p.world.ui.Click(p.frm().cmdFeedbackSound); }},
        {&kPs2Variant, "frmMouseSpeed", [](Panel& p) { p.world.ui.Click(p.frm().cmdMouseSpeed); }},
        {&kSerialVariant, "frmMouseSpeed",
         [](Panel& p) { p.world.ui.PressKey(p.frm(), ui::vbKeyJ, ui::vbCtrlMask); }},
        {&kSerialVariant, "frmSleepTime", [](Panel& p) { p.world.ui.Click(p.frm().cmdSleepTime); }},
        {&kSerialVariant, "frmSensitivity",
         [](Panel& p) { p.frm().cmdSensivitity.SetValue(true); }},
    };
    // Every way a dialog can go: its buttons, the dialog keys and the close box.
    const std::pair<const char*, std::function<void(Panel&, ui::Form&)>> exits[] = {
        {"OK", [](Panel& p, ui::Form& d) { p.world.ui.Click(*d.DefaultButton()); }},
        {"Cancel", [](Panel& p, ui::Form& d) { p.world.ui.Click(*d.CancelButton()); }},
        {"Enter", [](Panel& p, ui::Form& d) { p.world.ui.PressKey(d, ui::vbKeyReturn); }},
        {"Esc", [](Panel& p, ui::Form& d) { p.world.ui.PressKey(d, ui::vbKeyEscape); }},
        {"close box", [](Panel& p, ui::Form& d) { p.world.ui.CloseBox(d); }},
    };
    for (const Case& c : cases) {
        Panel p(*c.build);
        p.world.driver.Block().FeedbackTone = 1000;  // every value in its dialog's range
        p.world.driver.Block().FeedbackDuration = 20;
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        // The dialog object exists before it is first opened. The same one is reopened for each of
        // the five exits.
        ui::Form* dialog = p.cp.FindForm(c.opens);
        ASSERT_NE(dialog, nullptr) << c.opens;
        for (const auto& [how, leave] : exits) {
            SCOPED_TRACE(std::string(c.build->variantName) + " " + c.opens + ", " + how);
            // Each exit starts from a fresh open, so every way out is checked against the same
            // dialog and main window.
            c.gesture(p);
            ASSERT_TRUE(dialog->Visible());
            EXPECT_FALSE(p.frm().Visible());
            EXPECT_EQ(p.app.ActiveForm(), dialog);
            leave(p, *dialog);
            EXPECT_FALSE(dialog->IsLoaded());
            EXPECT_TRUE(p.frm().Visible());
            EXPECT_EQ(p.app.ActiveForm(), &p.frm());
            // Whichever way the dialog closes, the main window is shown, active and focused again.
            EXPECT_EQ(p.world.ui.Focused(), &p.frm());
        }
        EXPECT_EQ(p.world.driver.Codes(), std::vector<std::uint32_t>{IOCTL_TOUCH_GET_PARAMETERS})
            << "nothing changed, nothing sent";
    }
}

TEST(MainWindowGestures, HiddenButtonsAndExit) {
    Panel p(kSerialVariant);
    ASSERT_EQ(p.Start(), kControlPanelExitNormal);
    MainForm& f = p.frm();
    // These four buttons exist on the form but are not visible to the user.
    for (ui::CommandButton* b : {&f.cmdTest, &f.cmdSMIon, &f.cmdSMIoff, &f.cmdSensivitity})
        EXPECT_FALSE(b->Visible()) << b->Name();
    // Code may still press them: the vr program is started by quoted full path.
    f.cmdSMIon.SetValue(true);
    ASSERT_EQ(p.world.processes.Launches().size(), 1u);
    EXPECT_EQ(p.world.processes.Launches()[0].commandLine,
              "\"C:\\Program Files\\TouchScreen\\QMWS3Cvr.exe\"");
    // With a registration value in the driver, SMIoff posts exactly one window message, carrying
    // VRM_CLOSE.
    p.world.driver.SetVrRegistration(0x2222);
    f.cmdSMIoff.SetValue(true);
    ASSERT_EQ(p.world.windows.Messages().size(), 1u);
    EXPECT_EQ(p.world.windows.Messages()[0].wParam, VRM_CLOSE);

    // Exit ends the application, unloads the main form and leaves no driver handle open.
    EXPECT_TRUE(p.world.ui.Click(f.cmdExit));
    EXPECT_TRUE(p.app.Ended());
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(p.world.driver.OpenHandleCount(), 0u);
}

TEST(MainWindowGestures, EachOpensItsWindowUnderTheHourglassAndHidesTheMainWindow) {
    struct Case {
        const Variant* build;
        ui::Form* ControlPanel::Forms::*opens;
        const char* name;
        bool hidesFirst;  // the main window is gone before the dialog loads
        std::function<void(Panel&)> gesture;
    };
    // Captured by copy in the two lambdas below that use middle-button gestures.
    const int shiftCtrl = ui::vbShiftMask | ui::vbCtrlMask;
    const Case cases[] = {
        {&kSerialVariant, OPENS(frmSerialPort), false,
         [](Panel& p) { p.world.ui.Click(p.frm().cmdSerialPort); }},
        {&kSerialVariant, OPENS(frmVirtualButton), false,
         [](Panel& p) { p.world.ui.Click(p.frm().cmdVirtualButton); }},
        {&kPs2Variant, OPENS(frmFeedbackSound), false,
         [](Panel& p) { p.world.ui.Click(p.frm().cmdFeedbackSound); }},
        {&kPs2Variant, OPENS(frmMouseSpeed), false,
         [](Panel& p) { p.world.ui.Click(p.frm().cmdMouseSpeed); }},
        {&kSerialVariant, OPENS(frmMouseSpeed), false,
         [](Panel& p) { p.world.ui.PressKey(p.frm(), ui::vbKeyJ, ui::vbCtrlMask); }},
        {&kSerialVariant, OPENS(frmSleepTime), false,
         [](Panel& p) { p.world.ui.Click(p.frm().cmdSleepTime); }},
        {&kSerialVariant, OPENS(frmSensitivity), false,
         [](Panel& p) { p.frm().cmdSensivitity.SetValue(true); }},
        {&kSerialVariant, OPENS(frmCalibration), true,
         [](Panel& p) { p.world.ui.Click(p.frm().cmdCalibration); }},
        {&kSerialVariant, OPENS(frmTest), true, [](Panel& p) { p.frm().cmdTest.SetValue(true); }},
        {&kSerialVariant, OPENS(frmTest), false,
         [=](Panel& p) { p.world.ui.MouseDown(p.frm().cmdExit, ui::vbMiddleButton, shiftCtrl); }},
        {&kSerialVariant, OPENS(frmMcuInfo), false,
         [=](Panel& p) {
             p.world.ui.MouseDown(p.frm().cmdSerialPort, ui::vbMiddleButton, shiftCtrl);
         }},
        {&kSerialVariant, OPENS(frmAbout), true,
         [](Panel& p) { p.world.ui.DblClick(p.frm().header.imgIcon); }},
        {&kSerialVariant, OPENS(frmAbout), true,
         [](Panel& p) { p.world.ui.Click(p.frm().cmdSupport); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.build->variantName) + " " + c.name);
        Panel p(*c.build);
        ProbeForm dialog(p.cp, c.name);
        // The probe takes the slot this case's gesture opens, so its load records the state at
        // that moment.
        p.cp.UseForm(c.opens, dialog);
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        c.gesture(p);
        EXPECT_EQ(dialog.loads, 1);
        EXPECT_EQ(dialog.pointerAtLoad, ui::vbHourglass);
        // Calibration, the hidden test button and both About gestures hide the main window before
        // loading. The others load the dialog while the main window still shows.
        EXPECT_EQ(dialog.mainShownAtLoad, !c.hidesFirst);
        EXPECT_TRUE(dialog.Visible());
        EXPECT_FALSE(p.frm().Visible());
        EXPECT_TRUE(p.frm().IsLoaded()) << "hidden, not unloaded";
        // The hourglass is up during the load and is back to the default once the dialog shows.
        EXPECT_EQ(p.app.screen.MousePointer(), ui::vbDefault);

        // The dialog's unload brings the main window back with the focus.
        dialog.Unload();
        p.cp.ShowMainWindow();
        EXPECT_TRUE(p.frm().Visible());
        EXPECT_EQ(p.app.ActiveForm(), &p.frm());
        EXPECT_EQ(p.world.ui.Focused(), &p.frm());
    }
}

TEST(MainWindowBranding, StyleOrLogo) {
    {
        Panel p(kSerialVariant);
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        MainForm& f = p.frm();
        // Without a logo file, the title label shows the vendor name in the stored font, size and
        // colours.
        EXPECT_FALSE(p.cp.LogoPresent);
        EXPECT_EQ(f.header.lblOemTitle.Caption(), "Acme Kiosks");
        EXPECT_EQ(f.header.lblOemTitle.FontName(), "Times New Roman");
        EXPECT_FALSE(f.header.lblOemTitle.FontBold());
        EXPECT_EQ(f.header.lblOemTitle.FontSize(), 12);
        EXPECT_EQ(f.header.lblOemTitle.ForeColor(), ui::Rgb(0, 128, 0));
        EXPECT_EQ(f.header.lblSystem.ForeColor(), ui::Rgb(128, 0, 0));
    }
    {
        Panel p(kSerialVariant);
        p.world.files.AddFile(std::string(kInstall) + "\\QMLogo.Bmp");
        // The system line's design top is read before Start, to check the 2-twip shift the logo
        // causes.
        const double top = p.frm().header.lblSystem.Top();
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        MainForm& f = p.frm();
        EXPECT_TRUE(p.cp.LogoPresent);
        EXPECT_FALSE(f.header.lblOemTitle.Visible());
        EXPECT_NE(f.header.lblOemTitle.Caption(), "Acme Kiosks");
        // With a logo, the title is hidden and keeps no vendor name. The system line moves to left
        // 2 and 2 twips up.
        EXPECT_EQ(f.header.lblSystem.Top(), top - 2);
        EXPECT_EQ(f.header.lblSystem.Left(), 2);
    }
}

TEST(PrepareDialog, CopiesTheMainWindowsLinesBrandsCentresAndCentresTheIcon) {
    Panel p(kSerialVariant);
    PreparedDialog dialog(p.cp);
    ASSERT_EQ(p.Start(), kControlPanelExitNormal);
    // Show loads the dialog, which runs Form_Load and so PrepareDialog.
    dialog.Show();
    EXPECT_EQ(dialog.Caption(), " TouchScreen Control Panel #QM-COM");
    EXPECT_EQ(dialog.header.lblSystem.Caption(), "TouchScreen Control Panel Version 7.0.COM");
    // The vendor title as the main window shows it, styled by "10120204".
    EXPECT_TRUE(dialog.header.lblOemTitle.Visible());
    EXPECT_EQ(dialog.header.lblOemTitle.Caption(), "Acme Kiosks");
    EXPECT_EQ(dialog.header.lblOemTitle.FontName(), "Times New Roman");
    EXPECT_FALSE(dialog.header.lblOemTitle.FontBold());
    EXPECT_FALSE(dialog.header.lblOemTitle.FontItalic());
    EXPECT_EQ(dialog.header.lblOemTitle.FontSize(), 12);
    EXPECT_EQ(dialog.header.lblOemTitle.ForeColor(), ui::Rgb(0, 128, 0));
    EXPECT_EQ(dialog.header.lblSystem.ForeColor(), ui::Rgb(128, 0, 0));
    // Without a logo, the system line keeps its design position of 10,40.
    EXPECT_EQ(dialog.header.lblSystem.Left(), 10);
    EXPECT_EQ(dialog.header.lblSystem.Top(), 40);
    // Screen 15360 x 11520 twips: left 7680 - 3000, top 9792 / 2 - 2250.
    EXPECT_EQ(dialog.Left(), 4680);
    EXPECT_EQ(dialog.Top(), 2646);
    // The 480 x 300 image is centred in the 780 x 780 box: (780 - 480) / 2 = 150 and (780 - 300) /
    // 2 = 240.
    EXPECT_EQ(dialog.header.imgIcon.Left(), 150);
    EXPECT_EQ(dialog.header.imgIcon.Top(), 240);
}

TEST(PrepareDialog, WithTheLogoTheDialogSharesTheMainWindowsPicture) {
    Panel p(kPs2Variant);
    p.world.files.AddFile(std::string(kInstall) + "\\QMLogo.Bmp");
    PreparedDialog dialog(p.cp);
    ASSERT_EQ(p.Start(), kControlPanelExitNormal);
    ASSERT_TRUE(p.cp.LogoPresent);
    // What the main window read from the logo file.
    const ui::PicturePtr logo = ProductIconPicture();
    // The picture is set after Start and before Show. This checks that PrepareDialog shares
    // whatever picture the main window holds when the dialog loads.
    p.frm().header.picLogo.SetPicture(logo);
    dialog.Show();
    EXPECT_EQ(dialog.header.picLogo.GetPicture(), logo);
    EXPECT_FALSE(dialog.header.lblOemTitle.Visible());
    EXPECT_EQ(dialog.header.lblOemTitle.Caption(), "design title") << "no vendor name";
    EXPECT_EQ(dialog.header.lblSystem.Left(), 2);
    // With the logo, the system line moves 2 twips up from its design top of 40 and to left 2, as
    // on the main window.
    EXPECT_EQ(dialog.header.lblSystem.Top(), 38);
    EXPECT_EQ(dialog.header.lblSystem.Caption(), "TouchScreen Control Panel Version 7.0.PS2");
    EXPECT_EQ(dialog.Caption(), " TouchScreen Control Panel #QM-PS2");
    // No style with a logo: the design font stays.
    EXPECT_EQ(dialog.header.lblOemTitle.FontName(), "Arial");
    EXPECT_TRUE(dialog.header.lblOemTitle.FontItalic());
}

}  // namespace
}  // namespace qm
