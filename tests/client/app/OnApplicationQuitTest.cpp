#include "client/app/OnApplicationQuit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/net/GameClient.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx {
namespace {

TEST(OnApplicationQuit, DisconnectsLogsTheTrafficAndLetsTheShutDownGoOn) {
  // The client's construction logs its link handlers' registration first.
  GameClient::Instance();
  auto log = AttachRecordingLog();
  EXPECT_TRUE(OnApplicationQuit());
  EXPECT_FALSE(GameClient::Instance().IsConnected());
  EXPECT_EQ(log->Texts(), (std::vector<std::string>{"Incoming data size: 0", "Outcoming data size: 0"}));
}

}  // namespace
}  // namespace qlx
