// The vendor's bitmaps under Wine in every form a Windows bitmap can take: each file as
// "QMLogo.Bmp" and "QMVender.Bmp", read from the screen over the control panel's header and
// over its support dialog, pixel by pixel; damaged files leave the header empty and give the
// support dialog's error box. The decoding is the same in both builds, so the serial one runs
// the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../ui/bitmap_files.h"
#include "runner/bench.h"
#include "runner/program_test.h"

namespace qm::wine {
namespace {

constexpr DWORD kStartMs = 60000;
constexpr DWORD kWindowMs = 20000;
constexpr DWORD kExitMs = 30000;
// Odd, so every depth pads its rows; small enough for the header's logo box.
constexpr int kWidth = 161, kHeight = 41;

std::string Caption(Build build) { return " TouchScreen Control Panel #" + ProductTag(build); }
std::string ProgramFile(Build build) {
    return build == Build::Serial ? "QMwS3ccp.exe" : "QMwS3pcp.exe";
}
std::string BuildName(const testing::TestParamInfo<Build>& info) {
    return info.param == Build::Serial ? "Serial" : "Ps2";
}

bool Inside(const RECT& placement, int x, int y) {
    return x >= placement.left && y >= placement.top && x < placement.left + placement.right &&
           y < placement.top + placement.bottom;
}

// The picture as the screen shows it at the control's top-left corner, except where the
// control `over` (a child of it) covers it; the first difference is reported.
void ExpectShown(HWND control, const std::vector<COLORREF>& expected, HWND over = nullptr) {
    const SIZE size = ClientSize(control);
    ASSERT_GE(size.cx, kWidth);
    ASSERT_GE(size.cy, kHeight);
    const std::vector<COLORREF> shown = ShownPixels(control);
    const RECT covered = over ? Placement(over) : RECT{0, 0, 0, 0};
    int wrong = 0;
    std::string first;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (Inside(covered, x, y)) continue;
            const COLORREF got = shown[static_cast<std::size_t>(y * size.cx + x)];
            const COLORREF want = expected[static_cast<std::size_t>(y * kWidth + x)];
            if (got != want && wrong++ == 0) {
                char text[80];
                wsprintfA(text, "(%d, %d) shows %06lX, not %06lX", x, y, got, want);
                first = text;
            }
        }
    EXPECT_EQ(wrong, 0) << ControlName(control) << ": " << wrong << " pixels differ, first "
                        << first;
}

class BitmapsTest : public VendorFilesTest {
  protected:
    BitmapsTest() : VendorFilesTest(ProgramFile) {}
    bool WriteVendorFiles(const bmptest::Bytes& file) {
        const std::string bytes(file.begin(), file.end());
        return WriteFileBytes(folder + "\\QMLogo.Bmp", bytes) &&
               WriteFileBytes(folder + "\\QMVender.Bmp", bytes);
    }
    HWND StartMainWindow(ScopedProcess& app) {
        HWND main = WaitForWindow(app.get(), Caption(GetParam()), kStartMs);
        if (main) Settle(main);
        return main;
    }
    // The support dialog: the top-level window other than the main one with a picSupport.
    HWND WaitForSupport(ScopedProcess& app, HWND main) {
        HWND found = nullptr;
        WaitUntil(
            [&] {
                for (HWND w : TopWindowsOf(app->pid))
                    if (w != main && FindControl(w, "picSupport")) found = w;
                return found != nullptr;
            },
            kWindowMs);
        return found;
    }
    std::string Shot(const std::string& what) const { return "bitmaps_" + what; }

};

TEST_P(BitmapsTest, EveryFormShowsAsTheLogoAndTheSupportPicture) {
    for (const bmptest::Form& form : bmptest::EveryForm()) {
        SCOPED_TRACE(form.name);
        ASSERT_TRUE(WriteVendorFiles(bmptest::Encode(form, kWidth, kHeight)));
        const std::vector<ui::Color> colours = bmptest::Expected(form, kWidth, kHeight);
        const std::vector<COLORREF> expected(colours.begin(), colours.end());
        ScopedProcess app(Start(Program()));
        HWND main = StartMainWindow(app);
        ASSERT_NE(main, nullptr);
        HWND logo = FindControl(main, "picLogo");
        HWND system = FindControl(main, "lblSystem");
        ASSERT_TRUE(logo && system);
        EXPECT_FALSE(IsVisible(FindControl(main, "lblOemTitle")));
        ExpectShown(logo, expected, system);
        if (form.compression == bmptest::kRle8 && !form.rleDeltas) {
            EXPECT_FALSE(Screenshot(Shot("rle8_logo")).empty()) << "no screenshot helper answered";
        }

        Click(FindControl(main, "cmdSupport"));
        HWND dialog = WaitForSupport(app, main);
        ASSERT_NE(dialog, nullptr) << "no support window";
        ASSERT_TRUE(Settle(dialog));
        HWND picture = FindControl(dialog, "picSupport");
        EXPECT_EQ(ClientSize(picture).cx, kWidth);
        EXPECT_EQ(ClientSize(picture).cy, kHeight);
        ExpectShown(picture, expected);
        if (form.compression == bmptest::kRle4 && !form.rleDeltas) {
            EXPECT_FALSE(Screenshot(Shot("rle4_support")).empty())
                << "no screenshot helper answered";
        }
        PressKeys(dialog, VK_RETURN);
        EXPECT_TRUE(WaitUntilGone(dialog, kWindowMs));
        EXPECT_TRUE(WaitUntil([&] { return IsVisible(main); }, kWindowMs));
        Click(FindControl(main, "cmdExit"));
        EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
    }
}

TEST_P(BitmapsTest, DamagedFilesLeaveTheHeaderEmptyAndGiveTheSupportError) {
    const bmptest::Form rle8{"RLE8", bmptest::Header::Info, 8, bmptest::kRle8, 8, 8};
    const bmptest::Form rle4{"RLE4", bmptest::Header::Info, 4, bmptest::kRle4, 8, 8};
    bmptest::Bytes cutRle = bmptest::Encode(rle4, kWidth, kHeight);
    cutRle.resize(cutRle.size() - 2);
    // A good picture up to a delta whose second byte is missing.
    bmptest::Bytes cutDelta = bmptest::Encode(rle8, kWidth, kHeight);
    cutDelta.resize(cutDelta.size() - 2);
    cutDelta.insert(cutDelta.end(), {0, 2, 1});
    struct Case {
        const char* what;
        bmptest::Bytes file;
    };
    const Case cases[] = {
        {"rle8_delta_cut", cutDelta},
        {"rle4_cut", cutRle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteVendorFiles(c.file));
        ScopedProcess app(Start(Program()));
        HWND main = StartMainWindow(app);
        ASSERT_NE(main, nullptr);
        // No vendor name and no picture: none of the pattern's colours in the header.
        EXPECT_FALSE(IsVisible(FindControl(main, "lblOemTitle")));
        const std::vector<COLORREF> header = ShownPixels(FindControl(main, "picLogo"));
        for (int i : {5, 6}) {
            EXPECT_EQ(std::count(header.begin(), header.end(), COLORREF{bmptest::kColours[i]}), 0)
                << "colour " << i << " of the picture shows";
        }
        EXPECT_FALSE(Screenshot(Shot(std::string(c.what) + "_header")).empty())
            << "no screenshot helper answered";

        Click(FindControl(main, "cmdSupport"));
        MessageBoxInfo box = WaitForMessageBox(app.get(), kWindowMs);
        ASSERT_TRUE(box) << "no error box";
        EXPECT_EQ(box.text, "Fail to load support picture! (" + folder + "\\QMVender.Bmp)");
        EXPECT_EQ(box.title, Caption(GetParam()));
        EXPECT_STREQ(IconName(box.shownIcon), IconName(BoxIcon::Stop));
        EXPECT_FALSE(Screenshot(Shot(c.what)).empty()) << "no screenshot helper answered";
        ASSERT_TRUE(Answer(box, IDOK));
        EXPECT_TRUE(WaitUntil([&] { return IsVisible(main); }, kWindowMs));
        Click(FindControl(main, "cmdExit"));
        EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
    }
}

INSTANTIATE_TEST_SUITE_P(OneBuild, BitmapsTest, testing::Values(Build::Serial), BuildName);

}  // namespace
}  // namespace qm::wine
