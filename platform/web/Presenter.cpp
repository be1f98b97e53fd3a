/*
 * Brings a form's prepared frames to the page, as layers of a WebGL2 texture or expanded to four
 * bytes a pixel for the 2D canvas. Prepare keeps weak references to the frames and uploads them
 * where the choice allows; Present then shows the layer of the surface's frame, or falls back to
 * the canvas. Upload sets the size, stride and row packing that Present hands on, and they count
 * only while uploaded_ is true. Measured, Lost and Restored feed events back into the choice.
 */
#include "platform/web/private/Presenter.h"

#include <array>
#include <cstring>

#include "platform/web/private/Page.h"

namespace platform {
namespace {

// Each byte of a one-bit row as its eight pixels, R G B A each, in the
// colours of kOneBitColours.
using EightPixels = std::array<std::uint8_t, 32>;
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
        pixel[3] = 255;
      }
    }
    return t;
  }();
  return table;
}

void ExpandBitRow(const std::uint8_t* bits, int width, std::uint8_t* out) {
  const auto& table = ExpansionTable();
  const int whole = width / 8;
  for (int i = 0; i < whole; ++i) std::memcpy(out + i * 32, table[bits[i]].data(), 32);
  // A width of 13 copies one whole byte's 32 bytes, then 5 * 4 = 20 from the next entry, so
  // nothing is written past the row. At a multiple of 8 no further byte is read, as it may lie
  // beyond the row.
  if (const int rest = width % 8)
    std::memcpy(out + whole * 32, table[bits[whole]].data(), rest * 4);
}

void ExpandColourRow(const PixelBuffer& pixels, int y, std::uint8_t* out) {
  for (int x = 0; x < pixels.Width(); ++x) {
    const Pixel p = pixels.PixelAt(x, y);
    out[x * 4 + 0] = static_cast<std::uint8_t>(p >> 16);
    out[x * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
    out[x * 4 + 2] = static_cast<std::uint8_t>(p);
    out[x * 4 + 3] = 255;
  }
}

PresentChoice::Forced ForcedByThePage() {
  switch (ondrava_present_forced()) {
    case 1:
      return PresentChoice::Forced::kWebGl;
    case 2:
      return PresentChoice::Forced::kCanvas;
    default:
      return PresentChoice::Forced::kNone;
  }
}

}  // namespace

Presenter::Presenter(int form) : form_(form), choice_(true, ForcedByThePage()) {}

void Presenter::Prepare(TFormCanvas::Frames frames) {
  frames_.assign(frames.begin(), frames.end());
  // Until Upload succeeds for the new frames, the layers on the card must not be shown for them.
  uploaded_ = false;
  if (frames.empty()) return;
  choice_.FramesOfSize(std::int64_t{frames.front()->Width()} * frames.front()->Height());
  if (!choice_.MayUseWebGl()) {
    // Frames the graphics card will not show take none of its memory.
    if (webgl_tried_) ondrava_gl_frames(form_, 0, 0, 0);
    return;
  }
  // While the context is lost the upload waits; Restored does it from frames_.
  if (HasWebGl() && !choice_.WebGlLostNow()) Upload();
}

bool Presenter::HasWebGl() {
  // The context is asked for once only; a failure is remembered by the choice, which then answers
  // false below.
  if (!webgl_tried_) {
    webgl_tried_ = true;
    if (!ondrava_gl_create(form_, kOneBitColours[0] & 0xFFFFFFu, kOneBitColours[1] & 0xFFFFFFu)) {
      choice_.WebGlFailed();
    }
  }
  return choice_.MayUseWebGl();
}

// A frame's rows side by side in the texture where the frame is taller than
// the greatest side a texture may have: `rows_` of them in one texel row.
void Presenter::Upload() {
  uploaded_ = false;
  const std::shared_ptr<const PixelBuffer> first =
      frames_.empty() ? nullptr : frames_.front().lock();
  // Frames of another depth never reach the texture and are shown through the 2D canvas.
  if (!first || first->GetDepth() != PixelBuffer::Depth::kOneBit) return;
  width_ = first->Width();
  height_ = first->Height();
  stride_ = static_cast<int>(first->BitStride());
  const int greatest = ondrava_gl_max_size(form_);
  // Rounded up: a height of 5001 with a greatest side of 4096 gives 2 rows to a texel row, and
  // 2501 texel rows.
  rows_ = (height_ + greatest - 1) / greatest;
  const int texel_width = stride_ * rows_;
  const int texel_rows = (height_ + rows_ - 1) / rows_;
  if (texel_width > greatest ||
      !ondrava_gl_frames(form_, texel_width, texel_rows, static_cast<int>(frames_.size()))) {
    choice_.WebGlFailed();
    return;
  }
  for (std::size_t layer = 0; layer < frames_.size(); ++layer) {
    const std::shared_ptr<const PixelBuffer> frame = frames_[layer].lock();
    if (!frame || frame->Width() != width_ || frame->Height() != height_ || !frame->BitRow(0))
      continue;
    // One pointer serves the whole frame, so its rows must follow each other stride_ bytes apart.
    // For the height of 5001 that is 2500 full texel rows and a last one of a single frame row.
    ondrava_gl_upload(form_, static_cast<int>(layer), frame->BitRow(0), texel_width,
                      height_ / rows_, (height_ % rows_) * stride_);
  }
  uploaded_ = true;
}

int Presenter::LayerOf(const PixelBuffer& pixels) const {
  for (std::size_t layer = 0; layer < frames_.size(); ++layer) {
    // Frames are matched by identity, not content. An expired one locks to null and so cannot
    // match a new buffer that reuses its address.
    if (frames_[layer].lock().get() == &pixels) return static_cast<int>(layer);
  }
  return -1;
}

void Presenter::Present(const TFormCanvas::Surface& surface, std::uint32_t background) {
  if (!surface.pixels) {
    ondrava_form_clear(form_, background);
    return;
  }
  // Must come before anything is shown, as it applies to the present that follows.
  if (choice_.Measuring()) ondrava_present_measure(form_);
  if (choice_.Path() == PresentPath::kWebGl && uploaded_ && !ondrava_gl_frames_held(form_)) {
    choice_.WebGlFailed();
    uploaded_ = false;
  }
  // The path is asked again because a failure just above turns it to the canvas.
  if (choice_.Path() == PresentPath::kWebGl && uploaded_) {
    if (const int layer = LayerOf(*surface.pixels); layer >= 0) {
      ondrava_gl_show(form_, layer, surface.x, surface.y, width_, height_, stride_, rows_);
      // The 2D canvas's buffer is not needed while the graphics card shows the frames.
      if (!rgba_.empty()) std::vector<std::uint8_t>().swap(rgba_);
      return;
    }
  }
  PresentOnCanvas(surface);
}

void Presenter::PresentOnCanvas(const TFormCanvas::Surface& surface) {
  const PixelBuffer& pixels = *surface.pixels;
  const int width = pixels.Width();
  const int height = pixels.Height();
  // The buffer keeps its storage between presents; the casts make the product a size_t before it
  // can overflow an int.
  rgba_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = rgba_.data() + static_cast<std::size_t>(y) * width * 4;
    if (const std::uint8_t* bits = pixels.BitRow(y)) {
      ExpandBitRow(bits, width, row);
    } else {
      ExpandColourRow(pixels, y, row);
    }
  }
  ondrava_form_put(form_, rgba_.data(), surface.x, surface.y, width, height);
}

void Presenter::Measured(double ms) {
  choice_.Measured(ms);
  // Settled on the 2D canvas: the frames leave the graphics card's memory.
  if (uploaded_ && !choice_.MayUseWebGl()) {
    ondrava_gl_frames(form_, 0, 0, 0);
    uploaded_ = false;
  }
}

void Presenter::Lost() {
  choice_.WebGlLost();
  // Textures go with their context, so the repaint requested below uses the 2D canvas.
  uploaded_ = false;
  ondrava_form_request_paint(form_);
}

void Presenter::Restored() {
  choice_.WebGlBack();
  // The new context has no textures, so the frames still alive are uploaded again before the
  // repaint.
  if (choice_.MayUseWebGl()) Upload();
  ondrava_form_request_paint(form_);
}

}  // namespace platform
