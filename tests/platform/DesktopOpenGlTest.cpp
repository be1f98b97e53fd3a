// Which of the machine's OpenGL contexts a desktop's card shows the frames
// with: the strings as drivers report them.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/desktop/DesktopOpenGl.h"

using platform::PresentChoice;

namespace {

// Either string may be null, for a context that reports none. The two flags are the answers
// expected for the same strings without and with a forced choice of the graphics card.
struct Context {
  const char* version;
  const char* renderer;
  bool shows;           // the choice left to the presenter
  bool shows_if_asked;  // ONDRAVA_DARSTELLUNG=opengl
};
void PrintTo(const Context& context, std::ostream* out) {
  *out << (context.version ? context.version : "(none)") << " / "
       << (context.renderer ? context.renderer : "(none)");
}

}  // namespace

class OpenGlContexts : public testing::TestWithParam<Context> {};

TEST_P(OpenGlContexts, AGraphicsCardOfOpenGl3OrLaterShowsTheFrames) {
  const Context& context = GetParam();
  EXPECT_EQ(
      platform::OpenGlShowsFrames(context.version, context.renderer, PresentChoice::Forced::kNone),
      context.shows);
  EXPECT_EQ(
      platform::OpenGlShowsFrames(context.version, context.renderer, PresentChoice::Forced::kGpu),
      context.shows_if_asked);
}

// The version decides first: below 3, or missing, the answer is no even when asked, and the number
// may follow a prefix, as in "OpenGL ES 3.2". The renderer matters only when nothing is forced:
// llvmpipe, softpipe or a missing name then gives no, but yes when asked.
INSTANTIATE_TEST_SUITE_P(
    Drivers, OpenGlContexts,
    testing::Values(
        Context{"4.6.0 NVIDIA 535.183.01", "NVIDIA GeForce RTX 3060/PCIe/SSE2", true, true},
        Context{"3.0 Mesa 22.3.6", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true, true},
        Context{"OpenGL ES 3.2 Mesa 22.3.6", "Mali-G52 (Panfrost)", true, true},
        Context{"OpenGL ES 2.0 Mesa 22.3.6", "Mali-400 (Lima)", false, false},
        Context{"2.1 Mesa 22.3.6", "Mesa Intel(R) GMA 965", false, false},
        Context{"1.1.0", "GDI Generic", false, false},
        Context{"4.5 (Compatibility Profile) Mesa 22.3.6", "llvmpipe (LLVM 15.0.6, 256 bits)",
                false, true},
        Context{"3.1 Mesa 22.3.6", "softpipe", false, true},
        Context{"4.5 Mesa 22.3.6", nullptr, false, true},
        Context{nullptr, "AMD Radeon RX 6600", false, false}));
