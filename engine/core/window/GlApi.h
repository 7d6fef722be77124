/*
 * Holds the GL functions as a table of typed pointers, all generated from the single list
 * QLX_GL_ENTRIES. The list is expanded once to declare the members and once in each ForEachEntry
 * overload to visit them, so names, signatures and order cannot drift apart. Load walks the table
 * with the mutable overload and writes each pointer; CountSet walks it with the const one and only
 * reads. Entries start out null, so Load has to run, and the entry needed has to be found, before
 * a call is made through it.
 */
#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <string>
#include <vector>

namespace qlx {

// The GL entry points the engine uses, in lookup order: (name without "gl", result, parameters).
#define QLX_GL_ENTRIES(X)                                                                                   \
  X(GenTextures, void, (GLsizei n, GLuint * textures))                                                      \
  X(BindTexture, void, (GLenum target, GLuint texture))                                                     \
  X(TexImage2D, void,                                                                                       \
    (GLenum target, GLint level, GLint internal_format, GLsizei width, GLsizei height, GLint border,        \
     GLenum format, GLenum type, const void* pixels))                                                       \
  X(DeleteTextures, void, (GLsizei n, const GLuint* textures))                                              \
  X(TexParameteri, void, (GLenum target, GLenum name, GLint value))                                         \
  X(PixelStorei, void, (GLenum name, GLint value))                                                          \
  X(ActiveTexture, void, (GLenum texture))                                                                  \
  X(GetString, const GLubyte*, (GLenum name))                                                               \
  X(GetIntegerv, void, (GLenum name, GLint * data))                                                         \
  X(Enable, void, (GLenum capability))                                                                      \
  X(Disable, void, (GLenum capability))                                                                     \
  X(Scissor, void, (GLint x, GLint y, GLsizei width, GLsizei height))                                       \
  X(ClearColor, void, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha))                            \
  X(Clear, void, (GLbitfield mask))                                                                         \
  X(BlendFunc, void, (GLenum source, GLenum destination))                                                   \
  X(BindBuffer, void, (GLenum target, GLuint buffer))                                                       \
  X(BufferData, void, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))                     \
  X(GenBuffers, void, (GLsizei n, GLuint * buffers))                                                        \
  X(DeleteBuffers, void, (GLsizei n, const GLuint* buffers))                                                \
  X(DrawElements, void, (GLenum mode, GLsizei count, GLenum type, const void* indices))                     \
  X(GetUniformLocation, GLint, (GLuint program, const GLchar* name))                                        \
  X(GetShaderiv, void, (GLuint shader, GLenum name, GLint * value))                                         \
  X(GetShaderInfoLog, void, (GLuint shader, GLsizei size, GLsizei * length, GLchar * text))                 \
  X(GetProgramiv, void, (GLuint program, GLenum name, GLint * value))                                       \
  X(GetProgramInfoLog, void, (GLuint program, GLsizei size, GLsizei * length, GLchar * text))               \
  X(CreateProgram, GLuint, ())                                                                              \
  X(CreateShader, GLuint, (GLenum type))                                                                    \
  X(CompileShader, void, (GLuint shader))                                                                   \
  X(DeleteShader, void, (GLuint shader))                                                                    \
  X(DeleteProgram, void, (GLuint program))                                                                  \
  X(UseProgram, void, (GLuint program))                                                                     \
  X(ValidateProgram, void, (GLuint program))                                                                \
  X(VertexAttribPointer, void,                                                                              \
    (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer))     \
  X(Uniform1i, void, (GLint location, GLint value))                                                         \
  X(Uniform4f, void, (GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w))                          \
  X(GetAttribLocation, GLint, (GLuint program, const GLchar* name))                                         \
  X(AttachShader, void, (GLuint program, GLuint shader))                                                    \
  X(EnableVertexAttribArray, void, (GLuint index))                                                          \
  X(DisableVertexAttribArray, void, (GLuint index))                                                         \
  X(LinkProgram, void, (GLuint program))                                                                    \
  X(ShaderSource, void, (GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths)) \
  X(ReadPixels, void,                                                                                       \
    (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels))            \
  X(Viewport, void, (GLint x, GLint y, GLsizei width, GLsizei height))

// The table of GL entry points through which the engine makes every GL call.
struct GlApi {
// Turns one list item into a pointer member: Clear becomes void (GL_APIENTRY* Clear)(GLbitfield
// mask) = nullptr. GL_APIENTRY carries the calling convention of the platform's GL library, which
// the pointer type has to match for calls to work.
#define QLX_GL_DECLARE_ENTRY(name, result, parameters) result(GL_APIENTRY* name) parameters = nullptr;
  // Each parameter list stands in its own parentheses, so its commas do not split the macro's
  // arguments, and CreateProgram's empty pair yields a function without parameters. A new entry is
  // added to the list alone, but kEntryCount is a separate number and has to be raised with it.
  QLX_GL_ENTRIES(QLX_GL_DECLARE_ENTRY)
#undef QLX_GL_DECLARE_ENTRY

  static constexpr size_t kEntryCount = 43;

  // Calls visit(gl name, entry) for every entry in lookup order; entry is a reference to the pointer.
  template <typename Visitor>
  void ForEachEntry(Visitor&& visit) {
// Builds the lookup name by joining two literals: Clear gives visit("glClear", Clear). The second
// argument is the member itself, not a copy, so a visitor taking it by reference can set it, as
// Load does.
#define QLX_GL_VISIT_ENTRY(name, result, parameters) visit("gl" #name, name);
    // Expands to one call per entry, each with a different pointer type, so the visitor has to be
    // generic, such as a lambda with an auto parameter. The same visitor object serves all calls
    // and is not forwarded, so whatever it gathers carries over from entry to entry.
    QLX_GL_ENTRIES(QLX_GL_VISIT_ENTRY)
#undef QLX_GL_VISIT_ENTRY
  }
  template <typename Visitor>
  void ForEachEntry(Visitor&& visit) const {
// The same expansion as in the mutable overload, defined again because that one undefines its
// macro. Here the members are const, so a visitor can read the pointers but not replace them.
#define QLX_GL_VISIT_ENTRY(name, result, parameters) visit("gl" #name, name);
    // Both overloads expand the same list, so they visit the entries in the same order.
    QLX_GL_ENTRIES(QLX_GL_VISIT_ENTRY)
#undef QLX_GL_VISIT_ENTRY
  }

  // Sets every entry from lookup(gl name) and answers the names it could not find, in lookup order.
  std::vector<std::string> Load(void* (*lookup)(const char* name));

  // Number of entries that are set.
  size_t CountSet() const {
    size_t count = 0;
    // Taking the pointer by value is enough for a null test. After a Load that found everything
    // the sum equals kEntryCount; with two names missing it is 41, and before any Load it is 0.
    ForEachEntry([&count](const char*, auto entry) { count += entry != nullptr ? 1 : 0; });
    return count;
  }
};

}  // namespace qlx
