#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/MultiLayerAnimation.h"
#include "engine/scene/repository/PackedNodeSet.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StuffUpgradeProto.h"
#include "game/model/UnitFaceRepository.h"
#include "game/model/UnitOutfit.h"
#include "tests/client/battle/MapViewFixture.h"
#include "tests/support/RecordingSoundPlayer.h"

namespace qlx::test {

// The map view fixture with the figure fixtures: the face elements of tests/client/battle/fixtures/faces
// (ids by case: 1 body, 2..8 hair and hat cases, 9..15 swap, lock, remove and undershirt cases, 16 the body
// with its frame number, 5070/5080 the sample rifle's and armour's pictures, 61..65 upgrade pictures), the
// sample prototypes plus the upgrades 59901..59907 of fixtures/figure-stuff.xml, and a recording sound
// player.
class FaceFixture : public MapViewFixture {
 protected:
  static constexpr const char* kFaceTree = "tests/client/battle/fixtures/faces/";
  static constexpr const char* kFigureStuff = "tests/client/battle/fixtures/figure-stuff.xml";

  void SetUp() override {
    MapViewFixture::SetUp();
    UnitFaceRepository::Instance().SetOutfitFolderForTest(kFaceTree);
    PrototypeRepository& prototypes = PrototypeRepository::Instance();
    ASSERT_TRUE(prototypes.FindStuff(50001));
    ASSERT_TRUE(prototypes.LoadProtoFile<StuffUpgradeProto>(kFigureStuff));
    sounds = std::make_unique<RecordingSoundPlayer>();
  }
  void TearDown() override {
    sounds.reset();
    MapViewFixture::TearDown();
  }

  // An outfit of permanent elements by outfit layer.
  static UnitOutfit Outfit(std::initializer_list<std::pair<int32_t, uint16_t>> elements) {
    UnitOutfit outfit;
    for (const auto& [layer, id] : elements) outfit.permanentElements[static_cast<size_t>(layer)] = id;
    return outfit;
  }

  // The 27 image layers by the short name of their set ("figure_body"), empty for none.
  static std::vector<std::string> LayerNames(const MultiLayerAnimation& animation) {
    std::vector<std::string> names(27);
    const auto& layers = animation.GetLayers();
    for (size_t i = 0; i < layers.size() && i < names.size(); ++i) {
      if (!layers[i]) continue;
      std::string name = layers[i]->GetName();
      const size_t slash = name.find_last_of('/');
      if (slash != std::string::npos) name = name.substr(slash + 1);
      if (name.size() > 4 && name.ends_with(".xml")) name.resize(name.size() - 4);
      names[i] = name;
    }
    return names;
  }
  // A golden list: the named layers set, the others empty.
  static std::vector<std::string> Layers(std::initializer_list<std::pair<int32_t, const char*>> set) {
    std::vector<std::string> names(27);
    for (const auto& [layer, name] : set) names[static_cast<size_t>(layer)] = name;
    return names;
  }

  size_t StepSounds() const {
    size_t count = 0;
    for (const std::string& name : sounds->played) count += name == "/sound/group_step.xml" ? 1 : 0;
    return count;
  }

  std::unique_ptr<RecordingSoundPlayer> sounds;
};

}  // namespace qlx::test
