/*
 * Damages the sample files at random, parses them and checks that the values built from them stay
 * inside their limits. Each text goes through Mutate, then ParseDocument, which may give null, and
 * then the constructor of its type. The random generator is shared by the whole run, so adding or
 * moving a mutation changes the ones after it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/xml/XMLElement.h"
#include "game/battle/GroundCompound.h"
#include "game/battle/LevelBackground.h"
#include "game/battle/MapCompound.h"
#include "game/battle/MapElementProto.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/MapSetting.h"
#include "game/battle/RandomCompound.h"
#include "tests/game/battle/MapDataFixture.h"

namespace qlx::test {
namespace {

using MapDataRepositoryMutations = MapDataFixture;

// A missing file gives an empty string, which the test checks before it starts. Binary mode keeps
// the bytes unchanged.
std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A truncation, or a few bytes replaced by markup characters, digits, signs or random bytes.
std::string Mutate(const std::string& text, std::mt19937& random) {
  std::string mutated = text;
  if (random() % 3 == 0) {
    // The added 1 lets the full length be drawn too, and keeps the divisor above zero for an empty
    // text.
    mutated.resize(random() % (mutated.size() + 1));
    return mutated;
  }
  // The length is needed because of the zero byte inside: without it the string would end after
  // eight characters.
  static const std::string kPieces("<>/-9\"=x\0\xff", 10);
  const uint32_t count = 1 + random() % 4;
  // The check for an empty text prevents a division by zero in the next line.
  for (uint32_t i = 0; i < count && !mutated.empty(); ++i) {
    const size_t at = random() % mutated.size();
    mutated[at] = random() % 2 ? kPieces[random() % kPieces.size()] : char(random() % 256);
  }
  return mutated;
}

// Positions run from 0 to 253, so a prototype is at most 254 cells wide or high.
void CheckPrototype(const MapObjectProto& proto) {
  EXPECT_LE(proto.width, 254);
  EXPECT_LE(proto.height, 254);
  for (const auto& element : proto.elements) {
    EXPECT_GE(element->x, 0);
    EXPECT_LE(element->x, 253);
    EXPECT_GE(element->y, 0);
    EXPECT_LE(element->y, 253);
  }
}

// Mutated sample files never crash a reader, and what they build stays inside the limits.
TEST_F(MapDataRepositoryMutations, MutatedSampleFilesBuildSafely) {
  // A fixed seed, used with plain remainders instead of library distributions, repeats the same
  // mutations on each platform.
  std::mt19937 random(20261214);
  const std::string root = "data/prototype/";
  const std::string setting = ReadText(root + "-mapsetting/test-small.xml");
  const std::string house = ReadText(root + "-mapcompound/house.xml");
  const std::string wall = ReadText(root + "-mapcompound/wall.xml");
  const std::string crossing = ReadText(root + "-mapgroundcompound/crossing.xml");
  const std::string objects = ReadText(root + "mapobject/basic.xml");
  ASSERT_FALSE(setting.empty() || house.empty() || wall.empty() || crossing.empty() || objects.empty());
  Data().Preload();

  for (int32_t round = 0; round < 120; ++round) {
    // Mutations start from the intact text in each round, so damage does not build up.
    IntrusivePtr<XMLElement> document = ParseDocument(Mutate(setting, random));
    MapSetting parsed(document.get());
    // The size limits are promised only for a valid setting; one that failed may hold other
    // values.
    if (parsed.IsValid()) {
      EXPECT_GE(parsed.width, 1);
      EXPECT_LE(parsed.width, 254);
      EXPECT_GE(parsed.height, 1);
      EXPECT_LE(parsed.height, 254);
    }
    for (const auto& entry : parsed.randomCompounds) EXPECT_LE(entry->maxcount, 65535);
    if (parsed.background) {
      for (const auto& ground : parsed.background->groundElements) EXPECT_LE(ground.count, 65535);
    }

    for (const std::string* text : {&house, &wall}) {
      document = ParseDocument(Mutate(*text, random));
      MapCompound compound(document.get());
      for (const auto& tile : compound.tiles) {
        // A step of zero would divide by zero when the items are counted.
        EXPECT_GT(tile.sx, 0);
        EXPECT_GT(tile.sy, 0);
        // Placement picks one of the candidates, so a tile without them must not get this far.
        EXPECT_FALSE(tile.candidates.empty());
      }
    }

    document = ParseDocument(Mutate(crossing, random));
    GroundCompound ground(document.get());
    EXPECT_LE(ground.thickness, GroundCompound::kMaxThickness);
    for (uint8_t flag : ground.directions) EXPECT_LE(flag, 1);

    document = ParseDocument(Mutate(objects, random));
    // MapObjectProto takes an element by reference, so unlike for the other types the test itself
    // has to rule out a null document or a missing root.
    if (document && !document->GetChildren().empty()) {
      for (const auto& child : document->GetChildren().front().element->GetChildren()) {
        if (child.name == "mapobject") CheckPrototype(MapObjectProto(*child.element));
      }
    }
  }
}

}  // namespace
}  // namespace qlx::test
