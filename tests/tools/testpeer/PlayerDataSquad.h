#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/Unit.h"
#include "tests/support/MemoryFileOf.h"

namespace qlx::test {

// What the client keeps of a player data body (105) of mask 0xFF: the player, its three units and their
// backpacks (the storage read past).
struct PlayerDataSquad {
  IntrusivePtr<Player> player;
  std::array<IntrusivePtr<Unit>, 3> units;
  std::array<IntrusivePtr<GameContainer>, 3> backpacks;
};

// Reads the body as the client's readers do; none when a part does not read or the mask is not 0xFF.
inline std::optional<PlayerDataSquad> ReadPlayerDataSquad(const std::vector<uint8_t>& body) {
  const IntrusivePtr<BaseFile> stream = StreamOf(body);
  uint8_t mask = 0;
  *stream >> mask;
  PlayerDataSquad squad;
  squad.player = MakeIntrusive<Player>();
  GameContainer storage;
  if (stream->HasReadError() || mask != 0xFF || !squad.player->Read(stream) || !storage.Read(stream))
    return std::nullopt;
  for (IntrusivePtr<Unit>& unit : squad.units) {
    unit = MakeIntrusive<Unit>(0, 0);
    if (!unit->Read(stream)) return std::nullopt;
  }
  for (IntrusivePtr<GameContainer>& backpack : squad.backpacks) {
    backpack = MakeIntrusive<GameContainer>();
    if (!backpack->Read(stream)) return std::nullopt;
  }
  return squad;
}

}  // namespace qlx::test
