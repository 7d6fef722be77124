/*
 * Fills a shot record from a stream in stored order; the modification set reads its own bytes
 * between two runs of fields.
 */
#include "game/model/ShotRecord.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"

namespace qlx {

BaseFile& ReadShotRecord(BaseFile& file, ShotRecord& record) {
  file >> record.actorId >> record.from >> record.to >> record.weaponProtoId;
  record.modifications.Read(file);
  file >> record.flags >> record.killer >> record.value >> record.ammoItemId;
  return file;
}

}  // namespace qlx
