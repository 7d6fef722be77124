/*
 * Measures how long the clan screen takes to rebuild its diplomacy page for 100 and for 1000
 * relations. A fixture built on first use loads fonts and styles, signs a player in through
 * GameClient and keeps one screen for both sizes. Each run first puts new tags and relations into
 * GameClient, then gives the screen its clan data and selects a row. The timed loop does nothing
 * but rebuild the page from that unchanged state.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "client/net/GameClient.h"
#include "client/social/clan/ClanInfoScreen.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Core.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTag.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"

namespace clan_diplomacy_bench {
namespace {

using namespace qlx;

// The clan screen on its real layout, headless, shown to the leader of clan 45 as the own clan's page.
struct DiplomacyBench {
  DiplomacyBench() {
    Core::Instance();
    SceneRepository::Instance();
    // The font slots are shared by the whole process, so a slot that is already filled is left as
    // it is.
    if (!Font::GetByIndex(0)) Font::Load(0, "/sample/font/block8x16.xml");
    if (!Font::GetByIndex(1)) Font::Load(1, "/sample/font/block8x16.xml");
    GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false);
    auto player = MakeIntrusive<Player>(77, "Alpha1");
    player->clanId = 45;
    player->clanRole = PlayerTag::kRoleLeader;
    GameClient::Instance().SetPlayer(player);
    screen = MakeIntrusive<ClanInfoScreen>();
  }
  IntrusivePtr<ClanInfoScreen> screen;
};

DiplomacyBench& Bench() {
  static DiplomacyBench bench;
  return bench;
}

// N relations of the own clan in mixed states, every clan named, ids scattered.
void ShowRelations(DiplomacyBench& bench, int64_t count) {
  auto tags = MakeIntrusive<ClanTagBlock>();
  auto own = MakeIntrusive<ClanDiplomacyTagBlock>();
  for (int64_t i = 0; i < count; ++i) {
    // The remainder is taken before 100 is added: i = 1 gives 8019, i = 2 gives 15938, i = 3 gives
    // 3846. As 7919 and 20011 share no factor, ids stay distinct below 20011 relations; they end
    // at 20110, which fits int16_t, and never meet the own clan's 45.
    const auto id = static_cast<int16_t>(100 + i * 7919 % 20011);
    auto tag = MakeIntrusive<ClanTag>();
    tag->id = static_cast<uint16_t>(id);
    tag->name = "clan" + std::to_string(id);
    tags->Add(tag);
    const auto state = static_cast<int8_t>(i % 5);
    own->Set(
        MakeIntrusive<ClanDiplomacyTag>(id, state, state == 2 || state == 4 ? 133'000'000'000'000'000 : 0));
  }
  GameClient::Instance().SetClanTags(tags);
  GameClient::Instance().SetClanDiplomacy(own);
  auto members = MakeIntrusive<PlayerTagBlock>();
  auto leader = MakeIntrusive<PlayerTag>();
  leader->nick = "Alpha1";
  leader->clanId = 45;
  leader->clanRole = PlayerTag::kRoleLeader;
  members->tags.items.push_back(leader);
  // This diplomacy block is empty: the relations under test went into GameClient above.
  bench.screen->SetClanData(MakeIntrusive<ClanData>(45, 77, "Own"), members,
                            MakeIntrusive<ClanDiplomacyTagBlock>());
  bench.screen->GetDiplomacyGrid()->Select(1);
}

// One rebuild of the diplomacy page of N relations: order, rows, counter and panel.
void BM_BuildDiplomacyPage(benchmark::State& state) {
  DiplomacyBench& bench = Bench();
  ShowRelations(bench, state.range(0));
  for (auto _ : state) bench.screen->BuildDiplomacyPage();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildDiplomacyPage)->Arg(100)->Arg(1000)->Complexity(benchmark::oNLogN);

}  // namespace
}  // namespace clan_diplomacy_bench
