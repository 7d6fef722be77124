#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/lobby/LobbyTables.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"
#include "game/model/GameParamsHeader.h"

namespace qlx {

struct UserConfigSettings;

// The lobby's tab strip for one layout pass.
struct LobbyTabPlacement {
  bool pageVisible = false;
  bool buttonEnabled = true;
  // Only for a visible button.
  Vector3f position;
  std::u16string caption;
  // An icon-only tab names itself in its hint: its title without leading blanks.
  std::u16string hint;
};
struct LobbyTabLayout {
  // The tab the pass made current: the one asked, else the first visible, else the one asked as it was.
  int32_t currentTab = -1;
  std::array<LobbyTabPlacement, kLobbyTabCount> tabs;
  Vector3f marketButton;
  Vector3f hline;
};
// Lays the visible buttons out from the window's left edge, the current one in a slot of 168 and the others
// in slots of 54, 30 pixels below the top at the z of tab button 0; the current tab's caption is its icon and
// title, the others' their icon.
LobbyTabLayout LayoutLobbyTabs(const Vector2f& reference, float z,
                               const std::array<bool, kLobbyTabCount>& visible, int32_t currentTab,
                               const std::array<std::u16string, kLobbyTabCount>& icons,
                               const std::array<std::u16string, kLobbyTabCount>& titles);

// A grid the lobby makes in code: its cells and where it sits in its parent.
struct LobbyGridGeometry {
  float cellWidth = 0.0f;
  float height = 0.0f;
  int32_t rows = 0;
  Vector3f position;
};
// floor(length / 17 + 0.5): the rows of 17 pixels a length holds, rounded.
int32_t LobbyRowsFor(float length);
// The four player lists: 180 wide, rows for the window height less 152.
LobbyGridGeometry PlayerListGeometry(const Vector2f& reference);
// A rank table: the window width less 320, half the window height less 55.
LobbyGridGeometry RankGridGeometry(const Vector2f& reference);
// The game list: the window width less 290, half the window height less 55.
LobbyGridGeometry GameListGeometry(const Vector2f& reference);

// The chat below the game list: the message list as wide as the game list, from 80 below the window's middle
// to 76 above its bottom, so that its horizontal scroll bar (16 high, 2 below it) stays above the input row;
// its centre rises by `messagesLift` from the layout's to keep its top. The input line, from the left edge,
// leaves room for the four chat buttons on its right.
struct LobbyChatGeometry {
  Vector2f messages;
  float messagesLift = 0.0f;
  float inputWidth = 0.0f;
};
LobbyChatGeometry ChatGeometry(const Vector2f& reference);
// The map view of the location page: as wide as the game list, from below the tabs to above the chat tabs.
Vector2f LocationMapSize(const Vector2f& reference);

// The pages laid out for the 1024 x 768 window (units, clan, outpost, new game) and the larger room a larger
// window gives them: from the window's left edge to the player lists, from below the tabs to the chat's tab
// row. Distances from the room's left edge and top grow by these factors; each is 1 where the window gives
// no more room than 1024 x 768, so that 1024 x 600 keeps the layout as it stands.
struct LobbyPageSpread {
  float x = 1.0f;
  float y = 1.0f;

  bool operator==(const LobbyPageSpread&) const = default;
};
LobbyPageSpread PageSpreadFor(const Vector2f& reference);
// A page's centre: `at` as the layout places it in this window, `yAt768` its height in the 1024 x 768 one.
// Windows up to 768 high keep the layout's height; taller ones hold the page as far below the tabs as it
// stands at 768, times the spread.
Vector2f SpreadPageCentre(const Vector2f& reference, const Vector2f& at, float yAt768);

// The popup the lobby's frame opens, the first that applies.
enum class LobbyPopup { kNone, kReward, kLevelup, kTourTime };
struct LobbyPopupState {
  int32_t previousLevel = 0;
  bool hasPlayer = false;
  int32_t playerLevel = 0;
  bool lobbyOnTop = false;
  bool prizePending = false;
  int32_t tournamentState = 0;  // the own participation's state
  uint8_t tournamentTimeMask = 0;
};
LobbyPopup ChooseLobbyPopup(const LobbyPopupState& state);

// The player lists to rebuild at now (ms): every list when forced, else a dirty one whose last rebuild lies
// more than 2500 ms back.
inline constexpr int64_t kPlayerListRebuildGapMs = 2500;
std::array<bool, kPlayerListCount> PlayerListsToRebuild(
    bool force, const std::array<bool, kPlayerListCount>& dirty,
    const std::array<int64_t, kPlayerListCount>& lastRebuild, int64_t now);

// The tab buttons at construction: the tutorial tab before the tutorial is done (counter 0), the game-list,
// new-game and location tabs after it, the ratings above level 2; the others as the layout has them.
std::array<bool, kLobbyTabCount> TabVisibility(const std::array<bool, kLobbyTabCount>& layout,
                                               int32_t tutorialLevel, int32_t playerLevel);
// The tabs an area offers: game list and new game outside the tutorial and outposts, the outpost tab in one.
struct AreaTabs {
  bool gameList = false;
  bool newGame = false;
  bool outpost = false;

  bool operator==(const AreaTabs&) const = default;
};
AreaTabs AreaTabVisibility(int32_t tutorialLevel, bool hasOutpost);

// The new-game form from the stored settings, validated for the player's level.
GameParamsHeader NewGameFormFrom(const UserConfigSettings& settings, int32_t playerLevel);

// The market button: the account may trade (0x02), the player is not barred (0x1000), and either has the
// privilege (0x80) or has reached the market's level.
bool ShowsMarketButton(uint8_t accountFlags, uint16_t playerFlags, int32_t playerLevel,
                       int32_t marketMinLevel);

// The clan creation button: shown without a clan from level 5, enabled with the creation ability.
struct CreateClanButtonState {
  bool visible = false;
  bool enabled = false;

  bool operator==(const CreateClanButtonState&) const = default;
};
CreateClanButtonState CreateClanButtonFor(int32_t clanId, int32_t playerLevel, int32_t creationAbility);

}  // namespace qlx
