/*
 * Holds the lobby's layout arithmetic and its decisions on what to show, as functions that work
 * from their arguments alone and hand back a result for the caller to apply. Coordinates have
 * their origin in the window's middle with y growing downwards, so the left edge is -reference.x /
 * 2 and the top -reference.y / 2. The grid functions share one row height, and the page functions
 * compare the room of the present window with that of a 1024 x 768 one. The remaining functions
 * turn levels, flags and times into visibility, popups and rebuild lists.
 */
#include "client/lobby/LobbyRules.h"

#include <algorithm>
#include <cmath>

#include "client/settings/UserConfigSettings.h"
#include "engine/core/text/TextConversion.h"

namespace qlx {

namespace {

constexpr float kRowHeight = 17.0f;
// Half slots, because the strip steps once before placing a button and once after it, which puts
// the button in the middle of its slot.
constexpr float kCurrentTabHalfSlot = 84.0f;
constexpr float kTabHalfSlot = 27.0f;
constexpr float kTabSlot = 54.0f;
constexpr float kTabTop = 30.0f;
constexpr int32_t kTutorialTab = 0;
constexpr int32_t kMarketPrivilege = 0x80;
constexpr uint16_t kMarketBarred = 0x1000;
constexpr uint8_t kMarketAccount = 0x02;
// The message list's horizontal scroll bar below it: 2 pixels off, 16 high, 2 more to the input row.
constexpr float kChatBarRoom = 20.0f;
constexpr int32_t kClanCreationLevel = 5;
// The pages' room: from the left edge to the player lists' ground (802 wide in the 1024 window), from the
// line under the tabs (50 below the top) to the chat's tab row (56 below the middle).
constexpr float kPageRoomRightMargin = 222.0f;
constexpr float kPageRoomTop = 50.0f;
constexpr float kPageRoomBottom = 56.0f;
constexpr float kPageWindowWidth = 1024.0f;
constexpr float kPageWindowHeight = 768.0f;

float PageRoomWidth(float windowWidth) { return windowWidth - kPageRoomRightMargin; }
// From 50 below the top to 56 below the middle: 384 - 50 + 56 = 390 at a height of 768.
float PageRoomHeight(float windowHeight) { return windowHeight / 2.0f - kPageRoomTop + kPageRoomBottom; }

bool IsTab(int32_t tab) { return tab >= 0 && tab < kLobbyTabCount; }

}  // namespace

LobbyTabLayout LayoutLobbyTabs(const Vector2f& reference, float z,
                               const std::array<bool, kLobbyTabCount>& visible, int32_t currentTab,
                               const std::array<std::u16string, kLobbyTabCount>& icons,
                               const std::array<std::u16string, kLobbyTabCount>& titles) {
  LobbyTabLayout layout;
  layout.currentTab = currentTab;
  // The range test must come first, since currentTab indexes the array right after it. With no tab
  // visible the loop finds nothing and the asked value stays, even one out of range.
  if (!IsTab(currentTab) || !visible[static_cast<size_t>(currentTab)]) {
    for (int32_t i = 0; i < kLobbyTabCount; ++i) {
      if (visible[static_cast<size_t>(i)]) {
        layout.currentTab = i;
        break;
      }
    }
  }
  float x = -reference.x / 2.0f;
  const float y = kTabTop - reference.y / 2.0f;
  int32_t shown = 0;
  for (int32_t i = 0; i < kLobbyTabCount; ++i) {
    const auto index = static_cast<size_t>(i);
    LobbyTabPlacement& tab = layout.tabs[index];
    const bool current = i == layout.currentTab;
    // Set ahead of the skip below, so hidden tabs get their page and button flags too; only
    // position, caption and hint keep their defaults.
    tab.pageVisible = current;
    tab.buttonEnabled = !current;
    if (!visible[index]) continue;
    ++shown;
    const float step = current ? kCurrentTabHalfSlot : kTabHalfSlot;
    // In a 1024 window with tab 0 current, its centre is -512 + 84 = -428, the slot ends at -344,
    // and the next visible button is centred at -317.
    x += step;
    tab.caption = current ? icons[index] + titles[index] : icons[index];
    if (!current)
      tab.hint = titles[index].substr(std::min(titles[index].find_first_not_of(u' '), titles[index].size()));
    tab.position = Vector3f(x, y, z);
    x += step;
  }
  // The strip's right end, one wide slot plus a narrow one for every other shown tab: three tabs
  // at 1024 give 168 - 512 + 108 = -236, where the loop's x also stops.
  const float x0 = 168.0f - reference.x / 2.0f + static_cast<float>(shown - 1) * kTabSlot;
  layout.marketButton = Vector3f(x0 + 35.0f, y - 5.0f, -1.0f);
  layout.hline = Vector3f(x0, y + 20.0f, -0.1f);
  return layout;
}

int32_t LobbyRowsFor(float length) { return static_cast<int32_t>(std::floor(length / kRowHeight + 0.5f)); }

LobbyGridGeometry PlayerListGeometry(const Vector2f& reference) {
  LobbyGridGeometry geometry;
  geometry.cellWidth = 180.0f;
  geometry.height = reference.y - 152.0f;
  // At a height of 768 this is 616 / 17 = 36.2, so 36 rows.
  geometry.rows = LobbyRowsFor(geometry.height);
  geometry.position = Vector3f(-30.0f, 0.0f, -1.0f);
  return geometry;
}

LobbyGridGeometry RankGridGeometry(const Vector2f& reference) {
  LobbyGridGeometry geometry;
  geometry.cellWidth = reference.x - 320.0f;
  geometry.height = reference.y / 2.0f - 55.0f;
  geometry.rows = LobbyRowsFor(geometry.height);
  // Half the height is taken off the centre, so the lower edge stays at 57 and a taller window
  // extends the table upwards.
  geometry.position = Vector3f(-99.0f, 57.0f - geometry.height / 2.0f, -1.0f);
  return geometry;
}

LobbyGridGeometry GameListGeometry(const Vector2f& reference) {
  LobbyGridGeometry geometry;
  geometry.cellWidth = reference.x - 290.0f;
  geometry.height = reference.y / 2.0f - 55.0f;
  // Only whole rows that fit: a grid grows about its middle, so a rounded-up row would lift its top onto the
  // heading above it.
  geometry.rows = static_cast<int32_t>(std::floor(geometry.height / kRowHeight));
  geometry.position = Vector3f(-125.0f, 43.0f - geometry.height / 2.0f, -1.0f);
  return geometry;
}

LobbyChatGeometry ChatGeometry(const Vector2f& reference) {
  LobbyChatGeometry geometry;
  geometry.messages = Vector2f(reference.x - 290.0f, reference.y / 2.0f - 136.0f - kChatBarRoom);
  // The room for the scroll bar comes off the bottom alone; a height smaller by 20 about a centre
  // raised by 10 leaves the top where it was.
  geometry.messagesLift = kChatBarRoom / 2.0f;
  geometry.inputWidth = reference.x - 470.0f;
  return geometry;
}

Vector2f LocationMapSize(const Vector2f& reference) {
  return Vector2f(reference.x - 290.0f, reference.y / 2.0f - 6.0f);
}

// At 1280 x 1024 the factors are 1058 / 802, about 1.32, and 518 / 390, about 1.33. The lower
// limit of 1 means pages are never squeezed in a smaller window.
LobbyPageSpread PageSpreadFor(const Vector2f& reference) {
  return LobbyPageSpread{std::max(1.0f, PageRoomWidth(reference.x) / PageRoomWidth(kPageWindowWidth)),
                         std::max(1.0f, PageRoomHeight(reference.y) / PageRoomHeight(kPageWindowHeight))};
}

// Scales the distance from the room's left edge and top, not from the middle. At 1280 x 1024, an x
// of -100 lies 540 from the left edge and becomes 72; a yAt768 of 20 lies 354 below the room's top
// and becomes 8.
Vector2f SpreadPageCentre(const Vector2f& reference, const Vector2f& at, float yAt768) {
  const LobbyPageSpread spread = PageSpreadFor(reference);
  const float left = -reference.x / 2.0f;
  // Whole pixels, as the layout gives them.
  Vector2f centre(std::round(left + (at.x - left) * spread.x), at.y);
  // Up to 768 high, yAt768 is ignored and at.y passes through unrounded; x is rounded in every
  // window.
  if (reference.y > kPageWindowHeight) {
    const float top768 = kPageRoomTop - kPageWindowHeight / 2.0f;
    centre.y = std::round(kPageRoomTop - reference.y / 2.0f + (yAt768 - top768) * spread.y);
  }
  return centre;
}

LobbyPopup ChooseLobbyPopup(const LobbyPopupState& state) {
  // These conditions hold back every popup, a pending prize included; a previousLevel of 0
  // therefore never counts as a level gained.
  if (state.previousLevel == 0 || !state.hasPlayer || !state.lobbyOnTop) return LobbyPopup::kNone;
  // The order is the priority: a prize hides a level gain, and a level gain hides the tournament
  // time popup.
  if (state.prizePending) return LobbyPopup::kReward;
  if (state.previousLevel < state.playerLevel) return LobbyPopup::kLevelup;
  if (state.tournamentState == 3 && state.tournamentTimeMask == 0) return LobbyPopup::kTourTime;
  return LobbyPopup::kNone;
}

// The gap must be exceeded: a dirty list last rebuilt at 10000 is due at 12501, not at 12500. Only
// the choice is made here; the dirty flags and times are read and left as they are.
std::array<bool, kPlayerListCount> PlayerListsToRebuild(
    bool force, const std::array<bool, kPlayerListCount>& dirty,
    const std::array<int64_t, kPlayerListCount>& lastRebuild, int64_t now) {
  std::array<bool, kPlayerListCount> rebuild{};
  for (size_t i = 0; i < rebuild.size(); ++i)
    rebuild[i] = force || (dirty[i] && now > lastRebuild[i] + kPlayerListRebuildGapMs);
  return rebuild;
}

std::array<bool, kLobbyTabCount> TabVisibility(const std::array<bool, kLobbyTabCount>& layout,
                                               int32_t tutorialLevel, int32_t playerLevel) {
  std::array<bool, kLobbyTabCount> visible = layout;
  const bool tutorialDone = tutorialLevel >= 1;
  // Tested for exactly 0, so a negative counter shows neither this tab nor those that need the
  // tutorial done.
  visible[kTutorialTab] = tutorialLevel == 0;
  visible[kLobbyTabGameList] = tutorialDone;
  visible[kLobbyTabNewGame] = tutorialDone;
  visible[kLobbyTabLocation] = tutorialDone;
  visible[kLobbyTabRatings] = playerLevel > 2;
  return visible;
}

AreaTabs AreaTabVisibility(int32_t tutorialLevel, bool hasOutpost) {
  // Here a negative counter counts as still in the tutorial. The outpost tab does not depend on
  // the tutorial at all.
  const bool inTutorial = tutorialLevel < 1;
  const bool offered = !inTutorial && !hasOutpost;
  return AreaTabs{offered, offered, hasOutpost};
}

GameParamsHeader NewGameFormFrom(const UserConfigSettings& settings, int32_t playerLevel) {
  GameParamsHeader form;
  form.text = Utf8ToWide(settings.gameTitle);
  form.gameType = settings.gameType;
  form.turnTime = settings.timeout;
  form.levelMin = settings.levelMin;
  form.levelMax = settings.levelMax;
  // Runs last, once the stored values are in the form. The clamp comes before the narrowing cast,
  // so a level of 300 becomes 127 and does not wrap to 44.
  form.Validate(static_cast<int8_t>(std::clamp(playerLevel, 0, 127)));
  return form;
}

// The privilege stands in for the level only; it lifts neither the account condition nor the bar.
bool ShowsMarketButton(uint8_t accountFlags, uint16_t playerFlags, int32_t playerLevel,
                       int32_t marketMinLevel) {
  return (accountFlags & kMarketAccount) != 0 && (playerFlags & kMarketBarred) == 0 &&
         ((playerFlags & kMarketPrivilege) != 0 || playerLevel >= marketMinLevel);
}

CreateClanButtonState CreateClanButtonFor(int32_t clanId, int32_t playerLevel, int32_t creationAbility) {
  // The two flags are independent, so a button that is not visible can still be marked enabled.
  return CreateClanButtonState{clanId == 0 && playerLevel >= kClanCreationLevel, creationAbility > 0};
}

}  // namespace qlx
