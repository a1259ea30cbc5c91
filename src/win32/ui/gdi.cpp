/*
 * Caches GDI fonts and solid brushes by value and deletes their handles when the cache is
 * destroyed. OffscreenBitmap backs a memory DC with a top-down 32-bit DIB section, so GDI can draw
 * on it while Fill, Put and Get read and write its memory directly. Each of those three first
 * calls GdiFlush, so that queued GDI drawing lands before the pixels are touched.
 */
#include "win32/ui/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qm::win32 {

namespace {

// DIB pixels are 0x00RRGGBB; the toolkit's colours 0x00BBGGRR.
std::uint32_t ToDib(ui::Color c) {
    // Swaps the red and blue bytes, so 0x00112233 becomes 0x00332211; the swap undoes itself,
    // which is why FromDib has the same body.
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
ui::Color FromDib(std::uint32_t p) {
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

}  // namespace

// ---------------------------------------------------------------- fonts

FontCache::~FontCache() {
    for (auto& entry : fonts_) DeleteObject(entry.second);
}

HFONT FontCache::Get(const ui::Font& font) {
    // Linear search by equality; the first entry that matches is returned.
    for (auto& entry : fonts_)
        if (entry.first == font) return entry.second;
    LOGFONTA lf{};
    double points = std::clamp(font.size, 1.0, 2048.0);
    // A negative height asks for the character height instead of the cell height; for example, 12
    // points at 96 dpi gives -16.
    lf.lfHeight = -static_cast<LONG>(std::lround(points * dpi_ / 72.0));
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.italic ? TRUE : FALSE;
    lf.lfUnderline = font.underline ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    // The struct is zeroed and at most LF_FACESIZE-1 bytes are copied, so the face name stays
    // terminated.
    std::strncpy(lf.lfFaceName, font.name.c_str(), LF_FACESIZE - 1);
    HFONT made = CreateFontIndirectA(&lf);
    // If creation fails, the stock GUI font is cached in its place.
    if (!made) made = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    fonts_.emplace_back(font, made);
    return made;
}

// ---------------------------------------------------------------- brushes

BrushCache::~BrushCache() {
    for (auto& entry : brushes_) DeleteObject(entry.second);
}

HBRUSH BrushCache::Get(ui::Color rgb) {
    // Masks off the high byte, so colours that differ only there share one brush.
    rgb &= 0x00FFFFFFu;
    auto it = brushes_.find(rgb);
    if (it != brushes_.end()) return it->second;
    HBRUSH made = CreateSolidBrush(ToColorRef(rgb));
    brushes_.emplace(rgb, made);
    return made;
}

// ---------------------------------------------------------------- off-screen bitmaps

OffscreenBitmap::OffscreenBitmap(HDC reference, int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    // A zero or negative size leaves no DC and no bits, so Ok() is false and Fill, Put and Get do
    // nothing.
    if (width_ == 0 || height_ == 0) return;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width_;
    bi.bmiHeader.biHeight = -height_;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(reference, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_ || !bits) return;
    dc_ = CreateCompatibleDC(reference);
    if (!dc_) return;
    old_ = SelectObject(dc_, bitmap_);
    bits_ = static_cast<std::uint32_t*>(bits);
}

OffscreenBitmap::~OffscreenBitmap() {
    if (dc_) {
        // Puts the DC's first bitmap back so the DIB is no longer selected when it is deleted.
        if (old_) SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
}

void OffscreenBitmap::Fill(ui::Color rgb) {
    if (!bits_) return;
    GdiFlush();
    std::fill(bits_, bits_ + static_cast<std::size_t>(width_) * height_, ToDib(rgb));
}

void OffscreenBitmap::Put(const ui::Surface& surface, int x, int y) {
    if (!bits_) return;
    GdiFlush();
    const auto& pixels = surface.Pixels();
    // Clips to the bitmap: with x=-3, a surface 10 wide and a bitmap 5 wide, x0=0 and x1=5, and
    // the source starts at surface column 3.
    const int x0 = std::max(0, x), x1 = std::min(width_, x + surface.Width());
    const int y0 = std::max(0, y), y1 = std::min(height_, y + surface.Height());
    for (int row = y0; row < y1; ++row) {
        const ui::Color* src =
            pixels.data() + static_cast<std::size_t>(row - y) * surface.Width() + (x0 - x);
        std::uint32_t* dst = bits_ + static_cast<std::size_t>(row) * width_ + x0;
        for (int col = x0; col < x1; ++col) *dst++ = ToDib(*src++);
    }
}

void OffscreenBitmap::Get(ui::Surface& surface, int x, int y) const {
    if (!bits_) return;
    GdiFlush();
    // Walks the whole bitmap and writes only the pixels that land inside the surface.
    for (int row = 0; row < height_; ++row)
        for (int col = 0; col < width_; ++col)
            if (surface.Contains(x + col, y + row))
                surface.Set(x + col, y + row,
                            FromDib(bits_[static_cast<std::size_t>(row) * width_ + col]));
}

}  // namespace qm::win32
