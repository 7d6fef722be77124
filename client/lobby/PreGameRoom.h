#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/PlayerTag.h"
#include "game/model/PreGamePlayerSlots.h"

namespace qlx {

// One team of the room: its first slot (-1 none), the level sum and the players of its taken slots.
struct PreGameTeamEntry {
  int8_t firstSlot = -1;
  int16_t levelSum = 0;
  std::vector<IntrusivePtr<PlayerTag>> players;
};

// Indexed by team number; only 1..10 are used.
using PreGameTeamTable = std::array<PreGameTeamEntry, 21>;

// What a slot click asks for.
struct PreGameSlotClick {
  enum Kind { kNothing, kMove, kToggle, kPick, kDrop };
  Kind kind = kNothing;
  int32_t from = -1;
  int32_t to = -1;
  bool open = false;
};

// How one slot panel looks: visuals, caption, hint, colour and its buttons.
struct PreGameSlotLook {
  bool shown = false;
  int32_t y = 0;
  bool teamTitle = false;
  std::string restVisual;
  std::string hoverVisual;  // empty: none
  std::u16string captionKey;
  std::u16string hintKey;
  bool taken = false;
  bool enabled = false;
  bool cursor = false;
  uint32_t colour = 0;
  bool shadow = true;
  bool kickShown = false;
  bool infoShown = false;
};

// The ready, start and equip buttons' states and the not-ready line.
struct PreGameButtonStates {
  bool readyEnabled = false;
  bool readyHint = false;
  bool equipEnabled = true;
  bool startEnabled = false;
  bool startHint = false;
  bool banShown = false;
  std::u16string readyCaption;
  std::u16string notReadyText;
};

// Where the room's chat lies in a window: right of the slot column, below the settings and above the
// bottom buttons, stretching with the window. Centres are pixels from the window's centre.
struct PreGameChatLayout {
  Vector2f tabs;
  float tabsWidth = 0.0f;
  Vector2f messages;
  Vector2f messagesSize;
  Vector2f input;
  float inputWidth = 0.0f;
  Vector2f say;

  static constexpr float kLeft = 380.0f;     // from the window's left edge, past the slots' buttons
  static constexpr float kRight = 12.0f;     // from the window's right edge
  static constexpr float kTabsTop = 245.0f;  // the tab strip's line, from the top edge, under the settings
  static constexpr float kMessagesBottom = 150.0f;  // from the bottom edge, over the input and the buttons
  static constexpr float kSayWidth = 40.0f;
  static constexpr float kMinMessagesHeight = 60.0f;

  static PreGameChatLayout For(const Vector2f& window);
};

// What a refresh found besides the figures: players to send away, whether the room grew.
struct PreGameRefreshResult {
  std::vector<std::string> ignoredToKick;
  bool joined = false;
  bool suspicious = false;
};

// The room's own rules, without a window: team layout, the figures of the slots, each slot's look, the
// ready and start buttons and the outcome of a slot click. The screen only applies them.
class PreGameRoom {
 public:
  static constexpr int32_t kSlotStep = 32;
  static constexpr int32_t kTeamGap = 20;
  static constexpr uint16_t kAutoBalance = 0x8000;
  static constexpr uint32_t kColourPicked = 0xFF555555;
  static constexpr uint32_t kColourReady = 0xFFFFFF00;
  static constexpr uint32_t kColourNotReady = 0xFFFF1100;
  // "Closed" reads light on its dark tile, for the host and (greyed by nothing) for the guests alike.
  static constexpr uint32_t kColourClosed = 0xFFB4BCC6;

  // Takes a new state: the pick is dropped when the picked slot now holds another player or none (true
  // then); the team sizes, the layout and the host flag are recomputed.
  bool Apply(const GameParamsHeader& header, const PreGamePlayerSlots& slots, int8_t areaMaxPlayers,
             const std::string& ownNick);

  // The figures of the taken slots. isIgnored answers whether a nick is on the player's ignore list;
  // tournamentOpponent is the current opponent's nick (empty: no tournament).
  PreGameRefreshResult Refresh(const std::function<bool(const std::string&)>& isIgnored,
                               const std::string& tournamentOpponent);

  PreGameSlotLook LookOfSlot(int32_t slot) const;
  PreGameButtonStates Buttons() const;

  // The host's click on a slot; outside 0..9 and for a guest: nothing. Updates the pick.
  PreGameSlotClick OnSlotClick(int32_t slot);
  // A right click on an empty slot: the open or close of the click rule, else nothing.
  PreGameSlotClick OnEmptySlotToggle(int32_t slot) const;
  // Picks a taken slot up or drops the pick (-1); false when nothing changed.
  bool SetPicked(int32_t slot);
  // Clears the ready bytes of every slot but the host's.
  void ClearGuestsReady();

  // A slot in 0..9 holding a player.
  bool IsTaken(int32_t slot) const;
  IntrusivePtr<PlayerTag> PlayerAt(int32_t slot) const;

  const GameParamsHeader& Header() const { return header_; }
  GameParamsHeader& Header() { return header_; }
  const PreGamePlayerSlots& Slots() const { return slots_; }
  const TeamSizes& Sizes() const { return sizes_; }
  const PreGameTeamTable& Teams() const { return teams_; }
  bool IsHost() const { return host_; }
  bool IsAutoBalance() const { return (header_.options & kAutoBalance) != 0; }
  bool OneSlotPerTeam() const { return oneSlotPerTeam_; }
  int8_t AreaMaxPlayers() const { return areaMax_; }
  int32_t HostSlot() const { return hostSlot_; }
  int8_t HostTeam() const { return hostTeam_; }
  int32_t Picked() const { return picked_; }
  int32_t TournamentOpponentSlot() const { return opponentSlot_; }
  int32_t PlayerCount() const { return playerCount_; }
  int32_t TeamsWithPlayers() const { return teamsWithPlayers_; }
  int32_t LevelSum() const { return levelSum_; }
  int8_t LowestLevel() const { return lowest_; }
  int8_t HighestLevel() const { return highest_; }
  int32_t NotReady() const { return notReady_; }
  bool OwnReady() const { return ownReady_; }

 private:
  enum class SlotKind { kClosed, kFree, kTaken, kUnknown };
  SlotKind KindOf(int32_t slot) const;
  bool ShownSlot(int32_t slot) const { return slot >= 0 && slot < areaMax_; }

  GameParamsHeader header_;
  PreGamePlayerSlots slots_;
  TeamSizes sizes_{};
  PreGameTeamTable teams_;
  std::array<int32_t, PreGamePlayerSlots::kSlots> slotY_{};
  std::array<bool, PreGamePlayerSlots::kSlots> titled_{};
  std::string ownNick_;
  int8_t areaMax_ = 0;
  bool oneSlotPerTeam_ = false;
  bool host_ = false;
  int32_t hostSlot_ = -1;
  int8_t hostTeam_ = 0;
  int32_t picked_ = -1;
  int32_t opponentSlot_ = -1;
  int32_t playerCount_ = 0;
  int32_t previousCount_ = 0;
  int32_t teamsWithPlayers_ = 0;
  int32_t levelSum_ = 0;
  int8_t lowest_ = 100;
  int8_t highest_ = 0;
  int32_t notReady_ = 0;
  bool ownReady_ = false;
};

// The value of team-count button i: the area's maximum for 0 (one slot per team), else i + 1.
int8_t PreGameTeamCountValue(int32_t button, int8_t areaMaxPlayers);

}  // namespace qlx
