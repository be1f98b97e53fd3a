/*
 * Builds the GLSL source for drawing one layer of one-bit frames, with the version text put in
 * front of both shaders because #version has to come first.
 */
#include "platform/window/OneBitShader.h"

namespace platform {

std::string ShadingVersion(bool es) {
  if (!es) return "#version 130\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
         "precision highp usampler2DArray;\n";
}

// Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3): one triangle that covers the whole
// viewport without a vertex buffer.
std::string OneBitVertexShader(const std::string& version) {
  return version +
         "void main() {\n"
         "  vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));\n"
         "  gl_Position = vec4(corner - 1.0, 0.0, 1.0);\n"
         "}\n";
}

// gl_FragCoord counts from the bottom, so y is turned over first. With stride 10 and rows 2, frame
// pixel (13, 5) lies in texel (1 * 10 + 1, 2) = (11, 2) at bit 7 - 5 = 2, the leftmost pixel being
// the highest bit.
std::string OneBitFragmentShader(const std::string& version) {
  return version +
         "uniform usampler2DArray frames;\n"
         "uniform int layer;\n"
         "uniform ivec4 frame;\n"  // x, y on the client area; width, height
         "uniform int windowHeight;\n"
         "uniform int stride;\n"
         "uniform int rows;\n"
         "uniform vec3 colours[2];\n"
         "uniform vec3 outside;\n"
         "out vec4 colour;\n"
         "void main() {\n"
         "  ivec2 p = ivec2(int(gl_FragCoord.x), windowHeight - 1 - int(gl_FragCoord.y)) - "
         "frame.xy;\n"
         "  if (p.x < 0 || p.y < 0 || p.x >= frame.z || p.y >= frame.w) {\n"
         "    colour = vec4(outside, 1.0);\n"
         "    return;\n"
         "  }\n"
         "  ivec2 texel = ivec2((p.y % rows) * stride + (p.x >> 3), p.y / rows);\n"
         "  uint bits = texelFetch(frames, ivec3(texel, layer), 0).r;\n"
         "  colour = vec4(colours[(bits >> uint(7 - (p.x & 7))) & 1u], 1.0);\n"
         "}\n";
}

}  // namespace platform
