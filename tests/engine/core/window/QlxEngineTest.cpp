/*
 * Checks the engine's life cycle: creating and releasing the shared instance, starting and
 * stopping the window with its GL context, and the window settings. The first group of tests uses
 * SDL's dummy video driver, where creating a GL window fails, and so covers failed starts and an
 * engine without a window. The second group needs a display and works with a real context.
 * Recording hooks stand in for the renderer and the texture cache, and together with the recorded
 * log they show which steps ran and in what order.
 */
#include "engine/core/window/QlxEngine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/window/RendererHooks.h"
#include "engine/core/window/TextureCacheHooks.h"
#include "tests/support/Display.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx {
namespace {

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Records the hook calls in order.
class RecordingHooks : public NullRendererHooks, public NullTextureCacheHooks {
 public:
  bool Create(QlxEngine& engine) override {
    // Notes whether the whole GL table was loaded by the time the renderer was created, as a
    // renderer needs it from the start.
    calls.push_back(engine.Gl().CountSet() == GlApi::kEntryCount ? "create" : "create without GL");
    return create_answer;
  }
  void Release(QlxEngine&) override { calls.push_back("release"); }
  void Sweep(QlxEngine&) override { calls.push_back("sweep"); }
  void ReleaseAll(QlxEngine&) override { calls.push_back("release textures"); }

  std::vector<std::string> calls;
  bool create_answer = true;
};

class QlxEngineTest : public testing::Test {
 protected:
  // Set before a test calls Start, so that the window is attempted with the dummy driver.
  void SetUp() override { SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE); }
  void TearDown() override { SDL_Quit(); }
};

// Start tries an OpenGL ES window first and then a desktop GL one, logging an error for each
// failure. Only the beginnings are compared, because SDL's own error text follows. The log is
// attached before the instance is created, so the constructor's line comes first. Afterwards ES is
// no longer the first choice.
TEST_F(QlxEngineTest, WithoutGlBothWindowAttemptsFailAndLog) {
  auto log = AttachRecordingLog();
  IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(true);
  ASSERT_FALSE(engine->Start());

  const auto texts = log->Texts();
  ASSERT_EQ(texts.size(), 4u) << testing::PrintToString(texts);
  EXPECT_EQ(texts[0], "QlxEngine::QlxEngine");
  EXPECT_EQ(texts[1], "QlxEngine::Start");
  EXPECT_TRUE(StartsWith(
      texts[2], "QlxEngine::Start: SDL_CreateWindow failed to create OpenGL ES context. SDL_Error: "))
      << texts[2];
  EXPECT_TRUE(StartsWith(texts[3], "QlxEngine::Start: SDL_CreateWindow failed. SDL_Error: ")) << texts[3];
  EXPECT_EQ(log->lines[2].level, 3);
  EXPECT_EQ(log->lines[3].level, 3);
  EXPECT_EQ(engine->GetWindow(), nullptr);
  EXPECT_EQ(engine->GetNativeWindow(), 0u);
  EXPECT_FALSE(QlxEngine::IsOpenGLESFirst());
}

// The failed ES attempt is remembered, so a second Start skips it. Attaching the log after the
// first Start leaves just the opening line and the desktop failure.
TEST_F(QlxEngineTest, AfterAFailedEsWindowOnlyTheDesktopGlWindowIsTried) {
  IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(true);
  ASSERT_FALSE(engine->Start());
  auto log = AttachRecordingLog();
  ASSERT_FALSE(engine->Start());
  const auto texts = log->Texts();
  ASSERT_EQ(texts.size(), 2u) << testing::PrintToString(texts);
  EXPECT_TRUE(StartsWith(texts[1], "QlxEngine::Start: SDL_CreateWindow failed. SDL_Error: "));
}

// The renderer was never created, so it gets no release call, while the texture hook is called on
// every Stop, even a repeated one.
TEST_F(QlxEngineTest, StopAfterAFailedStartOnlyReleasesTheTextures) {
  IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(true);
  auto hooks = std::make_shared<RecordingHooks>();
  RendererHooksRegistry::Set(hooks);
  TextureCacheHooksRegistry::Set(hooks);
  ASSERT_FALSE(engine->Start());
  engine->Stop();
  engine->Stop();
  EXPECT_EQ(hooks->calls, (std::vector<std::string>{"release textures", "release textures"}));
  EXPECT_EQ(engine->Gl().CountSet(), 0u);
}

TEST_F(QlxEngineTest, InstanceCreatesOnlyWhenAskedAndReleaseEngineDropsIt) {
  EXPECT_FALSE(QlxEngine::Instance(false));
  auto log = AttachRecordingLog();
  IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(true);
  EXPECT_EQ(QlxEngine::Instance(false), engine);
  EXPECT_EQ(QlxEngine::Instance(true), engine);
  // Drops the local reference first, so that ReleaseEngine lets go of the last one and the
  // destructor's line is logged.
  engine.reset();
  ReleaseEngine();
  EXPECT_FALSE(QlxEngine::Instance(false));
  // With no instance left this does nothing, so the log still holds a single destructor line.
  ReleaseEngine();
  EXPECT_EQ(log->Texts(), (std::vector<std::string>{"QlxEngine::QlxEngine", "QlxEngine::~QlxEngine"}));
}

// Releasing the shared instance also stops the engine, even though the local pointer keeps the
// object alive. The count of 1 shows that only that pointer remains.
TEST_F(QlxEngineTest, ReleaseEngineStopsAnEngineStillHeldElsewhere) {
  IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(true);
  auto hooks = std::make_shared<RecordingHooks>();
  TextureCacheHooksRegistry::Set(hooks);
  ReleaseEngine();
  EXPECT_EQ(hooks->calls, (std::vector<std::string>{"release textures"}));
  EXPECT_FALSE(QlxEngine::Instance(false));
  EXPECT_EQ(engine->RefCount(), 1);
}

// With no window every setter still has to work without logging anything. FitWindowToScreen leaves
// the stored 800 by 600 as it is.
TEST_F(QlxEngineTest, WindowSettingsWithoutAWindowAreOnlyStored) {
  IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(true);
  auto log = AttachRecordingLog();
  EXPECT_EQ(engine->GetWindowWidth(), 1024);
  EXPECT_EQ(engine->GetWindowHeight(), 768);
  engine->SetWindowSize(800, 600);
  engine->SetWindowTitle("Title");
  engine->SetWindowFullscreen(true);
  engine->FitWindowToScreen();
  engine->AttentionWindow(true);
  engine->AttentionWindow(false);
  EXPECT_EQ(engine->GetWindowWidth(), 800);
  EXPECT_EQ(engine->GetWindowHeight(), 600);
  EXPECT_EQ(engine->GetWindowTitle(), "Title");
  EXPECT_TRUE(engine->IsFullscreen());
  EXPECT_TRUE(log->lines.empty());
}

TEST_F(QlxEngineTest, TheButtonsStartReleasedAndNothingIsQueued) {
  IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(true);
  EXPECT_FALSE(engine->IsLeftButtonDown());
  EXPECT_FALSE(engine->IsRightButtonDown());
  EXPECT_FALSE(engine->IsMiddleButtonDown());
  EXPECT_EQ(engine->GetPressedKey(), 0);
  EXPECT_EQ(engine->GetTypedChar(), 0);
  int32_t x = -1, y = -1;
  EXPECT_FALSE(engine->GetTouchPoint(x, y));
  EXPECT_EQ(engine->GetMaxFps(), 0);
}

// Fixture for tests with a real context. The hooks are registered before Start, which is when the
// renderer's Create is called.
class QlxEngineGl : public testing::Test {
 protected:
  void SetUp() override {
    QLX_REQUIRE_DISPLAY();
    log_ = AttachRecordingLog();
    engine_ = QlxEngine::Instance(true);
    hooks_ = std::make_shared<RecordingHooks>();
    RendererHooksRegistry::Set(hooks_);
    TextureCacheHooksRegistry::Set(hooks_);
  }

  // Clears to a colour and reads the centre pixel back.
  std::vector<uint8_t> ClearAndRead(float red, float green, float blue) {
    const GlApi& gl = engine_->Gl();
    gl.ClearColor(red, green, blue, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    std::vector<uint8_t> pixel(4);
    // Reads a single RGBA pixel, so four bytes are enough.
    gl.ReadPixels(engine_->GetWindowWidth() / 2, engine_->GetWindowHeight() / 2, 1, 1, GL_RGBA,
                  GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
  }

  std::shared_ptr<RecordingLogTarget> log_;
  IntrusivePtr<QlxEngine> engine_;
  std::shared_ptr<RecordingHooks> hooks_;
};

// A successful start must load every entry point, create the index buffer (0 is GL's name for no
// buffer) and call Create once. Nothing may be logged at error level.
TEST_F(QlxEngineGl, StartsAnEsContextWithEveryEntryPoint) {
  ASSERT_TRUE(engine_->Start()) << testing::PrintToString(log_->Texts());
  EXPECT_NE(engine_->GetWindow(), nullptr);
  EXPECT_EQ(engine_->Gl().CountSet(), GlApi::kEntryCount);
  EXPECT_NE(engine_->GetIndexBuffer().GetBuffer(), 0u);
  EXPECT_NE(engine_->GetNativeWindow(), 0u) << testing::PrintToString(log_->Texts());
  EXPECT_EQ(hooks_->calls, (std::vector<std::string>{"create"}));

  const auto texts = log_->Texts();
  std::vector<std::string> gl_lines;
  for (const std::string& text : texts) {
    // Keeps the part before the colon, since the values depend on the driver.
    if (StartsWith(text, "GL_")) gl_lines.push_back(text.substr(0, text.find(':')));
  }
  EXPECT_EQ(gl_lines, (std::vector<std::string>{"GL_SHADING_LANGUAGE_VERSION", "GL_VENDOR", "GL_RENDERER",
                                                "GL_VERSION", "GL_MAX_TEXTURE_SIZE"}));
  bool es = false;
  for (const std::string& text : texts) es = es || StartsWith(text, "GL_VERSION: OpenGL ES");
  EXPECT_TRUE(es) << testing::PrintToString(texts);
  for (const auto& line : log_->lines) EXPECT_LT(line.level, 3) << line.text;

  // Each channel is scaled by 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153.
  EXPECT_EQ(ClearAndRead(0.2f, 0.4f, 0.6f), (std::vector<uint8_t>{51, 102, 153, 255}));
}

TEST_F(QlxEngineGl, StartTwiceKeepsTheWindow) {
  ASSERT_TRUE(engine_->Start());
  SDL_Window* window = engine_->GetWindow();
  ASSERT_TRUE(engine_->Start());
  EXPECT_EQ(engine_->GetWindow(), window);
  EXPECT_TRUE(log_->HasLine("QlxEngine::Start: Window is already created."));
}

// Stop clears the window, the GL table and the index buffer, and a new Start has to bring back a
// context that really draws. Textures are released before the renderer.
TEST_F(QlxEngineGl, StopThenStartAgain) {
  ASSERT_TRUE(engine_->Start());
  engine_->Stop();
  EXPECT_EQ(engine_->GetWindow(), nullptr);
  EXPECT_EQ(engine_->Gl().CountSet(), 0u);
  EXPECT_EQ(engine_->GetIndexBuffer().GetBuffer(), 0u);
  ASSERT_TRUE(engine_->Start());
  EXPECT_EQ(engine_->Gl().CountSet(), GlApi::kEntryCount);
  EXPECT_EQ(ClearAndRead(1.0f, 0.0f, 1.0f), (std::vector<uint8_t>{255, 0, 255, 255}));
  EXPECT_EQ(hooks_->calls, (std::vector<std::string>{"create", "release textures", "release", "create"}));
  // The fixture still holds the engine, so the missing window afterwards comes from ReleaseEngine
  // stopping it.
  ReleaseEngine();
  EXPECT_EQ(engine_->GetWindow(), nullptr);
}

// Unlike a start that fails for lack of a window, here Create was called, so Stop still gives the
// renderer its release call although Create answered false.
TEST_F(QlxEngineGl, ARendererThatFailsToStartFailsTheStart) {
  hooks_->create_answer = false;
  EXPECT_FALSE(engine_->Start());
  engine_->Stop();
  EXPECT_EQ(hooks_->calls, (std::vector<std::string>{"create", "release textures", "release"}));
}

// With a window open the new size is applied and logged, unlike in the test without a window,
// where it is stored silently.
TEST_F(QlxEngineGl, SetWindowSizeResizesAndLogs) {
  ASSERT_TRUE(engine_->Start());
  engine_->SetWindowSize(640, 480);
  EXPECT_TRUE(log_->HasLine("QlxEngine::SetWindowSize: 640x480x32"));
  EXPECT_EQ(engine_->GetWindowWidth(), 640);
  EXPECT_EQ(engine_->GetWindowHeight(), 480);
  int x = 0, y = 0;
  SDL_GetWindowPosition(engine_->GetWindow(), &x, &y);
  EXPECT_GE(y, 1);
}

}  // namespace
}  // namespace qlx
