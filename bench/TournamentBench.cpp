#include "game/model/Tournament.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/SilentRenderer.h"
#include "client/net/GameClient.h"
#include "client/social/tournament/TournamentScreen.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/Competitor.h"
#include "game/model/Match.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"

namespace tournament_bench {
namespace {

using namespace qlx;

// The tournament screen on its real layout in a 1280 × 1024 window over the silent GL table: the block
// font in slots 0 and 1 and the sample styles.
struct TournamentBenchSetup {
  TournamentBenchSetup() {
    bench::UseSilentRenderer();
    SceneRepository::Instance();
    if (!Font::GetByIndex(0)) Font::Load(0, "/sample/font/block8x16.xml");
    if (!Font::GetByIndex(1)) Font::Load(1, "/sample/font/block8x16.xml");
    GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false);
    ReferenceSize::Set(1280.0f, 1024.0f);
    GameClient::Instance().SetPlayer(MakeIntrusive<Player>(0, "Player3"));
  }
};

void UseTournamentBench() { static TournamentBenchSetup setup; }

// A knock-out of n competitors halfway through: the first half of the rounds decided, the rest open with
// time slots; every competitor's ranking value differs.
IntrusivePtr<Tournament> KnockOut(int64_t count) {
  auto tournament = MakeIntrusive<Tournament>();
  tournament->settings.state = 0x0003;
  tournament->settings.roundHours = 24;
  tournament->settings.startTime = 133'500'000'000'000'000;
  for (int64_t i = 0; i < count; ++i) {
    auto competitor = MakeIntrusive<Competitor>();
    competitor->tag->nick = "Player" + std::to_string(i * 7919 % 10007);
    competitor->tag->level = static_cast<uint8_t>(1 + i % 50);
    competitor->number = static_cast<int16_t>(i * 37 % 1000);
    tournament->competitors.push_back(competitor);
  }
  int32_t rounds = 0;
  for (int64_t left = count; left > 1; left /= 2) ++rounds;
  int64_t matches = count / 2;
  for (int32_t r = 0; r < rounds; ++r, matches /= 2) {
    Tournament::Round round;
    const bool decided = r < rounds / 2;
    for (int64_t m = 0; m < matches; ++m) {
      auto match = MakeIntrusive<Match>();
      const int64_t stride = int64_t{1} << r;
      match->competitors = {static_cast<int16_t>(2 * m * stride), static_cast<int16_t>((2 * m + 1) * stride)};
      match->scores = {static_cast<int8_t>(decided ? 4 : 0), static_cast<int8_t>(decided ? 1 : 0)};
      match->winner = static_cast<uint8_t>(decided ? 0 : 1 + m % 5);
      round.push_back(match);
    }
    tournament->rounds.push_back(round);
  }
  return tournament;
}

// One bracket page built from n competitors: linear in the matches (n - 1 of them).
void BM_BuildBracket(benchmark::State& state) {
  UseTournamentBench();
  GameClient::Instance().SetTournament(KnockOut(state.range(0)));
  const auto screen = MakeIntrusive<TournamentScreen>();
  screen->SelectPage(1);
  for (auto _ : state) {
    screen->BuildBracket();
    benchmark::DoNotOptimize(screen->GetTreeRoot()->GetChildren().size());
  }
  state.SetComplexityN(state.range(0));
  GameClient::Instance().SetTournament(nullptr);
}
BENCHMARK(BM_BuildBracket)->Arg(16)->Arg(64)->Arg(256)->Complexity(benchmark::oN);

// The competitor list of n competitors in ranking mode: the ordered set and one grid row each.
void BM_BuildCompetitorList(benchmark::State& state) {
  UseTournamentBench();
  IntrusivePtr<Tournament> tournament = KnockOut(state.range(0));
  tournament->settings.state = 0x0007;
  GameClient::Instance().SetTournament(tournament);
  const auto screen = MakeIntrusive<TournamentScreen>();
  screen->SelectPage(0);
  for (auto _ : state) {
    screen->BuildCompetitorList();
    benchmark::DoNotOptimize(screen->GetGrid()->GetItemCount());
  }
  state.SetComplexityN(state.range(0));
  GameClient::Instance().SetTournament(nullptr);
}
BENCHMARK(BM_BuildCompetitorList)->Arg(256)->Arg(2048)->Complexity(benchmark::oNLogN);

}  // namespace
}  // namespace tournament_bench
