/*
 * Checks what a click on the world map leads to: entering, nothing, or one of two refusals. Small
 * builders make a player and an area, and a table runs each pair through the decision at a fixed
 * 09:00:00, with area 1 as the one the player stands in. Level, clan, outpost start and player
 * flags are varied to show which of them decides.
 */
#include "client/lobby/LobbyInput.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/model/BlockpostSettings.h"
#include "game/model/LocationArea.h"
#include "game/model/Player.h"

namespace qlx::test::lobby_input_test {
namespace {

// File times count in steps of 100 ns. The constant below adds nine hours to a whole number of
// days, so its time of day is exactly 09:00.
constexpr int64_t kFileTimePerSecond = 10'000'000;
// 09:00:00 of a day far from 1601.
constexpr int64_t kAt0900 = (152'000LL * 86'400 + 9 * 3600) * kFileTimePerSecond;

IntrusivePtr<Player> PlayerOf(int16_t level, int16_t clan, uint16_t flags = 0) {
  auto player = MakeIntrusive<Player>(0, "Viewer");
  player->level = level;
  player->clanId = clan;
  player->flags = flags;
  return player;
}

// The outpost start is in minutes after midnight, so 600 is 10:00. A negative value leaves the
// area without outpost settings, which makes it an ordinary area.
IntrusivePtr<LocationArea> AreaOf(uint16_t id, uint16_t minLevel, uint16_t maxLevel,
                                  int32_t outpostStart = -1) {
  auto area = MakeIntrusive<LocationArea>();
  area->id = id;
  area->requiredLevelMin = minLevel;
  area->requiredLevelMax = maxLevel;
  area->settings.push_back(LocationSetting{1, 1});
  if (outpostStart >= 0) {
    area->blockpost = MakeIntrusive<BlockpostSettings>();
    area->blockpost->time = outpostStart;
  }
  return area;
}

// Flag 0x80 lifts the upper level limit and 0x08 the wait for an outpost. A viewer without a clan
// is refused at an outpost even when its time would allow entry.
TEST(LobbyInput, AClickOnAMapAreaEntersOnlyWhatThePlayerMayEnterNow) {
  const struct {
    const char* name;
    IntrusivePtr<LocationArea> area;
    IntrusivePtr<Player> player;
    GlobalMapClick click;
  } cases[] = {
      {"another area", AreaOf(2, 20, 50), PlayerOf(25, 0), GlobalMapClick::kEnter},
      {"the own area", AreaOf(1, 1, 50), PlayerOf(25, 0), GlobalMapClick::kNothing},
      {"no area", nullptr, PlayerOf(25, 0), GlobalMapClick::kNothing},
      {"no player", AreaOf(2, 20, 50), nullptr, GlobalMapClick::kNothing},
      {"locked", AreaOf(2, 30, 50), PlayerOf(25, 0), GlobalMapClick::kCannotEnter},
      {"above the range", AreaOf(2, 1, 20), PlayerOf(25, 0), GlobalMapClick::kCannotEnter},
      {"moderator above the range", AreaOf(2, 1, 20), PlayerOf(25, 0, 0x80), GlobalMapClick::kEnter},
      // Start 10:00 is 3600 s away: allowed; 10:01 is not yet.
      {"outpost in an hour", AreaOf(5, 20, 40, 600), PlayerOf(25, 45), GlobalMapClick::kEnter},
      {"outpost later", AreaOf(5, 20, 40, 601), PlayerOf(25, 45), GlobalMapClick::kOutpostClosed},
      {"moderator at an outpost later", AreaOf(5, 20, 40, 601), PlayerOf(25, 45, 0x08),
       GlobalMapClick::kEnter},
      {"outpost without clan", AreaOf(5, 20, 40, 600), PlayerOf(25, 0), GlobalMapClick::kCannotEnter},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GlobalMapClickOf(c.area.get(), c.player, 1, kAt0900), c.click) << c.name;
}

}  // namespace
}  // namespace qlx::test::lobby_input_test
