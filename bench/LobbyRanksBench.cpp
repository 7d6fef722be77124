/*
 * Times how fast the rows of the clan and player rank tables are built from generated data.
 * RanksData fills the ranking block, the clan top, the player list, the records and the viewer
 * once, before the timed loop, and that data stays const afterwards. Each iteration walks the
 * table indexes and adds up the row counts, which keeps the built rows in use. The renderer and
 * the font in slot 0 must be set up before the measure callback runs, because it measures text
 * with that slot.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/SilentRenderer.h"
#include "client/lobby/LobbyRankTables.h"
#include "engine/gui/text/MeasureText.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/ClanRankItem.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ClanTop.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagList.h"

namespace lobby_ranks_bench {
namespace {

using namespace qlx;

// N clans in every clan top kind and N players in every player top, the first ten of each top with streak
// and award records; the block font in slot 0 measures the rows as the rating page does.
struct RanksData {
  explicit RanksData(int32_t entries) {
    bench::UseSilentRenderer();
    SceneRepository::Instance();
    if (!Font::GetByIndex(0)) Font::Load(0, "/sample/font/block8x16.xml");
    // Values fall as n grows, so the data starts out in descending order: with 100 entries, clan
    // 100 holds 100 and clan 199 holds 1.
    for (int32_t n = 0; n < entries; ++n) {
      auto tag = MakeIntrusive<ClanTag>();
      tag->id = static_cast<uint16_t>(100 + n);
      tag->name = "Clan" + std::to_string(n);
      tag->flags = 1;
      for (size_t k = 0; k < tag->topValues.size(); ++k) tag->topValues[k] = entries - n;
      ranking.tags.push_back(tag);
      auto item = MakeIntrusive<ClanRankItem>();
      item->clanId = tag->id;
      for (size_t k = 0; k < item->values.size(); ++k) item->values[k] = entries - n;
      top.items[tag->id] = item;

      auto player = MakeIntrusive<PlayerTag>();
      player->nick = "Player" + std::to_string(n);
      // Clan ids cycle through 100 to 106, so the viewer's clan 101 and the enemy clan 102 both
      // occur among the players.
      player->clanId = static_cast<int16_t>(100 + n % 7);
      players.items.push_back(player);
    }
    for (size_t k = 0; k < top.rows.size(); ++k) {
      for (int32_t place = 0; place < ClanTop::kRowsPerTable; ++place)
        top.rows[k][static_cast<size_t>(place)] = {static_cast<int16_t>(place % 3), {621}};
    }
    for (size_t i = 0; i < records.size(); ++i) records[i] = {static_cast<int8_t>(i % 4), 1};
    viewer.nick = "Player3";
    viewer.clanId = 101;
    // Points into this same object, so a copied or moved RanksData would still refer to the
    // enemies of the old one.
    viewer.enemies = &enemies;
  }

  ClanTagBlock ranking;
  ClanTop top;
  PlayerTagList players;
  std::array<std::pair<int8_t, int8_t>, 10> records{};
  std::set<int16_t> enemies{102};
  RankViewer viewer;
};

// The rows of the six clan tables and the five player tables.
void BM_BuildRankTables(benchmark::State& state) {
  const RanksData data(static_cast<int32_t>(state.range(0)));
  // Rounds the measured height up to whole pixels, so a height of 16.2 counts as 17.
  const RankRowMeasure measure = [](const std::u16string& text) {
    return static_cast<int32_t>(std::ceil(MeasureText(0, text).y));
  };
  for (auto _ : state) {
    size_t rows = 0;
    for (int32_t s = 0; s < kRankClanTables; ++s)
      rows +=
          BuildClanTopRows(RankClanTopKind(s), &data.ranking, &data.ranking, &data.top, data.viewer, measure)
              .size();
    for (int32_t t = 0; t < kRankPlayerTables; ++t)
      rows += BuildPlayerTopRows(t, data.players, 340, data.records, data.viewer).size();
    benchmark::DoNotOptimize(rows);
  }
  // One item is one entry in one table: 100 entries over 11 tables make 1100 items per iteration.
  state.SetItemsProcessed(state.iterations() * state.range(0) * (kRankClanTables + kRankPlayerTables));
}
BENCHMARK(BM_BuildRankTables)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace lobby_ranks_bench
