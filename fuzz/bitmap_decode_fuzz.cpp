// Arbitrary bytes as a vendor's bitmap file (the support picture, the logo): decoding never
// reads outside the data, and a picture it gives has a size within the decoder's limits
// whose every pixel can be read.
#include <cstddef>
#include <cstdint>

#include "ui/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qm::ui::PicturePtr picture = qm::ui::DecodeBmp(data, size);
    if (!picture) return 0;
    const int w = picture->Width(), h = picture->Height();
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) __builtin_trap();
    if (static_cast<long long>(w) * h > 16 * 1024 * 1024) __builtin_trap();
    std::uint32_t sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) sum += picture->At(x, y);
    if (picture->At(w, 0) != 0xFFFFFFFFu) __builtin_trap();  // outside reads as no colour
    return static_cast<int>(sum & 0);
}
