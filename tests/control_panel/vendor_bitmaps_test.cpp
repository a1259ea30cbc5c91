// The vendor's bitmaps in every form a Windows bitmap can take, as the control panel shows
// them: "QMLogo.Bmp" in the main window's header and "QMVender.Bmp" in the support dialog,
// pixel by pixel; damaged files leave the header empty and give the support dialog's error box.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control_panel/frm_support.h"
#include "panel_fixture.h"
#include "ui/bitmap_files.h"

namespace qm {
namespace {

using paneltest::Panel;

constexpr int kWidth = 37, kHeight = 11;

// The picture as a picture box shows it, from its top-left corner, against the expected
// colours; the first difference is reported with its position.
void ExpectShown(const ui::PictureBox& box, const std::vector<ui::Color>& expected) {
    const ui::Surface& shown = box.Pixels();
    ASSERT_GE(shown.Width(), kWidth);
    ASSERT_GE(shown.Height(), kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const ui::Color want = expected[static_cast<std::size_t>(y * kWidth + x)];
            if (shown.At(x, y) != want) {
                ADD_FAILURE() << box.Name() << " (" << x << ", " << y << ") shows " << std::hex
                              << shown.At(x, y) << ", not " << want;
                return;
            }
        }
}

SupportForm& Support(Panel& p) { return static_cast<SupportForm&>(p.cp.frmSupport()); }

TEST(VendorBitmaps, EveryFormShowsAsTheLogoAndTheSupportPicture) {
    for (const bmptest::Form& form : bmptest::EveryForm()) {
        SCOPED_TRACE(form.name);
        const bmptest::Bytes file = bmptest::Encode(form, kWidth, kHeight);
        const std::vector<ui::Color> expected = bmptest::Expected(form, kWidth, kHeight);
        Panel p;
        p.world.files.AddFile(p.InstallFile("QMLogo.Bmp"), file);
        p.world.files.AddFile(p.InstallFile("QMVender.Bmp"), file);
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        ASSERT_TRUE(p.cp.LogoPresent);
        ASSERT_TRUE(p.frm().header.picLogo.GetPicture()) << "no logo";
        ExpectShown(p.frm().header.picLogo, expected);

        ASSERT_TRUE(p.world.ui.Click(p.frm().cmdSupport));
        EXPECT_TRUE(p.world.ui.Boxes().empty());
        SupportForm& support = Support(p);
        ASSERT_TRUE(support.Visible());
        EXPECT_EQ(support.picSupport.Width(), kWidth * 15);
        EXPECT_EQ(support.picSupport.Height(), kHeight * 15);
        ExpectShown(support.picSupport, expected);
    }
}

TEST(VendorBitmaps, DamagedFilesLeaveTheHeaderEmptyAndGiveTheSupportError) {
    const bmptest::Form rle8{"RLE8", bmptest::Header::Info, 8, bmptest::kRle8, 8, 8};
    const bmptest::Form rle4{"RLE4", bmptest::Header::Info, 4, bmptest::kRle4, 8, 8};
    const bmptest::Form packed{"16 bits", bmptest::Header::Info, 16, bmptest::kBitfields, 8,
                               0,         {0xF800, 0x07E0, 0x1F}};
    bmptest::Bytes cutRle = bmptest::Encode(rle4, kWidth, kHeight);
    cutRle.resize(cutRle.size() - 2);
    bmptest::Bytes cutRows = bmptest::Encode(packed, kWidth, kHeight);
    cutRows.resize(cutRows.size() - 1);
    struct Case {
        const char* what;
        bmptest::Bytes file;
    };
    const Case cases[] = {
        {"RLE8 absolute run cut short", bmptest::Assemble(rle8, 4, 1, {0, 5, 1, 2, 3})},
        {"RLE8 delta cut short", bmptest::Assemble(rle8, 4, 1, {1, 1, 0, 2, 1})},
        {"RLE4 without end of bitmap", cutRle},
        {"16 bits cut short", cutRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel p;
        p.world.files.AddFile(p.InstallFile("QMLogo.Bmp"), c.file);
        p.world.files.AddFile(p.InstallFile("QMVender.Bmp"), c.file);
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        // The logo counts as present: no vendor name, and an empty header.
        EXPECT_TRUE(p.cp.LogoPresent);
        EXPECT_FALSE(p.frm().header.lblOemTitle.Visible());
        EXPECT_FALSE(p.frm().header.picLogo.GetPicture());

        p.world.ui.Answer(ui::vbOK);
        ASSERT_TRUE(p.world.ui.Click(p.frm().cmdSupport));
        ASSERT_EQ(p.world.ui.Boxes().size(), 1u);
        EXPECT_EQ(p.world.ui.Boxes()[0].text,
                  "Fail to load support picture! (" + p.InstallFile("QMVender.Bmp") + ")");
        EXPECT_FALSE(Support(p).IsLoaded());
        EXPECT_TRUE(p.MainWindowBack());
    }
}

}  // namespace
}  // namespace qm
