#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/client/app/e2e/BattleSignIn.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/GroundPixels.h"
#include "tests/support/Display.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/DecorationsVariant.h"

namespace qlx::test::e2e_battle_decorations_test {
namespace {

using testpeer::BattleScenario;

// From the login straight into the battle on the birds' setting; a while of pets, birds and ambient sounds.
const std::string kDecorationsScript = std::string(R"(# Pets, birds and ambient sounds on the birds' setting.
)") + kSignInToBattle + R"(wait @battle running == true
wait @battle pets == 2 20000
frames 10
screenshot bc11_battle
expect_no_log "AnimalFaceStateFrame"
expect_no_log "SoundSurround"
expect_no_log "not found or not preloaded"
exit 0
)";

// Lines no run of the decorations may log.
const char* const kDecorationsQuietLines[] = {"AnimalFaceStateFrame", "SoundSurround",
                                              "not found or not preloaded"};

std::unique_ptr<BattleScenario> DecorationsScenario() {
  auto scenario = std::make_unique<BattleScenario>();
  testpeer::LobbyScenario::LobbyKnobs lobby;
  lobby.enterAtOnce = true;
  scenario->SetKnobs(lobby);
  BattleScenario::BattleKnobs battle;
  battle.startAtOnce = true;
  scenario->SetKnobs(battle);
  // After the lobby knobs: the variant adds the pets flag to them.
  EXPECT_TRUE(scenario->UseVariant(testpeer::kDecorationsVariant));
  return scenario;
}

// Pixels of the pet's sandy fur (0xD69646, a colour no other picture of the battle map uses) in the
// screenshot, within and beyond the radius around the window's centre; {-1, -1} when the file does not read.
struct PetFurCount {
  int32_t near = -1;
  int32_t far = -1;
};

PetFurCount CountPetFur(const std::string& path, int32_t radius) {
  PetFurCount count;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return count;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (surface == nullptr) return count;
  count = {0, 0};
  const int64_t cx = surface->w / 2;
  const int64_t cy = surface->h / 2;
  const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
  for (int32_t y = 0; y < surface->h; ++y) {
    for (int32_t x = 0; x < surface->w; ++x) {
      const uint8_t* p = pixels + y * surface->pitch + x * 4;
      if (std::abs(p[0] - 0xD6) > 6 || std::abs(p[1] - 0x96) > 6 || std::abs(p[2] - 0x46) > 6) continue;
      const int64_t dx = x - cx;
      const int64_t dy = y - cy;
      if (dx * dx + dy * dy <= int64_t{radius} * radius)
        ++count.near;
      else
        ++count.far;
    }
  }
  SDL_FreeSurface(surface);
  return count;
}

TEST(E2eBattleDecorationsGl, ThePetWalksBesideTheOwnUnitWithoutRequestsOrWarnings) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(DecorationsScenario());
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kDecorationsScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  ASSERT_TRUE(run.HasArtifact("bc11_battle.png"));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  // The first 511 centred the view on the own unit; the enemy stands about 140 px from it. The wait saw both
  // pets rest less than four cells (at most 151 px) from their owners, their fur up to 39 px above their
  // cells, and a restless pet walks only to cells within two of its owner: every fur pixel lies within
  // 140 + 151 + 39 = 330 px of the centre.
  const PetFurCount fur = CountPetFur(run.Artifacts() + "/bc11_battle.png", 340);
  EXPECT_GT(fur.near, 0);
  EXPECT_EQ(fur.far, 0);

  // The birds' map lies on concrete: more than a tenth of the window (1280 × 1024) shows it.
  EXPECT_GT(CountGroundPixels(run.Artifacts() + "/bc11_battle.png"), 131072);

  // Decorations send nothing.
  for (const testpeer::JournalEntry& entry : run.Journal("game")) {
    if (entry.keepAlive || !entry.id) continue;
    EXPECT_TRUE(*entry.id < 500 || *entry.id > 528) << "battle request " << *entry.id;
  }
  const std::string log = run.StorageText("game.txt");
  for (const char* line : kDecorationsQuietLines) EXPECT_EQ(log.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace qlx::test::e2e_battle_decorations_test
