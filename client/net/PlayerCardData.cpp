/*
 * Reads a player card from a stream into a local copy and takes it over only once every field has
 * arrived. A failure at any step therefore leaves the card as it was.
 */
#include "client/net/PlayerCardData.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "game/model/Player.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"

namespace qlx {

PlayerCardData::PlayerCardData() = default;
PlayerCardData::PlayerCardData(const PlayerCardData&) = default;
PlayerCardData& PlayerCardData::operator=(const PlayerCardData&) = default;
PlayerCardData::~PlayerCardData() = default;

bool PlayerCardData::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  PlayerCardData read;
  read.player = MakeIntrusive<Player>();
  if (!read.player->Read(file)) return false;
  for (size_t i = 0; i < read.units.size(); ++i) {
    read.units[i] = MakeIntrusive<Unit>(0, 0);
    if (!read.units[i]->Read(file) || !ReadUnitEquipmentSummary(file, read.unitSummaries[i])) return false;
  }
  // These bytes go through locals because the setters and the wider attackStatus cannot be read
  // into directly. The error check below covers all five fields before any is used.
  uint8_t attack = 0;
  uint8_t away = 0;
  uint8_t country = 0;
  *file >> read.locationStatus >> read.combatName >> attack >> away >> country;
  if (file->HasReadError()) return false;
  read.attackStatus = attack;
  read.player->SetAway(away);
  read.player->SetCountry(country);
  *this = read;
  return true;
}

}  // namespace qlx
