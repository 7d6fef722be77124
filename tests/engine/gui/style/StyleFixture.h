#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/gui/style/GUISoundPort.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"

namespace qlx::test {

// Records what would play.
class RecordingSoundPort : public GUISoundPort {
 public:
  bool Play(const std::string& sound) override {
    played.push_back(sound);
    return true;
  }
  std::vector<std::string> played;
};

// The node-file fixture with the style repository and a recording sound port.
class StyleFixture : public NodeFileFixture {
 protected:
  void SetUp() override {
    NodeFileFixture::SetUp();
    sounds = std::make_shared<RecordingSoundPort>();
    GUISoundRegistry::Set(sounds);
  }

  static GUIStyleManager& Styles() { return GUIStyleManager::Instance(); }

  std::shared_ptr<RecordingSoundPort> sounds;
};

}  // namespace qlx::test
