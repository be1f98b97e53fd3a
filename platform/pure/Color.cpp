/*
 * Turns a colour into an opaque pixel, asking the installed resolver for system colours.
 */
#include "platform/pure/Color.h"

#include <utility>

namespace platform {
namespace {

SystemColorResolver& Resolver() {
  static SystemColorResolver resolver;
  return resolver;
}

constexpr std::uint32_t kClassicButtonFace = 0xF0F0F0;

}  // namespace

void SetSystemColorResolver(SystemColorResolver resolver) { Resolver() = std::move(resolver); }

Pixel ColorToPixel(TColor color) {
  std::uint32_t rgb = 0;
  if ((color & clSystemColor) != 0) {
    rgb = Resolver() ? Resolver()(color) : kClassicButtonFace;
  } else {
    const auto bgr = static_cast<std::uint32_t>(color);
    // Swaps red and blue: 0x123456 has blue 0x12 and red 0x56, so the pixel becomes 0xFF563412.
    rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
  }
  return 0xFF000000u | (rgb & 0xFFFFFF);
}

}  // namespace platform
