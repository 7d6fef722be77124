/*
 * Owns the window, the GL context and the main loop, and routes SDL's events to the handlers and
 * the input state. Instance builds the shared engine on demand; ReleaseEngine stops it and lets it
 * go. Size, title and fullscreen set before Start are only stored, and take effect when the window
 * is made. Run then drains events, runs a frame when one is due and otherwise waits, until a quit
 * or close event or the update handler ends it. Stop takes down what Start built, in reverse
 * dependency order.
 */
#include "engine/core/window/QlxEngine.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/Singleton.h"
#include "engine/core/files/ResourcePackRegistry.h"
#include "engine/core/files/ResourceSurface.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/log/Win32Error.h"
#include "engine/core/tasks/Clock.h"
#include "engine/core/window/RendererHooks.h"
#include "engine/core/window/TextureCacheHooks.h"
#include "platform/NativeWindow.h"

namespace qlx {

namespace {

constexpr const char* kStart = "QlxEngine::Start";

// Holds the one engine; a singleton, so the engine goes before the managers created ahead of it.
struct EngineHolder {
  // One counted reference; callers of Instance hold their own, so the engine can outlive this one.
  IntrusivePtr<QlxEngine> engine;
};

// Shared by the whole process. OpenWindow clears it when the OpenGL ES window fails, so a later
// Start goes straight to desktop GL.
bool opengl_es_first = true;

// 1000 / maxfps truncated toward zero; 0 (no pacing) for maxfps 0 and for caps above 1000.
int64_t FrameLength(int32_t max_fps) {
  if (max_fps == 0) return 0;
  // A cap of 60 gives 16 ms. A negative cap such as -100 gives -10, a case that Run handles
  // separately.
  return static_cast<int64_t>(1000.0 / static_cast<double>(max_fps));
}

// Subtracts first and converts afterwards, so a moment that lies ahead gives a negative result:
// now 5 and then 8 give -3.
int64_t Since(uint64_t now, uint64_t then) { return static_cast<int64_t>(now - then); }

}  // namespace

IntrusivePtr<QlxEngine> QlxEngine::Instance(bool create) {
  if (EngineHolder* holder = Singleton<EngineHolder>::Peek(); holder != nullptr && holder->engine) {
    return holder->engine;
  }
  if (!create) return {};
  // The engine first: the log it opens in its constructor must outlive the holder.
  IntrusivePtr<QlxEngine> engine = MakeIntrusive<QlxEngine>();
  Singleton<EngineHolder>::Instance().engine = engine;
  // The registry gets a pointer to a member of the engine, which is why the destructor has to
  // withdraw it.
  ResourcePackRegistry::Set(&engine->packs_);
  return engine;
}

void ReleaseEngine() {
  EngineHolder* holder = Singleton<EngineHolder>::Peek();
  if (holder == nullptr || !holder->engine) return;
  // Stopping explicitly closes the window now, even if someone else still holds a reference and
  // keeps the object alive.
  holder->engine->Stop();
  holder->engine.reset();
}

bool QlxEngine::IsOpenGLESFirst() { return opengl_es_first; }

void QlxEngine::SetOpenGLESFirst(bool on) { opengl_es_first = on; }

QlxEngine::QlxEngine() { LogLine(LogLevel::Info) << "QlxEngine::QlxEngine"; }

QlxEngine::~QlxEngine() {
  ResourcePackRegistry::Clear(&packs_);
  // After an earlier Stop there is no window left, and this call only asks the texture cache hooks
  // to release once more.
  Stop();
  LogLine(LogLevel::Info) << "QlxEngine::~QlxEngine";
}

void QlxEngine::SetFocusHandlers(Handler focus_lost, Handler focus_gained) {
  focusLostHandler_ = std::move(focus_lost);
  focusGainedHandler_ = std::move(focus_gained);
}

void QlxEngine::ShowSystemCursor(bool shown) {
  if (shown != IsSystemCursorShown()) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

bool QlxEngine::IsSystemCursorShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

// The steps build on each other: SDL, window attributes, window, context, GL entry points, and
// only then GL calls. A failing step is logged where it happens and ends the start with false.
bool QlxEngine::Start() {
  LogLine(LogLevel::Info) << kStart;
  if (window_ != nullptr) {
    LogLine(LogLevel::Info) << kStart << ": Window is already created.";
    return true;
  }
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_Init(SDL_INIT_EVERYTHING) != 0) {
    LogLine(LogLevel::Error) << kStart << ": SDL could not initialize! SDL_Error: << " << GetSDLError();
    return false;
  }
  const int image_flags = IMG_INIT_JPG | IMG_INIT_PNG;
  if ((IMG_Init(image_flags) & image_flags) == 0) {
    LogLine(LogLevel::Error) << kStart << ": IMG_Init error: " << GetSDLError();
    return false;
  }
  SDL_ResetHint(SDL_HINT_MOUSE_TOUCH_EVENTS);
  SDL_ResetHint(SDL_HINT_TOUCH_MOUSE_EVENTS);
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
  // SDL applies these attributes when a window is created, so they must be set before OpenWindow.
  // Depth size 0 asks for no depth buffer.
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  if (!OpenWindow()) return false;
  FitWindowToScreen();
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    LogLine(LogLevel::Error) << kStart << ": SDL_GL_CreateContext failed. SDL_Error: " << GetSDLError();
    return false;
  }
  if (SDL_GL_MakeCurrent(window_, context_) != 0) {
    LogLine(LogLevel::Error) << kStart << ": SDL_GL_MakeCurrent failed. SDL_Error: " << GetSDLError();
    return false;
  }
  // Turns off waiting for the vertical sync; the pace comes from the frame length in Run.
  SDL_GL_SetSwapInterval(0);
  // Must follow SDL_GL_MakeCurrent and precede the first use of gl_, whose function pointers are
  // filled here.
  if (!LoadGlEntries()) return false;
  LogGlStrings();
  gl_.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  gl_.Enable(GL_BLEND);
  // Applies a fullscreen choice made while there was no window.
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN : 0);
  // Created before the renderer hooks run, so the buffer already exists when they are called.
  // Their answer decides whether Start succeeds.
  indexBuffer_.Create(gl_);
  return RendererHooksRegistry::Get().Create(*this);
}

// Tries an OpenGL ES 2.0 window through EGL first, if that is preferred, and falls back to desktop
// GL 2.1. Only the failure of the second attempt makes it answer false.
bool QlxEngine::OpenWindow() {
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_MOUSE_FOCUS;
  if (opengl_es_first) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_EGL, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width_,
                               height_, flags);
    if (window_ == nullptr) {
      LogLine(LogLevel::Error) << kStart
                               << ": SDL_CreateWindow failed to create OpenGL ES context. SDL_Error: "
                               << GetSDLError();
      opengl_es_first = false;
    }
  }
  if (window_ == nullptr) {
    // SDL keeps attributes between attempts, so each one set for OpenGL ES is overwritten here.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_EGL, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width_,
                               height_, flags);
    if (window_ == nullptr) {
      LogLine(LogLevel::Error) << kStart << ": SDL_CreateWindow failed. SDL_Error: " << GetSDLError();
      return false;
    }
  }
  return true;
}

bool QlxEngine::LoadGlEntries() {
  const std::vector<std::string> missing = gl_.Load(&SDL_GL_GetProcAddress);
  // Logs all the missing names before failing, so one run shows the full list.
  for (const std::string& name : missing)
    LogLine(LogLevel::Error) << kStart << ": missing GL entry point " << name;
  return missing.empty();
}

void QlxEngine::LogGlStrings() {
  const struct {
    GLenum name;
    const char* label;
  } strings[] = {
      {GL_SHADING_LANGUAGE_VERSION, "GL_SHADING_LANGUAGE_VERSION: "},
      {GL_VENDOR, "GL_VENDOR: "},
      {GL_RENDERER, "GL_RENDERER: "},
      {GL_VERSION, "GL_VERSION: "},
  };
  for (const auto& string : strings) {
    // GL may answer null for a string, which must not be streamed as text.
    if (const GLubyte* text = gl_.GetString(string.name); text != nullptr) {
      LogLine(LogLevel::Info) << string.label << reinterpret_cast<const char*>(text);
    }
  }
  GLint max_texture_size = 0;
  gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size);
  LogLine(LogLevel::Info) << "GL_MAX_TEXTURE_SIZE: " << int32_t(max_texture_size);
}

// Textures, renderer objects and the index buffer go first, because deleting GL objects needs the
// context. The context goes before its window, and the libraries shut down last.
void QlxEngine::Stop() {
  TextureCacheHooksRegistry::Get().ReleaseAll(*this);
  if (window_ == nullptr) return;
  if (context_ != nullptr) {
    RendererHooksRegistry::Get().Release(*this);
    // A context can exist without loaded entry points, when Start failed between creating it and
    // loading them.
    if (gl_.DeleteBuffers != nullptr) indexBuffer_.Release(gl_);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  // The entry points belonged to the deleted context; the next Start loads them again.
  gl_ = GlApi();
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  IMG_Quit();
  SDL_Quit();
}

void QlxEngine::SetWindowSize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  // Without a window the size is only remembered, and OpenWindow uses it later.
  if (window_ == nullptr) return;
  SDL_SetWindowSize(window_, width, height);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  LogLine(LogLevel::Info) << "QlxEngine::SetWindowSize"
                          << ": " << width << "x" << height << "x32";
  FitWindowToScreen();
}

void QlxEngine::FitWindowToScreen() {
  if (window_ == nullptr) return;
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  // A window at or above the top edge of the screen is moved down by half its top border: a border
  // of 30 puts it at y = 15. If the border cannot be read, 40 is assumed, which gives 20.
  if (y < 1) {
    int top = 0;
    if (SDL_GetWindowBordersSize(window_, &top, nullptr, nullptr, nullptr) != 0) top = 40;
    SDL_SetWindowPosition(window_, x, top / 2);
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  // The window system may grant another size than requested. The real one is stored, since
  // HandleEvent passes it on to scale touch positions.
  width_ = width;
  height_ = height;
}

void QlxEngine::SetWindowTitle(const std::string& title) {
  title_ = title;
  if (window_ != nullptr) SDL_SetWindowTitle(window_, title_.c_str());
}

void QlxEngine::SetWindowFullscreen(bool fullscreen) {
  if (fullscreen_ == fullscreen) return;
  fullscreen_ = fullscreen;
  if (window_ != nullptr) SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
}

void QlxEngine::AttentionWindow(bool raise) {
  if (window_ == nullptr) return;
  if (!raise) {
    SDL_FlashWindow(window_, SDL_FLASH_BRIEFLY);
    return;
  }
  // Restoring comes first, because a minimised window has to be brought back before it can be
  // raised and focused.
  SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
  SDL_SetWindowInputFocus(window_);
}

bool QlxEngine::HasInputFocus() const {
  return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// Reading clears the request, so several window events between two calls lead to one redraw.
bool QlxEngine::TakeRedrawRequest() { return std::exchange(redrawRequested_, false); }

uint64_t QlxEngine::GetNativeWindow() const {
  const uint64_t id = platform::GetNativeWindowId(window_);
  // Having no id is expected without a window, so only an open window without one is worth a
  // warning.
  if (id == 0 && window_ != nullptr) {
    const char* driver = SDL_GetCurrentVideoDriver();
    LogLine(LogLevel::Warning) << "QlxEngine::GetNativeWindow: no native window on video driver "
                               << (driver != nullptr ? driver : "none") << ". SDL_Error: " << GetSDLError();
  }
  return id;
}

void QlxEngine::Run() {
  Clock& clock = GetClock();
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      // Leaving the loop does not close the window; that is left to Stop.
      if (HandleEvent(event)) return;
    }
    uint64_t now = clock.Ticks();
    if (!loopStarted_) {
      loopStarted_ = true;
      // All timers start from the first round. Starting from zero would make the first sweep look
      // long overdue.
      lastFrame_ = secondStart_ = lastSweep_ = now;
      framesInSecond_ = 0;
    }
    const int64_t frame_length = FrameLength(maxFps_);
    // Without a positive frame length frames are still at least 1 ms apart.
    if (frame_length < 0) {
      while (Since(now, lastFrame_) < 1) now = clock.Ticks();
    }
    const int64_t elapsed = Since(now, lastFrame_);
    // With a length of 16 and 10 ms elapsed the loop waits 6 ms. A length of zero or less always
    // passes, so no wait happens.
    if (elapsed >= frame_length) {
      if (RunFrame(now)) return;
    } else {
      // Sleep for the time left; an event ends the wait at once and is handled in the next round.
      clock.WaitForEvent(static_cast<uint32_t>(frame_length - elapsed));
    }
  }
}

// Answers true when the loop must end. Window events are dealt with here, and everything else
// except quit goes to the input state.
bool QlxEngine::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return true;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          redrawRequested_ = true;
          break;
        default:
          break;
      }
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && focusGainedHandler_) focusGainedHandler_();
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focusLostHandler_) focusLostHandler_();
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (closeHandler_) closeHandler_();
        // The close handler is only told about the closing and cannot prevent it.
        return true;
      }
      return false;
    default:
      input_.HandleEvent(event, width_, height_);
      return false;
  }
}

bool QlxEngine::RunFrame(uint64_t now) {
  // Counts from the actual start of this frame, so a late frame is not followed by a burst of
  // frames catching up.
  lastFrame_ = now;
  if (Since(now, secondStart_) < 1000) {
    ++framesInSecond_;
  } else {
    // The frame that ends the second publishes the count without being counted. With frames 16 ms
    // apart, 62 fall below 1000 ms, and the one at 1008 ms publishes 62.
    frameRate_ = framesInSecond_;
    framesInSecond_ = 0;
    secondStart_ = now;
  }
  // An update that answers true ends the loop at once: nothing is drawn or swept, and the input is
  // not advanced.
  if (updateHandler_ && updateHandler_()) return true;
  if (drawHandler_) drawHandler_();
  if (Since(now, lastSweep_) > 1000) {
    TextureCacheHooksRegistry::Get().Sweep(*this);
    lastSweep_ = now;
  }
  // Comes after both handlers, because it clears the wheel and drops a key-down that they may
  // still want to read.
  input_.EndFrame();
  return false;
}

// Uses the same pack set that Instance registers, so an attached pack also becomes visible through
// ResourcePackRegistry.
bool QlxEngine::Resource_AttachPack(const std::string& pack_path, const std::string& password) {
  return packs_.AttachPack(pack_path, password);
}

std::optional<std::vector<uint8_t>> QlxEngine::Resource_Load(const std::string& resource_path) const {
  return packs_.Load(resource_path);
}

SurfacePtr QlxEngine::GetSurface(const std::string& resource_path) const {
  return LoadResourceSurface(packs_, resource_path);
}

}  // namespace qlx
