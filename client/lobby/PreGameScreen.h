#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/lobby/PreGameConditions.h"
#include "client/lobby/PreGameRoom.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/screen/TransitionScreen.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/PreGamePlayerSlots.h"

namespace qlx {

class GUIComponent;
class GUIEditBox;
class GUITab;
class SceneNode;

// The room where the players of one game gather before its battle: the slots in teams, the host's
// settings, the battle signs and warnings, the chat and the ready, start, equip and leave buttons. The
// server owns the room: the screen shows each state it sends and turns every action into a request.
class PreGameScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "PreGameScreen";
  static constexpr const char* kLayout = "/-gui/pregamescreen.xml";
  static constexpr int64_t kSettingsDelayMs = 300;
  static constexpr int32_t kEnterKey = 28;

  // The layout is the room's own unless a test names another.
  PreGameScreen(const GameParamsHeader& header, const PreGamePlayerSlots& slots,
                const std::string& layout = kLayout);
  ~PreGameScreen() override;

  // Sends the settings 300 ms after the last edit and files one chat message; the first pass resumes
  // the game client.
  void Update() override;
  void ProcessInput() override;
  void OnActivate() override;

  // A state from the server, or the host's own edit.
  void UpdateGameType(const GameParamsHeader& header, const PreGamePlayerSlots& slots);
  void UpdateSlots();
  void ShowBattleConditions();
  void OnSlotClick(int32_t slot);
  void SetPickedSlot(int32_t slot);
  void DropPickedPlayer();
  void ApplySettingsChange();

  // What the room's handlers do.
  void OnSlotPressed(int32_t slot);
  void OnSlotReleased(int32_t slot);
  void OnSlotRightClick(int32_t slot);
  void OnKick(int32_t slot);
  void OnInfo(int32_t slot);
  void OnBan();
  void OnSay();
  void OnReady();
  void OnStart();
  void OnQuit();
  void OnEquip();
  void EditGameType(int64_t type);
  void EditTeamCount(int64_t count);
  void EditTurnTime(int64_t tag);
  void EditLevel(int64_t tag);
  void EditBalance(int64_t tag);

  const PreGameRoom& Room() const { return room_; }
  const PreGameConditionResult& Conditions() const { return conditions_; }
  int64_t PendingSettingsTime() const { return pendingSettingsTime_; }
  const IntrusivePtr<SceneNode>& DragVisual() const { return dragVisual_; }

 private:
  void Build();
  void FindControls();
  void BuildSlots();
  void BuildSettingButtons();
  void AttachChat();
  // Stretches the chat over the room right of the slots, between the settings and the bottom buttons.
  void PlaceChat();
  void UpdateSettingControls();
  void ApplySlotLook(int32_t slot);
  void ResumeClient();
  void LeaveWithoutLayout();
  // The storage screen is pushed here by the item screens' code.
  void PushUnitStorage();
  IntrusivePtr<GUIComponent> Find(const std::string& name) const;

  PreGameRoom room_;
  PreGameConditionResult conditions_;
  IntrusivePtr<GUIComponent> balanceTitle_;
  std::array<IntrusivePtr<GUIComponent>, 2> balanceButtons_;
  IntrusivePtr<GUIEditBox> inputBox_;
  IntrusivePtr<GUIEditBox> messageList_;
  IntrusivePtr<GUITab> chatTabs_;
  IntrusivePtr<GUIComponent> sayButton_;
  IntrusivePtr<GUIComponent> unitsBackground_;
  std::array<IntrusivePtr<GUIComponent>, 4> gameTypeButtons_;
  std::array<IntrusivePtr<GUIComponent>, 10> teamCountButtons_;
  IntrusivePtr<GUIComponent> warning_;
  IntrusivePtr<GUIComponent> readyButton_;
  IntrusivePtr<GUIComponent> startButton_;
  IntrusivePtr<GUIComponent> notReadyMessage_;
  IntrusivePtr<GUIComponent> equipButton_;
  IntrusivePtr<GUIComponent> banButton_;
  std::array<IntrusivePtr<GUIComponent>, 4> signs_;
  std::array<IntrusivePtr<GUIComponent>, 10> teamTitles_;
  std::array<IntrusivePtr<GUIComponent>, 10> slotPanels_;
  std::array<IntrusivePtr<GUIComponent>, 10> infoButtons_;
  std::array<IntrusivePtr<GUIComponent>, 10> kickButtons_;
  std::array<IntrusivePtr<GUIComponent>, 6> rangeButtons_;  // time dec, add; level min dec, add; max dec, add
  IntrusivePtr<GUIComponent> turnTimeValue_;
  IntrusivePtr<GUIComponent> levelValue_;
  IntrusivePtr<SceneNode> dragVisual_;
  int64_t pendingSettingsTime_ = 0;
  int32_t pressedSlot_ = -1;
  bool resumed_ = false;
  bool left_ = false;
};

// Fades into the room: the overlay screens close and the game client pauses until the room's first pass.
class SwitchToPreGameAction : public TransitionScreen::Action {
 public:
  SwitchToPreGameAction(const GameParamsHeader& header, const PreGamePlayerSlots& slots)
      : header_(header), slots_(slots) {}
  void perform() override;

 private:
  GameParamsHeader header_;
  PreGamePlayerSlots slots_;
};

void SwitchToPreGameScreen(const GameParamsHeader& header, const PreGamePlayerSlots& slots);

}  // namespace qlx
