#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/BattleViewPort.h"

namespace qlx::test {

// A battle view that keeps everything it is handed; cells map to the screen as the real view does.
class RecordingBattleView : public BattleViewPort {
 public:
  struct Placed {
    IntrusivePtr<SceneNode> node;
    CellPoint cell;
    int32_t layer;
  };

  RecordingBattleView(int16_t width, int16_t height) : width_(width), height_(height) {}

  // cx = x - width / 2, cy = y - height / 2; ((cx + cy + 1) × 30, (cy - cx) × 15).
  Vector2f CellToScreen(CellPoint cell) override {
    const float cx = static_cast<float>(cell.x - width_ / 2);
    const float cy = static_cast<float>(cell.y - height_ / 2);
    return Vector2f((cx + cy + 1.0f) * 30.0f, (cy - cx) * 15.0f);
  }
  void AddToRoot(const IntrusivePtr<SceneNode>& node) override { root.push_back(node); }
  void PlaceOnCell(const IntrusivePtr<SceneNode>& node, CellPoint cell, int32_t layer) override {
    placed.push_back(Placed{node, cell, layer});
  }
  IntrusivePtr<SceneNode> CreateHealthBar(float fraction) override {
    bars.push_back(fraction);
    auto bar = MakeIntrusive<SceneNode>();
    barNodes.push_back(bar);
    return bar;
  }
  void PlaySound(const std::string& path) override { sounds.push_back(path); }

  // Registers a new recording view and returns it.
  static std::shared_ptr<RecordingBattleView> Install(int16_t width, int16_t height) {
    auto view = std::make_shared<RecordingBattleView>(width, height);
    BattleViewRegistry::Set(view);
    return view;
  }

  std::vector<IntrusivePtr<SceneNode>> root;
  std::vector<Placed> placed;
  std::vector<float> bars;
  std::vector<IntrusivePtr<SceneNode>> barNodes;
  std::vector<std::string> sounds;

 private:
  int16_t width_;
  int16_t height_;
};

}  // namespace qlx::test
