/*
 * Turns a stored room state into slot positions, figures, looks and click outcomes. Apply has to
 * come first: it stores the header and slots and fixes team sizes, layout and host flag. Refresh
 * then counts the players with those sizes and finds the host's slot, and LookOfSlot, Buttons and
 * the click methods read what both left behind. The picked slot links two clicks into one move.
 * Click methods return a request and leave the slot states alone; those change with the next
 * Apply. The chat layout at the end depends on the window size alone.
 */
#include "client/lobby/PreGameRoom.h"

#include <algorithm>
#include <map>

#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/PlayerTag.h"

namespace qlx {

namespace {

constexpr char kRoomSlotTaken[] = "/-gui/component/playerslot.xml";
constexpr char kRoomSlotEmpty[] = "/-gui/component/playerslot-empty.xml";
constexpr char kRoomSlotEmptyHl[] = "/-gui/component/playerslot-empty-hl.xml";
constexpr char kRoomSlotClosed[] = "/-gui/component/playerslot-closed.xml";
constexpr char kRoomSlotClosedHl[] = "/-gui/component/playerslot-closed-hl.xml";
constexpr char kRoomSlotHighlight[] = "/-gui/component/playerslot-highlight.xml";

}  // namespace

int8_t PreGameTeamCountValue(int32_t button, int8_t areaMaxPlayers) {
  return button == 0 ? areaMaxPlayers : static_cast<int8_t>(button + 1);
}

bool PreGameRoom::IsTaken(int32_t slot) const { return KindOf(slot) == SlotKind::kTaken; }

// An index outside the slots, such as -1 for no pick, gives an empty pointer, so callers can pass
// the picked slot without testing it first.
IntrusivePtr<PlayerTag> PreGameRoom::PlayerAt(int32_t slot) const {
  return IsTaken(slot) ? slots_.tags[static_cast<size_t>(slot)] : IntrusivePtr<PlayerTag>();
}

// The range check comes before the state and tag lookups because both index by slot. kTaken
// guarantees a non-null tag, which callers rely on when they dereference the player.
PreGameRoom::SlotKind PreGameRoom::KindOf(int32_t slot) const {
  if (slot < 0 || slot >= PreGamePlayerSlots::kSlots) return SlotKind::kUnknown;
  switch (slots_.GetSlotState(slot)) {
    case -1:
      return SlotKind::kClosed;
    case 0:
      return SlotKind::kFree;
    default:
      // A taken state without a player (an unknown state on the wire) offers nothing.
      return slots_.tags[static_cast<size_t>(slot)] ? SlotKind::kTaken : SlotKind::kUnknown;
  }
}

bool PreGameRoom::Apply(const GameParamsHeader& header, const PreGamePlayerSlots& slots,
                        int8_t areaMaxPlayers, const std::string& ownNick) {
  bool dropped = false;
  // The old and new tags are compared before slots_ is overwritten below; afterwards both would be
  // the new state and a changed player would go unnoticed. The pick survives only if the new state
  // is 1 and the nick is unchanged.
  if (picked_ >= 0) {
    const auto& before = slots_.tags[static_cast<size_t>(picked_)];
    const auto& after = slots.tags[static_cast<size_t>(picked_)];
    if (!after || slots.GetSlotState(picked_) != 1 || !before || before->nick != after->nick) {
      picked_ = -1;
      dropped = true;
    }
  }
  header_ = header;
  slots_ = slots;
  ownNick_ = ownNick;
  // Refresh loops up to areaMax_ and indexes the slot arrays with it, so it must stay within
  // 0..kSlots. A negative maximum becomes 0, which hides all slots.
  areaMax_ = std::clamp<int8_t>(areaMaxPlayers, 0, static_cast<int8_t>(PreGamePlayerSlots::kSlots));
  SplitPlayersIntoTeams(areaMax_, header_.teamCount, sizes_);
  oneSlotPerTeam_ = header_.teamCount >= areaMax_;
  // The empty check keeps a client without a nick from becoming host of a room whose title is
  // empty.
  host_ = !ownNick_.empty() && ownNick_ == header_.title;

  for (auto& team : teams_) team.firstSlot = -1;
  // Single-slot teams get no titles, so one gap is added at the top and slot n lies at 20 + 32 *
  // n. Otherwise a gap precedes the first slot of a team: with slots 0 and 1 in team 1 and slots 2
  // and 3 in team 2, the positions are 20, 52, 104 and 136.
  int32_t y = oneSlotPerTeam_ ? kTeamGap : 0;
  for (int32_t slot = 0; slot < PreGamePlayerSlots::kSlots; ++slot) {
    const int8_t team = PreGameTeamOfSlot(slot, sizes_);
    const bool first = team > 0 && teams_[static_cast<size_t>(team)].firstSlot < 0;
    if (first) teams_[static_cast<size_t>(team)].firstSlot = static_cast<int8_t>(slot);
    titled_[static_cast<size_t>(slot)] = first && !oneSlotPerTeam_;
    if (titled_[static_cast<size_t>(slot)]) y += kTeamGap;
    slotY_[static_cast<size_t>(slot)] = y;
    y += kSlotStep;
  }
  return dropped;
}

// Recomputes the figures from zero in one pass over the slots, using the team sizes from Apply.
// Only previousCount_ carries over from the last call, to tell whether the room grew.
PreGameRefreshResult PreGameRoom::Refresh(const std::function<bool(const std::string&)>& isIgnored,
                                          const std::string& tournamentOpponent) {
  PreGameRefreshResult result;
  teamsWithPlayers_ = slots_.CountTeams(sizes_);
  for (auto& team : teams_) {
    team.levelSum = 0;
    team.players.clear();
  }
  opponentSlot_ = -1;
  hostTeam_ = 0;
  levelSum_ = 0;
  // Starting values for the minimum and maximum below; with no player in the room they stay at 100
  // and 0.
  lowest_ = 100;
  highest_ = 0;
  playerCount_ = 0;
  notReady_ = 0;
  for (int32_t slot = 0; slot < PreGamePlayerSlots::kSlots; ++slot) {
    const auto player = PlayerAt(slot);
    if (!player) continue;
    ++playerCount_;
    if (!tournamentOpponent.empty() && player->nick == tournamentOpponent) opponentSlot_ = slot;
    const int8_t team = PreGameTeamOfSlot(slot, sizes_);
    if (team >= 1 && team <= PreGamePlayerSlots::kSlots) {
      auto& entry = teams_[static_cast<size_t>(team)];
      entry.levelSum = static_cast<int16_t>(entry.levelSum + player->level);
      entry.players.push_back(player);
    }
    levelSum_ += player->level;
    lowest_ = std::min<int8_t>(lowest_, static_cast<int8_t>(player->level));
    highest_ = std::max<int8_t>(highest_, static_cast<int8_t>(player->level));
    if (player->nick == header_.title) {
      hostSlot_ = slot;
      hostTeam_ = team;
    }
    if (player->nick == ownNick_) ownReady_ = slots_.ready[static_cast<size_t>(slot)];
    // Counts slots inside the area's maximum only, the host's own slot included. Buttons keeps the
    // start locked while this is above zero.
    if (ShownSlot(slot) && !slots_.ready[static_cast<size_t>(slot)]) ++notReady_;
    // The callback may be empty, and calling an empty std::function throws, so it is tested first.
    if (isIgnored && isIgnored(player->nick)) result.ignoredToKick.push_back(player->nick);
  }
  // Compares totals, not names: going from 3 to 4 players counts as joined, while one leaving and
  // another arriving between two refreshes does not.
  result.joined = playerCount_ > previousCount_;
  previousCount_ = playerCount_;

  // A marker met a second time marks every player who carries it.
  std::map<uint32_t, int32_t> markers;
  for (int32_t slot = 0; slot < areaMax_; ++slot) {
    if (IsTaken(slot)) ++markers[slots_.values[static_cast<size_t>(slot)]];
  }
  // A second pass is needed because the first holder of a value is counted before its twin is met.
  // With values 7, 9, 7 the first and third players are flagged. The bit is set in the PlayerTag
  // itself.
  for (int32_t slot = 0; slot < areaMax_; ++slot) {
    if (!IsTaken(slot) || markers[slots_.values[static_cast<size_t>(slot)]] < 2) continue;
    slots_.tags[static_cast<size_t>(slot)]->flags |= 1;
    result.suspicious = true;
  }
  return result;
}

PreGameSlotLook PreGameRoom::LookOfSlot(int32_t slot) const {
  PreGameSlotLook look;
  if (slot < 0 || slot >= PreGamePlayerSlots::kSlots) return look;
  look.y = slotY_[static_cast<size_t>(slot)];
  look.teamTitle = titled_[static_cast<size_t>(slot)];
  look.restVisual = kRoomSlotEmpty;
  look.enabled = host_;
  look.cursor = host_;
  // A slot beyond the area's maximum returns here with its position filled in but shown still
  // false.
  if (!ShownSlot(slot)) return look;
  look.shown = true;
  switch (KindOf(slot)) {
    case SlotKind::kClosed:
    case SlotKind::kFree: {
      const bool closed = KindOf(slot) == SlotKind::kClosed;
      if (host_ && (picked_ < 0 || !oneSlotPerTeam_))
        look.hoverVisual = closed ? kRoomSlotClosedHl : kRoomSlotEmptyHl;
      if (closed) {
        look.captionKey = u"$hierarchy.Screen.PreGame.slotclosed";
        look.restVisual = kRoomSlotClosed;
        look.colour = kColourClosed;
      }
      // The hint appears only where a click would toggle the slot. With a player picked the same
      // click means a move, and a free slot that HasTwoOpenTeams refuses cannot be closed, just as
      // in OnEmptySlotToggle.
      if (host_ && picked_ < 0) {
        if (closed) {
          look.hintKey = u"$hierarchy.Screen.PreGame.clicktoopen";
        } else if (slots_.HasTwoOpenTeams(slot, sizes_)) {
          look.hintKey = u"$hierarchy.Screen.PreGame.clicktoclose";
        }
      }
      break;
    }
    case SlotKind::kTaken: {
      look.taken = true;
      look.restVisual = kRoomSlotTaken;
      // Matches the refusal in OnSlotClick: with one slot per team the host cannot pick up their
      // own slot, so it gets neither the hint nor the hand cursor.
      const bool ownFixed = oneSlotPerTeam_ && slot == hostSlot_;
      if (host_) {
        look.hoverVisual = kRoomSlotHighlight;
        if (!ownFixed) look.hintKey = u"$hierarchy.Screen.PreGame.clicktorelocate";
        look.cursor = !ownFixed;
      }
      if (slot == picked_) {
        look.colour = kColourPicked;
        look.shadow = false;
      } else {
        look.colour = slots_.ready[static_cast<size_t>(slot)] ? kColourReady : kColourNotReady;
      }
      look.infoShown = true;
      look.kickShown = host_ && slot != hostSlot_;
      break;
    }
    case SlotKind::kUnknown:
      break;
  }
  return look;
}

PreGameButtonStates PreGameRoom::Buttons() const {
  PreGameButtonStates states;
  // Under auto balance the host readies up like a guest; otherwise the host gets the start button
  // instead. The group not handled keeps its defaults.
  if (!host_ || IsAutoBalance()) {
    states.readyEnabled = true;
    states.equipEnabled = !ownReady_;
    states.readyHint = !ownReady_;
    states.readyCaption =
        ownReady_ ? u"#{checkbox}#{<-32}#{btn_ok}#{!0xFF00FF00}  " : u"#{checkbox}#{!0xFFFF0000}  ";
    states.readyCaption += Localize(IsAutoBalance() ? u"$hierarchy.Screen.PreGame.readyauto"
                                                    : u"$hierarchy.Screen.PreGame.ready");
  } else {
    states.startEnabled = notReady_ == 0 && teamsWithPlayers_ >= 2;
    states.startHint = states.startEnabled;
  }
  if (notReady_ > 0) {
    states.notReadyText = FormatText(Localize(u"$hierarchy.Screen.PreGame.countnotready"), {notReady_});
  } else if (teamsWithPlayers_ < 2) {
    states.notReadyText = Localize(u"$hierarchy.Screen.PreGame.waitforplayer");
  }
  states.banShown = host_ && picked_ != hostSlot_;
  return states;
}

// A click is read against the pick. With slot 2 picked, a click on 5 returns kMove from 2 to 5 and
// a click on 2 returns kDrop; both clear the pick. Without a pick, a taken slot is picked up and
// any other goes to the toggle rule.
PreGameSlotClick PreGameRoom::OnSlotClick(int32_t slot) {
  PreGameSlotClick click;
  if (!host_ || slot < 0 || slot >= PreGamePlayerSlots::kSlots) return click;
  if (picked_ >= 0) {
    click.kind = slot != picked_ ? PreGameSlotClick::kMove : PreGameSlotClick::kDrop;
    click.from = picked_;
    click.to = slot;
    picked_ = -1;
    return click;
  }
  if (IsTaken(slot)) {
    if (oneSlotPerTeam_ && slot == hostSlot_) return click;
    picked_ = slot;
    click.kind = PreGameSlotClick::kPick;
    click.to = slot;
    return click;
  }
  return OnEmptySlotToggle(slot);
}

PreGameSlotClick PreGameRoom::OnEmptySlotToggle(int32_t slot) const {
  PreGameSlotClick click;
  if (!host_) return click;
  const SlotKind kind = KindOf(slot);
  if (kind == SlotKind::kClosed || (kind == SlotKind::kFree && slots_.HasTwoOpenTeams(slot, sizes_))) {
    click.kind = PreGameSlotClick::kToggle;
    click.to = slot;
    click.open = kind == SlotKind::kClosed;
  }
  return click;
}

// A free, closed or out-of-range slot counts as -1, so picked_ holds either -1 or a slot that was
// taken at this moment.
bool PreGameRoom::SetPicked(int32_t slot) {
  const int32_t next = IsTaken(slot) ? slot : -1;
  if (next == picked_) return false;
  picked_ = next;
  return true;
}

// Relies on the host slot found by Refresh. The not-ready count stays as it was until the next
// Refresh.
void PreGameRoom::ClearGuestsReady() {
  for (int32_t slot = 0; slot < PreGamePlayerSlots::kSlots; ++slot) {
    if (slot != hostSlot_) slots_.ready[static_cast<size_t>(slot)] = false;
  }
}

namespace {

constexpr float kTabsToMessages = 15.0f;   // the tab line to the message list's top
constexpr float kMessagesToInput = 22.0f;  // the message list's bottom to the input's centre line
constexpr float kInputToSay = 8.0f;

}  // namespace

// For a 1280 by 720 window, left is -260, right 628, top -100 and bottom 210. The messages are
// then 888 by 310 around (184, 55). The input is 840 wide around x 160 and the say button is
// centred at x 608, both at y 232, with 8 pixels between them.
PreGameChatLayout PreGameChatLayout::For(const Vector2f& window) {
  PreGameChatLayout layout;
  const float left = -window.x / 2.0f + kLeft;
  // Keeps at least 80 pixels of width in a narrow window, which leaves the input 80 - 40 - 8 = 32
  // pixels instead of a negative width.
  const float right = std::max(left + kSayWidth * 2.0f, window.x / 2.0f - kRight);
  const float tabsY = -window.y / 2.0f + kTabsTop;
  const float top = tabsY + kTabsToMessages;
  const float bottom = std::max(top + kMinMessagesHeight, window.y / 2.0f - kMessagesBottom);
  const float width = right - left;
  layout.tabs = Vector2f((left + right) / 2.0f, tabsY);
  layout.tabsWidth = width;
  layout.messages = Vector2f((left + right) / 2.0f, (top + bottom) / 2.0f);
  layout.messagesSize = Vector2f(width, bottom - top);
  layout.inputWidth = width - kSayWidth - kInputToSay;
  const float inputY = bottom + kMessagesToInput;
  layout.input = Vector2f(left + layout.inputWidth / 2.0f, inputY);
  layout.say = Vector2f(right - kSayWidth / 2.0f, inputY);
  return layout;
}

}  // namespace qlx
