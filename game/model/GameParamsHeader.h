#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// The description of one game set up in the lobby: id, option bits, game type, team count, level range,
// turn times, title and name text.
class GameParamsHeader : public Counted {
 public:
  static constexpr size_t kMaxTitle = 15;
  static constexpr size_t kMaxText = 40;

  GameParamsHeader() = default;
  // Copies every field, the local flags included.
  GameParamsHeader(const GameParamsHeader&) = default;
  GameParamsHeader& operator=(const GameParamsHeader&) = default;

  // The stream form, then Validate(0). False (this unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  void Write(const IntrusivePtr<BaseFile>& file) const;
  // Clamps the fields to their ranges and, for a player level other than 0, the level range to the
  // player's rules so that it contains the player's level.
  void Validate(int8_t playerLevel);

  // "teamcount0" when teams is 0 or equals maxPlayers, else the formatted "teamcount".
  static void TeamCountText(std::u16string& out, int8_t teams, int8_t maxPlayers);
  static void GameTypeText(std::u16string& out, int32_t type);

  int64_t id = 0;
  uint16_t options = 0;
  int32_t gameType = 1;  // one byte on the wire
  int8_t teamCount = 2;
  int8_t levelMin = 1;
  int8_t levelMax = 50;
  int8_t shownCount = 0;
  int16_t reserved = -1;
  std::string title;       // at most 15 characters
  std::u16string text;     // the game's name, at most 40 characters
  int16_t turnTime = 60;   // seconds, 40..120
  int16_t secondTime = 0;  // seconds, 10..720 or 0
  // Copied with the header, not carried on the wire.
  uint8_t localFlagA = 0;
  uint8_t localFlagB = 1;

 protected:
  // The header's fields from the stream, unchecked.
  void ReadFields(BaseFile& stream);
  void WriteFields(BaseFile& stream) const;
};

// Deals count places one at a time over min(teams, 10) teams (at least one), from the first team on.
void SplitPlayersIntoTeams(int8_t count, int8_t teams, std::array<int8_t, 10>& sizes);
// The text with every "%" replaced by "?".
void EscapePercentSigns(std::u16string& out, const std::u16string& text);

}  // namespace qlx
