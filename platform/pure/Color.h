// Colours as the program names them: 0x00BBGGRR for plain colours, and the
// system colours (clBtnFace) that resolve to the desktop's own at drawing time.
// Pixels in frame images are 0xFFRRGGBB.
#pragma once

#include <cstdint>
#include <functional>

using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
inline constexpr TColor clBtnFace = clSystemColor | 15;

namespace platform {

using Pixel = std::uint32_t;

// Answers the desktop's colour (as 0x00RRGGBB) for a system colour. The window
// system half installs one; without it the classic button face 0xF0F0F0 is used.
using SystemColorResolver = std::function<std::uint32_t(TColor)>;
void SetSystemColorResolver(SystemColorResolver resolver);

Pixel ColorToPixel(TColor color);

}  // namespace platform
