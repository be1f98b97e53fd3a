// The frames held and shown through OpenGL 3.0 or OpenGL ES 3.0, for the
// desktops' cards (the page's goes through WebGL2 in its script): one
// texture array of R8UI texels, eight pixels a texel (GraphicsCard.h), and a
// present that sets the shaders' uniforms and draws one triangle. Every call
// expects the backend's context current: the backend makes the context,
// makes it current, presents what was drawn, and decides when.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/window/GraphicsCard.h"
#include "platform/window/PresentChoice.h"

namespace platform {

class OneBitGl {
 public:
  using Function = void (*)();
  // The context's function of this name, or null.
  using Loader = std::function<Function(const char* name)>;

  OneBitGl();
  ~OneBitGl();
  OneBitGl(const OneBitGl&) = delete;
  OneBitGl& operator=(const OneBitGl&) = delete;

  // The context's functions; false where one is missing.
  bool Load(const Loader& load);
  // Whether the context is one to show the frames with (OpenGlShowsFrames).
  bool ShowsFrames(PresentChoice::Forced forced) const;
  // The shaders, their uniforms and the triangle; false where they fail.
  bool SetUpProgram();
  // What the context holds of the frames goes; the context stays.
  void Release();

  int GreatestSide() const;
  int GreatestLayers() const;
  bool Hold(int texel_width, int texel_rows, int layers);
  void Upload(int layer, const std::uint8_t* bits, int texel_width, int rows, int rest);
  // Whether the card had the memory for the texture held last.
  bool Held();
  // The layer over a window of `window_width` × `window_height` device
  // pixels, the window's colour `background` (0xRRGGBB) around it.
  void Draw(int layer, const LayerPlace& place, int window_width, int window_height,
            std::uint32_t background);

  // The context's functions, known where they are called.
  struct Functions;

 private:
  // One of the context's limits (a GLenum), 0 without a context.
  int Limit(unsigned name) const;

  std::unique_ptr<Functions> gl_;
  unsigned program_ = 0;
  unsigned vertices_ = 0;
  unsigned texture_ = 0;
  bool unchecked_ = false;
};

}  // namespace platform
