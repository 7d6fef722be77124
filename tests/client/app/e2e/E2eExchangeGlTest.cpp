#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/client/app/e2e/BattleSignIn.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/ExchangeVariant.h"

namespace qlx::test::e2e_exchange_test {
namespace {

using testpeer::BattleScenario;

// From the login into the battle; the chest opens; the first rifle is dropped on the unit's first cell; the
// open chest stays on the map.
const std::string kExchangeScript = std::string(R"(# The exchange with the chest.
)") + kSignInToBattleStart + R"(wait @battle running == true 40000
wait_top ChangeStuffScreen 10000
expect leftcountvalue text ~ "/"
expect rightcountvalue text ~ "/5"
expect leftweightlabel text == "Weight:"
expect leftcountlabel text == "Items:"
expect rightweightlabel text == "Weight:"
expect rightcountlabel text == "Items:"
dump bc13_exchange_before
drag ChangeStuffScreen/rightframe#0 ChangeStuffScreen/leftframe#0
screenshot bc13_exchange
click okbutton
wait_top GameScreen
expect @battle item[1].state == 2
frames 30
screenshot bc13_after
exit 0
)";

// The exchange the client sends: unit 7701; its backpack (capacity 20) with the first rifle 9101 where it was
// dropped, before the unit's weapon 9001; the chest (map item 1, capacity 5) with the two others. Every item:
// count 1, durability 150.
const char kExchangeBody[] =
    "15 1E 00 00 00 00 00 00 "  // unit 7701
    "15 1E 00 00 00 00 00 00 14 00 02 00 "
    "8D 23 00 00 00 00 00 00 51 C3 01 00 96 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "29 23 00 00 00 00 00 00 51 C3 01 00 96 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "01 00 00 00 00 00 00 00 05 00 02 00 "
    "8E 23 00 00 00 00 00 00 51 C3 01 00 96 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "8F 23 00 00 00 00 00 00 51 C3 01 00 96 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

std::unique_ptr<BattleScenario> ExchangeScenario() {
  auto scenario = std::make_unique<BattleScenario>();
  EXPECT_TRUE(scenario->UseVariant(testpeer::kExchangeVariant));
  testpeer::LobbyScenario::LobbyKnobs lobby;
  lobby.enterAtOnce = true;
  scenario->SetKnobs(lobby);
  BattleScenario::BattleKnobs battle;
  battle.startAtOnce = true;
  scenario->SetKnobs(battle);
  return scenario;
}

TEST(E2eExchangeGl, MovesARifleFromTheChestAndSendsTheExchange) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(ExchangeScenario());
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kExchangeScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  EXPECT_TRUE(run.HasArtifact("bc13_exchange.png"));
  EXPECT_TRUE(run.HasArtifact("bc13_after.png"));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  std::vector<std::string> exchanges;
  for (const testpeer::JournalEntry& entry : run.Journal("game")) {
    if (!entry.keepAlive && entry.id && *entry.id == 516) exchanges.push_back(entry.bodyHex);
  }
  EXPECT_EQ(exchanges, std::vector<std::string>{kExchangeBody});
}

}  // namespace
}  // namespace qlx::test::e2e_exchange_test
