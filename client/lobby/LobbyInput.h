#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class LocationArea;
class LocationScreen;
class Player;

// What a click on a global map area does.
enum class GlobalMapClick : int32_t {
  kNothing,        // no area, or the player's own
  kEnter,          // request the change of area
  kOutpostClosed,  // an outpost that opens later
  kCannotEnter,
};

// The click outcome for an area; the server time decides an outpost's opening.
GlobalMapClick GlobalMapClickOf(const LocationArea* area, const IntrusivePtr<Player>& player,
                                int16_t currentArea, int64_t serverNow);

// The help text of a lobby tab and the settings flag that records it was shown; null key for a tab without
// help.
struct LobbyTabHelp {
  const char16_t* key = nullptr;
  int32_t flag = -1;  // index into the screen description flags
};
LobbyTabHelp LobbyTabHelpOf(int32_t tab);

// The lobby's per-frame input hook after the screen's own input pass: the welcome, the tabs' appear effect
// and help, Return, the lists' refresh, the attention star, the game tips, the market flash and the global
// map. Its values live in LobbyInputHook.
class LobbyInput {
 public:
  static constexpr const char* kSheetAppears = "/-object/effect/gui/sheetappears.xml";
  static constexpr const char* kStar = "/-object/effect/gui/star.xml";
  static constexpr int32_t kEffectLayer = 50;
  static constexpr uint32_t kFlashColour = 0xAA00FF00u;
  static constexpr uint32_t kFlashFaded = 0x0000FF00u;
  static constexpr int64_t kFlashMs = 500;

  explicit LobbyInput(LocationScreen& screen) : screen_(screen) {}

  void ProcessInput();
  // When the lobby is the top screen again.
  void OnActivate();

 private:
  void Sample();
  void CheckWelcome();
  void RecordTabs(bool effects);
  void ShowTabHelp();
  void ShowStar(int64_t now);
  void ShowGameTip(int64_t now);
  void FlashMarket(int64_t now);
  // The location page's map: drag, click into an area, hover, then the view's update.
  void ProcessGlobalMap();

  LocationScreen& screen_;
};
}  // namespace qlx
