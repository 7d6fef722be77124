#pragma once

#include <gtest/gtest.h>

#include <string>

#include "client/net/GameClient.h"
#include "tests/client/net/SignInFixture.h"
#include "tests/support/RecordingLogTarget.h"
#include "tools/testpeer/BattleScenario.h"

namespace qlx::test {

// Signs the in-process client in to the battle scenario's peer, set to send the lobby and the battle start
// without requests in the given variant, and waits for the battle start.
inline void SignInToBattleStart(testpeer::BattleScenario& scenario, const std::string& variant,
                                const RecordingLogTarget& log) {
  ASSERT_TRUE(scenario.IsListening());
  testpeer::LobbyScenario::LobbyKnobs lobby;
  lobby.enterAtOnce = true;
  scenario.SetKnobs(lobby);
  testpeer::BattleScenario::BattleKnobs start;
  start.startAtOnce = true;
  scenario.SetKnobs(start);
  ASSERT_TRUE(scenario.UseVariant(variant));
  UseTestStorageFolder();
  ASSERT_NO_FATAL_FAILURE(LogInToPeer(scenario.AuthPort()));
  GameClient::Instance().EnterGameServerByNick(testpeer::LobbyScenario::kPlayerNick, 1);
  ASSERT_TRUE(PumpTasksUntil([&] { return log.HasLineWith(" <-- event: 505,"); }));
}

}  // namespace qlx::test
