// What a desktop backend's card asks of the machine's OpenGL before it
// shows the frames with it, and the user's own choice of path.
#pragma once

#include "platform/window/PresentChoice.h"

namespace platform {

// Whether a context of this GL_VERSION and GL_RENDERER shows the frames:
// OpenGL 3.0 or OpenGL ES 3.0 or later (texture arrays, integer textures,
// texelFetch), on a graphics card. A rasteriser in software (Mesa's without
// a graphics card, or Windows' own of OpenGL 1.1) draws every refresh's
// pixels on the processor's cores, far dearer than the software path, and
// the window's thread, which hands the work on, would measure it cheap: it
// serves only where the user asked for OpenGL.
bool OpenGlShowsFrames(const char* version, const char* renderer, PresentChoice::Forced forced);

// Whether a GL_VERSION is OpenGL ES's.
bool IsOpenGlEs(const char* version);

// ONDRAVA_DARSTELLUNG=opengl asks for the graphics card, =`software_word`
// for the backend's software path; anything else leaves the choice to the
// presenter.
PresentChoice::Forced ForcedOnDesktop(const char* software_word);

}  // namespace platform
