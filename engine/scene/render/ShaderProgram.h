#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/NonCopyable.h"
#include "engine/scene/render/WindowSize.h"

namespace qlx {

struct GlApi;

// One linked GL program of the renderer with the locations of its inputs.
class ShaderProgram : NonCopyable {
 public:
  // Compiles both sources, links and validates, makes the program current and reads the locations.
  // A source that does not compile is logged and ends the process.
  ShaderProgram(const GlApi& gl, const std::string& vertexSource, const std::string& fragmentSource);

  // Makes the program current and points its attributes at the bound vertex buffer.
  void Bind(const WindowSize& window) const;
  void Release();

  uint32_t GetProgram() const { return program_; }
  int32_t GetSamplerLocation() const { return sampler_; }
  int32_t GetPositionLocation() const { return position_; }
  int32_t GetColorLocation() const { return color_; }
  int32_t GetResolutionLocation() const { return resolution_; }

 private:
  uint32_t Compile(uint32_t type, const std::string& source);
  void Link(uint32_t vertexShader, uint32_t fragmentShader);
  bool CheckProgram(uint32_t status, const char* action);

  const GlApi& gl_;
  uint32_t program_ = 0;
  int32_t sampler_ = -1;
  int32_t position_ = -1;
  int32_t color_ = -1;
  int32_t resolution_ = -1;
};

}  // namespace qlx
