#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/lobby/LobbyTables.h"

namespace qlx {

// The lobby's state that outlives every lobby screen: the tab last selected, the tabs the current area
// offers, and the tabs' icons and titles. Reset with the singletons.
class LobbyState {
 public:
  static LobbyState& Instance();
  // Tests: a fresh state.
  static void ResetForTest();

  LobbyState();

  // LobbyCurrentTab: 0..8, -1 none; a stored value outside -1..8 counts as -1.
  int32_t GetCurrentTab() const;
  void SetCurrentTab(int32_t tab) { currentTab_ = tab; }

  // LobbyTabAvailable: the game-list, new-game and outpost tabs are offered in the current area.
  struct TabAvailable {
    bool gameList = false;
    bool newGame = false;
    bool outpost = false;
  };
  const TabAvailable& GetTabAvailable() const { return tabAvailable_; }
  void SetTabAvailable(const TabAvailable& available) { tabAvailable_ = available; }

  // LobbyTabIcons and LobbyTabTitles: the icon markup and localised title per tab.
  std::array<std::u16string, kLobbyTabCount>& TabIcons() { return tabIcons_; }
  std::array<std::u16string, kLobbyTabCount>& TabTitles() { return tabTitles_; }

  // The system-timer time (ms) of the last tournament guide opening; 0 for never.
  int64_t tourGuideOpenedAt = 0;
  // The system-timer times (ms) of the last outpost help-team request and outpost guide opening.
  int64_t helpTeamRequestedAt = 0;
  int64_t outpostGuideOpenedAt = 0;
  // The system-timer time (ms) of the clan page's clan information request still waiting; 0 for none.
  int64_t clanInfoRequestedAt = 0;
  // The server time of the map screen's last rebuild: the reference of its outpost order.
  int64_t mapServerTime = 0;

 private:
  int32_t currentTab_ = -1;
  TabAvailable tabAvailable_;
  std::array<std::u16string, kLobbyTabCount> tabIcons_;
  std::array<std::u16string, kLobbyTabCount> tabTitles_;
};

}  // namespace qlx
