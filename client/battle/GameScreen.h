#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleHud.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class BattleCommands;
class GUIBaseObject;
class GUIEditBox;
class GameUnit;
class SceneNode;

// The battle screen, named "GameScreen": the mini map with the visible area, the turn and battle timers,
// the countdown of the own turn's last seconds, a centred banner, a message feed, the battle chat, and
// the input pass that turns the mouse and the keyboard into battle commands.
class GameScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "GameScreen";
  static constexpr const char* kLayout = "/-gui/gamescreen.xml";

  // Null commands: the battle session's.
  explicit GameScreen(std::shared_ptr<BattleCommands> commands = nullptr,
                      const std::string& layout = kLayout);
  ~GameScreen() override;

  void Update() override;
  // The input pass: the GUI pass first, then the battle's.
  void ProcessInput() override { HandleInput(); }
  void HandleInput();

  // An empty text shows nothing; a new banner replaces the one still shown. The banner stands in the
  // window's middle, or as near to it as it can without covering a bubble or the selected unit.
  void ShowBanner(const std::u16string& text, int32_t delayMs);
  // Puts a node of the texts over the controls on the screen's layer, nearer than the controls: a screen
  // pushed above the battle screen covers it.
  void PlaceOverControls(SceneNode& node) const;
  // One line of the message feed; nothing for an empty text or while the chat panel is shown.
  void ShowGameMessage(const std::u16string& text);
  // Enables the end-turn button on the own turn and the cinema otherwise, and disables the other.
  void SetTurnState(bool ownTurn);
  // Takes the node (null: none) as the mini map, with the view rectangle; nothing once one is taken or
  // while the map has no cells. The mini-map step offers it the battle map's copy.
  void TakeMinimapNode(const IntrusivePtr<SceneNode>& node);
  CellPoint MinimapPointToCell(Vector2f point) const;
  // True when map clicks at the pointer position must be ignored: the lower left corner, a component, the box
  // around the weapon cluster's controls in the lower right, another screen's blocking area.
  bool IsPointerOverPanels() const;
  void ToggleChat();

  // The unit panels; their contents come with the panel rules.
  // Shows the unit (null: none) in the unit panels.
  void SetCurrentUnit(const IntrusivePtr<GameUnit>& unit);
  void ShowActionPoints(const IntrusivePtr<GameUnit>& unit, int32_t mode, int32_t cost);
  void UpdatePlayerList();
  void UpdateClanBonusPanel();
  // Slides the second-weapon frame up (show) or down and previews the switch cost.
  void ShowSwapWeaponHint(bool show);

  // Handlers; the sender's screen is the battle screen.
  static void OnChatButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnChatPanelShown(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  // The close buttons of the chat log and of the input line: both go, the typed line with them.
  static void OnCloseChat(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnBonusPanelClose(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnCancelButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnMenuButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnEndTurnButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnEndTurnConfirmed(const IntrusivePtr<GUIScreen>& popup);
  static void OnFlagButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnNextUnitButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnInventoryButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnSwapWeaponButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnWeaponSlot(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnSwapWeaponMouseIn(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnSwapWeaponMouseOut(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnToolbarButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnToolbarButtonHover(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  // The pointer left a toolbar button: its cost label goes.
  static void OnToolbarButtonLeave(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnKamikazeConfirmed(const IntrusivePtr<GUIScreen>& popup);
  // The sender's tag is the clan feature index.
  static void OnClanFeatureButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

  BattleHud hud;
  Vector2f pointerPosition{0.0f, 0.0f};
  IntrusivePtr<GUIComponent> debugLabel;
  IntrusivePtr<GUIComponent> restTimerLabel;
  CellPoint minimapCell{-1, -1};
  IntrusivePtr<GUIComponent> chatButton;
  IntrusivePtr<GUIComponent> chatPanel;
  IntrusivePtr<GUIComponent> flagButton;
  IntrusivePtr<GUIComponent> clanBonusPanel;
  IntrusivePtr<GUIBaseObject> chatTabs;
  IntrusivePtr<GUIBaseObject> messageList;
  IntrusivePtr<GUIEditBox> chatEdit;
  // Milliseconds of battle left; the turn packet writes it.
  int64_t restTimeMs = 0;
  bool sayToAll = true;
  // System timer ms.
  int64_t lastTurnTick = 0;
  int64_t lastMinimapTick = 0;
  int64_t lastRestTick = 0;
  int32_t messageCount = 0;
  Vector3f minimapOrigin;
  // Left, right, top, bottom.
  float scrollBox[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  std::vector<std::u16string> playerLines;
  int32_t turnLineIndex = -1;
  IntrusivePtr<SceneNode> messageFeed;
  // The beginner hints: inventory, weapon switch, finish turn, action points; each a bubble holder
  // (MakeMarkBubble) or nothing.
  std::array<IntrusivePtr<SceneNode>, 4> beginnerHints;
  // The last banner while it lives, and its size at full scale.
  IntrusivePtr<SceneNode> banner;
  Vector2f bannerSize{0.0f, 0.0f};

 private:
  void FindComponents();
  void AttachChat();
  void UpdateMinimap();
  void UpdateTurnTimer(int64_t now);
  void UpdateRestTimer(int64_t now);
  // Keeps the bubbles of the map and the beginner hints inside the window, the banner off them and off the
  // selected unit, and the units' health bars off the cell readout.
  void KeepTextsInside();
  void ShowCountdown(int32_t seconds);
  bool IsInputBoxShown() const;
  void CloseChatInput();
  // The chat button's two actions.
  void SendTypedLine();
  void OpenInputBox();
  void RefreshPrompt();
  void CancelChain();

  std::shared_ptr<BattleCommands> commands_;
};

}  // namespace qlx
