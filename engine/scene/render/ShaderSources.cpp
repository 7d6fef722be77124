/*
 * Assembles the GLSL text of the renderer's programs: one fixed vertex shader, and fragment
 * shaders made of a shared header of declarations plus a body that is picked by key or put
 * together for the owner pass. The header declares the same varyings as the vertex shader, and
 * both sides have to agree in name and type or the program does not link. Each source begins with
 * the same version line, which ForDesktop looks for and replaces.
 */
#include "engine/scene/render/ShaderSources.h"

namespace qlx {

namespace {

constexpr const char* kVersionLine = "#version 100\n";

// The precision statement is skipped by desktop GLSL, which has no precision qualifiers.
constexpr const char* kFragmentHeader =
    "#version 100\n"
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "uniform sampler2D uSampler;\n"
    "varying vec4 vColor;\n"
    "varying vec2 vTexCoord;\n";

}  // namespace

const std::string& ShaderSources::Vertex() {
  // Clip space runs from -1 to 1 with y upwards, so the shifts by -1 and +1 put pixel (0, 0) at
  // the top left. With 2/800 in uResolution.x, x = 800 lands on 1; y needs a negative factor to
  // run downwards.
  static const std::string source =
      "#version 100\n"
      "attribute vec4 VertexPosition_TextureCoord;\n"
      "attribute vec4 VertexColor;\n"
      "uniform vec4 uResolution;\n"
      "varying vec4 vColor;\n"
      "varying vec2 vTexCoord;\n"
      "void main() {\n"
      "  gl_Position = vec4(VertexPosition_TextureCoord.x * uResolution.x - 1.0,\n"
      "                     VertexPosition_TextureCoord.y * uResolution.y + 1.0, 0.0, 1.0);\n"
      "  vColor = VertexColor;\n"
      "  vTexCoord = VertexPosition_TextureCoord.zw;\n"
      "}\n";
  return source;
}

std::optional<std::string> ShaderSources::Fragment(int32_t key) {
  const char* body = nullptr;
  switch (key) {
    case 0:
      body = "void main() { gl_FragColor = texture2D(uSampler, vTexCoord) * vColor; }\n";
      break;
    case 1:
      body =
          "void main() {\n"
          "  vec4 t = texture2D(uSampler, vTexCoord);\n"
          "  gl_FragColor = vec4(t.rgb + vColor.rgb, t.a * vColor.a);\n"
          "}\n";
      break;
    case 4:
      body =
          "void main() {\n"
          "  vec4 c = texture2D(uSampler, vTexCoord) * vColor;\n"
          "  float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));\n"
          "  gl_FragColor = vec4(grey, grey, grey, c.a);\n"
          "}\n";
      break;
    case 5:
      body = "void main() { gl_FragColor = vColor; }\n";
      break;
    default:
      return std::nullopt;
  }
  return std::string(kFragmentHeader) + body;
}

std::string ShaderSources::OwnerFragment(bool textured) {
  const std::string alpha = textured ? "texture2D(uSampler, vTexCoord).a * vColor.a" : "vColor.a";
  return std::string(kFragmentHeader) + "void main() {\n  if (" + alpha +
         " < 0.5) discard;\n  gl_FragColor = vec4(vColor.rgb, 1.0);\n}\n";
}

std::string ShaderSources::ForDesktop(const std::string& source) {
  std::string result = source;
  const std::string version = kVersionLine;
  // A source that does not start with the version line, or is shorter than it, compares unequal
  // and comes back unchanged.
  if (result.compare(0, version.size(), version) == 0) result.replace(0, version.size(), "#version 120\n");
  return result;
}

}  // namespace qlx
