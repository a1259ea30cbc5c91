// The helper's two pictures, drawn here rather than shipped as files: a 36 x 36 mouse with
// the right button lit green (the window's own picture, seen while the function is armed)
// and the same mouse unlit with a pointing hand (the button that arms it).
#pragma once

#include "ui/surface.h"

namespace qm {

inline constexpr int kRbPictureSize = 36;

ui::PicturePtr MouseRightLitPicture();
ui::PicturePtr MousePointingHandPicture();

// The colour the lit right button shows.
inline constexpr ui::Color kRbLitColor = ui::Rgb(0, 208, 0);

}  // namespace qm
