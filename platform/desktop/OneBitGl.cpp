/*
 * Holds one-bit frames as layers of a texture array and draws one of them at a time, through
 * functions fetched at run time. Load comes first: until it succeeds the other methods do nothing
 * and return false or 0. SetUpProgram then leaves the program, the vertex array and the unpack
 * alignment set in the context, and Hold leaves its texture bound. Upload and Draw rely on that
 * state and bind nothing themselves, so other code using the same context must not disturb it.
 */
#include "platform/desktop/OneBitGl.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <string>

#include "platform/desktop/DesktopOpenGl.h"
#include "platform/pure/PixelBuffer.h"
#include "platform/window/OneBitShader.h"

namespace platform {

struct OneBitGl::Functions {
  // decltype takes the header's prototype, calling convention included, without linking to the
  // function itself.
  decltype(&glGetString) GetString = nullptr;
  decltype(&glGetIntegerv) GetIntegerv = nullptr;
  decltype(&glGetError) GetError = nullptr;
  decltype(&glPixelStorei) PixelStorei = nullptr;
  decltype(&glViewport) Viewport = nullptr;
  decltype(&glDrawArrays) DrawArrays = nullptr;
  decltype(&glGenTextures) GenTextures = nullptr;
  decltype(&glDeleteTextures) DeleteTextures = nullptr;
  decltype(&glBindTexture) BindTexture = nullptr;
  decltype(&glTexParameteri) TexParameteri = nullptr;
  PFNGLTEXIMAGE3DPROC TexImage3D = nullptr;
  PFNGLTEXSUBIMAGE3DPROC TexSubImage3D = nullptr;
  PFNGLCREATESHADERPROC CreateShader = nullptr;
  PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
  PFNGLCOMPILESHADERPROC CompileShader = nullptr;
  PFNGLDELETESHADERPROC DeleteShader = nullptr;
  PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
  PFNGLATTACHSHADERPROC AttachShader = nullptr;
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
  // Desktop OpenGL only: OpenGL ES gives a shader's one output location 0.
  PFNGLBINDFRAGDATALOCATIONPROC BindFragDataLocation = nullptr;

  // The fragment shader's uniforms.
  GLint layer = -1, frame = -1, window_height = -1, stride = -1, rows = -1, outside = -1;
};

namespace {

template <class F>
bool Take(F& function, const OneBitGl::Loader& load, const char* name) {
  // The loader's generic pointer has to be cast back to the function's real type before a call.
  function = reinterpret_cast<F>(load(name));
  return function != nullptr;
}

// Splits 0xRRGGBB into shares from 0 to 1: 0xFF8000 becomes 1, 128/255 (about 0.502) and 0.
std::array<GLfloat, 3> Colour(std::uint32_t rgb) {
  return {static_cast<GLfloat>((rgb >> 16) & 0xFF) / 255,
          static_cast<GLfloat>((rgb >> 8) & 0xFF) / 255, static_cast<GLfloat>(rgb & 0xFF) / 255};
}

const char* Text(const OneBitGl::Functions& gl, GLenum name) {
  return reinterpret_cast<const char*>(gl.GetString(name));
}

}  // namespace

OneBitGl::OneBitGl() = default;
// Defined here because the unique_ptr needs Functions complete. It deletes no OpenGL objects:
// Release does, and has to be called while the context is current.
OneBitGl::~OneBitGl() = default;

bool OneBitGl::Load(const Loader& load) {
  auto gl = std::make_unique<Functions>();
  Functions& f = *gl;
  const bool all =
      Take(f.GetString, load, "glGetString") && Take(f.GetIntegerv, load, "glGetIntegerv") &&
      Take(f.GetError, load, "glGetError") && Take(f.PixelStorei, load, "glPixelStorei") &&
      Take(f.Viewport, load, "glViewport") && Take(f.DrawArrays, load, "glDrawArrays") &&
      Take(f.GenTextures, load, "glGenTextures") &&
      Take(f.DeleteTextures, load, "glDeleteTextures") &&
      Take(f.BindTexture, load, "glBindTexture") &&
      Take(f.TexParameteri, load, "glTexParameteri") && Take(f.TexImage3D, load, "glTexImage3D") &&
      Take(f.TexSubImage3D, load, "glTexSubImage3D") &&
      Take(f.CreateShader, load, "glCreateShader") &&
      Take(f.ShaderSource, load, "glShaderSource") &&
      Take(f.CompileShader, load, "glCompileShader") &&
      Take(f.DeleteShader, load, "glDeleteShader") &&
      Take(f.CreateProgram, load, "glCreateProgram") &&
      Take(f.AttachShader, load, "glAttachShader") && Take(f.LinkProgram, load, "glLinkProgram") &&
      Take(f.GetProgramiv, load, "glGetProgramiv") && Take(f.UseProgram, load, "glUseProgram") &&
      Take(f.DeleteProgram, load, "glDeleteProgram") &&
      Take(f.GetUniformLocation, load, "glGetUniformLocation") &&
      Take(f.Uniform1i, load, "glUniform1i") && Take(f.Uniform4i, load, "glUniform4i") &&
      Take(f.Uniform3fv, load, "glUniform3fv") &&
      Take(f.GenVertexArrays, load, "glGenVertexArrays") &&
      Take(f.BindVertexArray, load, "glBindVertexArray") &&
      Take(f.DeleteVertexArrays, load, "glDeleteVertexArrays");
  // gl_ is replaced only once the required functions are all there, so a failed load leaves the
  // object as it was.
  if (!all) return false;
  // Optional, so the result is ignored; SetUpProgram tests the pointer before using it.
  Take(f.BindFragDataLocation, load, "glBindFragDataLocation");
  gl_ = std::move(gl);
  return true;
}

bool OneBitGl::ShowsFrames(PresentChoice::Forced forced) const {
  return gl_ && OpenGlShowsFrames(Text(*gl_, GL_VERSION), Text(*gl_, GL_RENDERER), forced);
}

bool OneBitGl::SetUpProgram() {
  if (!gl_) return false;
  Functions& gl = *gl_;
  const std::string version = ShadingVersion(IsOpenGlEs(Text(gl, GL_VERSION)));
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
  // The binding takes effect at linking, so it has to come before LinkProgram.
  if (gl.BindFragDataLocation) gl.BindFragDataLocation(program_, 0, "colour");
  gl.LinkProgram(program_);
  GLint linked = GL_FALSE;
  // The compile status is not asked for separately: a shader that did not compile makes the link
  // fail.
  gl.GetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) return false;
  // Uniform calls act on the program in use, so this precedes them.
  gl.UseProgram(program_);
  // The sampler reads texture unit 0, the unit active by default, where Hold binds the texture.
  gl.Uniform1i(gl.GetUniformLocation(program_, "frames"), 0);
  // Two colours of three floats in a row, bit 0's first, as Uniform3fv reads them with a count of
  // 2. The masks drop the top byte.
  const std::array<GLfloat, 6> colours = [] {
    const auto bit_0 = Colour(kOneBitColours[0] & 0xFFFFFFu);
    const auto bit_1 = Colour(kOneBitColours[1] & 0xFFFFFFu);
    return std::array<GLfloat, 6>{bit_0[0], bit_0[1], bit_0[2], bit_1[0], bit_1[1], bit_1[2]};
  }();
  gl.Uniform3fv(gl.GetUniformLocation(program_, "colours"), 2, colours.data());
  // Locations are valid only after linking. A name that is not an active uniform gives -1, which
  // the uniform calls ignore.
  gl.layer = gl.GetUniformLocation(program_, "layer");
  gl.frame = gl.GetUniformLocation(program_, "frame");
  gl.window_height = gl.GetUniformLocation(program_, "windowHeight");
  gl.stride = gl.GetUniformLocation(program_, "stride");
  gl.rows = gl.GetUniformLocation(program_, "rows");
  gl.outside = gl.GetUniformLocation(program_, "outside");
  gl.GenVertexArrays(1, &vertices_);
  // A core profile draws nothing without a bound vertex array, even when no attributes are used.
  gl.BindVertexArray(vertices_);
  // Rows arrive packed, one byte a texel. Under the default alignment of 4, a row of 5 texels
  // would be read as taking 8 bytes, and the rows after it would be skewed.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  return gl.GetError() == GL_NO_ERROR;
}

void OneBitGl::Release() {
  if (!gl_) return;
  if (texture_) gl_->DeleteTextures(1, &texture_);
  if (vertices_) gl_->DeleteVertexArrays(1, &vertices_);
  if (program_) gl_->DeleteProgram(program_);
  // Zeroed names make a second Release do nothing; gl_ stays, so SetUpProgram can run again.
  texture_ = vertices_ = program_ = 0;
}

int OneBitGl::Limit(unsigned name) const {
  // Stays 0 if the query fails or no functions are loaded.
  GLint value = 0;
  if (gl_) gl_->GetIntegerv(name, &value);
  return value;
}

int OneBitGl::GreatestSide() const { return Limit(GL_MAX_TEXTURE_SIZE); }

int OneBitGl::GreatestLayers() const { return Limit(GL_MAX_ARRAY_TEXTURE_LAYERS); }

bool OneBitGl::Hold(int texel_width, int texel_rows, int layers) {
  if (!gl_) return false;
  Functions& gl = *gl_;
  // The old texture goes before the new one is made, so that the two do not take up memory
  // together. Its layers are lost and have to be uploaded again; with 0 layers nothing replaces
  // it.
  if (texture_) gl.DeleteTextures(1, &texture_);
  texture_ = 0;
  if (layers == 0) return true;
  gl.GenTextures(1, &texture_);
  gl.BindTexture(GL_TEXTURE_2D_ARRAY, texture_);
  // Integer textures cannot be filtered, and the default minifying filter expects mipmaps; without
  // these two settings the texture would be incomplete.
  gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The null pointer reserves the layers without filling them; Upload brings the contents.
  gl.TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R8UI, texel_width, texel_rows, layers, 0, GL_RED_INTEGER,
                GL_UNSIGNED_BYTE, nullptr);
  // Whether the graphics card had the memory is asked at the first present.
  unchecked_ = true;
  return true;
}

// Writes `rows` full rows, then `rest` texels of the row below. With a width of 10, 3 rows and a
// rest of 4, it reads 30 bytes into rows 0 to 2, then 4 bytes from offset 30 into row 3. Texels
// beyond these keep what they held.
void OneBitGl::Upload(int layer, const std::uint8_t* bits, int texel_width, int rows, int rest) {
  if (!gl_) return;
  if (rows > 0) {
    gl_->TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, texel_width, rows, 1, GL_RED_INTEGER,
                       GL_UNSIGNED_BYTE, bits);
  }
  if (rest > 0) {
    gl_->TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, rows, layer, rest, 1, 1, GL_RED_INTEGER,
                       GL_UNSIGNED_BYTE, bits + static_cast<std::ptrdiff_t>(texel_width) * rows);
  }
}

bool OneBitGl::Held() {
  if (!gl_) return false;
  // The error is asked for once after each Hold, and covers the uploads made in between as well;
  // later calls return true without asking until the next Hold.
  if (unchecked_) {
    unchecked_ = false;
    if (gl_->GetError() != GL_NO_ERROR) return false;
  }
  return true;
}

void OneBitGl::Draw(int layer, const LayerPlace& place, int window_width, int window_height,
                    std::uint32_t background) {
  if (!gl_) return;
  Functions& gl = *gl_;
  // The viewport is the whole window, not the frame's place: the place goes to the shader, which
  // also gets the colour for outside it.
  gl.Viewport(0, 0, window_width, window_height);
  gl.Uniform4i(gl.frame, place.x, place.y, place.width, place.height);
  gl.Uniform1i(gl.window_height, window_height);
  gl.Uniform1i(gl.stride, place.stride);
  gl.Uniform1i(gl.rows, place.rows);
  gl.Uniform1i(gl.layer, layer);
  // The temporary array lives until the call returns, so its pointer is valid there.
  gl.Uniform3fv(gl.outside, 1, Colour(background).data());
  // No vertex buffer is set up here, so the vertex shader has to make the three positions itself.
  gl.DrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace platform
