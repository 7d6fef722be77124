/*
 * Loads object prototypes from damaged, empty and missing data roots and checks what survives and
 * which lines are logged. Each test switches the root first and then triggers the load, by Preload
 * or by the first lookup. A bad entry costs only itself: the rest of the set stays usable, and a
 * failed lookup gives null and a log line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/MapElementProto.h"
#include "game/battle/MapObjectProto.h"
#include "tests/game/battle/MapDataFixture.h"

namespace qlx::test {
namespace {

using MapDataRepositoryBadProtos = MapDataFixture;

constexpr const char* kBadRoot = "tests/game/battle/fixtures/protos-bad/prototype";

TEST_F(MapDataRepositoryBadProtos, BrokenPrototypesAreDroppedOrKeptSafely) {
  UseFixture("protos-bad");
  Data().Preload();
  const auto& protos = Data().GetObjectProtos();
  std::vector<std::string> names;
  // Six names for six loaded prototypes: "dup" is defined twice but is stored and counted once.
  for (const auto& [name, proto] : protos) names.push_back(name);
  // "hidden" sits below a root of another name; "cut" is in a truncated file.
  EXPECT_EQ((std::vector<std::string>{"dup", "huge", "negative", "nostate", "repeated", "strange"}), names);
  EXPECT_TRUE(log->HasLine("Map object prototypes loaded: 6"));

  // An element without states is kept with an empty list, so IsValidState has to be asked before a
  // state is read, even state 0.
  EXPECT_EQ(1u, log->CountLines("MapElement: state missed"));
  ASSERT_EQ(1u, protos.at("nostate")->elements.size());
  EXPECT_TRUE(protos.at("nostate")->elements.front()->states.empty());
  EXPECT_FALSE(protos.at("nostate")->elements.front()->IsValidState(0));

  EXPECT_TRUE(log->HasLine("negative: invalid element position: (-1, 0)"));
  // The element with the bad position is left out, but its prototype and the other element stay.
  EXPECT_EQ(1u, protos.at("negative")->elements.size());
  EXPECT_TRUE(log->HasLine("huge: invalid element position: (30000, 30000)"));
  EXPECT_TRUE(log->HasLine("huge: invalid element position: (1, 254)"));
  // Refused elements do not count towards the size; with (30000, 30000) included it would be far
  // larger. The refused (1, 254) shows that 253 is the last valid index.
  EXPECT_EQ(254, protos.at("huge")->width);
  EXPECT_EQ(2, protos.at("huge")->height);

  EXPECT_EQ(1u, log->CountLines(std::string("Map object prototype corrupt: ") + kBadRoot +
                                "/mapobject\\a-bad.xml"));

  // An unknown type is logged but stored as read, so code that works from the type needs a
  // fallback, as StateCount has with 1.
  EXPECT_TRUE(log->HasLine("MapObjectProto::MapObjectProto: unknown type: 9"));
  EXPECT_EQ(9, protos.at("strange")->type);
  EXPECT_EQ(1, MapObjectProto::StateCount(protos.at("strange")->type));

  // The last of a repeated value wins; "-1" reads as -1 in a 16-bit field.
  const auto& repeated = *protos.at("repeated");
  EXPECT_EQ(9, repeated.hp);
  EXPECT_EQ(4, repeated.type);
  EXPECT_EQ(-1, repeated.elements.front()->states.front().zoneOffset.x);
  EXPECT_EQ(0, repeated.elements.front()->states.front().height);

  // The later file in sorted order wins.
  EXPECT_EQ(4, protos.at("dup")->type);

  EXPECT_FALSE(LinesWith("c-truncated.xml").empty());
  // Nothing below the wrong root is read, so its name does not even reach the log.
  EXPECT_TRUE(LinesWith("hidden").empty());
  EXPECT_TRUE(
      log->HasLine(std::string("Invalid MapObjectParticle file: ") + kBadRoot + "/mapobjectparticle.xml"));
  // An unreadable particle file leaves the field empty and does not undo the prototypes.
  EXPECT_EQ("", repeated.particle);
}

TEST_F(MapDataRepositoryBadProtos, EmptyFolderWithParticlesEndsAndWarnsOncePerName) {
  UseFixture("protos-empty");
  // An empty set makes a lookup load again, as the end of this test shows. The lookups made while
  // the particle file is read must not do that, or the load would call itself without end. The
  // single line per particle name shows that they do not.
  EXPECT_FALSE(Data().FindObjectProto("first"));
  EXPECT_TRUE(log->HasLine("Map object prototypes loaded: 0"));
  for (const char* name : {"first", "second", "third"}) {
    // Once from the particle file, once more for the lookup of "first" itself.
    const size_t expected = std::string(name) == "first" ? 2u : 1u;
    EXPECT_EQ(expected, log->CountLines(std::string("Object prototype not found: ") + name)) << name;
  }
  for (const char* particle : {"one", "two", "three"}) {
    EXPECT_EQ(
        1u, log->CountLines(
                std::string("MapObjectParticle: target MapObject not found for particle: /-object/effect/") +
                particle + ".xml"))
        << particle;
  }
  EXPECT_EQ(0u, log->CountLines("Object prototype not found: fourth"));
  // The empty set loads again at a later lookup.
  log->lines.clear();
  // With the log cleared, the count of one belongs to this lookup alone.
  EXPECT_FALSE(Data().FindObjectProto("second"));
  EXPECT_EQ(1u, log->CountLines("Map object prototypes loaded: 0"));
}

TEST_F(MapDataRepositoryBadProtos, MissingFolderAndParticleFile) {
  UseFixture("does-not-exist");
  // A missing folder behaves like an empty one: the load ends with 0 prototypes and the lookup
  // gives null.
  EXPECT_FALSE(Data().FindObjectProto("wall-1x1"));
  EXPECT_TRUE(log->HasLine("Map object prototypes loaded: 0"));
  EXPECT_TRUE(
      log->HasLine("Invalid MapObjectParticle file: "
                   "tests/game/battle/fixtures/does-not-exist/prototype/mapobjectparticle.xml"));
  EXPECT_TRUE(log->HasLine("Object prototype not found: wall-1x1"));
}

}  // namespace
}  // namespace qlx::test
