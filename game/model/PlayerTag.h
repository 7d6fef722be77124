#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/PlayerOutfit.h"

namespace qlx {

class BaseFile;
class Player;

// The compact card of a player shown wherever another player appears.
class PlayerTag : public Counted {
 public:
  static constexpr uint16_t kFlagBanned = 0x0001;
  static constexpr uint16_t kFlagSilenced = 0x0002;
  static constexpr uint16_t kFlagWarDeserter = 0x0004;
  static constexpr uint16_t kFlagModeratorMask = 0x00C8;
  static constexpr uint16_t kFlagDonator = 0x0020;
  static constexpr uint16_t kFlagInvisible = 0x0400;
  static constexpr uint16_t kFlagOutfit = 0x4000;
  static constexpr uint16_t kFlagMale = 0x8000;
  static constexpr int32_t kStateLocation = 0;
  static constexpr int32_t kStateOffline = 4;
  static constexpr int8_t kRoleLeader = 7;

  PlayerTag() { Reset(); }
  // A tag of the player in the location state, with the ban, silence and deserter bits set against the
  // local time now; an empty tag for a null player.
  PlayerTag(const IntrusivePtr<Player>& player, int32_t state);
  PlayerTag(const PlayerTag&) = default;
  PlayerTag& operator=(const PlayerTag&) = default;
  ~PlayerTag() override = default;

  void Reset();
  // The brief form stops after the outfit. False (this unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file, bool brief);

  bool IsBanned() const { return (flags & kFlagBanned) != 0; }
  bool IsSilenced() const { return (flags & kFlagSilenced) != 0; }
  bool IsModerator() const { return (flags & kFlagModeratorMask) != 0; }
  bool IsClanLeader() const { return clanId != 0 && clanRole == kRoleLeader; }

  // The nick line: ban mark, icons by icon mode, clan icon, colour by colour mode, the nick (shortened with
  // "..." to fit maxWidth in the slot's font) and " [level]". Outside text is stripped of markup.
  void BuildNickMarkup(std::u16string& out, int32_t fontSlot, float maxWidth, int32_t colourMode,
                       int32_t iconMode) const;
  // "#{:nick|" nick ["|" level] "}", the nick without markup, "|" or "}".
  void BuildNickLink(std::u16string& out, bool withLevel) const;
  // The player's tooltip text.
  void BuildHint(std::u16string& out) const;

  std::string nick;  // as received
  uint8_t level = 0;
  int16_t clanId = 0;
  int8_t clanRole = 0;
  int8_t rankStage = 0;
  int8_t away = 0;
  uint16_t flags = 0;
  int32_t locationState = 0;
  int64_t silencedTill = 0;
  int64_t bannedTill = 0;  // -1: forever
  uint8_t country = 0;
  int16_t placeId = -1;
  std::u16string placeText;  // as received
  IntrusivePtr<PlayerOutfit> outfit;
  // Filled by the top handler; not on the wire.
  std::array<int32_t, 5> rankingValues{};
};

}  // namespace qlx
