#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/SilentRenderer.h"
#include "client/lobby/LobbyGameList.h"
#include "client/lobby/LobbyListRow.h"
#include "client/lobby/LobbyPlayerLists.h"
#include "engine/core/tasks/Core.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/GameParamsHeaderList.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "tests/support/XmlText.h"

namespace lobby_lists_bench {
namespace {

using namespace qlx;

// A one-column grid of the lobby's row height on a screen of its own; the block font in slots 0 and 1 and
// the shared silent GL table, so that the rows' text and the separator texture are built for real.
struct ListsBench {
  ListsBench() {
    bench::UseSilentRenderer();
    SceneRepository::Instance();
    if (!Font::GetByIndex(0)) Font::Load(0, "/sample/font/block8x16.xml");
    if (!Font::GetByIndex(1)) Font::Load(1, "/sample/font/block8x16.xml");
    screen = MakeIntrusive<GUIScreen>();
    screen->LoadDocument("lobbylists.xml",
                         test::RootOfText("<screen><name>lobbylists</name><rootcomponent><name>root</name>"
                                          "<event><name>create</name><node/></event>"
                                          "</rootcomponent></screen>"));
  }

  IntrusivePtr<GUIGrid> Grid() const {
    return MakeIntrusive<GUIGrid>(*screen->GetRoot(), 1, 26, 180.0f, 17.0f);
  }

  IntrusivePtr<GUIScreen> screen;
};

ListsBench& Bench() {
  static ListsBench bench;
  return bench;
}

// N players of the location, every tenth away, every seventh invisible to a plain viewer.
void BM_BuildPlayerList(benchmark::State& state) {
  const IntrusivePtr<GUIGrid> grid = Bench().Grid();
  PlayerTagSortedBlock block;
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto tag = MakeIntrusive<PlayerTag>();
    tag->nick = "Player" + std::to_string(i);
    tag->level = static_cast<uint8_t>(1 + i % 50);
    tag->locationState = i % 10 == 0 ? 1 : 0;
    tag->flags = i % 7 == 0 ? PlayerTag::kFlagInvisible : 0;
    block.Insert(tag);
  }
  const PlayerListSource source;
  for (auto _ : state) {
    const PlayerListRows rows = BuildPlayerListRows(0, block, source);
    FillLobbyGrid(*grid, rows.rows, {202.0f, 100.0f, 10.0f}, -1);
    benchmark::DoNotOptimize(grid->GetItemCount());
  }
  grid->Detach();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildPlayerList)->Arg(100)->Arg(1000)->Arg(5000);

// N games in the set's order, the last fifth started.
void BM_UpdateGameList(benchmark::State& state) {
  const IntrusivePtr<GUIGrid> grid = Bench().Grid();
  GameParamsHeaderList games;
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto header = MakeIntrusive<GameParamsHeader>();
    header->id = state.range(0) - i;
    header->options = i * 5 >= state.range(0) * 4 ? 0x0001 : 0;
    header->title = "Creator" + std::to_string(i % 40);
    header->text = u"Game of the bench";
    games.headers.push_back(header);
  }
  const GameListSource source;
  for (auto _ : state) {
    const std::vector<LobbyListRowData> rows = BuildGameListRows(games, source);
    FillLobbyGrid(*grid, rows, {602.0f, 286.0f, 10.0f}, -1);
    benchmark::DoNotOptimize(grid->GetItemCount());
  }
  grid->Detach();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateGameList)->Arg(50)->Arg(500);

}  // namespace
}  // namespace lobby_lists_bench
