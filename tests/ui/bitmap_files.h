// Windows bitmap files built byte by byte, one per form a bitmap can take, each with the
// picture it must show. Shared by the decoder's tests, the headless logo and support picture
// tests and the end-to-end tests under Wine, so all three check the same files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/types.h"

namespace qm::bmptest {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;

// The eight colours every form stores exactly: each channel fully off or fully on.
inline constexpr ui::Color kColours[8] = {
    ui::Rgb(0, 0, 0),     ui::Rgb(255, 0, 0),   ui::Rgb(0, 255, 0),   ui::Rgb(0, 0, 255),
    ui::Rgb(255, 255, 0), ui::Rgb(0, 255, 255), ui::Rgb(255, 0, 255), ui::Rgb(255, 255, 255),
};
// Fills palette entries the picture never uses: a decoder that picks the wrong entry shows it.
inline constexpr ui::Color kUnusedEntry = ui::Rgb(128, 128, 128);

enum class Header { Core, Info, V4, V5 };

// How a file stores its pixels.
struct Form {
    std::string name;
    Header header = Header::Info;
    int bits = 24;
    std::uint32_t compression = kRgb;
    int levels = 8;                      // colours the picture uses: index % levels into kColours
    int paletteEntries = 0;              // entries written; fewer than the depth allows are stated
    std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue of 16 and 32 bits
    bool topDown = false;
    bool rleDeltas = false;  // RLE: black runs skipped by deltas, black row ends by end of line
};

inline std::vector<Form> EveryForm() {
    std::vector<Form> f;
    auto add = [&](Form form) { f.push_back(std::move(form)); };
    add({"1 bit", Header::Info, 1, kRgb, 2, 2});
    add({"4 bits", Header::Info, 4, kRgb, 8, 16});
    add({"4 bits, 8-colour palette", Header::Info, 4, kRgb, 8, 8});
    add({"8 bits", Header::Info, 8, kRgb, 8, 256});
    add({"8 bits, core header", Header::Core, 8, kRgb, 8, 256});
    add({"16 bits 5-5-5", Header::Info, 16, kRgb, 8, 0, {0x7C00, 0x03E0, 0x001F}});
    add({"16 bits 5-6-5 bit fields", Header::Info, 16, kBitfields, 8, 0, {0xF800, 0x07E0, 0x1F}});
    add({"16 bits 4-4-4 bit fields", Header::Info, 16, kBitfields, 8, 0, {0x0F00, 0xF0, 0x0F}});
    add({"16 bits 5-6-5, V4 header", Header::V4, 16, kBitfields, 8, 0, {0xF800, 0x07E0, 0x1F}});
    add({"24 bits", Header::Info, 24, kRgb, 8, 0});
    add({"24 bits, top-down", Header::Info, 24, kRgb, 8, 0, {}, true});
    add({"24 bits, core header", Header::Core, 24, kRgb, 8, 0});
    add({"32 bits", Header::Info, 32, kRgb, 8, 0, {0xFF0000, 0xFF00, 0xFF}});
    add({"32 bits, RGBA bit fields", Header::Info, 32, kBitfields, 8, 0, {0xFF, 0xFF00, 0xFF0000}});
    add({"32 bits V5 top-down", Header::V5, 32, kBitfields, 8, 0, {0xFF0000, 0xFF00, 0xFF}, true});
    add({"RLE8", Header::Info, 8, kRle8, 8, 256});
    add({"RLE8 with deltas", Header::Info, 8, kRle8, 8, 8, {}, false, true});
    add({"RLE4", Header::Info, 4, kRle4, 8, 16});
    add({"RLE4 with deltas", Header::Info, 4, kRle4, 8, 8, {}, false, true});
    return f;
}

// The test picture as indexes into kColours: bands on the left (runs for RLE) and, from a
// column that moves with the row, a part where every pixel differs from the one before it
// (absolute runs of odd and even lengths).
inline int PatternIndex(int x, int y, int width) {
    const int split = width / 2 - y % (width / 4 + 1);
    if (x < split) return (x / std::max(3, width / 16) + y) % 8;
    return (x * 5 + y * 3) % 8;
}

// The picture a form of the pattern must show, row by row from the top.
inline std::vector<ui::Color> Expected(const Form& form, int width, int height) {
    std::vector<ui::Color> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back(kColours[PatternIndex(x, y, width) % form.levels]);
    return out;
}

inline void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 255));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 255));
}
inline void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = (v >> (8 * i)) & 255;
}

// Headers, masks and palette of a form, then `pixelData` as it stands (rows or an RLE stream).
inline Bytes Assemble(const Form& form, int width, int height, const Bytes& pixelData) {
    Bytes b = {'B', 'M'};
    Put32(b, 0);  // file size, below
    Put32(b, 0);
    Put32(b, 0);  // pixel offset, below
    const std::uint32_t entries =
        form.bits <= 8 ? static_cast<std::uint32_t>(form.paletteEntries) : 0;
    if (form.header == Header::Core) {
        Put32(b, 12);
        Put16(b, static_cast<std::uint32_t>(width));
        Put16(b, static_cast<std::uint32_t>(height));
        Put16(b, 1);
        Put16(b, static_cast<std::uint32_t>(form.bits));
    } else {
        const std::uint32_t size = form.header == Header::Info ? 40
                                   : form.header == Header::V4 ? 108
                                                               : 124;
        Put32(b, size);
        Put32(b, static_cast<std::uint32_t>(width));
        Put32(b, static_cast<std::uint32_t>(form.topDown ? -height : height));
        Put16(b, 1);
        Put16(b, static_cast<std::uint32_t>(form.bits));
        Put32(b, form.compression);
        Put32(b, static_cast<std::uint32_t>(pixelData.size()));
        Put32(b, 2835);  // 72 dots per inch
        Put32(b, 2835);
        Put32(b, entries < (1u << std::min(form.bits, 24)) ? entries : 0);
        Put32(b, 0);
        if (form.header != Header::Info || form.compression == kBitfields) {
            for (std::uint32_t m : form.masks) Put32(b, m);
        }
        if (form.header != Header::Info) {
            Put32(b, 0);           // alpha mask
            Put32(b, 0x73524742);  // 'sRGB'
            while (b.size() < 14 + size) b.push_back(0);
        }
    }
    for (std::uint32_t i = 0; i < entries; ++i) {
        const ui::Color c = static_cast<int>(i) < form.levels ? kColours[i] : kUnusedEntry;
        b.push_back(static_cast<std::uint8_t>(ui::BlueOf(c)));
        b.push_back(static_cast<std::uint8_t>(ui::GreenOf(c)));
        b.push_back(static_cast<std::uint8_t>(ui::RedOf(c)));
        if (form.header != Header::Core) b.push_back(0);
    }
    Set32(b, 10, static_cast<std::uint32_t>(b.size()));
    b.insert(b.end(), pixelData.begin(), pixelData.end());
    Set32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

// Uncompressed rows of raw values (palette indexes or packed pixels), given from the top row.
inline Bytes Rows(const Form& form, int width, int height,
                  const std::vector<std::uint32_t>& values) {
    const std::size_t stride =
        (static_cast<std::size_t>(width) * static_cast<std::size_t>(form.bits) + 31) / 32 * 4;
    Bytes out;
    for (int i = 0; i < height; ++i) {
        const int y = form.topDown ? i : height - 1 - i;
        Bytes row(stride, 0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = values[static_cast<std::size_t>(y * width + x)];
            const std::size_t ux = static_cast<std::size_t>(x);
            if (form.bits >= 16) {
                for (int k = 0; k < form.bits / 8; ++k)
                    row[ux * static_cast<std::size_t>(form.bits / 8) +
                        static_cast<std::size_t>(k)] = (v >> (8 * k)) & 255;
            } else {
                const std::size_t bit = ux * static_cast<std::size_t>(form.bits);
                row[bit / 8] = static_cast<std::uint8_t>(
                    row[bit / 8] | (v << (8 - form.bits - static_cast<int>(bit % 8))));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// An RLE8 or RLE4 stream of palette indexes given from the top row: encoded runs of three or
// more, absolute runs of three or more different ones, and single runs of one or (RLE4) two
// alternating indexes between; with `rleDeltas`, deltas over index 0 and end of line for a
// row that ends in it. Every row ends with end of line, the stream with end of bitmap.
inline Bytes Rle(const Form& form, int width, int height,
                 const std::vector<std::uint32_t>& values) {
    const bool four = form.compression == kRle4;
    Bytes out;
    auto at = [&](int x, int y) { return values[static_cast<std::size_t>(y * width + x)]; };
    auto emitRun = [&](int count, std::uint32_t a, std::uint32_t b) {
        out.push_back(static_cast<std::uint8_t>(count));
        out.push_back(static_cast<std::uint8_t>(four ? (a << 4) | b : a));
    };
    for (int y = height - 1; y >= 0; --y) {
        int x = 0;
        while (x < width) {
            int same = 1;
            while (x + same < width && same < 255 && at(x + same, y) == at(x, y)) ++same;
            if (form.rleDeltas && at(x, y) == 0) {
                if (x + same == width) break;  // the end of line skips the rest
                out.insert(out.end(), {0, 2, static_cast<std::uint8_t>(same), 0});
                x += same;
                continue;
            }
            if (same >= 3) {
                emitRun(same, at(x, y), at(x, y));
                x += same;
                continue;
            }
            // Pixels up to the next run of three, the next skipped one, the row's end.
            int n = 0;
            while (x + n < width && n < 255) {
                const std::uint32_t v = at(x + n, y);
                if (form.rleDeltas && v == 0) break;
                if (x + n + 2 < width && at(x + n + 1, y) == v && at(x + n + 2, y) == v) break;
                ++n;
            }
            if (n >= 3) {
                out.push_back(0);
                out.push_back(static_cast<std::uint8_t>(n));
                Bytes run;
                for (int i = 0; i < n; ++i) {
                    const std::uint32_t v = at(x + i, y);
                    if (!four)
                        run.push_back(static_cast<std::uint8_t>(v));
                    else if (i % 2 == 0)
                        run.push_back(static_cast<std::uint8_t>(v << 4));
                    else
                        run.back() = static_cast<std::uint8_t>(run.back() | v);
                }
                if (run.size() % 2) run.push_back(0);
                out.insert(out.end(), run.begin(), run.end());
                x += n;
            } else if (four && n == 2) {
                emitRun(2, at(x, y), at(x + 1, y));
                x += 2;
            } else {
                emitRun(1, at(x, y), 0);
                x += 1;
            }
        }
        out.insert(out.end(), {0, 0});
    }
    out.insert(out.end(), {0, 1});
    return out;
}

// A colour of kColours as the form stores it: its palette index, or packed into the masks
// with every bit outside them set (a decoder must ignore those).
inline std::uint32_t Stored(const Form& form, int index) {
    if (form.bits <= 8) return static_cast<std::uint32_t>(index);
    const ui::Color c = kColours[index];
    const std::uint32_t all = form.bits == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    std::uint32_t v = all & ~(form.masks[0] | form.masks[1] | form.masks[2]);
    if (ui::RedOf(c)) v |= form.masks[0];
    if (ui::GreenOf(c)) v |= form.masks[1];
    if (ui::BlueOf(c)) v |= form.masks[2];
    return v;
}

// The stored values of the pattern for a form of 1, 4, 8, 16 or 32 bits; 24 bits are built
// by Encode itself.
inline Bytes Encode(const Form& form, int width, int height) {
    std::vector<std::uint32_t> values;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int index = PatternIndex(x, y, width) % form.levels;
            if (form.bits == 24) {
                const ui::Color c = kColours[index];
                values.push_back(static_cast<std::uint32_t>(ui::BlueOf(c) | (ui::GreenOf(c) << 8) |
                                                            (ui::RedOf(c) << 16)));
            } else {
                values.push_back(Stored(form, index));
            }
        }
    const bool rle = form.compression == kRle8 || form.compression == kRle4;
    return Assemble(form, width, height,
                    rle ? Rle(form, width, height, values) : Rows(form, width, height, values));
}

}  // namespace qm::bmptest
