/*
 * Builds a competitor with a newly made PlayerTag, with or without a player.
 */
#include "game/model/Competitor.h"

#include "game/model/Player.h"
#include "game/model/PlayerTag.h"

namespace qlx {

Competitor::Competitor() : tag(MakeIntrusive<PlayerTag>()) {}

Competitor::Competitor(const IntrusivePtr<Player>& player)
    : playerId(player ? player->id : 0), tag(MakeIntrusive<PlayerTag>(player, PlayerTag::kStateLocation)) {}

// Defined here, where PlayerTag is a complete type; the header only forward-declares it.
Competitor::~Competitor() = default;

}  // namespace qlx
