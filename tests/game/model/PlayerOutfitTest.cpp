/*
 * Checks how a player's outfit of three units is read and turned into a picture of three faces.
 * Read takes the layers and equipment of the units and then a time, which it shifts by the offset
 * from the viewer hooks. CreateFacePicture asks the registered factory for a composer per slot and
 * places the outputs under one node. A recording factory and its composers write to a common list,
 * so the tests can compare the whole order of calls. Without a factory the picture still has its
 * three placed nodes.
 */
#include "game/model/PlayerOutfit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/Singleton.h"
#include "engine/core/files/BaseFile.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/UnitFaceComposer.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"
#include "tests/game/model/RecordingFaceComposer.h"
#include "tests/game/model/ViewerHooks.h"

namespace qlx::test {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(PlayerOutfit, ReadsThreeUnitsAndMovesTheTimeByTheOffset) {
  // The offset is subtracted: 1'000'000'000 makes the time smaller by that amount, and -5 makes it
  // larger by 5.
  const struct {
    int64_t offset;
    int64_t time;
  } cases[] = {{0, 134417466000000000}, {1'000'000'000, 134417465000000000}, {-5, 134417466000000005}};
  for (const auto& c : cases) {
    // The offset must be in place before Read, since the shift happens there and not when the time
    // is used.
    InstallViewerHooks()->offset = c.offset;
    auto file = StreamOf(WithSentinel(kOutfitBytes));
    PlayerOutfit outfit;
    ASSERT_TRUE(outfit.Read(file));
    EXPECT_EQ(file->GetPosition(), 117);
    EXPECT_EQ(outfit.time, c.time);
    EXPECT_EQ(outfit.layers[0],
              (UnitOutfit::LayerIds{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112}));
    EXPECT_EQ(outfit.layers[1][0], 200);
    EXPECT_EQ(outfit.layers[2][12], 312);
    // The middle unit alone carries a weapon, so equipment assigned to the wrong unit would show.
    EXPECT_EQ(outfit.equipment[0].weapons[0].protoId, 0);
    EXPECT_EQ(outfit.equipment[1].weapons[0].protoId, 501);
    EXPECT_EQ(outfit.equipment[1].weapons[0].upgrades, (std::array<uint16_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(outfit.equipment[1].weapons[1].protoId, 0);
  }
}

// Zero is kept as it is instead of being shifted to -1'000'000'000, so a time of 0 can still be
// told apart after reading.
TEST(PlayerOutfit, ATimeOfZeroStaysZero) {
  InstallViewerHooks()->offset = 1'000'000'000;
  Bytes bytes = kOutfitBytes;
  // The time fills the last 8 bytes of the record.
  for (size_t i = bytes.size() - 8; i < bytes.size(); ++i) bytes[i] = 0;
  PlayerOutfit outfit;
  outfit.time = 9;
  ASSERT_TRUE(outfit.Read(StreamOf(bytes)));
  EXPECT_EQ(outfit.time, 0);
}

TEST(PlayerOutfit, ShorterPrefixesFailAndKeepTheOutfit) {
  for (size_t length = 0; length < kOutfitBytes.size(); ++length) {
    SCOPED_TRACE(length);
    PlayerOutfit outfit;
    outfit.time = 77;
    outfit.layers[2][3] = 5;
    auto file = StreamOf(PrefixOf(kOutfitBytes, length));
    EXPECT_FALSE(outfit.Read(file));
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
    EXPECT_EQ(outfit.time, 77);
    EXPECT_EQ(outfit.layers[2][3], 5);
    // With just the last byte missing, the layers of the three units have been read in full, yet
    // none of them may reach the outfit.
    EXPECT_EQ(outfit.layers[0][0], 0);
  }
}

// Stands in for the real composer factory and logs what it is asked for. Slot numbers come from
// the count of composers made so far, so they run on over several pictures.
class RecordingComposerFactory : public UnitFaceComposerFactory {
 public:
  IntrusivePtr<UnitFaceComposer> Create(const UnitOutfit::LayerIds& layers, uint8_t faceKind) override {
    const size_t slot = composers.size();
    calls.push_back(std::to_string(slot) + ": Create layer0 " + std::to_string(layers[0]) + " layer12 " +
                    std::to_string(layers[12]) + " kind " + std::to_string(faceKind));
    composers.push_back(MakeIntrusive<RecordingFaceComposer>(calls, slot));
    return composers.back();
  }

  // The composers add their calls here too, which makes the order between the factory and its
  // composers visible.
  std::vector<std::string> calls;
  // Keeps the composers alive after the picture is built, so that their output nodes can still be
  // examined.
  std::vector<IntrusivePtr<RecordingFaceComposer>> composers;
};

std::string PositionOf(const HierarchyNode& child) {
  const Vector3f& at = *static_cast<const SceneNode&>(child).GetPosition();
  return std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z);
}

// The children's positions, sorted: the node keeps its children in no particular order.
std::vector<std::string> PositionsOf(const SceneNode& picture) {
  std::vector<std::string> positions;
  for (const auto& child : picture.ChildSnapshot()) positions.push_back(PositionOf(*child));
  std::sort(positions.begin(), positions.end());
  return positions;
}

// Listed by slot, which is also the order of a plain text sort, because '-' comes before '0' and
// '0' before '3'. The same list therefore serves for checks by slot and for the sorted positions.
const std::vector<std::string> kSlotPositions = {
    "-35.000000 0.000000 -1.000000", "0.000000 -12.000000 -0.100000", "35.000000 0.000000 -1.000000"};

TEST(PlayerOutfit, FacePictureComposesEachSlotInOrder) {
  auto factory = std::make_shared<RecordingComposerFactory>();
  UnitFaceComposerRegistry::Set(factory);
  PlayerOutfit outfit;
  ASSERT_TRUE(outfit.Read(StreamOf(kOutfitBytes)));
  const IntrusivePtr<SceneNode> picture = outfit.CreateFacePicture(2, -1);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(factory->calls,
            (std::vector<std::string>{"0: Create layer0 100 layer12 112 kind 2", "0: SetTint -1",
                                      "0: SetFace weapon 0", "0: SetOutputNode", "0: Update 1",
                                      "1: Create layer0 200 layer12 212 kind 2", "1: SetTint -1",
                                      "1: SetFace weapon 501", "1: SetOutputNode", "1: Update 1",
                                      "2: Create layer0 300 layer12 312 kind 2", "2: SetTint -1",
                                      "2: SetFace weapon 0", "2: SetOutputNode", "2: Update 1"}));
  ASSERT_EQ(picture->ChildSnapshot().size(), 3u);
  for (size_t slot = 0; slot < 3; ++slot) {
    const IntrusivePtr<SceneNode>& output = factory->composers[slot]->output;
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(picture->HasChild(output.get())) << slot;
    EXPECT_EQ(PositionOf(*output), kSlotPositions[slot]) << slot;
  }

  // Clearing the calls does not clear the composers, so the second picture starts at slot 3. Its
  // call 0 is Create and call 1 is SetTint, which must pass on a colour with the top bit set
  // unchanged.
  factory->calls.clear();
  outfit.CreateFacePicture(0, static_cast<int32_t>(0xEE99FF99u));
  EXPECT_EQ(factory->calls[1], "3: SetTint " + std::to_string(static_cast<int32_t>(0xEE99FF99u)));
}

TEST(PlayerOutfit, WithoutAFactoryTheSlotsStayEmpty) {
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
  const PlayerOutfit outfit;
  const IntrusivePtr<SceneNode> picture = outfit.CreateFacePicture(1, -1);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(PositionsOf(*picture), kSlotPositions);
  for (const auto& child : picture->ChildSnapshot()) EXPECT_TRUE(child->ChildSnapshot().empty());
  // One message for the whole picture, not one per slot.
  EXPECT_EQ(Problems(*log), (std::vector<std::string>{"PlayerOutfit::CreateFacePicture: no face composer"}));
}

// The local pointer keeps the factory alive after the reset, so its empty call list shows that the
// registry no longer leads to it.
TEST(PlayerOutfit, TheTestResetClearsTheFactory) {
  auto factory = std::make_shared<RecordingComposerFactory>();
  UnitFaceComposerRegistry::Set(factory);
  ResetSingletonsForTest();
  PlayerOutfit().CreateFacePicture(1, -1);
  EXPECT_TRUE(factory->calls.empty());
}

}  // namespace
}  // namespace qlx::test
