/*
 * Reads a map object's record into locals and commits them together, so a failed read changes no
 * field, and compares two objects by part of their state.
 */
#include "game/battle/MapDynamicObject.h"

#include <cmath>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"

namespace qlx {

MapDynamicObject::MapDynamicObject(int32_t kind, int8_t state, CellPoint cell, int64_t id)
    : kind(kind), state(state), cell(cell), id(id) {}

MapDynamicObject::~MapDynamicObject() = default;

bool MapDynamicObject::Read(BaseFile& file) {
  // Kind and facing take one byte each in the record, though their fields are 32 bits wide.
  int8_t readKind = 0;
  int8_t readState = 0;
  CellPoint readCell;
  file >> readKind >> readState >> readCell;
  // Locals start from the current values, so fields the record lacks survive: a kind 1 record ends
  // after the id and keeps value, team and radius.
  int64_t readId = id;
  int16_t readValue = value;
  int8_t readTeam = team;
  float readRadius = viewRadius;
  uint8_t readPower = viewPower;
  uint8_t readDetect = detectLevel;
  int32_t readDirection = direction;
  if (readKind != 0) file >> readId;
  if (readKind == 5) file >> readValue;
  if (readKind == 3 || readKind == 4) {
    int8_t facing = 0;
    file >> readTeam >> readRadius >> readPower >> readDetect >> facing;
    readDirection = facing;
  }
  // One check covers all the reads above, and must precede the first assignment.
  if (file.HasReadError()) return false;
  kind = readKind;
  state = readState;
  cell = readCell;
  id = readId;
  value = readValue;
  team = readTeam;
  // A radius that is not a number would never compare the same, and an infinite one reaches every cell.
  viewRadius = std::isfinite(readRadius) ? readRadius : 0.0f;
  viewPower = readPower;
  detectLevel = readDetect;
  direction = readDirection;
  return true;
}

bool MapDynamicObject::IsSame(const MapDynamicObject& other) const {
  return cell == other.cell && state == other.state && value == other.value &&
         viewRadius == other.viewRadius && direction == other.direction;
}

}  // namespace qlx
