/*
 * Reads, writes and bounds the settings of a game, and makes the texts that describe them.
 * ReadFields and WriteFields must keep the same field order, as they define one stream form. Read
 * fills a copy, validates it and only then assigns it, so out-of-range values from a stream are
 * corrected before they reach the object.
 */
#include "game/model/GameParamsHeader.h"

#include <algorithm>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"

namespace qlx {

namespace {

constexpr int32_t kHeaderMaxGameType = 3;
constexpr int16_t kHeaderMinTurnTime = 40;
constexpr int16_t kHeaderMaxTurnTime = 120;
constexpr int16_t kHeaderMinSecondTime = 10;
constexpr int16_t kHeaderMaxSecondTime = 720;
constexpr int8_t kHeaderHighestLevel = 50;
constexpr int32_t kHeaderMaxTeams = 10;

}  // namespace

void GameParamsHeader::ReadFields(BaseFile& stream) {
  // The type takes one byte in the stream but is a wider member, so it passes through a local.
  uint8_t type = 0;
  stream >> id >> options >> type >> teamCount >> turnTime >> levelMin >> levelMax >> secondTime >> title >>
      text >> shownCount >> reserved;
  gameType = type;
}

void GameParamsHeader::WriteFields(BaseFile& stream) const {
  stream << id << options << static_cast<uint8_t>(gameType) << teamCount << turnTime << levelMin << levelMax
         << secondTime << title << text << shownCount << reserved;
}

bool GameParamsHeader::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  GameParamsHeader read(*this);
  read.ReadFields(*file);
  if (file->HasReadError()) {
    LogLine(LogLevel::Error) << "GameParamsHeader::Read: truncated record";
    return false;
  }
  read.Validate(0);
  *this = read;
  return true;
}

void GameParamsHeader::Write(const IntrusivePtr<BaseFile>& file) const {
  if (file) WriteFields(*file);
}

void GameParamsHeader::Validate(int8_t playerLevel) {
  if (title.size() > kMaxTitle) title.resize(kMaxTitle);
  if (text.size() > kMaxText) text.resize(kMaxText);
  gameType = std::clamp(gameType, 0, kHeaderMaxGameType);
  turnTime = std::clamp(turnTime, kHeaderMinTurnTime, kHeaderMaxTurnTime);
  // Unlike turnTime, which moves to the nearest limit (30 becomes 40), a value outside 10..720
  // becomes 0.
  if (secondTime < kHeaderMinSecondTime || secondTime > kHeaderMaxSecondTime) secondTime = 0;
  levelMin = std::clamp<int8_t>(levelMin, 1, kHeaderHighestLevel);
  levelMax = std::clamp<int8_t>(levelMax, 1, kHeaderHighestLevel);
  // A reversed range keeps its upper end: 20..10 becomes 1..10.
  if (levelMin > levelMax) levelMin = 1;
  if (playerLevel == 0) return;
  if (playerLevel == 1 && levelMax > 2) levelMax = 2;
  if (playerLevel >= 3 && levelMin < 2) levelMin = 2;
  // These two tests come last so that the range ends up including the player's level. For level 5,
  // a range of 1..3 first becomes 2..3 and then 2..5; for level 1, 3..50 becomes 1..2.
  if (levelMin > playerLevel) levelMin = playerLevel;
  if (levelMax < playerLevel) levelMax = playerLevel;
}

void GameParamsHeader::TeamCountText(std::u16string& out, int8_t teams, int8_t maxPlayers) {
  if (teams == 0 || teams == maxPlayers) {
    out = Localize(u"$hierarchy.Screen.NewGame.teamcount0");
    return;
  }
  out = FormatText(Localize(u"$hierarchy.Screen.NewGame.teamcount"), {teams});
}

void GameParamsHeader::GameTypeText(std::u16string& out, int32_t type) {
  out = Localize(u"$hierarchy.Screen.NewGame.GameType" + WidenString(std::to_string(type)));
}

void SplitPlayersIntoTeams(int8_t count, int8_t teams, std::array<int8_t, 10>& sizes) {
  sizes.fill(0);
  // The upper bound keeps the index inside the ten sizes. With 0 or fewer teams the index returns
  // to 0 each time, so all players land in the first entry.
  const int32_t t = std::clamp<int32_t>(teams, 0, kHeaderMaxTeams);
  int32_t index = 0;
  // Deals the players out in turn, so sizes differ by at most one and earlier teams get the
  // surplus: 7 players in 3 teams give 3, 2, 2.
  for (int32_t place = 0; place < count; ++place) {
    ++sizes[static_cast<size_t>(index)];
    if (++index >= t) index = 0;
  }
}

void EscapePercentSigns(std::u16string& out, const std::u16string& text) {
  out = text;
  // Replaces one character by one, so the length stays the same: 50% becomes 50?.
  std::replace(out.begin(), out.end(), u'%', u'?');
}

}  // namespace qlx
