/*
 * Stands in for a GL driver: the table's functions append a Call to the active recorder and answer
 * from values the test has preset. The stubs are plain static functions without an object, so they
 * find their recorder through one file-wide pointer, which the constructor sets and the destructor
 * puts back. Tables of different recorders hold the same functions, so a call through an older
 * table lands in the newest recorder. The table may be called only while some recorder is alive.
 */
#include "tests/support/RecordingGl.h"

#include <algorithm>
#include <cstring>

namespace qlx::test {

namespace {
// Null until the first recorder is constructed, and again once the last is gone. It is a plain
// pointer without locking, so recorders and GL calls belong on one thread.
RecordingGl* active = nullptr;
}  // namespace

// Sits outside the unnamed namespace because the recorder names it as a friend; that access is
// needed for NextName() and shaderTypes_.
struct RecordingGlStubs {
  static RecordingGl& Gl() { return *active; }

  // The returned reference points into the `calls` vector and lets a stub add data or names to its
  // own entry. The next Record() may reallocate the vector, so a stub must be done with it by
  // then.
  static RecordingGl::Call& Record(const char* name, std::vector<double> args) {
    Gl().calls.push_back({name, std::move(args), {}});
    return Gl().calls.back();
  }

  // Names are appended after the count: the first request of a fresh recorder, with n = 2, hands
  // out 1 and 2 and records {2, 1, 2}. With a null array just the count is recorded and no name is
  // used up.
  static void Generate(const char* name, GLsizei n, GLuint* names) {
    RecordingGl::Call& call = Record(name, {double(n)});
    for (GLsizei i = 0; i < n && names != nullptr; ++i) {
      names[i] = Gl().NextName();
      call.args.push_back(names[i]);
    }
  }

  static void Delete(const char* name, GLsizei n, const GLuint* names) {
    RecordingGl::Call& call = Record(name, {double(n)});
    for (GLsizei i = 0; i < n && names != nullptr; ++i) call.args.push_back(names[i]);
  }

  // Records the query even when `value` is null. The two status queries call this first and then
  // replace the 0 of an unset parameter with their own answer.
  static void Integer(const char* name, std::vector<double> args, GLenum pname, GLint* value) {
    Record(name, std::move(args));
    const auto found = Gl().integers.find(pname);
    if (value != nullptr) *value = found == Gl().integers.end() ? 0 : found->second;
  }

  static void InfoLog(const char* name, GLuint object, GLsizei size, GLsizei* length, GLchar* text) {
    Record(name, {double(object), double(size)});
    const std::string& log = Gl().info_log;
    // One byte is kept for the terminator, and the reported length leaves it out: a log of "error"
    // read with size 4 gives "err" and length 3. With size 0 the text is untouched and the length
    // is 0.
    const size_t copied = size > 0 ? std::min(log.size(), size_t(size) - 1) : 0;
    if (text != nullptr && size > 0) {
      std::memcpy(text, log.data(), copied);
      text[copied] = '\0';
    }
    if (length != nullptr) *length = GLsizei(copied);
  }

  static void GL_APIENTRY GenTextures(GLsizei n, GLuint* textures) { Generate("glGenTextures", n, textures); }
  static void GL_APIENTRY BindTexture(GLenum target, GLuint texture) {
    Record("glBindTexture", {double(target), double(texture)});
  }
  static void GL_APIENTRY TexImage2D(GLenum target, GLint level, GLint internal_format, GLsizei width,
                                     GLsizei height, GLint border, GLenum format, GLenum type,
                                     const void* pixels) {
    RecordingGl::Call& call =
        Record("glTexImage2D", {double(target), double(level), double(internal_format), double(width),
                                double(height), double(border), double(format), double(type)});
    // The pixels of byte formats, rows packed as with an unpack alignment of 1.
    const int bytes = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 0;
    // Other formats and types are recorded without pixels, since their size is not worked out
    // here. The bytes are copied, so the caller may free its image afterwards; a 2 by 2 GL_RGB
    // image gives 2 * 2 * 3 = 12 bytes.
    if (pixels != nullptr && type == GL_UNSIGNED_BYTE && bytes != 0 && width > 0 && height > 0) {
      const auto* begin = static_cast<const uint8_t*>(pixels);
      call.data.assign(begin, begin + size_t(width) * size_t(height) * size_t(bytes));
    }
  }
  static void GL_APIENTRY DeleteTextures(GLsizei n, const GLuint* textures) {
    Delete("glDeleteTextures", n, textures);
  }
  static void GL_APIENTRY TexParameteri(GLenum target, GLenum name, GLint value) {
    Record("glTexParameteri", {double(target), double(name), double(value)});
  }
  static void GL_APIENTRY PixelStorei(GLenum name, GLint value) {
    Record("glPixelStorei", {double(name), double(value)});
  }
  static void GL_APIENTRY ActiveTexture(GLenum texture) { Record("glActiveTexture", {double(texture)}); }
  static const GLubyte* GL_APIENTRY GetString(GLenum name) {
    Record("glGetString", {double(name)});
    const auto found = Gl().strings.find(name);
    // Null tells an unset string from one preset as empty. A found string is not copied: the
    // pointer holds until the test changes that entry or the recorder is destroyed.
    if (found == Gl().strings.end()) return nullptr;
    return reinterpret_cast<const GLubyte*>(found->second.c_str());
  }
  static void GL_APIENTRY GetIntegerv(GLenum name, GLint* data) {
    Integer("glGetIntegerv", {double(name)}, name, data);
  }
  static void GL_APIENTRY Enable(GLenum capability) { Record("glEnable", {double(capability)}); }
  static void GL_APIENTRY Disable(GLenum capability) { Record("glDisable", {double(capability)}); }
  static void GL_APIENTRY Scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    Record("glScissor", {double(x), double(y), double(width), double(height)});
  }
  static void GL_APIENTRY ClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    // The floats widen to double unrounded, so a recorded 0.1f equals double(0.1f) and not 0.1;
    // compare with float literals.
    Record("glClearColor", {red, green, blue, alpha});
  }
  static void GL_APIENTRY Clear(GLbitfield mask) { Record("glClear", {double(mask)}); }
  static void GL_APIENTRY BlendFunc(GLenum source, GLenum destination) {
    Record("glBlendFunc", {double(source), double(destination)});
  }
  static void GL_APIENTRY BindBuffer(GLenum target, GLuint buffer) {
    Record("glBindBuffer", {double(target), double(buffer)});
  }
  static void GL_APIENTRY BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    RecordingGl::Call& call = Record("glBufferData", {double(target), double(size), double(usage)});
    // A null pointer merely reserves storage in GL, so the size is still in the arguments while
    // the call's data stays empty.
    if (data != nullptr && size > 0) {
      const auto* bytes = static_cast<const uint8_t*>(data);
      call.data.assign(bytes, bytes + size);
    }
  }
  static void GL_APIENTRY GenBuffers(GLsizei n, GLuint* buffers) { Generate("glGenBuffers", n, buffers); }
  static void GL_APIENTRY DeleteBuffers(GLsizei n, const GLuint* buffers) {
    Delete("glDeleteBuffers", n, buffers);
  }
  // The indices pointer is recorded as a number, because with an element buffer bound it carries a
  // byte offset into that buffer; glVertexAttribPointer treats its pointer the same way.
  static void GL_APIENTRY DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    Record("glDrawElements",
           {double(mode), double(count), double(type), double(reinterpret_cast<uintptr_t>(indices))});
  }
  static GLint GL_APIENTRY GetUniformLocation(GLuint program, const GLchar* name) {
    RecordingGl::Call& call = Record("glGetUniformLocation", {double(program)});
    if (name == nullptr) return Gl().uniform_location;
    // The arguments hold numbers alone, so the name goes into the call's data, without its
    // terminator.
    call.data.assign(name, name + std::strlen(name));
    // The map is shared with glGetAttribLocation and ignores the program, so a uniform and an
    // attribute of the same name get the same location.
    const auto found = Gl().locations.find(name);
    return found != Gl().locations.end() ? found->second : Gl().uniform_location;
  }
  static void GL_APIENTRY GetShaderiv(GLuint shader, GLenum name, GLint* value) {
    Integer("glGetShaderiv", {double(shader), double(name)}, name, value);
    // An entry in `integers` has already been written by Integer() and must win, hence the check.
    // Otherwise the shader's type decides: with GL_FRAGMENT_SHADER listed as failing, fragment
    // shaders answer GL_FALSE and vertex shaders GL_TRUE. A shader this recorder did not create
    // counts as compiled.
    if (name == GL_COMPILE_STATUS && value != nullptr && !Gl().integers.contains(name)) {
      const auto type = Gl().shaderTypes_.find(shader);
      const bool fails = type != Gl().shaderTypes_.end() && Gl().failing_shader_types.contains(type->second);
      *value = fails ? GL_FALSE : GL_TRUE;
    }
  }
  static void GL_APIENTRY GetShaderInfoLog(GLuint shader, GLsizei size, GLsizei* length, GLchar* text) {
    InfoLog("glGetShaderInfoLog", shader, size, length, text);
  }
  static void GL_APIENTRY GetProgramiv(GLuint program, GLenum name, GLint* value) {
    Integer("glGetProgramiv", {double(program), double(name)}, name, value);
    // Failure is keyed by the parameter and not by the program, so listing GL_LINK_STATUS makes
    // the query fail for all programs of this recorder.
    if ((name == GL_LINK_STATUS || name == GL_VALIDATE_STATUS) && value != nullptr &&
        !Gl().integers.contains(name)) {
      *value = Gl().failing_program_statuses.contains(name) ? GL_FALSE : GL_TRUE;
    }
  }
  static void GL_APIENTRY GetProgramInfoLog(GLuint program, GLsizei size, GLsizei* length, GLchar* text) {
    InfoLog("glGetProgramInfoLog", program, size, length, text);
  }
  static GLuint GL_APIENTRY CreateProgram() {
    // Programs, shaders, textures and buffers draw on the same counter, so a recorded number
    // identifies one object across kinds. It starts at 1, as 0 means no object in GL.
    const GLuint name = Gl().NextName();
    Record("glCreateProgram", {double(name)});
    return name;
  }
  static GLuint GL_APIENTRY CreateShader(GLenum type) {
    const GLuint name = Gl().NextName();
    Record("glCreateShader", {double(type), double(name)});
    // Kept for the compile status query, which gets the shader's name but not its type. Deleting
    // the shader leaves the entry in place.
    Gl().shaderTypes_[name] = type;
    return name;
  }
  static void GL_APIENTRY CompileShader(GLuint shader) { Record("glCompileShader", {double(shader)}); }
  static void GL_APIENTRY DeleteShader(GLuint shader) { Record("glDeleteShader", {double(shader)}); }
  static void GL_APIENTRY DeleteProgram(GLuint program) { Record("glDeleteProgram", {double(program)}); }
  static void GL_APIENTRY UseProgram(GLuint program) { Record("glUseProgram", {double(program)}); }
  static void GL_APIENTRY ValidateProgram(GLuint program) { Record("glValidateProgram", {double(program)}); }
  static void GL_APIENTRY VertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                              GLsizei stride, const void* pointer) {
    Record("glVertexAttribPointer", {double(index), double(size), double(type), double(normalized),
                                     double(stride), double(reinterpret_cast<uintptr_t>(pointer))});
  }
  static void GL_APIENTRY Uniform1i(GLint location, GLint value) {
    Record("glUniform1i", {double(location), double(value)});
  }
  static void GL_APIENTRY Uniform4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    Record("glUniform4f", {double(location), x, y, z, w});
  }
  static GLint GL_APIENTRY GetAttribLocation(GLuint program, const GLchar* name) {
    RecordingGl::Call& call = Record("glGetAttribLocation", {double(program)});
    if (name == nullptr) return Gl().attrib_location;
    call.data.assign(name, name + std::strlen(name));
    const auto found = Gl().locations.find(name);
    return found != Gl().locations.end() ? found->second : Gl().attrib_location;
  }
  static void GL_APIENTRY AttachShader(GLuint program, GLuint shader) {
    Record("glAttachShader", {double(program), double(shader)});
  }
  static void GL_APIENTRY EnableVertexAttribArray(GLuint index) {
    Record("glEnableVertexAttribArray", {double(index)});
  }
  static void GL_APIENTRY DisableVertexAttribArray(GLuint index) {
    Record("glDisableVertexAttribArray", {double(index)});
  }
  static void GL_APIENTRY LinkProgram(GLuint program) { Record("glLinkProgram", {double(program)}); }
  static void GL_APIENTRY ShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings,
                                       const GLint* lengths) {
    RecordingGl::Call& call = Record("glShaderSource", {double(shader), double(count)});
    // The pieces are joined into one text, as GL does. A null length array or a negative length
    // means the piece ends at its terminator: "ab" and "cd" with lengths {1, -1} give "acd".
    for (GLsizei i = 0; i < count && strings != nullptr; ++i) {
      if (strings[i] == nullptr) continue;
      const size_t length =
          lengths != nullptr && lengths[i] >= 0 ? size_t(lengths[i]) : std::strlen(strings[i]);
      call.data.insert(call.data.end(), strings[i], strings[i] + length);
    }
  }
  static void GL_APIENTRY ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                                     GLenum type, void* pixels) {
    Record("glReadPixels",
           {double(x), double(y), double(width), double(height), double(format), double(type)});
    // Other formats leave the caller's memory as it was, though the call is recorded.
    if (pixels == nullptr || format != GL_RGBA || type != GL_UNSIGNED_BYTE) return;
    auto* out = static_cast<uint8_t*>(pixels);
    for (GLsizei i = 0; i < width * height; ++i) {
      if (Gl().read_pattern) {
        // Column and row count from the start of the requested rectangle, not from x and y: with
        // width 4, pixel 6 becomes (2, 1, 0, 255). Both are cut to a byte, so column 256 reads as
        // 0 again.
        const uint8_t pattern[4] = {uint8_t(i % width), uint8_t(i / width), 0, 255};
        std::memcpy(out + 4 * i, pattern, 4);
      } else {
        std::memcpy(out + 4 * i, Gl().pixel, 4);
      }
    }
  }
  static void GL_APIENTRY Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    Record("glViewport", {double(x), double(y), double(width), double(height)});
  }
};

// The previous recorder is saved before `active` changes, so recorders can be nested. The macro
// assigns one stub per listed entry by name; an entry added to QLX_GL_ENTRIES without a stub of
// that name does not compile.
RecordingGl::RecordingGl() : previous_(active) {
#define QLX_GL_SET_STUB(name, result, parameters) api_.name = &RecordingGlStubs::name;
  QLX_GL_ENTRIES(QLX_GL_SET_STUB)
#undef QLX_GL_SET_STUB
  active = this;
}

// Nested recorders must go in reverse order of construction, or `active` would point to one
// already destroyed.
RecordingGl::~RecordingGl() { active = previous_; }

// The pointers lead into `calls`, so they hold only until another call is recorded or the vector
// is changed. Fetch them after the code under test has run.
std::vector<const RecordingGl::Call*> RecordingGl::CallsNamed(std::string_view name) const {
  std::vector<const Call*> found;
  for (const Call& call : calls) {
    if (call.name == name) found.push_back(&call);
  }
  return found;
}

// Returns copies, which stay valid while recording goes on; handy for comparing a whole sequence
// of calls.
std::vector<std::string> RecordingGl::CallNames() const {
  std::vector<std::string> names;
  for (const Call& call : calls) names.push_back(call.name);
  return names;
}

}  // namespace qlx::test
