#include "right_button/rb_pictures.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qm {

namespace {

using ui::Color;
using ui::Rgb;

constexpr Color kOutline = Rgb(0, 0, 0);
constexpr Color kBody = Rgb(192, 192, 192);
constexpr Color kButtonUnlit = Rgb(255, 255, 255);
constexpr Color kHand = Rgb(255, 255, 255);

// A canvas with a mask: pixels never painted stay transparent, so the picture sits on the
// button face of whatever shows it.
struct Canvas {
    std::vector<Color> pixels = std::vector<Color>(kRbPictureSize * kRbPictureSize, 0);
    std::vector<bool> mask = std::vector<bool>(kRbPictureSize * kRbPictureSize, false);

    void Set(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= kRbPictureSize || y >= kRbPictureSize) return;
        const auto i = static_cast<std::size_t>(y * kRbPictureSize + x);
        pixels[i] = c;
        mask[i] = true;
    }
    ui::PicturePtr Done() const {
        return ui::NewPicture(kRbPictureSize, kRbPictureSize, pixels, mask);
    }
};

// The mouse: a body with rounded corners, two buttons split at its top and a cable.
constexpr int kLeft = 7, kRight = 26, kTop = 5, kBottom = 33, kRadius = 6;
constexpr int kButtonsBottom = 15;
constexpr int kSplit = (kLeft + kRight + 1) / 2;  // first column of the right button

bool InsideBody(int x, int y) {
    if (x < kLeft || x > kRight || y < kTop || y > kBottom) return false;
    const int cx =
        x < kLeft + kRadius ? kLeft + kRadius : (x > kRight - kRadius ? kRight - kRadius : x);
    const int cy =
        y < kTop + kRadius ? kTop + kRadius : (y > kBottom - kRadius ? kBottom - kRadius : y);
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= kRadius * kRadius;
}

void DrawMouse(Canvas& c, Color rightButton) {
    for (int y = 0; y < kRbPictureSize; ++y) {
        for (int x = 0; x < kRbPictureSize; ++x) {
            if (!InsideBody(x, y)) continue;
            const bool edge = !InsideBody(x - 1, y) || !InsideBody(x + 1, y) ||
                              !InsideBody(x, y - 1) || !InsideBody(x, y + 1);
            Color fill = kBody;
            if (y < kButtonsBottom) fill = x >= kSplit ? rightButton : kButtonUnlit;
            if (edge || y == kButtonsBottom || (y < kButtonsBottom && x == kSplit - 1))
                fill = kOutline;
            c.Set(x, y, fill);
        }
    }
    // The cable leaves the top and bends to the left.
    for (int y = 1; y < kTop; ++y) c.Set(kSplit - 1, y, kOutline);
    for (int x = kSplit - 6; x < kSplit; ++x) c.Set(x, 1, kOutline);
}

// A hand pointing up at the buttons: '#' outline, 'o' skin, blank transparent.
const char* const kHandRows[] = {
    "     ##         ",  "    #oo#        ",  "    #oo#        ",  "    #oo#        ",
    "    #oo###      ",  "    #oo#oo###   ",  " ## #oo#oo#oo## ",  "#oo##oooooo#oo# ",
    "#ooo#oooooooooo#",  " #oooooooooooooo#", "  #ooooooooooooo#", "  #oooooooooooo# ",
    "   #ooooooooooo# ", "    #oooooooooo# ", "    ############ ",
};

void DrawHand(Canvas& c, int left, int top) {
    int y = top;
    for (const char* row : kHandRows) {
        const std::string line(row);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const int x = left + static_cast<int>(i);
            if (line[i] == '#') c.Set(x, y, kOutline);
            if (line[i] == 'o') c.Set(x, y, kHand);
        }
        ++y;
    }
}

}  // namespace

ui::PicturePtr MouseRightLitPicture() {
    Canvas c;
    DrawMouse(c, kRbLitColor);
    return c.Done();
}

ui::PicturePtr MousePointingHandPicture() {
    Canvas c;
    DrawMouse(c, kButtonUnlit);
    DrawHand(c, 18, 19);
    return c.Done();
}

}  // namespace qm
