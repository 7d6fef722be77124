/*
 * Turns a ground name from map data into its GroundKind number by position in a table kept in enum
 * order.
 */
#include "game/battle/GroundKind.h"

#include <array>

namespace qlx {

namespace {

constexpr std::array<std::string_view, 8> kGroundKindNames = {
    "terrain", "inhouse", "road", "roadside", "wall", "container", "checkpoint", "empty"};

}  // namespace

int32_t GroundKindFromName(std::string_view name) {
  for (size_t i = 0; i < kGroundKindNames.size(); ++i) {
    if (kGroundKindNames[i] == name) return int32_t(i);
  }
  return kGroundNone;
}

}  // namespace qlx
