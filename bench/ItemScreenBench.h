#pragma once

#include <cstdint>

#include "bench/SilentRenderer.h"
#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"

namespace qlx::bench {

// An item screen on its real layout over the silent GL table: the block font in slots 0 to 2, the sample
// styles and stuff prototypes, and a level-12 player "Alpha1" of that id, which it answers.
inline IntrusivePtr<Player> UseItemScreenSetup(int64_t playerId) {
  UseSilentRenderer();
  SceneRepository::Instance();
  for (int32_t slot = 0; slot < 3; ++slot) {
    if (!Font::GetByIndex(slot)) Font::Load(slot, "/sample/font/block8x16.xml");
  }
  GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false);
  PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
  auto player = MakeIntrusive<Player>(playerId, "Alpha1");
  player->level = 12;
  GameClient::Instance().SetPlayer(player);
  return player;
}

}  // namespace qlx::bench
