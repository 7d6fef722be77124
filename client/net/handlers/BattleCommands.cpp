/*
 * Applies the server's commands about players, turns, flags, map marks, clan bonuses and the end
 * of the battle. RegisterBattleCommands ties each command number to its handler; a handler reads
 * its fields into locals, checks the body and then passes them to the BattlePort or writes them to
 * the PlayerItem found through the turn manager. One check after a chain of reads is enough
 * because the body keeps its read-error flag. HandleGameResult alone needs no running battle: it
 * leaves the result in two shared singletons for the finish screen.
 */
#include "client/net/handlers/BattleCommands.h"

#include <string>
#include <vector>

#include "client/net/BattlePort.h"
#include "client/net/CommandHandlers.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/LastGameRecord.h"
#include "client/net/ScreenPort.h"
#include "client/net/chat/MSGData.h"
#include "client/net/chat/MessageList.h"
#include "client/net/chat/SanitizeMessagePart.h"
#include "client/net/handlers/BattleBody.h"
#include "client/net/handlers/HandlerEnd.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/registry/MakeColorTag.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/TeamColors.h"
#include "game/model/GameResultItem.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"

namespace qlx {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr size_t kTextLimit = 1000;

// Null both without a turn manager and for an unknown player, so callers need a single test.
IntrusivePtr<PlayerItem> FindBattlePlayer(int64_t playerId) {
  const IntrusivePtr<GameTurnManager> players = BattlePortRegistry::Get().TurnManager();
  return players ? players->FindPlayer(playerId) : nullptr;
}

// The player's nick made safe for our markup, in the colour of its colour byte (white outside the table).
std::u16string ColouredNick(const PlayerItem& item) {
  const std::string nick = item.player ? item.player->nick : std::string();
  // Markup is stripped before our own colour tag goes on; in the other order the tag would be
  // stripped too.
  const std::u16string safe = StripAllMarkup(SanitizeMessagePart(WidenString(nick)));
  return MakeColorTag(safe, TeamColors::Find(item.colour).value_or(kWhite));
}

// One record of command 525, kept aside until the whole body has read, so that a cut body changes
// no player.
struct FlagCount {
  int64_t playerId = 0;
  int16_t count = 0;
  int16_t goal = 0;
  bool announce = false;
};

// Announces a gain and then stores the new count. With 1 flag stored, a record of count 3, goal 3
// and announce set gives a message with the increase 2 and, as 3 reaches the goal, the win banner.
void ApplyFlagCount(const FlagCount& record) {
  const IntrusivePtr<PlayerItem> item = FindBattlePlayer(record.playerId);
  if (!item) return;
  // A negative stored count suppresses the message: from -1 the first count is taken over
  // silently. An equal or lower count is silent as well.
  if (item->capturedFlags >= 0 && item->capturedFlags < record.count && record.announce) {
    const std::u16string increase = WidenString(std::to_string(record.count - item->capturedFlags));
    const std::u16string nick = ColouredNick(*item);
    // The text for the own player takes only the increase; the one for others takes the nick first
    // and then the increase.
    const std::u16string text = GameClient::Instance().IsOwnPlayer(record.playerId)
                                    ? u"$hierarchy.msg.yougotflag|" + increase
                                    : u"$hierarchy.msg.gotflag|" + nick + u"|" + increase;
    SoundPlayerRegistry::Get().play("/sound/counter.ogg");
    MessageList::Instance().Push(MakeIntrusive<MSGData>(std::string(), std::string(), text,
                                                        static_cast<int64_t>(GetFileTimeNow(true))));
    // This test sits inside the announcement, so repeating a count that already reached the goal
    // shows no second banner.
    if (record.count >= record.goal) {
      BattlePortRegistry::Get().ShowBanner(
          FormatText(Localize(u"$hierarchy.Screen.Game.win"), {nick}, kTextLimit));
    }
  }
  // Stored last, because the increase above is worked out from the old count; unannounced records
  // are stored too.
  item->capturedFlags = record.count;
  item->flagsNeeded = record.goal;
}

}  // namespace

void RegisterBattleCommands(CommandHandlers& table) {
  table.Register(501, &HandlePlayerLeft);
  table.Register(502, &HandleGameResult);
  table.Register(503, &HandlePlayerState);
  table.Register(504, &HandlePlayerCounter);
  table.Register(512, &HandleTurn);
  table.Register(513, &HandlePlayerOut);
  table.Register(525, &HandleFlagCaptured);
  table.Register(526, &HandleMapMark);
  table.Register(527, &HandleClanBonus);
}

bool HandlePlayerLeft(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandlePlayerLeft");
  if (body == nullptr) return false;
  int64_t playerId = 0;
  *body >> playerId;
  if (IsBattleBodyCut(*body, "HandlePlayerLeft") || !CheckHandlerEnd(*message)) return false;
  return BattlePortRegistry::Get().OnPlayerQuit(playerId);
}

// Everything reads into locals first, so a failed read leaves the previous result in the
// singletons untouched.
bool HandleGameResult(const IntrusivePtr<DataGram>& message) {
  GameResultSummary summary;
  std::vector<IntrusivePtr<GameResultItem>> rows;
  MemoryFile* body = BattleBodyOf(message, "HandleGameResult");
  // The order of the tests matters: the null test guards the uses of the body, and a failed step
  // skips those after it.
  const bool read = body != nullptr && ReadGameResult(IntrusivePtr<BaseFile>(body), summary, rows) &&
                    !IsBattleBodyCut(*body, "HandleGameResult") && CheckHandlerEnd(*message);
  if (!read) {
    // 502 paused the dispatching for the screen that now does not come; the server's 201 still leads on.
    LogLine(LogLevel::Warning) << "HandleGameResult: result not shown";
    GameClient::Instance().SetPaused(false);
    return false;
  }
  // Summary and rows must be in place before the switch to the finish screen.
  LastGameRecord::Instance().summary = summary;
  GameResultList::Instance().rows = std::move(rows);
  ScreenPortRegistry::Get().SwitchToGameFinishScreen();
  return true;
}

bool HandlePlayerState(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandlePlayerState");
  if (body == nullptr) return false;
  int64_t playerId = 0;
  uint8_t flags = 0;
  *body >> playerId >> flags;
  if (IsBattleBodyCut(*body, "HandlePlayerState") || !CheckHandlerEnd(*message)) return false;
  return BattlePortRegistry::Get().SetPlayerFlags(playerId, flags);
}

// The int32 is passed on as the player's status, not as a count, whatever the handler's name
// suggests.
bool HandlePlayerCounter(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandlePlayerCounter");
  if (body == nullptr) return false;
  int64_t playerId = 0;
  int32_t status = 0;
  *body >> playerId >> status;
  if (IsBattleBodyCut(*body, "HandlePlayerCounter") || !CheckHandlerEnd(*message)) return false;
  return BattlePortRegistry::Get().SetPlayerStatus(playerId, status);
}

bool HandleTurn(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandleTurn");
  if (body == nullptr) return false;
  int64_t playerId = 0;
  int32_t turnTime = 0;
  int16_t turnCounter = 0;
  int64_t restTime = 0;
  *body >> playerId >> turnTime >> turnCounter >> restTime;
  if (IsBattleBodyCut(*body, "HandleTurn") || !CheckHandlerEnd(*message)) return false;
  BattlePort& battle = BattlePortRegistry::Get();
  // Set before the turn change, so that the remaining time is already current when OnTurnChanged
  // runs.
  battle.SetGameRestTime(restTime);
  return battle.OnTurnChanged(playerId, turnTime, turnCounter);
}

bool HandlePlayerOut(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandlePlayerOut");
  if (body == nullptr) return false;
  int64_t playerId = 0;
  *body >> playerId;
  if (IsBattleBodyCut(*body, "HandlePlayerOut") || !CheckHandlerEnd(*message)) return false;
  BattlePort& battle = BattlePortRegistry::Get();
  // Done for whichever player is named; without a turn manager this step is skipped and the rest
  // still runs.
  if (const IntrusivePtr<GameTurnManager> players = battle.TurnManager()) players->ClearPlayerValue(playerId);
  // Only the end of the own turn touches the user's screens, pending action and route preview;
  // another player's leaves them alone.
  if (GameClient::Instance().IsOwnPlayer(playerId)) {
    battle.CloseOverlayScreens();
    battle.ClearPendingAction();
    battle.ShowRoutePreview(false);
  }
  return true;
}

bool HandleFlagCaptured(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandleFlagCaptured");
  if (body == nullptr) return false;
  int16_t count = 0;
  *body >> count;
  // The records grow one by one as they read; the count from outside sizes nothing.
  std::vector<FlagCount> records;
  // A count of zero or less reads no record. If the count is 5 but the body ends within the third
  // record, the loop stops there and the check below drops the two whole ones as well.
  for (int32_t i = 0; i < count && !body->HasReadError(); ++i) {
    FlagCount record;
    *body >> record.playerId >> record.count >> record.goal >> record.announce;
    if (!body->HasReadError()) records.push_back(record);
  }
  if (IsBattleBodyCut(*body, "HandleFlagCaptured")) return false;
  for (const FlagCount& record : records) ApplyFlagCount(record);
  return CheckHandlerEnd(*message);
}

bool HandleMapMark(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandleMapMark");
  if (body == nullptr) return false;
  int64_t playerId = 0;
  *body >> playerId;
  if (IsBattleBodyCut(*body, "HandleMapMark")) return false;
  // The player is looked up before the cell is read; for an unknown player the rest of the body
  // stays unread.
  const IntrusivePtr<PlayerItem> item = FindBattlePlayer(playerId);
  if (!item) return false;
  CellPoint cell{-1, -1};
  *body >> cell;
  if (IsBattleBodyCut(*body, "HandleMapMark")) return false;
  item->mapMark = cell;
  if (!CheckHandlerEnd(*message)) return false;
  // The port gets the item, not the cell, so the new mark has to be stored in it before this call.
  BattlePortRegistry::Get().UpdatePlayerMark(item);
  return true;
}

bool HandleClanBonus(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandleClanBonus");
  if (body == nullptr) return false;
  int64_t playerId = 0;
  *body >> playerId;
  if (IsBattleBodyCut(*body, "HandleClanBonus")) return false;
  const IntrusivePtr<PlayerItem> item = FindBattlePlayer(playerId);
  if (!item) return false;
  uint8_t marker = 0;
  ClanFeatures features;
  *body >> marker;
  // The features are read only once the marker has come through, and both take effect only after
  // the check below.
  if (!body->HasReadError()) features.Read(*body);
  if (IsBattleBodyCut(*body, "HandleClanBonus")) return false;
  BattlePort& battle = BattlePortRegistry::Get();
  // The marker replaces the low byte: -1 (no bonus this turn) stays -1 for marker 255.
  const uint32_t used = static_cast<uint32_t>(battle.GetUsedClanBonus());
  // The used bonus is kept for the battle, while the features go to the named player. For example,
  // 0x0105 with marker 2 becomes 0x0102.
  battle.SetUsedClanBonus(static_cast<int32_t>((used & ~0xFFu) | marker));
  item->clanFeatures = features;
  if (!CheckHandlerEnd(*message)) return false;
  const IntrusivePtr<GameUnitManager> units = battle.Units();
  // Hands the selected unit to the port anew; null goes in when there is no unit manager or the
  // unit is not found.
  battle.SetCurrentUnit(units ? units->FindActiveUnit(battle.GetSelectedUnitId()) : nullptr);
  // Hints are shown again only for the own player's units, and only while the danger zone depth is
  // not 0.
  if (battle.GetDangerZoneDepth() != 0 && GameClient::Instance().IsOwnPlayer(playerId) && units) {
    GameUnitManager::UnitList live;
    units->CollectPlayerUnits(playerId, live);
    for (const IntrusivePtr<GameUnit>& unit : live) battle.ShowDangerousZoneHint(unit, true);
  }
  return true;
}

}  // namespace qlx
