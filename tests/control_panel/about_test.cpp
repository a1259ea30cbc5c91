// The about box: opened from the control panel's icon and its support button, and shown by
// another program of the suite with that program's own header.
#include <gtest/gtest.h>

#include <functional>

#include "common_ui/frm_about.h"
#include "common_ui/product_icon.h"
#include "panel_fixture.h"

namespace qm {
namespace {

using paneltest::Panel;

// The static_cast does no check; it relies on frmAbout() holding an AboutForm.
AboutForm& About(Panel& p) { return static_cast<AboutForm&>(p.cp.frmAbout()); }

// Each case starts a fresh Panel for one build and opens the box by one gesture, so the header
// checks are run per build and per way of opening.
TEST(AboutBox, OpensFromTheIconAndTheAboutButtonWithTheControlPanelsHeader) {
    struct Case {
        const Variant* build;
        const char* gesture;
        std::function<bool(Panel&)> open;
    };
    const Case cases[] = {
        {&kSerialVariant, "icon double click",
         [](Panel& p) { return p.world.ui.DblClick(p.frm().header.imgIcon); }},
        {&kPs2Variant, "icon double click",
         [](Panel& p) { return p.world.ui.DblClick(p.frm().header.imgIcon); }},
        {&kSerialVariant, "About button",
         [](Panel& p) { return p.world.ui.Click(p.frm().cmdSupport); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.build->variantName) + ", " + c.gesture);
        Panel p(*c.build);
        // ASSERT inside the loop returns from the whole test, so a failure here also skips the
        // remaining cases.
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        ASSERT_TRUE(c.open(p));
        AboutForm& about = About(p);
        ASSERT_TRUE(about.Visible());
        // The main window is hidden while the box is up, and the pointer is back to the default
        // after opening.
        EXPECT_FALSE(p.frm().Visible());
        EXPECT_EQ(p.app.screen.MousePointer(), ui::vbDefault);

        EXPECT_EQ(about.Caption(), " About") << "its own title, not the main window's";
        // The system line is copied from the main window's header and also checked against the
        // build's version text, so both the copy and its source are fixed.
        EXPECT_EQ(about.header.lblSystem.Caption(), p.frm().header.lblSystem.Caption());
        EXPECT_EQ(about.header.lblSystem.Caption(),
                  std::string("TouchScreen Control Panel Version ") + VersionText(*c.build));
        EXPECT_EQ(about.lblCopyright.Caption(), AboutForm::kCopyrightLine);
        // The vendor title as the main window shows it, styled by "10120204".
        EXPECT_TRUE(about.header.lblOemTitle.Visible());
        EXPECT_EQ(about.header.lblOemTitle.Caption(), "Acme Kiosks");
        EXPECT_EQ(about.header.lblOemTitle.FontName(), "Times New Roman");
        EXPECT_EQ(about.header.lblOemTitle.FontSize(), 12);
        EXPECT_EQ(about.header.lblOemTitle.ForeColor(), ui::Rgb(0, 128, 0));
        EXPECT_EQ(about.header.lblSystem.ForeColor(), ui::Rgb(128, 0, 0));
        // Screen 15360 x 11520 twips: left 7680 - 6705 / 2, top 9792 / 2 - 3000 / 2.
        EXPECT_EQ(about.Left(), 4328);
        // The left sum is 7680 - 3352.5 = 4327.5, expected as 4328; the top, 4896 - 1500, is
        // whole.
        EXPECT_EQ(about.Top(), 3396);
        // The product icon (32 pixels, 480 twips) centred in its 780-twip box.
        EXPECT_EQ(about.header.imgIcon.GetPicture(), p.frm().header.imgIcon.GetPicture());
        // (780 - 480) / 2 = 150 on each axis; the picture is the same object the main window
        // shows.
        EXPECT_EQ(about.header.imgIcon.Left(), 150);
        EXPECT_EQ(about.header.imgIcon.Top(), 150);

        // OK unloads the box rather than hiding it; no message box may be left open afterwards.
        ASSERT_TRUE(p.world.ui.Click(about.cmdOK));
        EXPECT_FALSE(about.IsLoaded());
        EXPECT_TRUE(p.MainWindowBack());
        EXPECT_TRUE(p.world.ui.Boxes().empty());
        // Only the parameters read appears in the log, which shows the box adds no driver request
        // of its own.
        EXPECT_EQ(p.world.driver.Codes(), std::vector<std::uint32_t>{IOCTL_TOUCH_GET_PARAMETERS})
            << "the about box asks the driver nothing";
    }
}

// The logo file installed before start makes LogoPresent true. The box then shows the main
// window's logo picture, hides the vendor title and places the system line at (2, 38).
TEST(AboutBox, WithTheLogoItSharesTheMainWindowsPictureAndShowsNoVendorName) {
    Panel p(kSerialVariant);
    p.world.files.AddFile(p.InstallFile("QMLogo.Bmp"));
    ASSERT_EQ(p.Start(), kControlPanelExitNormal);
    ASSERT_TRUE(p.cp.LogoPresent);
    // What the main window read from the logo file (the simulated file has no pixels).
    const ui::PicturePtr logo = ProductIconPicture();
    // Setting a known picture on the main window lets the later check compare pointers.
    p.frm().header.picLogo.SetPicture(logo);
    ASSERT_TRUE(p.world.ui.DblClick(p.frm().header.imgIcon));
    AboutForm& about = About(p);
    EXPECT_EQ(about.header.picLogo.GetPicture(), logo);
    EXPECT_FALSE(about.header.lblOemTitle.Visible());
    // The hidden title does not carry the vendor name either.
    EXPECT_NE(about.header.lblOemTitle.Caption(), "Acme Kiosks");
    EXPECT_EQ(about.header.lblSystem.Left(), 2);
    EXPECT_EQ(about.header.lblSystem.Top(), 38);
    EXPECT_EQ(about.Caption(), " About");
}

// Each closer runs on its own Panel; all four must unload the box and bring the main window back.
TEST(AboutBox, EnterEscAndTheCloseBoxEachBringTheMainWindowBack) {
    const std::function<void(Panel&, AboutForm&)> closers[] = {
        [](Panel& p, AboutForm& a) { p.world.ui.PressKey(a, ui::vbKeyReturn); },
        [](Panel& p, AboutForm& a) { p.world.ui.PressKey(a, ui::vbKeyEscape); },
        [](Panel& p, AboutForm& a) { p.world.ui.PressKey(a, 'O', ui::vbAltMask); },
        [](Panel& p, AboutForm& a) { p.world.ui.CloseBox(a); },
    };
    int n = 0;
    for (const auto& close : closers) {
        SCOPED_TRACE(n++);
        Panel p;
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        ASSERT_TRUE(p.world.ui.DblClick(p.frm().header.imgIcon));
        AboutForm& about = About(p);
        // Focus starts on OK, which is why Enter closes the box.
        EXPECT_EQ(p.world.ui.Focused(), &about.cmdOK);
        close(p, about);
        EXPECT_FALSE(about.IsLoaded());
        EXPECT_TRUE(p.MainWindowBack());
        // And it opens again, loaded afresh.
        ASSERT_TRUE(p.world.ui.DblClick(p.frm().header.imgIcon));
        EXPECT_EQ(about.lblCopyright.Caption(), AboutForm::kCopyrightLine);
    }
}

// Another program's window: its own system line, style and icon, no logo.
struct OtherProgramWindow : ui::Form {
    // The header is designed around this window's icon before its labels are set, so the box must
    // read these captions, not the control panel's.
    explicit OtherProgramWindow(ui::Application& app) : ui::Form(app, "frmMain") {
        SetCaption("Double-Click Settings");
        header.Design(icon);
        header.lblSystem.SetCaption("TouchScreen Startup Version 7.0.PS2");
        header.lblOemTitle.SetCaption("Other Vendor");
    }
    // Only the size and the identity of this picture are checked; it carries no colours.
    ui::PicturePtr icon = std::make_shared<ui::Picture>(16, 16, std::vector<ui::Color>{});
    BrandedHeader header{*this};
};

// A bare headless UI and application with one window: the box depends only on what AboutOpener
// gives it.
TEST(AboutBox, AnyProgramShowsItWithItsOwnHeaderAndGetsItsWindowBack) {
    sim::HeadlessUi ui;
    ui::Application app(ui);
    OtherProgramWindow main(app);
    bool logoPresent = false;
    std::string style;  // set after the box is built, as a program's load handler does
    // The style is assigned after construction and still takes effect, so the box reads it when
    // shown, not when built.
    AboutForm about(app, AboutOpener{main, main.header, logoPresent, style});
    style = "21100913";  // Arial, bold, 10 points, title 9, system line 13
    main.Show();
    // Shown and then hidden, as a main window is when the box opens, so the close can be seen to
    // restore it.
    main.Hide();
    about.Show();
    EXPECT_EQ(about.Caption(), " About");
    EXPECT_EQ(about.header.lblSystem.Caption(), "TouchScreen Startup Version 7.0.PS2");
    EXPECT_EQ(about.header.lblOemTitle.Caption(), "Other Vendor");
    EXPECT_EQ(about.header.lblOemTitle.FontName(), "Arial");
    EXPECT_TRUE(about.header.lblOemTitle.FontBold());
    EXPECT_EQ(about.header.lblOemTitle.FontSize(), 10);
    EXPECT_EQ(about.header.lblOemTitle.ForeColor(), ui::Rgb(0, 0, 255));
    EXPECT_EQ(about.header.lblSystem.ForeColor(), ui::Rgb(255, 0, 255));
    EXPECT_EQ(about.header.imgIcon.GetPicture(), main.icon);
    // A 16-pixel icon (240 twips) in the 780-twip box.
    EXPECT_EQ(about.header.imgIcon.Left(), 270);
    // (780 - 240) / 2 = 270 on each axis.
    EXPECT_EQ(about.header.imgIcon.Top(), 270);

    ASSERT_TRUE(ui.Click(about.cmdOK));
    EXPECT_FALSE(about.IsLoaded());
    // Closing must show the other program's window again, make it the active form and give it the
    // focus.
    EXPECT_TRUE(main.Visible());
    EXPECT_EQ(app.ActiveForm(), &main);
    EXPECT_EQ(ui.Focused(), &main);
}

}  // namespace
}  // namespace qm
