#include "platform/win32/private/Win32GraphicsCard.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/wglext.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/pure/PixelBuffer.h"
#include "platform/window/OneBitShader.h"

namespace platform {

// OpenGL's functions after 1.1, which opengl32.dll gives only through the
// driver's context.
struct GlFunctions {
  PFNGLTEXIMAGE3DPROC TexImage3D = nullptr;
  PFNGLTEXSUBIMAGE3DPROC TexSubImage3D = nullptr;
  PFNGLCREATESHADERPROC CreateShader = nullptr;
  PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
  PFNGLCOMPILESHADERPROC CompileShader = nullptr;
  PFNGLDELETESHADERPROC DeleteShader = nullptr;
  PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
  PFNGLATTACHSHADERPROC AttachShader = nullptr;
  PFNGLBINDFRAGDATALOCATIONPROC BindFragDataLocation = nullptr;
  PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
  PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
  PFNGLUSEPROGRAMPROC UseProgram = nullptr;
  PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
  PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
  PFNGLUNIFORM1IPROC Uniform1i = nullptr;
  PFNGLUNIFORM4IPROC Uniform4i = nullptr;
  PFNGLUNIFORM3FVPROC Uniform3fv = nullptr;
  PFNGLGENVERTEXARRAYSPROC GenVertexArrays = nullptr;
  PFNGLBINDVERTEXARRAYPROC BindVertexArray = nullptr;
  PFNGLDELETEVERTEXARRAYSPROC DeleteVertexArrays = nullptr;
  PFNWGLSWAPINTERVALEXTPROC SwapIntervalEXT = nullptr;

  // The fragment shader's uniforms.
  GLint layer = -1, frame = -1, window_height = -1, stride = -1, rows = -1, outside = -1;
};

namespace {

// wglGetProcAddress says "none" with 0 and, on some drivers, with 1, 2, 3 or -1.
template <class F>
bool Load(F& function, const char* name) {
  const PROC found = wglGetProcAddress(name);
  const auto value = reinterpret_cast<std::intptr_t>(found);
  if (value >= -1 && value <= 3) return false;
  function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(found));
  return true;
}

bool LoadAll(GlFunctions& gl) {
  return Load(gl.TexImage3D, "glTexImage3D") && Load(gl.TexSubImage3D, "glTexSubImage3D") &&
         Load(gl.CreateShader, "glCreateShader") && Load(gl.ShaderSource, "glShaderSource") &&
         Load(gl.CompileShader, "glCompileShader") && Load(gl.DeleteShader, "glDeleteShader") &&
         Load(gl.CreateProgram, "glCreateProgram") && Load(gl.AttachShader, "glAttachShader") &&
         Load(gl.BindFragDataLocation, "glBindFragDataLocation") &&
         Load(gl.LinkProgram, "glLinkProgram") && Load(gl.GetProgramiv, "glGetProgramiv") &&
         Load(gl.UseProgram, "glUseProgram") && Load(gl.DeleteProgram, "glDeleteProgram") &&
         Load(gl.GetUniformLocation, "glGetUniformLocation") && Load(gl.Uniform1i, "glUniform1i") &&
         Load(gl.Uniform4i, "glUniform4i") && Load(gl.Uniform3fv, "glUniform3fv") &&
         Load(gl.GenVertexArrays, "glGenVertexArrays") &&
         Load(gl.BindVertexArray, "glBindVertexArray") &&
         Load(gl.DeleteVertexArrays, "glDeleteVertexArrays");
}

// The context's version is 3.0 or later: texture arrays, integer textures
// and texelFetch.
bool HasVersion3() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version && std::atoi(version) >= 3;
}

// A rasteriser in software (Mesa's, as under Wine without a graphics card,
// or Windows' own of OpenGL 1.1) draws every refresh's pixels on the
// processor's cores, far dearer than GDI; and the window's thread, which
// hands the work on, would measure it cheap.
bool IsSoftwareRenderer() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer) return true;
  std::string name(renderer);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* software :
       {"llvmpipe", "softpipe", "swrast", "swiftshader", "gdi generic", "basic render"}) {
    if (name.find(software) != std::string::npos) return true;
  }
  return false;
}

bool SetFormat(HDC dc) {
  PIXELFORMATDESCRIPTOR format{};
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 24;
  format.iLayerType = PFD_MAIN_PLANE;
  const int chosen = ChoosePixelFormat(dc, &format);
  return chosen != 0 && SetPixelFormat(dc, chosen, &format) != FALSE;
}

// Whether the machine's OpenGL is one to show the frames with, asked once
// of a hidden window of its own: a window given OpenGL's pixel format
// keeps it, and GDI then paints it the slower way (under Wine, many times
// slower).
bool AskOpenGl() {
  struct Gone {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    ~Gone() {
      if (context) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
      }
      if (dc) ReleaseDC(window, dc);
      if (window) DestroyWindow(window);
    }
  } probe;
  probe.window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  probe.dc = probe.window ? GetDC(probe.window) : nullptr;
  if (!probe.dc || !SetFormat(probe.dc)) return false;
  probe.context = wglCreateContext(probe.dc);
  if (!probe.context || !wglMakeCurrent(probe.dc, probe.context)) return false;
  return HasVersion3() &&
         (!IsSoftwareRenderer() || Win32GraphicsCard::Forced() == PresentChoice::Forced::kGpu);
}

bool OpenGlServes() {
  static const bool serves = AskOpenGl();
  return serves;
}

std::array<GLfloat, 3> Colour(std::uint32_t rgb) {
  return {static_cast<GLfloat>((rgb >> 16) & 0xFF) / 255,
          static_cast<GLfloat>((rgb >> 8) & 0xFF) / 255, static_cast<GLfloat>(rgb & 0xFF) / 255};
}

}  // namespace

Win32GraphicsCard::Win32GraphicsCard(HWND hwnd,
                                     std::function<void(const TFormCanvas::Surface&)> software)
    : hwnd_(hwnd), software_(std::move(software)) {}

Win32GraphicsCard::~Win32GraphicsCard() { Release(); }

PresentChoice::Forced Win32GraphicsCard::Forced() {
  const char* asked = std::getenv("ONDRAVA_DARSTELLUNG");
  if (asked && std::strcmp(asked, "opengl") == 0) return PresentChoice::Forced::kGpu;
  if (asked && std::strcmp(asked, "gdi") == 0) return PresentChoice::Forced::kSoftware;
  return PresentChoice::Forced::kNone;
}

bool Win32GraphicsCard::TakeMeasuring() {
  const bool measuring = measuring_;
  measuring_ = false;
  return measuring;
}

// A window's pixel format is set once: the window class keeps its own
// device context (CS_OWNDC), which the context is made on. Where it cannot
// be had, nothing of it stays.
bool Win32GraphicsCard::Create() {
  if (OpenGlServes() && MakeContext()) return true;
  Release();
  return false;
}

bool Win32GraphicsCard::MakeContext() {
  dc_ = GetDC(hwnd_);
  if (!dc_ || !SetFormat(dc_)) return false;
  context_ = wglCreateContext(dc_);
  if (!context_ || !MakeCurrent()) return false;
  gl_ = std::make_unique<GlFunctions>();
  if (!LoadAll(*gl_)) return false;
  // Each present at once: the compositor shows the last one at the refresh,
  // and the window's thread never waits for one.
  if (Load(gl_->SwapIntervalEXT, "wglSwapIntervalEXT")) gl_->SwapIntervalEXT(0);
  return SetUpProgram();
}

bool Win32GraphicsCard::SetUpProgram() {
  GlFunctions& gl = *gl_;
  const std::string version = "#version 130\n";
  const std::string sources[] = {OneBitVertexShader(version), OneBitFragmentShader(version)};
  const GLenum kinds[] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
  program_ = gl.CreateProgram();
  for (int k = 0; k < 2; ++k) {
    const GLuint shader = gl.CreateShader(kinds[k]);
    const GLchar* text = sources[k].c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    gl.AttachShader(program_, shader);
    gl.DeleteShader(shader);  // kept while attached
  }
  gl.BindFragDataLocation(program_, 0, "colour");
  gl.LinkProgram(program_);
  GLint linked = GL_FALSE;
  gl.GetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) return false;
  gl.UseProgram(program_);
  gl.Uniform1i(gl.GetUniformLocation(program_, "frames"), 0);
  const std::array<GLfloat, 6> colours = [] {
    const auto bit_0 = Colour(kOneBitColours[0] & 0xFFFFFFu);
    const auto bit_1 = Colour(kOneBitColours[1] & 0xFFFFFFu);
    return std::array<GLfloat, 6>{bit_0[0], bit_0[1], bit_0[2], bit_1[0], bit_1[1], bit_1[2]};
  }();
  gl.Uniform3fv(gl.GetUniformLocation(program_, "colours"), 2, colours.data());
  gl.layer = gl.GetUniformLocation(program_, "layer");
  gl.frame = gl.GetUniformLocation(program_, "frame");
  gl.window_height = gl.GetUniformLocation(program_, "windowHeight");
  gl.stride = gl.GetUniformLocation(program_, "stride");
  gl.rows = gl.GetUniformLocation(program_, "rows");
  gl.outside = gl.GetUniformLocation(program_, "outside");
  gl.GenVertexArrays(1, &vertices_);
  gl.BindVertexArray(vertices_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  return glGetError() == GL_NO_ERROR;
}

bool Win32GraphicsCard::MakeCurrent() {
  return context_ && (wglGetCurrentContext() == context_ || wglMakeCurrent(dc_, context_));
}

void Win32GraphicsCard::Release() {
  if (context_ && MakeCurrent()) {
    if (texture_) glDeleteTextures(1, &texture_);
    if (gl_ && vertices_) gl_->DeleteVertexArrays(1, &vertices_);
    if (gl_ && program_) gl_->DeleteProgram(program_);
  }
  if (context_) {
    if (wglGetCurrentContext() == context_) wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context_);
  }
  if (dc_) ReleaseDC(hwnd_, dc_);
  context_ = nullptr;
  dc_ = nullptr;
}

int Win32GraphicsCard::GreatestSide() {
  GLint side = 0;
  if (MakeCurrent()) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  return side;
}

int Win32GraphicsCard::GreatestLayers() {
  GLint layers = 0;
  if (MakeCurrent()) glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &layers);
  return layers;
}

bool Win32GraphicsCard::Hold(int texel_width, int texel_rows, int layers) {
  if (!MakeCurrent()) return false;
  if (texture_) glDeleteTextures(1, &texture_);
  texture_ = 0;
  if (layers == 0) return true;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl_->TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R8UI, texel_width, texel_rows, layers, 0,
                  GL_RED_INTEGER, GL_UNSIGNED_BYTE, nullptr);
  // Whether the graphics card had the memory is asked at the first present.
  unchecked_ = true;
  return true;
}

void Win32GraphicsCard::Upload(int layer, const std::uint8_t* bits, int texel_width, int rows,
                               int rest) {
  if (!MakeCurrent()) return;
  if (rows > 0) {
    gl_->TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, texel_width, rows, 1, GL_RED_INTEGER,
                       GL_UNSIGNED_BYTE, bits);
  }
  if (rest > 0) {
    gl_->TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, rows, layer, rest, 1, 1, GL_RED_INTEGER,
                       GL_UNSIGNED_BYTE, bits + static_cast<std::ptrdiff_t>(texel_width) * rows);
  }
}

bool Win32GraphicsCard::Held() {
  if (!MakeCurrent()) return false;
  if (unchecked_) {
    unchecked_ = false;
    if (glGetError() != GL_NO_ERROR) return false;
  }
  return true;
}

void Win32GraphicsCard::Show(int layer, const LayerPlace& place, std::uint32_t background) {
  if (!MakeCurrent()) return;
  GlFunctions& gl = *gl_;
  RECT client{};
  GetClientRect(hwnd_, &client);
  glViewport(0, 0, client.right, client.bottom);
  gl.Uniform4i(gl.frame, place.x, place.y, place.width, place.height);
  gl.Uniform1i(gl.window_height, client.bottom);
  gl.Uniform1i(gl.stride, place.stride);
  gl.Uniform1i(gl.rows, place.rows);
  gl.Uniform1i(gl.layer, layer);
  gl.Uniform3fv(gl.outside, 1, Colour(background).data());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  SwapBuffers(dc_);
}

void Win32GraphicsCard::Clear(std::uint32_t) {
  TFormCanvas::Surface nothing;
  software_(nothing);
}

void Win32GraphicsCard::PresentInSoftware(const TFormCanvas::Surface& surface) {
  software_(surface);
}

void Win32GraphicsCard::RequestPaint() { InvalidateRect(hwnd_, nullptr, FALSE); }

}  // namespace platform
