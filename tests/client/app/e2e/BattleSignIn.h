#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/StartVariant.h"

namespace qlx::test {

// The sign-in typed on a launcher start without login, then the first nick: with the peer's battle
// variants the lobby and the battle follow without a request. Scripts whose battle opens with another
// screen over the battle screen (exchange, tutorial hints) start with it and wait for that screen.
inline constexpr char kSignInToBattleStart[] = R"(timeout 20000
wait_top LoginScreen 40000
click editlogin_holder
type "tester01"
click editpassword_holder
type "Pa55-fixture"
wait loginbutton enabled == true
click loginbutton
wait nicklist items >= 1
click nicklist#0
click selnickokbtn
)";

// The same, then the battle screen on top. Battle scripts start with it.
inline const std::string kSignInToBattle = std::string(kSignInToBattleStart) + "wait_top GameScreen 40000\n";

// The peer's start variant with the lobby entered and the battle started at once, as the sign-in above
// expects.
inline std::unique_ptr<testpeer::BattleScenario> BattleAtOnce() {
  auto scenario = std::make_unique<testpeer::BattleScenario>();
  EXPECT_TRUE(scenario->UseVariant(testpeer::kStartVariant));
  testpeer::LobbyScenario::LobbyKnobs lobby;
  lobby.enterAtOnce = true;
  scenario->SetKnobs(lobby);
  testpeer::BattleScenario::BattleKnobs battle;
  battle.startAtOnce = true;
  scenario->SetKnobs(battle);
  return scenario;
}

}  // namespace qlx::test
