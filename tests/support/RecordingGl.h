#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/window/GlApi.h"

namespace qlx::test {

// A GL table that records every call with its arguments and answers preset values. One recorder is
// active at a time: the most recently constructed.
class RecordingGl {
 public:
  struct Call {
    std::string name;           // "glBufferData"
    std::vector<double> args;   // scalars in order; pointers are left out, generated names are appended
    std::vector<uint8_t> data;  // bytes a call hands over (buffer data, shader source)
  };

  RecordingGl();
  ~RecordingGl();
  RecordingGl(const RecordingGl&) = delete;
  RecordingGl& operator=(const RecordingGl&) = delete;

  // The table whose 42 entries all record into this object.
  const GlApi& Api() const { return api_; }

  std::vector<const Call*> CallsNamed(std::string_view name) const;
  std::vector<std::string> CallNames() const;

  std::vector<Call> calls;
  // Answers: glGetString by name, glGetIntegerv/glGetShaderiv/glGetProgramiv by parameter name (0 when
  // unset), the locations, the info log and the RGBA bytes glReadPixels writes for each pixel.
  std::map<GLenum, std::string> strings;
  std::map<GLenum, GLint> integers;
  GLint uniform_location = 0;
  GLint attrib_location = 0;
  std::string info_log;
  uint8_t pixel[4] = {0, 0, 0, 0};
  // glReadPixels writes (column, row, 0, 255) for each pixel in place of `pixel` when set.
  bool read_pattern = false;
  // Status queries (compile, link, validate) answer GL_TRUE unless scripted: compile status per shader
  // type, link and validate status by parameter name; an entry in `integers` answers instead.
  std::set<GLenum> failing_shader_types;
  std::set<GLenum> failing_program_statuses;
  // Locations by name; names not listed answer uniform_location / attrib_location.
  std::map<std::string, GLint> locations;

 private:
  friend struct RecordingGlStubs;
  GLuint NextName() { return nextName_++; }

  GlApi api_;
  GLuint nextName_ = 1;
  std::map<GLuint, GLenum> shaderTypes_;
  RecordingGl* previous_ = nullptr;
};

}  // namespace qlx::test
