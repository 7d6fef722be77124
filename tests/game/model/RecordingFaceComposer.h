/*
 * Turns the calls made on a unit face composer into text lines, so a test can check their
 * arguments and their order. Several composers can share one list, where the slot prefix tells
 * them apart: SetPose(2, 3) on slot 1 gives "1: SetPose 2 3".
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/UnitFaceComposer.h"

namespace qlx::test {

// A face composer that writes each call into a shared list as "<slot>: <call>" and keeps its output node.
class RecordingFaceComposer : public UnitFaceComposer {
 public:
  RecordingFaceComposer(std::vector<std::string>& calls, size_t slot) : calls_(calls), slot_(slot) {}
  void SetTint(int32_t color) override { Record("SetTint " + std::to_string(color)); }
  void SetFace(const UnitEquipmentSummary& equipment) override {
    // Only the first weapon is recorded; differences elsewhere in the equipment leave no trace.
    Record("SetFace weapon " + std::to_string(equipment.weapons[0].protoId));
  }
  void SetOutputNode(const IntrusivePtr<SceneNode>& node) override {
    output = node;
    Record("SetOutputNode");
  }
  void Update(int32_t step) override { Record("Update " + std::to_string(step)); }
  void SetPose(int32_t direction, int32_t state) override {
    Record("SetPose " + std::to_string(direction) + " " + std::to_string(state));
  }

  IntrusivePtr<SceneNode> output;

 private:
  void Record(const std::string& call) { calls_.push_back(std::to_string(slot_) + ": " + call); }

  // Held by reference, so the list must outlive the composer.
  std::vector<std::string>& calls_;
  size_t slot_;
};

}  // namespace qlx::test
