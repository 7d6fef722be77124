#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/ResourcePackTable.h"
#include "engine/core/files/SurfacePtr.h"
#include "engine/core/window/GlApi.h"
#include "engine/core/window/IndexBuffer.h"
#include "engine/core/window/InputState.h"

struct SDL_Window;
union SDL_Event;

namespace qlx {

// The engine object: the window and its GL context with the table of GL entry points, the input state,
// the paced main loop and the handlers through which the scene plugs in its per-frame work. The renderer
// and texture cache above it come in through their registered hooks.
class QlxEngine : public Counted {
 public:
  using UpdateHandler = std::function<bool()>;  // true ends the main loop
  using Handler = std::function<void()>;

  // The one engine; created when there is none and `create` is true, else possibly empty.
  static IntrusivePtr<QlxEngine> Instance(bool create);

  // Whether Start asks for an OpenGL ES 2.0 context first; turned off for the rest of the process when
  // that fails once.
  static bool IsOpenGLESFirst();
  static void SetOpenGLESFirst(bool on);

  QlxEngine();
  ~QlxEngine() override;
  QlxEngine(const QlxEngine&) = delete;
  QlxEngine& operator=(const QlxEngine&) = delete;

  // Opens the window and the GL context; each failure logs one line and answers false (Stop undoes).
  bool Start();
  // Releases the textures; with a window also the renderer, the index buffer, context, window and SDL.
  void Stop();
  // The main loop: returns on quit, on the window's close event and when the update handler answers true.
  void Run();

  void SetUpdateHandler(UpdateHandler handler) { updateHandler_ = std::move(handler); }
  void SetDrawHandler(Handler handler) { drawHandler_ = std::move(handler); }
  void SetCloseHandler(Handler handler) { closeHandler_ = std::move(handler); }
  void SetFocusHandlers(Handler focus_lost, Handler focus_gained);
  // Frames per second; 0 (or above 1000) runs frames back to back.
  void SetMaxFps(int32_t max_fps) { maxFps_ = max_fps; }
  int32_t GetMaxFps() const { return maxFps_; }
  // Frames counted in the last whole second.
  int32_t GetFrameRate() const { return frameRate_; }

  void SetWindowSize(int32_t width, int32_t height);
  void FitWindowToScreen();
  void SetWindowTitle(const std::string& title);
  void SetWindowFullscreen(bool fullscreen);
  // Flashes the window once, or with `raise` restores it and brings it to the front with the focus.
  void AttentionWindow(bool raise);
  uint64_t GetNativeWindow() const;
  // Whether the window has the keyboard focus now (false without a window).
  bool HasInputFocus() const;
  // Whether a window event since the last call (shown, exposed, resized, restored) asked for the window's
  // contents to be drawn again; clears the request.
  bool TakeRedrawRequest();
  SDL_Window* GetWindow() const { return window_; }
  int32_t GetWindowWidth() const { return width_; }
  int32_t GetWindowHeight() const { return height_; }
  const std::string& GetWindowTitle() const { return title_; }
  bool IsFullscreen() const { return fullscreen_; }
  // Shows or hides the system's mouse cursor over the window.
  void ShowSystemCursor(bool shown);
  static bool IsSystemCursorShown();

  bool IsKeyDown(int32_t key_code) const { return input_.IsKeyDown(key_code); }
  bool IsLeftButtonDown() const { return input_.IsLeftButtonDown(); }
  bool IsRightButtonDown() const { return input_.IsRightButtonDown(); }
  bool IsMiddleButtonDown() const { return input_.IsMiddleButtonDown(); }
  int32_t GetPressedKey() const { return input_.GetPressedKey(); }
  int32_t PopPressedKey() { return input_.PopPressedKey(); }
  char16_t GetTypedChar() { return input_.GetTypedChar(); }
  void GetMousePos(int32_t& x, int32_t& y) const { input_.GetMousePos(x, y); }
  int32_t GetWheel() const { return input_.GetWheel(); }
  bool GetTouchPoint(int32_t& x, int32_t& y) const { return input_.GetTouchPoint(x, y); }

  // The GL entry points, filled by Start.
  const GlApi& Gl() const { return gl_; }
  const IndexBuffer& GetIndexBuffer() const { return indexBuffer_; }

  // Attaches a zip pack of game data; attaching the same path again replaces it in place.
  bool Resource_AttachPack(const std::string& pack_path, const std::string& password);
  // The whole resource from a plain file, else from the first pack that holds it; none on failure.
  std::optional<std::vector<uint8_t>> Resource_Load(const std::string& resource_path) const;
  // Gives a loaded resource back (the buffer frees itself; kept for callers' symmetry).
  static void FreeResource(std::optional<std::vector<uint8_t>>& resource) { resource.reset(); }
  // An image resource as a surface with power-of-two sides; null on failure.
  SurfacePtr GetSurface(const std::string& resource_path) const;
  const ResourcePackTable& Packs() const { return packs_; }

 private:
  bool OpenWindow();
  bool LoadGlEntries();
  void LogGlStrings();
  // Answers true when the event ends the main loop.
  bool HandleEvent(const SDL_Event& event);
  // Answers true when the update handler ends the main loop.
  bool RunFrame(uint64_t now);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int32_t width_ = 1024;
  int32_t height_ = 768;
  GlApi gl_;
  UpdateHandler updateHandler_;
  Handler drawHandler_;
  Handler closeHandler_;
  Handler focusGainedHandler_;
  Handler focusLostHandler_;
  bool fullscreen_ = false;
  bool redrawRequested_ = true;
  std::string title_;
  int32_t frameRate_ = 0;
  int32_t maxFps_ = 0;
  IndexBuffer indexBuffer_;
  InputState input_;
  ResourcePackTable packs_;

  // Main-loop timing, set on the loop's first pass.
  bool loopStarted_ = false;
  uint64_t lastFrame_ = 0;
  uint64_t secondStart_ = 0;
  uint64_t lastSweep_ = 0;
  int32_t framesInSecond_ = 0;
};

// Stops the held engine and drops the holder's reference.
void ReleaseEngine();

}  // namespace qlx
