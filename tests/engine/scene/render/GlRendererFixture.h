#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/window/QlxEngine.h"
#include "engine/scene/render/QlxSprite.h"
#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/render/QuadRenderer.h"
#include "engine/scene/render/QuadRendererHooks.h"
#include "tests/support/Display.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test {

// The real engine, windowed at 1024 × 768, with the quad renderer installed. File textures are decoded
// straight from the sample folder. Each frame is read back before the swap.
class GlRendererFixture : public testing::Test {
 protected:
  static constexpr int32_t kWidth = 1024;
  static constexpr int32_t kHeight = 768;
  static constexpr uint32_t kGrey = 0xFF808080u;

  // Call after QLX_REQUIRE_DISPLAY().
  void StartEngine() {
    engine_ = QlxEngine::Instance(true);
    engine_->SetWindowSize(kWidth, kHeight);
    QuadRendererHooks::Install(nullptr);  // images through the engine's resource lookup
    ASSERT_TRUE(engine_->Start());
    renderer = QuadRenderer::Get();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->GetWindowSize(), (WindowSize{kWidth, kHeight}));
    ReadBackBeforePresent();
  }

  // Reads every frame into `frame`, top row first, between the last draw and the swap.
  void ReadBackBeforePresent() {
    renderer->SetBeforePresentHook([this] {
      frame.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
      renderer->ReadPixelsFlipped(0, 0, kWidth, kHeight, frame.data());
    });
  }

  // Starts a frame with the grey background.
  void BeginFrame() {
    renderer->ResetBatches();
    renderer->ClearFrame();
    Rect(nullptr, 0, 0, kWidth, kHeight, kGrey, 2);
  }
  void EndFrame() { renderer->FlushBatches(); }

  // A quad of the texture's whole size (or w × h untextured) at screen (x, y), with a colour and material.
  void Rect(const IntrusivePtr<QlxTexture>& texture, float x, float y, float w, float h, uint32_t argb,
            int32_t material, float u = 0, float v = 0) {
    QlxSprite sprite(texture, u, v, w, h);
    sprite.SetSmooth(false);
    sprite.SetMaterial(material);
    sprite.SetCornerColor(argb, -1);
    sprite.Draw(x, y, 0, 1, 1);
  }

  // The pixel read back at screen (x, y), y downwards.
  Rgb At(int32_t x, int32_t y) const {
    const size_t index = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
    return Rgb{frame[index], frame[index + 1], frame[index + 2]};
  }

  static bool Near(const Rgb& a, const Rgb& b, int32_t tolerance = 1) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
  }

  // Writes the last frame as <name>.png to the artifacts folder.
  void SaveFrame(const std::string& name) const { SavePngArtifact(frame.data(), kWidth, kHeight, name); }

  // Source-over blending of an 8-bit colour onto an opaque background, rounded.
  static int32_t Over(double source, double alpha, double background) {
    return static_cast<int32_t>(
        std::lround(std::clamp(source * alpha + background * (1.0 - alpha), 0.0, 255.0)));
  }

  IntrusivePtr<QlxEngine> engine_;
  QuadRenderer* renderer = nullptr;
  std::vector<uint8_t> frame;
};

}  // namespace qlx::test
