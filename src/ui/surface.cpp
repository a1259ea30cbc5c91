#include "ui/surface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace qm::ui {

namespace {
constexpr Color kOutside = 0xFFFFFFFFu;
}

Surface::Surface(int width, int height, Color fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

Color Surface::At(int x, int y) const {
    if (!Contains(x, y)) return kOutside;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Surface::Set(int x, int y, Color c) {
    if (!Contains(x, y)) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = c;
}

void Surface::Resize(int width, int height, Color fill) {
    Surface next(width, height, fill);
    int w = std::min(width_, next.width_), h = std::min(height_, next.height_);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) next.Set(x, y, At(x, y));
    *this = std::move(next);
}

void Surface::Fill(Color c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void Surface::FillRect(int x1, int y1, int x2, int y2, Color c) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width_ - 1);
    y2 = std::min(y2, height_ - 1);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) Set(x, y, c);
}

void Surface::Box(int x1, int y1, int x2, int y2, Color c, int penWidth) {
    Line(x1, y1, x2, y1, c, penWidth);
    Line(x2, y1, x2, y2, c, penWidth);
    Line(x2, y2, x1, y2, c, penWidth);
    Line(x1, y2, x1, y1, c, penWidth);
}

void Surface::Dot(int x, int y, Color c, int penWidth) {
    if (penWidth <= 1) {
        Set(x, y, c);
        return;
    }
    int from = -(penWidth - 1) / 2;
    for (int dy = from; dy < from + penWidth; ++dy)
        for (int dx = from; dx < from + penWidth; ++dx) Set(x + dx, y + dy, c);
}

void Surface::Line(int x1, int y1, int x2, int y2, Color c, int penWidth) {
    // Bresenham; far-off end points are clamped in steps so a wild coordinate cannot spin
    // for billions of iterations.
    const int limit = 1 << 20;
    x1 = std::clamp(x1, -limit, limit);
    x2 = std::clamp(x2, -limit, limit);
    y1 = std::clamp(y1, -limit, limit);
    y2 = std::clamp(y2, -limit, limit);
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Dot(x1, y1, c, penWidth);
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void Surface::Blit(const Picture& src, int x, int y) {
    for (int sy = 0; sy < src.Height(); ++sy)
        for (int sx = 0; sx < src.Width(); ++sx)
            if (src.Opaque(sx, sy)) Set(x + sx, y + sy, src.At(sx, sy));
}

void Surface::BlitStretched(const Picture& src, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0 || src.Width() == 0 || src.Height() == 0) return;
    for (int dy = 0; dy < h; ++dy) {
        int sy = static_cast<int>(static_cast<long long>(dy) * src.Height() / h);
        for (int dx = 0; dx < w; ++dx) {
            int sx = static_cast<int>(static_cast<long long>(dx) * src.Width() / w);
            if (src.Opaque(sx, sy)) Set(x + dx, y + dy, src.At(sx, sy));
        }
    }
}

void Surface::Blit(const Surface& src, int x, int y) {
    for (int sy = 0; sy < src.Height(); ++sy)
        for (int sx = 0; sx < src.Width(); ++sx) Set(x + sx, y + sy, src.At(sx, sy));
}

int Surface::Count(Color c) const {
    return static_cast<int>(std::count(pixels_.begin(), pixels_.end(), c));
}

// ---------------------------------------------------------------- Picture

Picture::Picture(int width, int height, std::vector<Color> pixels, std::vector<bool> mask)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(std::move(pixels)),
      mask_(std::move(mask)) {
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), vbBlack);
    if (!mask_.empty()) mask_.resize(pixels_.size(), true);
}

Color Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kOutside;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

bool Picture::Opaque(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    if (mask_.empty()) return true;
    return mask_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

// ---------------------------------------------------------------- BMP

namespace {

// Compression values of the info header.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

std::uint32_t U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// One colour channel of a packed 16- or 32-bit pixel.
struct Channel {
    std::uint32_t mask = 0;
    unsigned shift = 0;  // position of the mask's lowest bit
    unsigned width = 0;  // bits from the lowest to the highest bit of the mask
};

Channel ChannelOf(std::uint32_t mask) {
    Channel c;
    c.mask = mask;
    if (mask == 0) return c;
    while (((mask >> c.shift) & 1u) == 0) ++c.shift;
    unsigned top = 31;
    while (((mask >> top) & 1u) == 0) --top;
    c.width = top - c.shift + 1;
    return c;
}

// The channel's value on the 0..255 scale. A narrow field repeats its bits downwards, so a
// full field is 255 (white stays white) and a half one is about half; a field wider than
// 8 bits keeps its top 8.
int ChannelValue(std::uint32_t pixel, const Channel& c) {
    if (c.width == 0) return 0;
    const std::uint32_t v = (pixel & c.mask) >> c.shift;
    if (c.width >= 8) return static_cast<int>((v >> (c.width - 8)) & 255u);
    std::uint32_t out = 0;
    for (unsigned have = 0; have < 8; have += c.width) {
        const int shift = 8 - static_cast<int>(have + c.width);
        out |= shift >= 0 ? v << shift : v >> -shift;
    }
    return static_cast<int>(out & 255u);
}

// What the headers say about the pixels, checked against the file's size.
struct BmpLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    unsigned bits = 0;
    std::uint32_t compression = kBiRgb;
    Channel red, green, blue;  // 16 and 32 bits
    std::vector<Color> palette;
    std::uint64_t pixelOffset = 0;
    std::uint64_t pixelEnd = 0;  // end of the pixel data: a row table or an RLE stream
};

bool ValidForm(unsigned bits, std::uint32_t compression, bool core) {
    switch (compression) {
        case kBiRgb:
            if (core) return bits == 1 || bits == 4 || bits == 8 || bits == 24;
            return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        case kBiRle8:
            return !core && bits == 8;
        case kBiRle4:
            return !core && bits == 4;
        case kBiBitfields:
            return !core && (bits == 16 || bits == 32);
        default:
            return false;
    }
}

// The file and bitmap headers, masks and palette; nothing when any of them is damaged or the
// picture is beyond the decoder's limits. Offsets are 64-bit so no header value can wrap them
// on a 32-bit machine.
std::optional<BmpLayout> ReadLayout(const std::uint8_t* data, std::size_t size) {
    const std::uint64_t fileSize = size;
    if (!data || fileSize < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
        return std::nullopt;
    BmpLayout l;
    const std::uint32_t headerSize = U32(data + kFileHeaderSize);
    const bool core = headerSize == kCoreHeaderSize;
    if (!core && headerSize < kInfoHeaderSize) return std::nullopt;
    if (kFileHeaderSize + static_cast<std::uint64_t>(headerSize) > fileSize) return std::nullopt;

    std::int64_t width = 0, height = 0;
    std::uint32_t colorsUsed = 0, imageSize = 0;
    std::uint64_t paletteAt = 0;
    unsigned entrySize = 4;
    if (core) {
        // Unsigned 16-bit sizes, always bottom-up, three-byte palette entries.
        width = U16(data + 18);
        height = U16(data + 20);
        l.bits = U16(data + 24);
        paletteAt = kFileHeaderSize + kCoreHeaderSize;
        entrySize = 3;
    } else {
        width = static_cast<std::int32_t>(U32(data + 18));
        height = static_cast<std::int32_t>(U32(data + 22));
        l.bits = U16(data + 28);
        l.compression = U32(data + 30);
        imageSize = U32(data + 34);
        colorsUsed = U32(data + 46);
        // The masks sit right after the first 40 bytes of the header: inside the larger
        // headers, after the 40-byte one.
        std::uint64_t masksEnd = kFileHeaderSize + kInfoHeaderSize;
        if (l.compression == kBiBitfields) {
            masksEnd += 12;
            if (masksEnd > fileSize) return std::nullopt;
            const std::uint8_t* m = data + kFileHeaderSize + kInfoHeaderSize;
            l.red = ChannelOf(U32(m));
            l.green = ChannelOf(U32(m + 4));
            l.blue = ChannelOf(U32(m + 8));
        } else if (l.bits == 16) {
            l.red = ChannelOf(0x7C00);
            l.green = ChannelOf(0x03E0);
            l.blue = ChannelOf(0x001F);
        } else if (l.bits == 32) {
            l.red = ChannelOf(0xFF0000);
            l.green = ChannelOf(0x00FF00);
            l.blue = ChannelOf(0x0000FF);
        }
        paletteAt = std::max<std::uint64_t>(kFileHeaderSize + headerSize, masksEnd);
    }
    l.topDown = height < 0;
    if (l.topDown) height = -height;
    if (!ValidForm(l.bits, l.compression, core)) return std::nullopt;
    // Compressed bitmaps are always stored bottom-up.
    if (l.topDown && (l.compression == kBiRle8 || l.compression == kBiRle4)) return std::nullopt;
    if (width <= 0 || height <= 0 || width > kMaxBmpSide || height > kMaxBmpSide ||
        width * height > kMaxBmpPixels)
        return std::nullopt;
    l.width = static_cast<int>(width);
    l.height = static_cast<int>(height);

    if (l.bits <= 8) {
        // A stated colour count shortens the palette; more entries than the depth can
        // index are never looked at.
        std::uint64_t entries = 1u << l.bits;
        if (colorsUsed != 0 && colorsUsed < entries) entries = colorsUsed;
        if (paletteAt + entries * entrySize > fileSize) return std::nullopt;
        for (std::uint64_t i = 0; i < entries; ++i) {
            const std::uint8_t* e = data + paletteAt + i * entrySize;
            l.palette.push_back(Rgb(e[2], e[1], e[0]));
        }
    }

    l.pixelOffset = U32(data + 10);
    if (l.pixelOffset >= fileSize) return std::nullopt;
    if (l.compression == kBiRle8 || l.compression == kBiRle4) {
        // The stream's length is the image size when stated, else the rest of the file.
        l.pixelEnd = fileSize;
        if (imageSize != 0 && l.pixelOffset + imageSize < fileSize)
            l.pixelEnd = l.pixelOffset + imageSize;
    } else {
        const std::uint64_t stride = (static_cast<std::uint64_t>(width) * l.bits + 31) / 32 * 4;
        l.pixelEnd = l.pixelOffset + stride * static_cast<std::uint64_t>(height);
        if (l.pixelEnd > fileSize) return std::nullopt;
    }
    return l;
}

Color PaletteColor(const BmpLayout& l, unsigned index) {
    // An index past a short palette shows black.
    return index < l.palette.size() ? l.palette[index] : vbBlack;
}

Color PackedColor(const BmpLayout& l, std::uint32_t pixel) {
    return Rgb(ChannelValue(pixel, l.red), ChannelValue(pixel, l.green),
               ChannelValue(pixel, l.blue));
}

void DecodeRows(const BmpLayout& l, const std::uint8_t* data, std::vector<Color>& pixels) {
    const std::size_t width = static_cast<std::size_t>(l.width);
    const std::size_t stride = (width * l.bits + 31) / 32 * 4;
    for (int row = 0; row < l.height; ++row) {
        const int fileRow = l.topDown ? row : l.height - 1 - row;
        const std::uint8_t* line = data + static_cast<std::size_t>(l.pixelOffset) +
                                   stride * static_cast<std::size_t>(fileRow);
        Color* out = pixels.data() + static_cast<std::size_t>(row) * width;
        for (std::size_t x = 0; x < width; ++x) {
            switch (l.bits) {
                case 16:
                    out[x] = PackedColor(l, U16(line + x * 2));
                    break;
                case 24:
                    out[x] = Rgb(line[x * 3 + 2], line[x * 3 + 1], line[x * 3]);
                    break;
                case 32:
                    out[x] = PackedColor(l, U32(line + x * 4));
                    break;
                default: {
                    const std::size_t bitPos = x * l.bits;
                    const unsigned shift = 8 - l.bits - static_cast<unsigned>(bitPos % 8);
                    const unsigned index = (line[bitPos / 8] >> shift) & ((1u << l.bits) - 1);
                    out[x] = PaletteColor(l, index);
                }
            }
        }
    }
}

// An RLE8 or RLE4 stream, from the bottom row up. Pixels a delta or an early end of line
// skip keep the colour they start with (black). Pixels a run puts past the right edge or
// above the top row are dropped, as Windows clips them: sloppy encoders write an extra
// nibble or row, and Windows shows those files. False only when the stream ends before its
// end-of-bitmap mark.
bool DecodeRle(const BmpLayout& l, const std::uint8_t* data, std::vector<Color>& pixels) {
    const bool four = l.compression == kBiRle4;
    const std::uint8_t* p = data + static_cast<std::size_t>(l.pixelOffset);
    const std::uint8_t* const end = data + static_cast<std::size_t>(l.pixelEnd);
    std::int64_t x = 0, y = 0;  // y counts rows from the bottom; 64 bits, as clipped runs go far
    auto put = [&](unsigned index) {
        if (x < l.width && y < l.height)
            pixels[static_cast<std::size_t>(l.height - 1 - y) * static_cast<std::size_t>(l.width) +
                   static_cast<std::size_t>(x)] = PaletteColor(l, index);
        ++x;
    };
    while (end - p >= 2) {
        const unsigned count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            // Encoded run: one index repeated, or in RLE4 the byte's two indexes in turn.
            for (unsigned i = 0; i < count; ++i) {
                const unsigned index = !four ? value : (i % 2 == 0 ? value >> 4 : value & 15u);
                put(index);
            }
            continue;
        }
        switch (value) {
            case 0:  // end of line
                x = 0;
                ++y;
                break;
            case 1:  // end of bitmap
                return true;
            case 2:  // delta: right and up
                if (end - p < 2) return false;
                x += p[0];
                y += p[1];
                p += 2;
                break;
            default: {
                // Absolute run: `value` indexes, padded to a whole 16-bit word.
                const std::size_t bytes = four ? (value + 1) / 2 : value;
                const std::size_t padded = (bytes + 1) & ~std::size_t{1};
                if (static_cast<std::size_t>(end - p) < padded) return false;
                for (unsigned i = 0; i < value; ++i) {
                    const unsigned index =
                        !four ? p[i] : (i % 2 == 0 ? p[i / 2] >> 4 : p[i / 2] & 15u);
                    put(index);
                }
                p += padded;
            }
        }
    }
    return false;  // no end-of-bitmap mark: the file is cut short
}

}  // namespace

PicturePtr DecodeBmp(const std::uint8_t* data, std::size_t size) {
    const std::optional<BmpLayout> layout = ReadLayout(data, size);
    if (!layout) return nullptr;
    std::vector<Color> pixels(
        static_cast<std::size_t>(layout->width) * static_cast<std::size_t>(layout->height),
        vbBlack);
    if (layout->compression == kBiRle8 || layout->compression == kBiRle4) {
        if (!DecodeRle(*layout, data, pixels)) return nullptr;
    } else {
        DecodeRows(*layout, data, pixels);
    }
    return NewPicture(layout->width, layout->height, std::move(pixels));
}

PicturePtr LoadPicture(const std::string& path) {
    // C stdio rather than a file stream: the streams bring the whole locale machinery of the
    // C++ runtime into every program.
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return nullptr;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(in);
    return DecodeBmp(bytes.data(), bytes.size());
}

}  // namespace qm::ui
