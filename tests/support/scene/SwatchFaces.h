#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitFaceComposer.h"

namespace qlx::test {

// Face composers that draw, at each update, a 40 × 40 square in the colour the test gave the outfit's first
// layer (magenta for any other) and, while the face wears armour, a 40 × 8 white bar above it (y −24).
// The factory records what it was asked for.
class SwatchFaces : public UnitFaceComposerFactory {
 public:
  static constexpr uint32_t kOtherColour = 0xFFFF00FFu;
  static constexpr uint32_t kArmourColour = 0xFFFFFFFFu;

  struct Made {
    UnitOutfit::LayerIds layers{};
    uint8_t faceKind = 0;
  };

  class Face : public UnitFaceComposer {
   public:
    Face(SwatchFaces& owner, uint32_t colour) : owner_(owner), colour_(colour) {}
    void SetTint(int32_t) override {}
    void SetFace(const UnitEquipmentSummary& equipment) override {
      armour_ = equipment.armorProtoId;
      owner_.armours.push_back(armour_);
    }
    void SetOutputNode(const IntrusivePtr<SceneNode>& node) override { node_ = node; }
    void Update(int32_t) override {
      if (!node_) return;
      node_->RemoveAllChildren();
      node_->AddChild(Quad(40.0f, 40.0f, colour_, 0.0f));
      if (armour_ != 0) node_->AddChild(Quad(40.0f, 8.0f, kArmourColour, -24.0f));
    }
    void SetPose(int32_t, int32_t) override {}

   private:
    static IntrusivePtr<SceneNode> Quad(float width, float height, uint32_t colour, float y) {
      auto quad = MakeIntrusive<SceneNode>();
      quad->SetVisualProperties(VisualProperties(width, height, -1.0f, -1.0f));
      quad->SetColor(colour);
      quad->SetPositionXYZ(0.0f, y, 0.0f);
      return quad;
    }

    SwatchFaces& owner_;
    uint32_t colour_;
    uint16_t armour_ = 0;
    IntrusivePtr<SceneNode> node_;
  };

  IntrusivePtr<UnitFaceComposer> Create(const UnitOutfit::LayerIds& layers, uint8_t faceKind) override {
    made.push_back({layers, faceKind});
    const auto found = colours.find(layers[0]);
    return MakeIntrusive<Face>(*this, found != colours.end() ? found->second : kOtherColour);
  }

  std::map<uint16_t, uint32_t> colours;  // first layer's element id → ARGB
  std::vector<Made> made;
  std::vector<uint16_t> armours;  // the armour of each SetFace, in order
};

}  // namespace qlx::test
