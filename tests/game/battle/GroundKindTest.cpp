/*
 * Checks the mapping from ground names to numbers: eight exact lower-case names give 0 to 7, while
 * other case, a trailing space, a plural or empty text gives -1.
 */
#include "game/battle/GroundKind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlx {
namespace {

TEST(GroundKind, FromNameTable) {
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"terrain", 0},    {"inhouse", 1}, {"road", 2},  {"roadside", 3}, {"wall", 4},   {"container", 5},
      {"checkpoint", 6}, {"empty", 7},   {"Road", -1}, {"", -1},        {"road ", -1}, {"roads", -1},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(kind, GroundKindFromName(name)) << "'" << name << "'";
  EXPECT_EQ(kGroundContainer, GroundKindFromName("container"));
}

}  // namespace
}  // namespace qlx
