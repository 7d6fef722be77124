#pragma once

// A renderer over a GL table that does nothing: textures decode, nothing draws. Run from the source root.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/tasks/Core.h"
#include "engine/core/window/GlApi.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/scene/render/QuadRenderer.h"

namespace qlx::bench {

template <typename R, typename... A>
R GL_APIENTRY SilentGlEntry(A...) {
  if constexpr (!std::is_void_v<R>) return R{};
}

// Every name is 1 and every status query succeeds.
inline GLuint GL_APIENTRY SilentGlName() { return 1; }
inline GLuint GL_APIENTRY SilentGlNameOf(GLenum) { return 1; }
inline void GL_APIENTRY SilentGlSucceeds(GLuint, GLenum, GLint* value) { *value = 1; }

struct SilentRenderer {
  SilentRenderer() {
    Core::Instance();
    gl.ForEachEntry([]<typename R, typename... A>(const char*, R(GL_APIENTRY * &entry)(A...)) {
      entry = &SilentGlEntry<R, A...>;
    });
    gl.CreateProgram = &SilentGlName;
    gl.CreateShader = &SilentGlNameOf;
    gl.GetShaderiv = &SilentGlSucceeds;
    gl.GetProgramiv = &SilentGlSucceeds;
    renderer = std::make_unique<QuadRenderer>(
        gl, 779,
        [] {
          return WindowSize{800, 600};
        },
        [] {});
    renderer->SetSurfaceSource(
        [](const std::string& name) { return QlxEngine::Instance(true)->GetSurface(name).release(); });
    renderer->Start();
  }
  GlApi gl;
  std::unique_ptr<QuadRenderer> renderer;
};

// The one silent renderer of the benchmark process, started on first use.
inline void UseSilentRenderer() { static SilentRenderer renderer; }

}  // namespace qlx::bench
