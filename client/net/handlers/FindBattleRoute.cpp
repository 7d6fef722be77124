/*
 * Finds the handler for a battle command by walking a fixed table of id and function pairs and
 * returning the first match.
 */
#include "client/net/handlers/FindBattleRoute.h"

#include <array>
#include <utility>

#include "client/net/handlers/BattleCommands.h"
#include "client/net/handlers/BattleItemCommands.h"

namespace qlx {

namespace {

// The size is written out. A new route needs it raised, or the extra row does not compile; a row
// removed without lowering it leaves an entry of id 0 with a null handler.
constexpr std::array<std::pair<int16_t, CommandHandler>, 21> kBattleRoutes = {{
    {501, &HandlePlayerLeft},    {502, &HandleGameResult},     {503, &HandlePlayerState},
    {504, &HandlePlayerCounter}, {506, &HandleUnitOutfit},     {507, &HandleUnitActionPoints},
    {508, &HandleUnitDamage},    {510, &HandleShot},           {511, &HandleMapObjects},
    {512, &HandleTurn},          {513, &HandlePlayerOut},      {517, &HandleContainerOpened},
    {518, &InventoryUpdate},     {519, &HandleWeaponSwitched}, {521, &HandleOpticView},
    {522, &HandleItemUsed},      {523, &HandleMapHighlights},  {524, &HandleTrapPlaced},
    {525, &HandleFlagCaptured},  {526, &HandleMapMark},        {527, &HandleClanBonus},
}};

}  // namespace

CommandHandler FindBattleRoute(int16_t id) {
  for (const auto& [routeId, handler] : kBattleRoutes) {
    if (routeId == id) return handler;
  }
  return nullptr;
}

}  // namespace qlx
