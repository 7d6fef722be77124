/*
 * Fills a summary of a unit's two weapons and armour from one of three sources: a server record,
 * the items in a container, or bare prototype ids. Reading replaces the summary only on success,
 * whereas the other two reset it first and leave empty whatever they cannot resolve. A prototype
 * id of 0 marks an empty place throughout.
 */
#include "game/model/UnitEquipmentSummary.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/GameContainer.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"

namespace qlx {

namespace {

constexpr int32_t kSummaryWeaponKind = 1;

// An item without a prototype gets -1, which is not the weapon kind, so callers need no separate
// test.
int32_t SummaryKindOf(const Stuff& stuff) { return stuff.prototype ? stuff.prototype->GetKind() : -1; }

void TakeWeapon(UnitEquipmentSummary::Weapon& weapon, const Stuff& stuff) {
  weapon.protoId = stuff.prototypeId;
  for (int32_t slot = 0; slot < 5; ++slot)
    weapon.upgrades[static_cast<size_t>(slot)] = stuff.GetUpgradeSlot(slot);
  weapon.modifications = stuff.modifications;
}

}  // namespace

bool ReadUnitEquipmentSummary(const IntrusivePtr<BaseFile>& file, UnitEquipmentSummary& summary) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  UnitEquipmentSummary read;
  for (auto& weapon : read.weapons) {
    stream >> weapon.protoId;
    // An id of 0 ends this weapon's part of the record: no upgrades or modifications follow, and
    // the next bytes belong to the next weapon or the armour. Reading on here would shift all
    // later fields.
    if (weapon.protoId == 0 || stream.HasReadError()) continue;
    for (auto& upgrade : weapon.upgrades) stream >> upgrade;
    weapon.modifications.Read(stream);
  }
  stream >> read.armorProtoId;
  if (read.armorProtoId != 0 && !stream.HasReadError()) read.armorModifications.Read(stream);
  // Errors inside the loop merely skip the rest of that weapon; they are reported once, here.
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ReadUnitEquipmentSummary: truncated record";
    return false;
  }
  summary = read;
  return true;
}

void CollectUnitStuff(UnitEquipmentSummary& summary, const std::array<int64_t, 3>& slotStuffIds,
                      const IntrusivePtr<GameContainer>& container) {
  summary = UnitEquipmentSummary();
  if (container == nullptr) return;
  if (slotStuffIds[0] != 0) {
    IntrusivePtr<Stuff> armor = container->FindById(slotStuffIds[0]);
    if (armor != nullptr && armor->prototype) {
      summary.armorProtoId = armor->prototypeId;
      summary.armorModifications = armor->modifications;
    }
  }
  for (size_t i = 0; i < summary.weapons.size(); ++i) {
    // Slot 0 is the armour, so weapon i comes from slot i + 1. An empty or unsuitable first weapon
    // leaves its place empty, and the second does not move up.
    const int64_t id = slotStuffIds[i + 1];
    if (id == 0) continue;
    IntrusivePtr<Stuff> weapon = container->FindById(id);
    if (weapon == nullptr || SummaryKindOf(*weapon) != kSummaryWeaponKind) continue;
    TakeWeapon(summary.weapons[i], *weapon);
  }
}

// The armour id is stored as given, without a lookup. A weapon id that is unknown or names another
// kind leaves the weapon empty but keeps the armour.
void MakeEquipmentSummary(UnitEquipmentSummary& summary, uint16_t weaponProtoId, uint16_t armorProtoId) {
  summary = UnitEquipmentSummary();
  summary.armorProtoId = armorProtoId;
  if (weaponProtoId == 0) return;
  IntrusivePtr<StuffProto> proto = PrototypeRepository::Instance().FindStuff(weaponProtoId);
  if (proto == nullptr || proto->GetKind() != kSummaryWeaponKind) return;
  // A temporary item is built from the prototype so that its upgrades and modifications are taken
  // by the same path as those of a real item.
  Stuff weapon;
  weapon.SetPrototype(weaponProtoId);
  TakeWeapon(summary.weapons[0], weapon);
}

}  // namespace qlx
