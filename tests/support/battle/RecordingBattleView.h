#pragma once

#include <charconv>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/VisualTrapBase.h"
#include "game/battle/VisualUnitBase.h"

namespace qlx::test {

// One ordered log of the calls a recording view receives, shared with the visuals it hands out. Entries
// read like "PlaySound /sound/leave.ogg", "PlaceOnCell (3,4) 6", "unit1.MoveTo (3,4) -1", "trap1.released".
class BattleCallLog {
 public:
  void Add(std::string entry) { entries.push_back(std::move(entry)); }

  static std::string Cell(CellPoint cell) {
    return "(" + std::to_string(cell.x) + "," + std::to_string(cell.y) + ")";
  }
  // The shortest text that reads back as the same float ("0.6", "1", "-2.5").
  static std::string Number(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
  }
  static std::string Hex(uint32_t value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, 16);
    std::string text(buffer, result.ptr);
    for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    return "0x" + std::string(8 - text.size(), '0') + text;
  }

  std::vector<std::string> entries;
};

// A unit picture that logs every call under its name ("unit1", "unit2", … in creation order).
class RecordingVisualUnit : public VisualUnitBase {
 public:
  RecordingVisualUnit(std::shared_ptr<BattleCallLog> log, std::string name, uint8_t flag)
      : log_(std::move(log)), name_(std::move(name)), flag_(flag) {}
  ~RecordingVisualUnit() override {
    if (onRelease) onRelease();
    log_->Add(name_ + ".released");
  }

  void MoveTo(CellPoint cell, int32_t direction) override {
    log_->Add(name_ + ".MoveTo " + BattleCallLog::Cell(cell) + " " + std::to_string(direction));
  }
  void SetHealth(float fraction) override {
    log_->Add(name_ + ".SetHealth " + BattleCallLog::Number(fraction));
  }
  void PlayNodeEffect(int32_t kind) override { log_->Add(name_ + ".PlayNodeEffect " + std::to_string(kind)); }

  const std::string& GetName() const { return name_; }
  uint8_t GetFlag() const { return flag_; }
  // Runs as the picture is released, before its log entry.
  std::function<void()> onRelease;

 private:
  std::shared_ptr<BattleCallLog> log_;
  std::string name_;
  uint8_t flag_;
};

// A trap sprite that logs every call under its name ("trap1", "trap2", …).
class RecordingVisualTrap : public VisualTrapBase {
 public:
  RecordingVisualTrap(std::shared_ptr<BattleCallLog> log, std::string name, std::string nodePath,
                      uint32_t color)
      : log_(std::move(log)), name_(std::move(name)), nodePath_(std::move(nodePath)), color_(color) {}
  ~RecordingVisualTrap() override { log_->Add(name_ + ".released"); }

  void SetCell(CellPoint cell) override { log_->Add(name_ + ".SetCell " + BattleCallLog::Cell(cell)); }

  const std::string& GetNodePath() const { return nodePath_; }
  uint32_t GetColor() const { return color_; }

 private:
  std::shared_ptr<BattleCallLog> log_;
  std::string name_;
  std::string nodePath_;
  uint32_t color_;
};

// A battle view that keeps everything it is handed, per kind and in one ordered call log (`calls`, which
// also holds the calls on the pictures it creates); cells map to the screen as the real view does.
class RecordingBattleView : public BattleViewPort {
 public:
  struct Placed {
    IntrusivePtr<SceneNode> node;
    CellPoint cell;
    int32_t layer;
  };
  struct Ghost {
    IntrusivePtr<SceneNode> node;
    uint8_t flag;
    std::optional<std::vector<int32_t>> elements;
  };

  RecordingBattleView(int16_t width, int16_t height) : width_(width), height_(height) {}

  // cx = x - width / 2, cy = y - height / 2; ((cx + cy + 1) × 30, (cy - cx) × 15).
  Vector2f CellToScreen(CellPoint cell) override {
    if (!sized_) ++cellsBeforeSize;
    const float cx = static_cast<float>(cell.x - width_ / 2);
    const float cy = static_cast<float>(cell.y - height_ / 2);
    return Vector2f((cx + cy + 1.0f) * 30.0f, (cy - cx) * 15.0f);
  }
  void AddToRoot(const IntrusivePtr<SceneNode>& node) override {
    root.push_back(node);
    log_->Add("AddToRoot");
  }
  void PlaceOnCell(const IntrusivePtr<SceneNode>& node, CellPoint cell, int32_t layer) override {
    placed.push_back(Placed{node, cell, layer});
    log_->Add("PlaceOnCell " + BattleCallLog::Cell(cell) + " " + std::to_string(layer));
  }
  IntrusivePtr<SceneNode> CreateHealthBar(float fraction) override {
    bars.push_back(fraction);
    auto bar = MakeIntrusive<SceneNode>();
    barNodes.push_back(bar);
    log_->Add("CreateHealthBar " + BattleCallLog::Number(fraction));
    return bar;
  }
  void PlaySound(const std::string& path) override {
    sounds.push_back(path);
    log_->Add("PlaySound " + path);
  }
  IntrusivePtr<VisualUnitBase> CreateVisualUnit(const UnitOutfit&, const UnitEquipmentSummary&,
                                                uint8_t flag) override {
    const std::string name = "unit" + std::to_string(units.size() + 1);
    auto unit = MakeIntrusive<RecordingVisualUnit>(log_, name, flag);
    units.push_back(unit.get());
    log_->Add("CreateVisualUnit " + name + " " + std::to_string(flag));
    return IntrusivePtr<VisualUnitBase>(unit.get());
  }
  IntrusivePtr<VisualTrapBase> CreateVisualTrap(const std::string& nodePath, uint32_t color) override {
    const std::string name = "trap" + std::to_string(traps.size() + 1);
    auto trap = MakeIntrusive<RecordingVisualTrap>(log_, name, nodePath, color);
    traps.push_back(trap.get());
    log_->Add("CreateVisualTrap " + name + " " + nodePath + " " + BattleCallLog::Hex(color));
    return IntrusivePtr<VisualTrapBase>(trap.get());
  }
  IntrusivePtr<SceneNode> BuildGhostFace(const UnitOutfit&, uint8_t flag,
                                         const std::optional<std::vector<int32_t>>& elements) override {
    auto node = MakeIntrusive<SceneNode>();
    ghosts.push_back(Ghost{node, flag, elements});
    std::string entry = "BuildGhostFace " + std::to_string(flag);
    if (elements.has_value()) {
      entry += " {";
      for (size_t i = 0; i < elements->size(); ++i)
        entry += (i > 0 ? "," : "") + std::to_string((*elements)[i]);
      entry += "}";
    }
    log_->Add(entry);
    return node;
  }
  // The size of the map the view shows; cells convert with it from then on.
  void SetViewSize(int16_t width, int16_t height) override {
    Resize(width, height);
    log_->Add("SetViewSize " + std::to_string(width) + " " + std::to_string(height));
  }
  void InitView(int16_t width, int16_t height, const IntrusivePtr<SceneNode>& groundNode) override {
    Resize(width, height);
    groundLayer = groundNode;
    log_->Add("InitView " + std::to_string(width) + " " + std::to_string(height) +
              (groundNode ? " ground" : " none"));
  }
  void AddToGroundLayer(const IntrusivePtr<SceneNode>& node) override {
    groundLayerNodes.push_back(node);
    log_->Add("AddToGroundLayer");
  }
  void HighlightArea(CellPoint from, CellPoint to) override {
    log_->Add("HighlightArea " + BattleCallLog::Cell(from) + " " + BattleCallLog::Cell(to));
  }

  // Registers a new recording view and returns it.
  static std::shared_ptr<RecordingBattleView> Install(int16_t width, int16_t height) {
    auto view = std::make_shared<RecordingBattleView>(width, height);
    BattleViewRegistry::Set(view);
    return view;
  }

  // The ordered call log so far.
  const std::vector<std::string>& Calls() const { return log_->entries; }
  void ClearCalls() { log_->entries.clear(); }

  std::vector<IntrusivePtr<SceneNode>> root;
  std::vector<Placed> placed;
  std::vector<float> bars;
  std::vector<IntrusivePtr<SceneNode>> barNodes;
  std::vector<std::string> sounds;
  std::vector<Ghost> ghosts;
  // The pictures handed out, not owned: valid while their holders keep them.
  std::vector<RecordingVisualUnit*> units;
  std::vector<RecordingVisualTrap*> traps;
  // The ground layer node of the last InitView and the nodes handed to it.
  IntrusivePtr<SceneNode> groundLayer;
  std::vector<IntrusivePtr<SceneNode>> groundLayerNodes;
  // Cells converted before the first SetViewSize or InitView (with the constructor's size).
  int32_t cellsBeforeSize = 0;

 private:
  void Resize(int16_t width, int16_t height) {
    width_ = width;
    height_ = height;
    sized_ = true;
  }

  std::shared_ptr<BattleCallLog> log_ = std::make_shared<BattleCallLog>();
  int16_t width_;
  int16_t height_;
  bool sized_ = false;
};

}  // namespace qlx::test
