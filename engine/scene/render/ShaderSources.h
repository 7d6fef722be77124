#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qlx {

// GLSL ES 1.00 sources of the renderer: one vertex shader and a fragment shader per program key.
class ShaderSources {
 public:
  static const std::string& Vertex();
  // The fragment shader of program key 0, 1, 4 or 5; none for other keys.
  static std::optional<std::string> Fragment(int32_t key);
  // The owner pass's fragment shader: the vertex colour's red, green and blue (the owner) where the
  // texture's alpha (when textured) times the vertex alpha reaches one half (from there a drawn pixel
  // covers what lies below it), nothing elsewhere.
  static std::string OwnerFragment(bool textured);
  // The same source for a desktop GL 2.1 context: "#version 120" in place of "#version 100".
  static std::string ForDesktop(const std::string& source);
};

}  // namespace qlx
