/*
 * Decodes XPM maps with one character per pixel. The header gives the size and the palette length,
 * and each palette line fills a 256-entry table indexed by its character. Each row is looked up in
 * that table to build a colour list and an opacity mask, which are handed to NewPicture. The two
 * test pictures are decoded once each, on first use, and kept in function statics.
 */
#include "startup/test_pictures.h"

#include <array>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

// The artwork: pixel maps that are C source as well as pictures an image viewer opens.
#include "../../res/dblclick_off.xpm"
#include "../../res/dblclick_on.xpm"

namespace qm {

namespace {

// The larger of the two pictures' sides is 32; nothing drawn for a dialog gets near this.
constexpr int kMaxSide = 1024;

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// "width height colours chars-per-pixel": four numbers of at most five digits, one blank
// between them.
std::optional<std::array<int, 4>> ParseHeader(std::string_view text) {
    // At most five digits keep each number under 100000, so value cannot overflow. "32 32 3 1"
    // gives {32, 32, 3, 1}; a leading or doubled blank, or any text after the fourth number, is
    // rejected.
    std::array<int, 4> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            if (text.empty() || text.front() != ' ') return std::nullopt;
            text.remove_prefix(1);
        }
        std::size_t digits = 0;
        int value = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
            if (++digits > 5) return std::nullopt;
            value = value * 10 + (text[digits - 1] - '0');
        }
        if (digits == 0) return std::nullopt;
        numbers[i] = value;
        text.remove_prefix(digits);
    }
    if (!text.empty()) return std::nullopt;
    return numbers;
}

struct Entry {
    ui::Color color = 0;
    bool opaque = false;
    bool defined = false;
};

// "<char> c #RRGGBB" or "<char> c None".
bool ParseColorLine(std::string_view line, std::array<Entry, 256>& table) {
    // The size check leaves at least one character after "c ". A character already defined is
    // rejected, so a duplicate palette line fails the whole picture. Example: "x c #FF8000" stores
    // 255, 128, 0 as opaque.
    if (line.size() < 5 || line[1] != ' ' || line[2] != 'c' || line[3] != ' ') return false;
    Entry& e = table[static_cast<unsigned char>(line[0])];
    if (e.defined) return false;
    const std::string_view value = line.substr(4);
    if (value == "None") {
        e = Entry{0, false, true};
        return true;
    }
    if (value.size() != 7 || value[0] != '#') return false;
    int rgb[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto hi = HexDigit(value[1 + 2 * i]);
        auto lo = HexDigit(value[2 + 2 * i]);
        if (!hi || !lo) return false;
        rgb[i] = *hi * 16 + *lo;
    }
    e = Entry{ui::Rgb(rgb[0], rgb[1], rgb[2]), true, true};
    return true;
}

}  // namespace

ui::PicturePtr PictureFromXpm(const char* const* lines, std::size_t count) {
    if (!lines || count < 1 || !lines[0]) return nullptr;
    const std::optional<std::array<int, 4>> header = ParseHeader(lines[0]);
    if (!header) return nullptr;
    const auto [width, height, colors, perPixel] = *header;
    // The side limit keeps rows times width at most 1048576 before the vectors are reserved.
    if (perPixel != 1 || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
        colors < 1 || colors > 256)
        return nullptr;
    const auto rows = static_cast<std::size_t>(height);
    const auto palette = static_cast<std::size_t>(colors);
    // The line count must match exactly, so extra lines after the rows fail as well as missing
    // ones; 32 rows and 3 colours need 36 lines.
    if (count != 1 + palette + rows) return nullptr;

    std::array<Entry, 256> table{};
    for (std::size_t i = 1; i <= palette; ++i) {
        if (!lines[i] || !ParseColorLine(lines[i], table)) return nullptr;
    }
    std::vector<ui::Color> pixels;
    std::vector<bool> mask;
    pixels.reserve(rows * static_cast<std::size_t>(width));
    mask.reserve(pixels.capacity());
    for (std::size_t y = 0; y < rows; ++y) {
        const char* row = lines[1 + palette + y];
        if (!row || std::strlen(row) != static_cast<std::size_t>(width)) return nullptr;
        for (int x = 0; x < width; ++x) {
            const Entry& e = table[static_cast<unsigned char>(row[x])];
            if (!e.defined) return nullptr;
            pixels.push_back(e.color);
            mask.push_back(e.opaque);
        }
    }
    return ui::NewPicture(width, height, std::move(pixels), std::move(mask));
}

ui::PicturePtr TestPictureOn() {
    // The picture is decoded on the first call only; a failed decode stays nullptr for every later
    // call.
    static const ui::PicturePtr picture =
        PictureFromXpm(dblclick_on_xpm, std::size(dblclick_on_xpm));
    return picture;
}

ui::PicturePtr TestPictureOff() {
    static const ui::PicturePtr picture =
        PictureFromXpm(dblclick_off_xpm, std::size(dblclick_off_xpm));
    return picture;
}

}  // namespace qm
