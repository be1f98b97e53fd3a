// The two shaders that show a frame held by a graphics card as one bit a
// pixel (GraphicsCard.h), for every backend's card: one triangle that covers
// the window, made from the vertex's number; and for each device pixel its
// bit, found by texelFetch (no filtering, no scaling, the two colours exact),
// the frame's rows top down, `rows` of them side by side in a row of texels,
// and outside the frame the colour `outside`. The bit order is the frames'
// (OneBitOf: the leftmost pixel in the byte's highest bit). `version` is the
// shading language's first lines for the backend's kind of context.
#pragma once

#include <string>

namespace platform {

// The shading language's first lines for OpenGL 3.0 (`es` false) or for
// OpenGL ES 3.0 and WebGL2 (true).
std::string ShadingVersion(bool es);

std::string OneBitVertexShader(const std::string& version);
std::string OneBitFragmentShader(const std::string& version);

}  // namespace platform
