// The double-click dialog's test picture in its two states, and the small pixel-map format
// the artwork is kept in (res/dblclick_on.xpm, res/dblclick_off.xpm).
#pragma once

#include <cstddef>

#include "ui/surface.h"

namespace qm {

// The lit and the unlit light bulb, the same size, transparent around the bulb so the test
// area's background shows through.
ui::PicturePtr TestPictureOn();
ui::PicturePtr TestPictureOff();

// Decodes an XPM pixel map of one character per pixel: the header "width height colours 1",
// one line per colour ("<char> c #RRGGBB" or "<char> c None" for transparent), then one line
// per row. Anything else (a bad header, an unknown colour, a short row, too few lines) gives
// nullptr.
ui::PicturePtr PictureFromXpm(const char* const* lines, std::size_t count);

}  // namespace qm
