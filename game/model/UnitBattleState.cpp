/*
 * Reads a battle unit's state from the stream, either in full or just its ailments. Both readers
 * fill a local state and copy it out after the stream's flag has been checked, so the caller never
 * sees half a record.
 */
#include "game/model/UnitBattleState.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

namespace {

// Shared by both records, so a change to the order or types here alters both formats.
void ReadAilmentFields(BaseFile& stream, UnitBattleState& state) {
  stream >> state.shock >> state.poison >> state.blind;
}

}  // namespace

bool ReadUnitBattleState(const IntrusivePtr<BaseFile>& file, UnitBattleState& state) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  UnitBattleState read;
  stream >> read.hitPoints >> read.battleValue >> read.moveActionPoints >> read.commonActionPoints;
  ReadAilmentFields(stream, read);
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ReadUnitBattleState: truncated record";
    return false;
  }
  state = read;
  return true;
}

bool ReadUnitAilments(const IntrusivePtr<BaseFile>& file, UnitBattleState& state) {
  if (!file || file->HasReadError()) return false;
  // Starts from the caller's state so that hit points and action points survive when it is written
  // back.
  UnitBattleState read = state;
  ReadAilmentFields(*file, read);
  if (file->HasReadError()) {
    LogLine(LogLevel::Error) << "ReadUnitAilments: truncated record";
    return false;
  }
  state = read;
  return true;
}

}  // namespace qlx
