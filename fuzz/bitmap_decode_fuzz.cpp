// Arbitrary bytes as a vendor's bitmap file (the support picture, the logo): decoding never
// reads outside the data, and a picture it gives has a size within the decoder's limits
// whose every pixel can be read.
//
// Random bytes seldom make a believable header, so the input is decoded twice: as it stands,
// and behind headers built from its first bytes (header kind, depth and compression, size,
// colour count, masks, stream length, a cut at the end), with the rest as palette and pixels. The
// second way reaches every form, the RLE escapes and the size checks within seconds; a picture
// decoded from it must have the size its header states.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/surface.h"

namespace {

// Where the pixels read go, so the reads are not optimised away.
volatile std::uint32_t pixelSum;

void Check(const qm::ui::PicturePtr& picture, int wantWidth, int wantHeight) {
    if (!picture) return;
    const int w = picture->Width(), h = picture->Height();
    if (w <= 0 || h <= 0 || w > qm::ui::kMaxBmpSide || h > qm::ui::kMaxBmpSide) __builtin_trap();
    if (static_cast<long long>(w) * h > qm::ui::kMaxBmpPixels) __builtin_trap();
    if (wantWidth && (w != wantWidth || h != wantHeight)) __builtin_trap();
    std::uint32_t sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) sum += picture->At(x, y);
    if (picture->At(w, 0) != 0xFFFFFFFFu) __builtin_trap();  // outside reads as no colour
    pixelSum = sum;
}

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    std::uint32_t Byte() { return p_ < end_ ? *p_++ : 0; }
    std::uint32_t Word() { return Byte() | (Byte() << 8); }
    std::uint32_t Dword() { return Word() | (Word() << 16); }
    const std::uint8_t* Rest() const { return p_; }
    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }

  private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

void Put(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Depth and compression pairs: every valid form, and a few that must be refused.
struct FormChoice {
    std::uint16_t bits;
    std::uint32_t compression;
};
constexpr FormChoice kForms[] = {
    {1, 0},  {4, 0},  {8, 0}, {16, 0}, {24, 0}, {32, 0}, {8, 1}, {4, 2},
    {16, 3}, {32, 3}, {8, 2}, {24, 3}, {2, 0},  {0, 4},  {8, 1}, {4, 2},
};
constexpr std::uint32_t kHeaderSizes[] = {12, 40, 52, 56, 108, 124, 64, 20};

std::vector<std::uint8_t> BuiltFile(Reader& in, int& width, int& height) {
    const std::uint32_t choice = in.Byte();
    const std::uint32_t headerSize = kHeaderSizes[choice & 7];
    const FormChoice form = kForms[(choice >> 3) & 15];
    const bool core = headerSize == 12;
    // Mostly small pictures; now and then a side from the whole 16-bit range.
    const std::uint32_t big = in.Byte();
    width = static_cast<int>(big & 1 ? in.Word() : in.Byte() % 40);
    int h = static_cast<int>(big & 2 ? in.Word() : in.Byte() % 40);
    const bool topDown = !core && (big & 4);
    const std::uint32_t colorsUsed = big & 8 ? in.Byte() : 0;
    std::uint32_t masks[3] = {};
    if (big & 16)
        for (std::uint32_t& m : masks) m = in.Dword();
    const std::uint32_t imageSize = big & 32 ? in.Byte() : 0;  // an RLE stream's length
    const std::size_t cut = big & 64 ? in.Byte() : 0;          // bytes lost at the end

    std::vector<std::uint8_t> b = {'B', 'M'};
    Put(b, 0, 4);
    Put(b, 0, 4);
    Put(b, 0, 4);  // pixel offset, below
    Put(b, headerSize, 4);
    if (core) {
        Put(b, static_cast<std::uint32_t>(width), 2);
        Put(b, static_cast<std::uint32_t>(h), 2);
        Put(b, 1, 2);
        Put(b, form.bits, 2);
    } else {
        Put(b, static_cast<std::uint32_t>(width), 4);
        Put(b, static_cast<std::uint32_t>(topDown ? -h : h), 4);
        Put(b, 1, 2);
        Put(b, form.bits, 2);
        Put(b, form.compression, 4);
        Put(b, imageSize, 4);
        Put(b, 0, 8);
        Put(b, colorsUsed, 4);
        Put(b, 0, 4);
        for (std::uint32_t m : masks) Put(b, m, 4);
        while (b.size() < 14 + headerSize) b.push_back(0);
    }
    // Palette and pixels: the rest of the input.
    const std::size_t palette = form.bits <= 8 ? (core ? 3u : 4u) << form.bits : 0;
    const std::uint32_t offset =
        static_cast<std::uint32_t>(b.size() + std::min(palette, in.Left() / 2));
    for (int i = 0; i < 4; ++i) b[10 + static_cast<std::size_t>(i)] = (offset >> (8 * i)) & 255;
    b.insert(b.end(), in.Rest(), in.Rest() + in.Left());
    b.resize(b.size() - std::min(b.size(), cut));
    height = h;
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Check(qm::ui::DecodeBmp(data, size), 0, 0);
    Reader in(data, size);
    int width = 0, height = 0;
    const std::vector<std::uint8_t> file = BuiltFile(in, width, height);
    Check(qm::ui::DecodeBmp(file.data(), file.size()), width, height);
    return 0;
}
