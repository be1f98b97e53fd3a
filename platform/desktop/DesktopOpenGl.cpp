/*
 * Judges an OpenGL context by its version and renderer strings, and reads the user's choice of
 * path from the environment.
 */
#include "platform/desktop/DesktopOpenGl.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

constexpr char kEs[] = "OpenGL ES ";

bool HasVersion3(const char* version) {
  if (!version) return false;
  // atoi stops at the first dot: "4.6.0" gives 4. "OpenGL ES 3.2" first loses its ten-character
  // prefix and gives 3. Text without a leading number gives 0 and is refused.
  if (IsOpenGlEs(version)) version += sizeof kEs - 1;
  return std::atoi(version) >= 3;
}

bool IsSoftwareRenderer(const char* renderer) {
  // An unnamed renderer counts as software.
  if (!renderer) return true;
  std::string name(renderer);
  // tolower is undefined for negative values, hence the cast through unsigned char.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* software :
       {"llvmpipe", "softpipe", "swrast", "swiftshader", "gdi generic", "basic render"}) {
    if (name.find(software) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

bool IsOpenGlEs(const char* version) {
  return version && std::strncmp(version, kEs, sizeof kEs - 1) == 0;
}

bool OpenGlShowsFrames(const char* version, const char* renderer, PresentChoice::Forced forced) {
  // Forcing the graphics card lifts the renderer test but not the version test.
  return HasVersion3(version) &&
         (forced == PresentChoice::Forced::kGpu || !IsSoftwareRenderer(renderer));
}

PresentChoice::Forced ForcedOnDesktop(const char* software_word) {
  const char* asked = std::getenv("ONDRAVA_DARSTELLUNG");
  if (asked && std::strcmp(asked, "opengl") == 0) return PresentChoice::Forced::kGpu;
  if (asked && std::strcmp(asked, software_word) == 0) return PresentChoice::Forced::kSoftware;
  return PresentChoice::Forced::kNone;
}

}  // namespace platform
