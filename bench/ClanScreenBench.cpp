/*
 * Measures two costs of the clan screen: a full refill with 50 or 500 members, and a rebuild of
 * the awards page with 100 or 1000 medals. Both benchmarks share one lazily built fixture, whose
 * screen runs against a face factory that only counts requests, so composing faces adds nothing to
 * the times. Members and medals are generated by formula before the loop, which keeps runs
 * repeatable.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "client/social/clan/ClanInfoScreen.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Core.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanMedal.h"
#include "game/model/ClanMedalList.h"
#include "game/model/PlayerOutfit.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "game/model/UnitFaceComposer.h"
#include "tests/support/XmlText.h"

namespace clan_screen_bench {
namespace {

using namespace qlx;

// Counts the faces asked for and composes none.
class CountingFaceFactory : public UnitFaceComposerFactory {
 public:
  IntrusivePtr<UnitFaceComposer> Create(const UnitOutfit::LayerIds&, uint8_t) override {
    ++created;
    // The null result means that the caller gets no composer to work with; only the request is
    // recorded.
    return nullptr;
  }
  int64_t created = 0;
};

// The clan screen on its real layout, headless: the block font in slots 0 and 1, the sample styles and
// 64 award icons of mixed sizes. No renderer is made.
struct ClanBench {
  ClanBench() {
    Core::Instance();
    SceneRepository::Instance();
    if (!Font::GetByIndex(0)) Font::Load(0, "/sample/font/block8x16.xml");
    if (!Font::GetByIndex(1)) Font::Load(1, "/sample/font/block8x16.xml");
    GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false);
    for (int32_t id = 0; id < kIcons; ++id) {
      // Sizes cycle through 32, 40 and 48: id 4 gives 32 + 1 * 8 = 40.
      const std::string size = std::to_string(32 + id % 3 * 8);
      IconManager::Instance().AddIcon(MakeIntrusive<Icon>(
          test::RootOfText("<icon name=\"clanaward" + std::to_string(id) + "\"><node><mesh width=\"" + size +
                           "\" height=\"" + size + "\"/></node></icon>")));
    }
    faces = std::make_shared<CountingFaceFactory>();
    // The registry gets the counting factory before the screen exists; the fixture keeps its own
    // typed pointer so that the benchmark can read the count.
    UnitFaceComposerRegistry::Set(faces);
    screen = MakeIntrusive<ClanInfoScreen>();
  }

  static constexpr int32_t kIcons = 64;
  std::shared_ptr<CountingFaceFactory> faces;
  IntrusivePtr<ClanInfoScreen> screen;
};

ClanBench& Bench() {
  static ClanBench bench;
  return bench;
}

IntrusivePtr<PlayerTagBlock> Members(int64_t count) {
  auto block = MakeIntrusive<PlayerTagBlock>();
  for (int64_t i = 0; i < count; ++i) {
    auto tag = MakeIntrusive<PlayerTag>();
    // Scatters the nicks so that the members do not arrive in name order: i = 1, 2, 3 give
    // member7919, member5831, member3743. The numbers repeat only from 10007 members on.
    tag->nick = "member" + std::to_string(i * 7919 % 10007);
    tag->clanId = 45;
    // The first member alone gets role 7; the rest cycle through 0 .. 3, so many share a role.
    tag->clanRole = static_cast<int8_t>(i == 0 ? 7 : i % 4);
    tag->locationState = i % 3 == 0 ? PlayerTag::kStateOffline : PlayerTag::kStateLocation;
    tag->flags = PlayerTag::kFlagOutfit;
    tag->outfit = MakeIntrusive<PlayerOutfit>();
    // Each outfit gets a time of its own, 1000 units after the previous member's.
    tag->outfit->time = 133'000'000'000'000'000 + i * 1000;
    block->tags.items.push_back(tag);
  }
  return block;
}

IntrusivePtr<ClanData> ClanWithMedals(int64_t count) {
  auto clan = MakeIntrusive<ClanData>(45, 77, "Own");
  clan->description = u"Steady as the hills";
  for (int64_t i = 0; i < count; ++i) {
    // The last argument is a shuffled order without repeats as long as count shares no factor with
    // 31, which holds for 8, 100 and 1000. With 8 medals it runs 0, 7, 6, 5, 4, 3, 2, 1.
    clan->medals->medals.push_back(
        MakeIntrusive<ClanMedal>(static_cast<int32_t>(i), 0, 0, static_cast<int16_t>((i * 31) % count)));
  }
  return clan;
}

// One refill of the screen with N members carrying outfits: sorting, rows, faces and their places.
void BM_ClanSetClanData(benchmark::State& state) {
  ClanBench& bench = Bench();
  const IntrusivePtr<ClanData> clan = ClanWithMedals(8);
  const IntrusivePtr<PlayerTagBlock> members = Members(state.range(0));
  const auto diplomacy = MakeIntrusive<ClanDiplomacyTagBlock>();
  for (auto _ : state) bench.screen->SetClanData(clan, members, diplomacy);
  state.SetComplexityN(state.range(0));
  // The fixture outlives the run and its count is not reset, so this is a running total over the
  // runs so far, not a figure per iteration.
  state.counters["faces"] = static_cast<double>(bench.faces->created);
}
BENCHMARK(BM_ClanSetClanData)->Arg(50)->Arg(500)->Complexity(benchmark::oNLogN);

// One rebuild of the arranged award display of N awards.
void BM_ClanBuildAwardsPage(benchmark::State& state) {
  ClanBench& bench = Bench();
  const IntrusivePtr<ClanData> clan = ClanWithMedals(state.range(0));
  // The icon of medal i is "clanaward" + its prototype; prototypes cycle through the bench's icons.
  for (const IntrusivePtr<ClanMedal>& medal : clan->medals->medals)
    medal->protoId = medal->id % ClanBench::kIcons;
  // Eight members are enough here, as the refill happens once, outside the timed loop.
  bench.screen->SetClanData(clan, Members(8), MakeIntrusive<ClanDiplomacyTagBlock>());
  for (auto _ : state) bench.screen->BuildAwardsPage();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClanBuildAwardsPage)->Arg(100)->Arg(1000)->Complexity(benchmark::oNLogN);

}  // namespace
}  // namespace clan_screen_bench
