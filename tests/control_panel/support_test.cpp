// The support picture: the window fitted around the vendor's bitmap and centred, and the
// error box when the file is gone or is no bitmap.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "control_panel/frm_support.h"
#include "panel_fixture.h"

namespace qm {
namespace {

using paneltest::Panel;

constexpr ui::Color kTopLeft = ui::Rgb(255, 0, 0);
constexpr ui::Color kBottomRight = ui::Rgb(0, 0, 255);
constexpr ui::Color kRest = ui::Rgb(255, 255, 255);

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = (v >> (8 * i)) & 255;
}

// A 24-bit bottom-up Windows bitmap, white with a red top-left and a blue bottom-right pixel.
std::vector<std::uint8_t> Bitmap(int width, int height) {
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    std::vector<std::uint8_t> out(54 + stride * static_cast<std::size_t>(height), 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<std::uint32_t>(out.size()));
    Put32(out, 10, 54);
    Put32(out, 14, 40);
    Put32(out, 18, static_cast<std::uint32_t>(width));
    Put32(out, 22, static_cast<std::uint32_t>(height));
    out[26] = 1;
    out[28] = 24;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            ui::Color c = kRest;
            if (x == 0 && y == 0) c = kTopLeft;
            if (x == width - 1 && y == height - 1) c = kBottomRight;
            // Rows are stored from the bottom; pixels as blue, green, red.
            std::uint8_t* p = &out[54 + stride * static_cast<std::size_t>(height - 1 - y) +
                                   static_cast<std::size_t>(x) * 3];
            p[0] = static_cast<std::uint8_t>(ui::BlueOf(c));
            p[1] = static_cast<std::uint8_t>(ui::GreenOf(c));
            p[2] = static_cast<std::uint8_t>(ui::RedOf(c));
        }
    }
    return out;
}

SupportForm& Support(Panel& p) { return static_cast<SupportForm&>(p.cp.frmSupport()); }

TEST(SupportDialog, FitsTheWindowAroundThePictureAndCentresIt) {
    // Headless frame: 3 pixels at the sides and bottom, 22 at the top (90 and 375 twips);
    // screen 1024 x 768 pixels, 15360 x 11520 twips.
    struct Case {
        int width, height;  // pixels
        double formWidth, formHeight, okLeft, okTop, left, top;
    };
    const Case cases[] = {
        // 3000 x 1500 twips: 90 + 3000 wide, 375 + 1500 + 5 x 60 + 375 high.
        {200, 100, 3090, 2550, (3000 - 1215) / 2.0, 180 + 1500, 7680 - 1545, 4896 - 1275},
        // Wider than the screen: centring puts the left edge off the screen.
        {1100, 40, 16590, 1650, (16500 - 1215) / 2.0, 180 + 600, 7680 - 8295, 4896 - 825},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Panel p;
        p.world.files.AddFile(p.InstallFile("QMVender.Bmp"), Bitmap(c.width, c.height));
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        ASSERT_EQ(p.frm().cmdSupport.Caption(), "S&upport");
        ASSERT_TRUE(p.world.ui.Click(p.frm().cmdSupport));
        SupportForm& f = Support(p);
        ASSERT_TRUE(f.Visible());
        EXPECT_FALSE(p.frm().Visible());
        EXPECT_TRUE(p.world.ui.Boxes().empty());
        EXPECT_EQ(f.Caption(), p.Title());
        EXPECT_EQ(f.picSupport.Left(), 0);
        EXPECT_EQ(f.picSupport.Top(), 60);
        EXPECT_EQ(f.picSupport.Width(), c.width * 15);
        EXPECT_EQ(f.picSupport.Height(), c.height * 15);
        EXPECT_EQ(f.Width(), c.formWidth);
        EXPECT_EQ(f.Height(), c.formHeight);
        EXPECT_EQ(f.cmdOK.Left(), c.okLeft);
        EXPECT_EQ(f.cmdOK.Top(), c.okTop);
        EXPECT_EQ(f.Left(), c.left);
        EXPECT_EQ(f.Top(), c.top);
        // The picture the right way up.
        EXPECT_EQ(f.picSupport.Point(0, 0), kTopLeft);
        EXPECT_EQ(f.picSupport.Point((c.width - 1) * 15, (c.height - 1) * 15), kBottomRight);
        EXPECT_EQ(f.picSupport.Point(15, 0), kRest);
        EXPECT_EQ(p.app.screen.MousePointer(), ui::vbDefault);

        ASSERT_TRUE(p.world.ui.PressKey(f, ui::vbKeyReturn));
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_TRUE(p.MainWindowBack());
    }
}

TEST(SupportDialog, AFileThatIsGoneOrNoBitmapGivesTheErrorBoxAndTheMainWindowBack) {
    std::vector<std::uint8_t> truncated = Bitmap(40, 30);
    truncated.resize(truncated.size() - 10);
    std::vector<std::uint8_t> compressed = Bitmap(40, 30);
    compressed[30] = 1;  // RLE8 claimed for 24-bit rows, a form no bitmap takes
    std::vector<std::uint8_t> huge = Bitmap(40, 30);
    Put32(huge, 18, 100000);  // a width the header claims and the file cannot hold
    const std::string text = "hello, this is not a picture";

    struct Case {
        const char* what;
        std::function<void(Panel&)> arrange;  // after the main window's check
    };
    const Case cases[] = {
        {"gone", [](Panel& p) { p.world.files.Remove(p.InstallFile("QMVender.Bmp")); }},
        {"unreadable",
         [](Panel& p) { p.world.files.AddUnreadableFile(p.InstallFile("QMVender.Bmp")); }},
        {"a folder", [](Panel& p) { p.world.files.AddFolder(p.InstallFile("QMVender.Bmp")); }},
        {"empty", [](Panel& p) { p.world.files.AddFile(p.InstallFile("QMVender.Bmp"), {}); }},
        {"text",
         [&](Panel& p) {
             p.world.files.AddFile(p.InstallFile("QMVender.Bmp"), {text.begin(), text.end()});
         }},
        {"truncated",
         [&](Panel& p) { p.world.files.AddFile(p.InstallFile("QMVender.Bmp"), truncated); }},
        {"compressed",
         [&](Panel& p) { p.world.files.AddFile(p.InstallFile("QMVender.Bmp"), compressed); }},
        {"header larger than the file",
         [&](Panel& p) { p.world.files.AddFile(p.InstallFile("QMVender.Bmp"), huge); }},
        {"larger than any picture",
         [](Panel& p) {
             p.world.files.AddFile(p.InstallFile("QMVender.Bmp"),
                                   std::vector<std::uint8_t>(SupportForm::kMaxFileBytes + 1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel p;
        p.world.files.AddFile(p.InstallFile("QMVender.Bmp"), Bitmap(40, 30));
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        // The main window checked the file and hid itself; then the dialog loads.
        c.arrange(p);
        p.world.ui.Answer(ui::vbOK);
        p.frm().Hide();
        Support(p).Show();

        ASSERT_EQ(p.world.ui.Boxes().size(), 1u);
        const auto& box = p.world.ui.Boxes()[0];
        EXPECT_EQ(box.text,
                  "Fail to load support picture! (C:\\Program Files\\TouchScreen\\QMVender.Bmp)");
        EXPECT_EQ(box.title, p.Title());
        EXPECT_EQ(box.flags, ui::vbCritical | ui::vbSystemModal);
        EXPECT_EQ(p.world.ui.Beeps(), 1);
        EXPECT_FALSE(Support(p).IsLoaded());
        EXPECT_TRUE(p.MainWindowBack());
        EXPECT_FALSE(p.app.Ended());
    }
}

TEST(SupportDialog, TheSupportButtonsBadFileComesBackToTheMainWindowUnderTheNormalPointer) {
    Panel p;
    const std::string junk = "BM but nothing more";
    p.world.files.AddFile(p.InstallFile("QMVender.Bmp"), {junk.begin(), junk.end()});
    ASSERT_EQ(p.Start(), kControlPanelExitNormal);
    int pointerAtBox = -1;
    p.world.ui.onBox = [&](const sim::HeadlessUi::Box&) {
        pointerAtBox = p.app.screen.MousePointer();
    };
    p.world.ui.Answer(ui::vbOK);
    ASSERT_TRUE(p.world.ui.Click(p.frm().cmdSupport));
    ASSERT_EQ(p.world.ui.Boxes().size(), 1u);
    EXPECT_EQ(pointerAtBox, ui::vbDefault);
    EXPECT_TRUE(p.MainWindowBack());
    EXPECT_EQ(p.app.screen.MousePointer(), ui::vbDefault);
    // The button still works the next time, with a good file.
    p.world.files.AddFile(p.InstallFile("QMVender.Bmp"), Bitmap(10, 10));
    ASSERT_TRUE(p.world.ui.Click(p.frm().cmdSupport));
    EXPECT_TRUE(Support(p).Visible());
    EXPECT_EQ(p.world.ui.Boxes().size(), 1u);
}

}  // namespace
}  // namespace qm
