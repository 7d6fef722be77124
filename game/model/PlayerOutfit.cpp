/*
 * Reads the equipment and layer ids of three unit slots from a stream and turns them into a scene
 * node with one child node per slot. Read fills the two arrays that CreateFacePicture later walks
 * with one shared slot number. CreateFacePicture leaves the outfit unchanged, so it can serve
 * several face kinds and tints.
 */
#include "game/model/PlayerOutfit.h"

#include "engine/core/base/Vector3f.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/ServerTime.h"
#include "game/model/UnitFaceComposer.h"

namespace qlx {

namespace {

// Indexed by slot: a fourth entry in the layers array would need a fourth position here.
constexpr std::array<Vector3f, 3> kFaceSlotPositions = {
    Vector3f(-35.0f, 0.0f, -1.0f), Vector3f(0.0f, -12.0f, -0.1f), Vector3f(35.0f, 0.0f, -1.0f)};

}  // namespace

void PlayerOutfit::Reset() {
  equipment = {};
  layers = {};
  time = 0;
}

bool PlayerOutfit::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  // Filled aside, so a record that breaks off in a later slot leaves the old looks whole.
  PlayerOutfit read;
  for (size_t slot = 0; slot < read.equipment.size(); ++slot) {
    // A summary logs its own failure.
    if (!ReadUnitEquipmentSummary(file, read.equipment[slot])) return false;
    // Leaves the loop rather than the method, so the stream check below can log the failure.
    if (!ReadOutfitLayerIds(stream, read.layers[slot])) break;
  }
  stream >> read.time;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "PlayerOutfit::Read: truncated record";
    return false;
  }
  equipment = read.equipment;
  layers = read.layers;
  // Converted only here, after the stream check, so a half-read time is never turned.
  time = ToLocalTime(read.time);
  return true;
}

IntrusivePtr<SceneNode> PlayerOutfit::CreateFacePicture(uint8_t faceKind, int32_t tint) const {
  auto picture = MakeIntrusive<SceneNode>();
  bool composed = true;
  for (size_t slot = 0; slot < layers.size(); ++slot) {
    auto node = MakeIntrusive<SceneNode>();
    IntrusivePtr<UnitFaceComposer> composer = UnitFaceComposerRegistry::Get().Create(layers[slot], faceKind);
    if (composer) {
      composer->SetTint(tint);
      composer->SetFace(equipment[slot]);
      composer->SetOutputNode(node);
      // Comes after tint, face and output node have been handed over.
      composer->Update(1);
    } else {
      composed = false;
    }
    node->SetPosition(kFaceSlotPositions[slot], true);
    // Added even when no composer was made, so the child order still matches the slots.
    picture->AddChild(node);
  }
  if (!composed) LogLine(LogLevel::Warning) << "PlayerOutfit::CreateFacePicture: no face composer";
  return picture;
}

}  // namespace qlx
