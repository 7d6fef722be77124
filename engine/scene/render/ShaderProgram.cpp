/*
 * Builds a GL program from two source strings and prepares it for drawing. The constructor
 * compiles both shaders, links them and looks up the locations that Bind uses later. A compile
 * error ends the process, whereas link and validation errors are logged. Bind needs the vertex
 * buffer bound beforehand, because its attribute pointers are offsets into that buffer.
 */
#include "engine/scene/render/ShaderProgram.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/log/LogLine.h"
#include "engine/core/window/GlApi.h"
#include "engine/scene/render/Vertex.h"

namespace qlx {

namespace {

constexpr GLsizei kInfoLogLimit = 10000;

std::string ReadInfoLog(const GlApi& gl, GLuint object, bool shader) {
  std::vector<GLchar> text(kInfoLogLimit + 1, 0);
  GLsizei length = 0;
  if (shader) {
    gl.GetShaderInfoLog(object, kInfoLogLimit, &length, text.data());
  } else {
    gl.GetProgramInfoLog(object, kInfoLogLimit, &length, text.data());
  }
  // The reported length is clamped to the buffer, so the string below cannot read past it.
  if (length < 0) length = 0;
  if (length > kInfoLogLimit) length = kInfoLogLimit;
  return std::string(text.data(), static_cast<size_t>(length));
}

}  // namespace

ShaderProgram::ShaderProgram(const GlApi& gl, const std::string& vertexSource,
                             const std::string& fragmentSource)
    : gl_(gl) {
  const uint32_t vertexShader = Compile(GL_VERTEX_SHADER, vertexSource);
  const uint32_t fragmentShader = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  Link(vertexShader, fragmentShader);
  gl_.UseProgram(program_);
  sampler_ = gl_.GetUniformLocation(program_, "uSampler");
  position_ = gl_.GetAttribLocation(program_, "VertexPosition_TextureCoord");
  color_ = gl_.GetAttribLocation(program_, "VertexColor");
  resolution_ = gl_.GetUniformLocation(program_, "uResolution");
}

uint32_t ShaderProgram::Compile(uint32_t type, const std::string& source) {
  const GLuint shader = gl_.CreateShader(type);
  const GLchar* text = source.c_str();
  const GLint length = static_cast<GLint>(source.size());
  gl_.ShaderSource(shader, 1, &text, &length);
  gl_.CompileShader(shader);
  GLint status = GL_FALSE;
  gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
  if (status == GL_FALSE) {
    LogLine(LogLevel::Error) << "Failed to compile " << (type == GL_VERTEX_SHADER ? "vertex" : "fragment")
                             << " shader: " << ReadInfoLog(gl_, shader, true);
    // Drawing cannot go on without the program: the fatal path, which the crash handler reports.
    std::abort();
  }
  return shader;
}

void ShaderProgram::Link(uint32_t vertexShader, uint32_t fragmentShader) {
  program_ = gl_.CreateProgram();
  gl_.AttachShader(program_, vertexShader);
  gl_.AttachShader(program_, fragmentShader);
  gl_.LinkProgram(program_);
  // Validation runs only on a linked program, and its result is just logged.
  if (CheckProgram(GL_LINK_STATUS, "link")) {
    gl_.ValidateProgram(program_);
    CheckProgram(GL_VALIDATE_STATUS, "validate");
  }
  // The shaders are still attached, so GL only marks them for deletion and frees them along with
  // the program.
  gl_.DeleteShader(vertexShader);
  gl_.DeleteShader(fragmentShader);
}

bool ShaderProgram::CheckProgram(uint32_t status, const char* action) {
  GLint result = GL_FALSE;
  gl_.GetProgramiv(program_, status, &result);
  if (result != GL_FALSE) return true;
  LogLine(LogLevel::Error) << "Failed to " << action
                           << " shader program: " << ReadInfoLog(gl_, program_, false);
  return false;
}

void ShaderProgram::Bind(const WindowSize& window) const {
  // Must come before the uniform calls below, which write to the program in use.
  gl_.UseProgram(program_);
  // GL gives -1 for an attribute that is not active in the linked program; such an attribute is
  // skipped.
  if (position_ >= 0) {
    gl_.VertexAttribPointer(position_, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<const void*>(0));
    gl_.EnableVertexAttribArray(position_);
  }
  if (color_ >= 0) {
    // Normalising maps each colour byte from 0..255 to 0..1, so 255 reaches the shader as 1.0.
    gl_.VertexAttribPointer(color_, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                            reinterpret_cast<const void*>(offsetof(Vertex, color)));
    gl_.EnableVertexAttribArray(color_);
  }
  // A window side of zero or less counts as 1, which keeps the divisions below finite.
  const float width = static_cast<float>(window.width > 0 ? window.width : 1);
  const float height = static_cast<float>(window.height > 0 ? window.height : 1);
  // Scales pixels to the clip space span of 2. At 800 by 600 the x factor is 0.0025, so 800 pixels
  // cover 2 units; the negative y factor turns downward pixel rows into GL's upward axis.
  gl_.Uniform4f(resolution_, 2.0f / width, -2.0f / height, 0.0f, 0.0f);
  // The sampler reads from texture unit 0, so the texture to draw has to be bound there.
  gl_.Uniform1i(sampler_, 0);
}

void ShaderProgram::Release() {
  // A zero name means already released, so a repeated call does nothing.
  if (program_ == 0) return;
  gl_.DeleteProgram(program_);
  program_ = 0;
}

}  // namespace qlx
