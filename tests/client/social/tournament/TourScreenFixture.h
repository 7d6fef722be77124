/*
 * Gives tests a client that holds a tournament at a fixed clock, with helpers to push a screen,
 * look up its components by path and run frames until it closes. SetUp builds on the chat fixture,
 * whose clock and script the helpers use. The client and the test share one tournament object, so
 * a test can change it before pushing a screen and read back what the screen wrote to it.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/net/GameClient.h"
#include "client/net/chat/SendSay.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "game/model/Tournament.h"
#include "tests/client/net/chat/ChatSendFixture.h"

namespace qlx::test {

// The tournament screens signed in to the loopback peer: the game client holds a tournament, the local
// time is 15/12/2026 10:30:00 (offset 0).
class TourScreenFixture : public ChatSendFixture {
 protected:
  static constexpr uint64_t kNow = 134418042000000000;  // 15/12/2026 10:30:00

  void SetUp() override {
    ChatSendFixture::SetUp();
    clock->SetFileTime(kNow, 0);
    tournament = MakeIntrusive<Tournament>();
    Client().SetTournament(tournament);
  }
  void TearDown() override {
    Client().SetTournament(nullptr);
    ChatSendFixture::TearDown();
  }

  template <typename ScreenType>
  IntrusivePtr<ScreenType> PushScreen() {
    auto pushed = MakeIntrusive<ScreenType>();
    GUIManager::Instance().PushScreen(pushed, 0, true);
    script->Idle();
    return pushed;
  }
  // Walks the path one name at a time, so "tour_level/value" looks for value beneath tour_level. A
  // name that isn't found ends the walk with null.
  static IntrusivePtr<GUIComponent> Find(const IntrusivePtr<GUIScreen>& on, const std::string& path) {
    IntrusivePtr<GUIComponent> at = on->GetRoot();
    size_t from = 0;
    while (at && from <= path.size()) {
      const size_t slash = path.find('/', from);
      // After the last slash, npos minus from reaches past the end, and substr cuts it to the rest
      // of the path.
      at = at->FindComponent(path.substr(from, slash - from), true);
      if (slash == std::string::npos) break;
      from = slash + 1;
    }
    return at;
  }
  static std::string ValueOf(const IntrusivePtr<GUIScreen>& on, const std::string& row) {
    const IntrusivePtr<GUIComponent> value = Find(on, row + "/value");
    return value ? WideToUtf8(value->GetCaption()) : std::string("<missing>");
  }
  // Runs frames until no screen of the name is left (at most 100).
  void RunUntilGone(const std::string& name) {
    for (int32_t i = 0; i < 100 && GUIManager::Instance().FindScreen(name); ++i) script->Idle();
  }
  bool Open(const std::string& name) const {
    return static_cast<bool>(GUIManager::Instance().FindScreen(name));
  }

  IntrusivePtr<Tournament> tournament;
};

}  // namespace qlx::test
