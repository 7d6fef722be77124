#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/lobby/LobbyState.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "client/net/TimeSynchronizer.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "tests/client/net/chat/ChatSendFixture.h"

namespace qlx::test {

// The lobby over the sample layout, signed in to the loopback peer as "Owner1" (clan 45, level 5, past the
// tutorial); the
// local time is 15/12/2026 09:50:00 and the server's clock runs at the same time.
class LobbyPageFixture : public ChatSendFixture {
 protected:
  static constexpr uint64_t kNow = 134418018000000000;  // 15/12/2026 09:50:00
  static constexpr int64_t kTicksPerSecond = 10'000'000;

  void SetUp() override {
    ChatSendFixture::SetUp();
    clock->SetFileTime(kNow, 0);
    Client().SetTimeSynchronizer(
        MakeIntrusive<TimeSynchronizer>(static_cast<int64_t>(kNow), static_cast<int64_t>(kNow)));
    LobbyState::ResetForTest();
    // Played before: the first lobby frame opens no welcome.
    player->statistics[8] = 120;
  }
  void TearDown() override {
    lobby.reset();
    ChatSendFixture::TearDown();
  }

  // Pushes the lobby and runs its first frame.
  void OpenLobby() {
    // Past the tutorial: the units, game list and location tabs are offered.
    player->counters[2] = 2;
    lobby = MakeIntrusive<LocationScreen>();
    GUIManager::Instance().PushScreen(lobby, 0, true);
    script->Idle();
    ASSERT_TRUE(lobby->IsLoaded());
  }
  IntrusivePtr<GUIComponent> Get(const std::string& name) const { return lobby->GetComponent(name); }
  bool Shown(const std::string& name) const {
    const IntrusivePtr<GUIComponent> found = Get(name);
    return found && found->IsVisible();
  }
  std::u16string CaptionOf(const std::string& name) const {
    const IntrusivePtr<GUIComponent> found = Get(name);
    return found ? found->GetCaption() : u"<missing>";
  }
  // The component's place within its holder's parent.
  float PlaceX(const std::string& name) const {
    const IntrusivePtr<GUIComponent> found = Get(name);
    return found->GetPosition().x + found->GetParent()->GetPosition().x;
  }

  // The game requests the peer received since the mark as "<id>: <body hex>", fenced by the marker
  // request 103 (left out, as are keep-alives).
  std::vector<std::string> RequestsSince(size_t mark) {
    EXPECT_TRUE(SendEnterLocation(kOwnPlayerId));
    std::vector<std::string> requests;
    const bool arrived = PumpTasksUntil([&] {
      requests.clear();
      bool fenced = false;
      const std::vector<testpeer::JournalEntry> journal = scenario->Peer().Journal();
      for (size_t i = mark; i < journal.size(); ++i) {
        if (journal[i].listener != "game" || journal[i].keepAlive) continue;
        fenced = journal[i].id == 103;
        if (!fenced) requests.push_back(journal[i].IdText() + ": " + journal[i].bodyHex);
      }
      return fenced;
    });
    EXPECT_TRUE(arrived);
    return requests;
  }

  IntrusivePtr<LocationScreen> lobby;
};

}  // namespace qlx::test
