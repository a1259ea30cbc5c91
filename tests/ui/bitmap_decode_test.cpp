// The bitmap decoder against a file of every form Windows shows, pixel by pixel; the colour
// scale of packed pixels; the escapes of RLE streams; and damaged files refused cleanly.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/bitmap_files.h"
#include "ui/surface.h"

namespace qm {
namespace {

using bmptest::Bytes;
using bmptest::Form;
using bmptest::Header;
using bmptest::kColours;
using ui::Color;
using ui::PicturePtr;
using ui::Rgb;

// A refused file comes back as an empty PicturePtr, so callers test the result for truth:
// ExpectPicture asserts on it and DamagedFilesAreRefused expects it false.
ui::PicturePtr Decode(const Bytes& file) { return ui::DecodeBmp(file.data(), file.size()); }

// Every pixel of the picture against the expected colours (row by row from the top); the
// first difference is reported with its position.
void ExpectPicture(const PicturePtr& p, int width, int height, const std::vector<Color>& expected) {
    // An ASSERT in a void helper returns only from this helper, so a refused or wrongly sized
    // picture ends this check and the calling loop goes on to its next case.
    ASSERT_TRUE(p) << "refused";
    ASSERT_EQ(p->Width(), width);
    ASSERT_EQ(p->Height(), height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Expected colours are row-major from the top, so pixel (x, y) sits at y * width + x;
            // in a 13-wide picture, (2, 1) is entry 15.
            const Color want = expected[static_cast<std::size_t>(y * width + x)];
            if (p->At(x, y) != want) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << p->At(x, y)
                              << ", not " << want;
                // Only the first differing pixel is reported, so one wrong row does not bury the
                // trace in hundreds of failures.
                return;
            }
        }
}

TEST(BitmapForms, EveryFormShowsItsPicturePixelByPixel) {
    struct Size {
        int width, height;
    };
    // One pixel; an odd width whose rows need padding in every depth; a wider picture whose
    // RLE rows mix long runs, absolute runs of both parities and (with deltas) skips.
    const Size sizes[] = {{1, 1}, {13, 5}, {70, 9}};
    for (const Form& form : bmptest::EveryForm()) {
        for (const Size s : sizes) {
            // The trace names the form and the size, because the loop runs every form at each of
            // the three sizes and a failure would otherwise not say which.
            SCOPED_TRACE(form.name + ", " + std::to_string(s.width) + " x " +
                         std::to_string(s.height));
            const Bytes file = bmptest::Encode(form, s.width, s.height);
            // File and expected colours both come from PatternIndex reduced by form.levels, so
            // they describe the same picture by construction.
            ExpectPicture(Decode(file), s.width, s.height,
                          bmptest::Expected(form, s.width, s.height));
        }
    }
}

TEST(BitmapForms, PackedChannelsSpreadOverTheWholeRange) {
    struct Case {
        const char* what;
        int bits;
        std::uint32_t compression;
        std::uint32_t masks[3];
        std::uint32_t pixel;
        Color shown;
    };
    // The expected colours repeat a channel's top bits below it. For example, 0x4210 has 5-bit red
    // 16, shown as 16<<3 | 16>>2 = 132. In 5-6-5, 0x8410 has 6-bit green 32, shown as 32<<2 |
    // 32>>4 = 130. Ten-bit green 256 keeps its top 8 bits and shows as 64.
    const Case cases[] = {
        {"5-5-5 white, top bit ignored", 16, bmptest::kRgb, {}, 0xFFFF, Rgb(255, 255, 255)},
        {"5-5-5 halves", 16, bmptest::kRgb, {}, 0x4210, Rgb(132, 132, 132)},
        {"5-5-5 top bit alone", 16, bmptest::kRgb, {}, 0x8000, Rgb(0, 0, 0)},
        {"5-6-5 halves",
         16,
         bmptest::kBitfields,
         {0xF800, 0x07E0, 0x001F},
         0x8410,
         Rgb(132, 130, 132)},
        {"4-4-4", 16, bmptest::kBitfields, {0x0F00, 0x00F0, 0x000F}, 0x0F80, Rgb(255, 136, 0)},
        {"one bit each", 16, bmptest::kBitfields, {0x4, 0x2, 0x1}, 0x5, Rgb(255, 0, 255)},
        {"no blue mask", 16, bmptest::kBitfields, {0xF800, 0x07E0, 0}, 0xFFFF, Rgb(255, 255, 0)},
        {"32 bits, alpha byte ignored", 32, bmptest::kRgb, {}, 0x80102030, Rgb(0x10, 0x20, 0x30)},
        {"10-10-10 keeps the top 8 bits",
         32,
         bmptest::kBitfields,
         {0x3FF00000, 0x000FFC00, 0x000003FF},
         0x3FF40000 | 0x3,
         Rgb(255, 64, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The masks are copied one by one after construction because a C array member cannot be
        // initialised from another array. Assemble writes them to an info header only for
        // kBitfields, so the kRgb cases carry none.
        Form form{c.what, Header::Info, c.bits, c.compression};
        for (int i = 0; i < 3; ++i) form.masks[i] = c.masks[i];
        // Rows stores the single value little-endian in 2 or 4 bytes and pads the row to 4 bytes.
        const Bytes file = bmptest::Assemble(form, 1, 1, bmptest::Rows(form, 1, 1, {c.pixel}));
        ExpectPicture(Decode(file), 1, 1, {c.shown});
    }
}

// Colours of a picture written as rows of kColours indexes, the top row first.
std::vector<Color> Grid(const std::vector<std::string>& rows) {
    std::vector<Color> out;
    for (const std::string& row : rows)
        for (char c : row) out.push_back(kColours[c - '0']);
    return out;
}

TEST(BitmapForms, RleEscapesAndTheBlackOfSkippedPixels) {
    // Eight palette entries holding kColours in order, so each digit of a case's rows is also its
    // palette index.
    const Form rle8{"RLE8", Header::Info, 8, bmptest::kRle8, 8, 8};
    const Form rle4{"RLE4", Header::Info, 4, bmptest::kRle4, 8, 8};
    struct Case {
        const char* what;
        // This is a reference to the rle8 or rle4 local above, which outlives the cases array.
        const Form& form;
        int width, height;
        Bytes stream;
        std::vector<std::string> shown;  // from the top row
    };
    // Streams draw from the bottom row up. In the first case, {2, 1} paints x 0-1 of the bottom
    // row; the delta {0, 2, 1, 1} moves from x 2 to x 3 and one row up; {1, 2} paints that pixel;
    // {0, 1} ends. Everything skipped stays black (index 0).
    const Case cases[] = {
        {"delta right and up",
         rle8,
         4,
         3,
         {2, 1, 0, 2, 1, 1, 1, 2, 0, 1},
         {"0000", "0002", "1100"}},
        {"end of line in mid-row", rle8, 3, 2, {1, 3, 0, 0, 3, 4, 0, 1}, {"444", "300"}},
        {"end of bitmap before the last row", rle8, 2, 2, {2, 5, 0, 1}, {"00", "55"}},
        {"absolute run of odd length and its pad",
         rle8,
         4,
         1,
         {0, 3, 5, 6, 7, 0, 1, 1, 0, 1},
         {"5671"}},
        {"RLE4 run alternates the byte's two indexes", rle4, 5, 1, {5, 0x12, 0, 1}, {"12121"}},
        {"RLE4 absolute run of odd length and its pad",
         rle4,
         6,
         1,
         {0, 5, 0x34, 0x56, 0x70, 0, 1, 0x20, 0, 1},
         {"345672"}},
        {"RLE4 delta", rle4, 4, 2, {0, 2, 3, 1, 1, 0x60, 0, 1}, {"0006", "0000"}},
        // What falls outside the picture is clipped, not refused.
        {"run past the row's end", rle8, 4, 2, {5, 1, 0, 1}, {"0000", "1111"}},
        {"RLE4 run past the row's end", rle4, 4, 1, {5, 0x11, 0, 1}, {"1111"}},
        {"absolute run past the row's end", rle8, 2, 1, {0, 3, 1, 2, 3, 0, 0, 1}, {"12"}},
        {"end of line past the top row", rle8, 2, 1, {0, 0, 0, 0, 0, 1}, {"00"}},
        {"pixels above the top row", rle8, 2, 1, {2, 1, 0, 0, 1, 1, 0, 1}, {"11"}},
        {"delta past the right edge", rle8, 4, 2, {0, 2, 5, 0, 3, 2, 0, 1}, {"0000", "0000"}},
        {"delta past the top", rle8, 4, 2, {0, 2, 0, 3, 1, 2, 0, 1}, {"0000", "0000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assemble adds headers and palette around the stream without touching it, so each case
        // tests exactly the bytes listed.
        const Bytes file = bmptest::Assemble(c.form, c.width, c.height, c.stream);
        ExpectPicture(Decode(file), c.width, c.height, Grid(c.shown));
    }
}

TEST(BitmapForms, DamagedFilesAreRefused) {
    const Form f24{"24 bits", Header::Info, 24};
    const Form f8{"8 bits", Header::Info, 8, bmptest::kRgb, 8, 256};
    const Form bitfields{"16 bits", Header::Info,          16, bmptest::kBitfields, 8,
                         0,         {0xF800, 0x07E0, 0x1F}};
    const Form core{"core", Header::Core, 24};
    const Form rle8{"RLE8", Header::Info, 8, bmptest::kRle8, 8, 8};
    const Form rle4{"RLE4", Header::Info, 4, bmptest::kRle4, 8, 8};
    const Form mono{"1 bit", Header::Info, 1, bmptest::kRgb, 2, 2};
    const Bytes good24 = bmptest::Encode(f24, 5, 3);
    const Bytes goodRle = bmptest::Encode(rle8, 13, 5);
    // Both helpers take the file by value and return a damaged copy, leaving good24 and goodRle
    // intact for the next case.
    auto with = [](Bytes b, std::size_t at, std::uint32_t v) {
        bmptest::Set32(b, at, v);
        return b;
    };
    auto cut = [](Bytes b, std::size_t keep) {
        b.resize(keep);
        return b;
    };
    auto rle = [&](int width, int height, const Bytes& stream, const Form* form = nullptr) {
        return bmptest::Assemble(form ? *form : rle8, width, height, stream);
    };
    // A picture within the file but beyond the decoder's limits (1 bit a pixel keeps it small).
    auto blank = [&](int width, int height) {
        // Rows of 1 bit padded to 4 bytes: width 16384 needs 2048 bytes a row and 16385 needs
        // 2052.
        const std::size_t stride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
        return bmptest::Assemble(mono, width, height,
                                 Bytes(stride * static_cast<std::size_t>(height), 0));
    };
    // Bytes 28-29: bits per pixel; 30: compression; 34: image size.
    auto bits = [](Bytes b, std::uint8_t n) {
        b[28] = n;
        return b;
    };

    // The good files themselves decode, so each refusal below is the damage's doing.
    ASSERT_TRUE(Decode(good24));
    ASSERT_TRUE(Decode(goodRle));
    // These two files sit exactly at 16384, so the "wider" and "taller" cases below exceed the
    // limit by one pixel.
    ASSERT_TRUE(Decode(blank(16384, 1)));
    ASSERT_TRUE(Decode(blank(1, 16384)));

    struct Case {
        const char* what;
        Bytes file;
    };
    // Further offsets patched below: 10 is the pixel offset, 14 the header size, 18 the width and
    // 22 the height.
    const Case cases[] = {
        {"no signature",
         [&] {
             Bytes b = good24;
             // This overwrites the 'B' of the "BM" signature.
             b[0] = 'G';
             return b;
         }()},
        {"nothing after the file header", cut(good24, 14)},
        {"header of 20 bytes", with(good24, 14, 20)},
        {"header of 0 bytes", with(good24, 14, 0)},
        {"header larger than the file", with(good24, 14, 0xFFFFFFF0u)},
        {"width 0", with(good24, 18, 0)},
        {"height 0", with(good24, 22, 0)},
        {"negative width", with(good24, 18, static_cast<std::uint32_t>(-5))},
        {"most negative height", with(good24, 22, 0x80000000u)},
        {"wider than 16384", blank(16385, 1)},
        {"taller than 16384", blank(1, 16385)},
        {"more than 16 million pixels", blank(16384, 1025)},
        {"pixel offset at the end", with(good24, 10, static_cast<std::uint32_t>(good24.size()))},
        {"pixel offset that wraps", with(good24, 10, 0xFFFFFFFFu)},
        {"rows one byte short", cut(good24, good24.size() - 1)},
        {"0 bits", bits(good24, 0)},
        {"2 bits", bits(good24, 2)},
        {"64 bits", bits(good24, 64)},
        {"JPEG compression", with(good24, 30, 4)},
        {"RLE8 on 24 bits", with(good24, 30, 1)},
        {"bit fields on 24 bits", with(good24, 30, 3)},
        {"bit fields without room for the masks",
         cut(bmptest::Encode(bitfields, 2, 1), 14 + 40 + 6)},
        {"core header with 16 bits",
         [&] {
             Bytes b = bmptest::Encode(core, 3, 2);
             // In a core header the bit count is at byte 24: 14 bytes of file header, then 4 of
             // size and 2 each of width, height and planes.
             b[24] = 16;
             return b;
         }()},
        {"palette cut short", cut(bmptest::Encode(f8, 3, 2), 14 + 40 + 100)},
        {"RLE top-down", with(goodRle, 22, static_cast<std::uint32_t>(-5))},
        {"RLE8 on 4 bits", bits(goodRle, 4)},
        {"RLE4 on 8 bits", bits(bmptest::Encode(rle4, 13, 5), 8)},
        {"RLE without end of bitmap", cut(goodRle, goodRle.size() - 2)},
        {"RLE cut inside its end of bitmap", cut(goodRle, goodRle.size() - 1)},
        {"RLE longer than its stated size",
         [&] {
             Bytes b = goodRle;
             // The stated size is the file less its 14-byte file header, 40-byte header, 32-byte
             // palette (8 entries of 4) and 2 more bytes, so the end-of-bitmap escape lies outside
             // the stated stream.
             bmptest::Set32(b, 34, static_cast<std::uint32_t>(b.size() - 14 - 40 - 32 - 2));
             return b;
         }()},
        {"RLE delta cut short", rle(4, 2, {0, 2, 1})},
        {"RLE absolute run cut short", rle(8, 1, {0, 5, 1, 2, 3})},
        {"RLE absolute run without its pad", rle(8, 1, {0, 3, 1, 2, 3})},
        {"RLE4 absolute run cut short", rle(8, 1, {0, 5, 0x12, 0x34}, &rle4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Decode(c.file));
    }
    // A null buffer of size zero must also come back refused.
    EXPECT_FALSE(ui::DecodeBmp(nullptr, 0));
}

}  // namespace
}  // namespace qm
