/*
 * Puts a form's frames on its canvas in the page, either through the graphics card or as plain R G
 * B A bytes. For the card, Create hands over the shaders and colours, Hold asks for room for the
 * layers, Upload fills a layer and Show draws one. In software, each row is expanded into rgba_
 * and the whole frame is put at once. rgba_ belongs to the software way alone: PresentInSoftware
 * sizes it and Show gives its memory back. PageWindow owns the card and leaves the calls to its
 * presenter.
 */
#include "platform/web/private/PageGraphicsCard.h"

#include <array>
#include <cstring>
#include <string>

#include "platform/web/private/Page.h"
#include "platform/window/OneBitShader.h"

namespace platform {
namespace {

// Each byte of a one-bit row as its eight pixels, R G B A each, in the
// colours of kOneBitColours.
using EightPixels = std::array<std::uint8_t, 32>;
// Built at the first call and kept: 256 entries of 32 bytes, 8 KB, so that a row is expanded by
// copying instead of bit by bit.
const std::array<EightPixels, 256>& ExpansionTable() {
  static const std::array<EightPixels, 256> table = [] {
    std::array<EightPixels, 256> t{};
    for (int byte = 0; byte < 256; ++byte) {
      for (int bit = 0; bit < 8; ++bit) {
        const Pixel colour = kOneBitColours[OneBitOf(static_cast<std::uint8_t>(byte), bit)];
        std::uint8_t* pixel = &t[byte][bit * 4];
        pixel[0] = static_cast<std::uint8_t>(colour >> 16);
        pixel[1] = static_cast<std::uint8_t>(colour >> 8);
        pixel[2] = static_cast<std::uint8_t>(colour);
        // The table starts as zeros, and an alpha of 0 would leave the pixel transparent.
        pixel[3] = 255;
      }
    }
    return t;
  }();
  return table;
}

// The caller provides width * 4 bytes at out. A width of 20 copies two whole entries, 64 bytes,
// then 16 bytes of the third.
void ExpandBitRow(const std::uint8_t* bits, int width, std::uint8_t* out) {
  const auto& table = ExpansionTable();
  const int whole = width / 8;
  for (int i = 0; i < whole; ++i) std::memcpy(out + i * 32, table[bits[i]].data(), 32);
  // Copying a whole entry here would run past the row, and in the last row past the buffer. At a
  // multiple of 8 no further byte is read.
  if (const int rest = width % 8)
    std::memcpy(out + whole * 32, table[bits[whole]].data(), rest * 4);
}

// Red is in bits 16 to 23 of a pixel: 0x336699 becomes the bytes 0x33, 0x66, 0x99, 255. The
// pixel's own top byte is dropped.
void ExpandColourRow(const PixelBuffer& pixels, int y, std::uint8_t* out) {
  for (int x = 0; x < pixels.Width(); ++x) {
    const Pixel p = pixels.PixelAt(x, y);
    out[x * 4 + 0] = static_cast<std::uint8_t>(p >> 16);
    out[x * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
    out[x * 4 + 2] = static_cast<std::uint8_t>(p);
    out[x * 4 + 3] = 255;
  }
}

}  // namespace

// PageWindow asks once, in its constructor, so a later change does not reach a window already
// made.
PresentChoice::Forced PageGraphicsCard::Forced() {
  switch (ondrava_present_forced()) {
    case 1:
      return PresentChoice::Forced::kGpu;
    case 2:
      return PresentChoice::Forced::kSoftware;
    default:
      return PresentChoice::Forced::kNone;
  }
}

// Outside the frame black, as a 2D canvas without alpha shows what nothing
// was put on.
bool PageGraphicsCard::Create() {
  // One version for both shaders, as they must match to be linked. Their texts are temporaries
  // that end with the call below, so the page must not keep the pointers.
  const std::string version = ShadingVersion(true);
  return ondrava_gl_create(form_, kOneBitColours[0] & 0xFFFFFFu, kOneBitColours[1] & 0xFFFFFFu,
                           0x000000u, OneBitVertexShader(version).c_str(),
                           OneBitFragmentShader(version).c_str()) != 0;
}

int PageGraphicsCard::GreatestSide() { return ondrava_gl_max_size(form_); }

int PageGraphicsCard::GreatestLayers() { return ondrava_gl_max_layers(form_); }

bool PageGraphicsCard::Hold(int texel_width, int texel_rows, int layers) {
  return ondrava_gl_frames(form_, texel_width, texel_rows, layers) != 0;
}

void PageGraphicsCard::Upload(int layer, const std::uint8_t* bits, int texel_width, int rows,
                              int rest) {
  ondrava_gl_upload(form_, layer, bits, texel_width, rows, rest);
}

bool PageGraphicsCard::Held() { return ondrava_gl_frames_held(form_) != 0; }

// Around the frame the page shows black (Create), not the window's colour.
void PageGraphicsCard::Show(int layer, const LayerPlace& place, std::uint32_t) {
  ondrava_gl_show(form_, layer, place.x, place.y, place.width, place.height, place.stride,
                  place.rows);
  // The 2D canvas's buffer is not needed while the graphics card shows the frames.
  if (!rgba_.empty()) std::vector<std::uint8_t>().swap(rgba_);
}

void PageGraphicsCard::Clear(std::uint32_t rgb) { ondrava_form_clear(form_, rgb); }

// The surface must have pixels: they are used here without a check.
void PageGraphicsCard::PresentInSoftware(const TFormCanvas::Surface& surface) {
  const PixelBuffer& pixels = *surface.pixels;
  const int width = pixels.Width();
  const int height = pixels.Height();
  // Frames of an unchanged size reuse the memory. The sides are widened first, so that the product
  // is not reckoned in int.
  rgba_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = rgba_.data() + static_cast<std::size_t>(y) * width * 4;
    // BitRow gives null for a row that is not held as one-bit data; that row is read pixel by
    // pixel.
    if (const std::uint8_t* bits = pixels.BitRow(y)) {
      ExpandBitRow(bits, width, row);
    } else {
      ExpandColourRow(pixels, y, row);
    }
  }
  ondrava_form_put(form_, rgba_.data(), surface.x, surface.y, width, height);
}

void PageGraphicsCard::RequestPaint() { ondrava_form_request_paint(form_); }

// The measured time comes back through ondrava_web_presented, in milliseconds, to the presenter's
// Measured.
void PageGraphicsCard::MeasureNextPresent() { ondrava_present_measure(form_); }

}  // namespace platform
