/*
 * Keeps the open lobby's game list in step with the server and takes the player on to the pre-game
 * room and the battle. A whole list is appended and then sorted once, while a change list works by
 * id: the old header is taken out, updated and put back at its sorted place. Both ways leave one
 * header per place in the order given by GameHeaderLess, which InsertGameHeader relies on for its
 * binary search. The start of a battle hands a private copy of the body to the battle port before
 * the screen changes.
 */
#include "client/net/handlers/GameCommands.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/net/BattlePort.h"
#include "client/net/CommandHandlers.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/GameHeaderLess.h"
#include "client/net/ScreenPort.h"
#include "client/net/chat/MSGData.h"
#include "client/net/chat/MessageList.h"
#include "client/net/chat/SanitizeMessagePart.h"
#include "client/net/handlers/HandlerEnd.h"
#include "client/settings/UserConfig.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/GameParamsHeaderList.h"
#include "game/model/PlayerTag.h"
#include "game/model/PreGamePlayerSlots.h"

namespace qlx {

namespace {

constexpr uint16_t kStarted = 0x0001;
constexpr uint16_t kAttack = 0x0020;
constexpr size_t kIgnoreGameCreate = 3;

// Both pointers are dereferenced unchecked, so a null header must not get into the list.
bool HeaderLess(const IntrusivePtr<GameParamsHeader>& a, const IntrusivePtr<GameParamsHeader>& b) {
  return GameHeaderLess(*a, *b);
}

// The nick as a nick link; the link drops markup, "|" and "}" from it.
std::u16string NickLink(const std::string& nick) {
  PlayerTag tag;
  tag.nick = nick;
  std::u16string link;
  tag.BuildNickLink(link, false);
  return link;
}

void PostSystemMessage(std::u16string text) {
  MessageList::Instance().Push(MakeIntrusive<MSGData>(std::string(), "$sd", std::move(text),
                                                      static_cast<int64_t>(GetFileTimeNow(true))));
}

// The title is treated as a nick, both for the ignore list and for the link. Options 0x0021
// (started and attack) post the attack line, whose text is a nick too. Options 0x0020 or 0 post
// the new game line if the player wants such notices. Options 0x0001 post nothing.
void AnnounceGame(const GameParamsHeader& header) {
  const UserConfigSettings& settings = UserConfig::Instance().GetSettings();
  if (settings.ignoreFlags[kIgnoreGameCreate] &&
      GameClient::Instance().IsInPlayerList(GameClient::kIgnoreList, header.title))
    return;
  if ((header.options & kStarted) != 0 && (header.options & kAttack) != 0) {
    PostSystemMessage(u"$hierarchy.attack.start|" + NickLink(header.title) + u"|" +
                      NickLink(NarrowString(header.text)));
  } else if ((header.options & kStarted) == 0 && settings.notifyNewGame) {
    PostSystemMessage(u"$hierarchy.msg.newgame|" + NickLink(header.title) + u"|" +
                      SanitizeMessagePart(header.text));
  }
}

// Takes the header of the id out of the set; null when it holds none.
IntrusivePtr<GameParamsHeader> TakeGameHeader(GameParamsHeaderList& games, int64_t id) {
  const auto found =
      std::find_if(games.headers.begin(), games.headers.end(),
                   [id](const IntrusivePtr<GameParamsHeader>& header) { return header->id == id; });
  if (found == games.headers.end()) return nullptr;
  // The pointer is copied before the erase, which would otherwise drop the list's reference and
  // invalidate the iterator.
  IntrusivePtr<GameParamsHeader> header = *found;
  games.headers.erase(found);
  return header;
}

// Copies the fields that an update may change; id, title and text stay those of the target.
void TakeState(GameParamsHeader& target, const GameParamsHeader& source) {
  target.options = source.options;
  target.gameType = source.gameType;
  target.teamCount = source.teamCount;
  target.levelMin = source.levelMin;
  target.levelMax = source.levelMax;
  target.shownCount = source.shownCount;
  target.turnTime = source.turnTime;
}

// A whole list in the lobby's order, one header per place in it.
void SortGameHeaders(GameParamsHeaderList& games) {
  std::vector<IntrusivePtr<GameParamsHeader>>& headers = games.headers;
  // unique compares neighbours, so equal headers must first be brought together by the sort.
  // Because the sort is stable, the one that arrived first survives: A, B, A2 with A2 equal to A
  // becomes A, A2, B and then A, B.
  std::stable_sort(headers.begin(), headers.end(), &HeaderLess);
  headers.erase(
      std::unique(headers.begin(), headers.end(),
                  [](const auto& a, const auto& b) { return !HeaderLess(a, b) && !HeaderLess(b, a); }),
      headers.end());
}

}  // namespace

void RegisterGameCommands(CommandHandlers& table) {
  table.Register(402, &HandleGameList);
  table.Register(403, &HandleGameHeader);
  table.Register(505, &HandleBattleStarted);
}

void InsertGameHeader(GameParamsHeaderList& games, const IntrusivePtr<GameParamsHeader>& header) {
  std::vector<IntrusivePtr<GameParamsHeader>>& headers = games.headers;
  // Needs a sorted list. lower_bound finds the first header that is not less than the new one; if
  // the new one is not less than that either, the two share a place and the new one is dropped.
  const auto place = std::lower_bound(headers.begin(), headers.end(), header, &HeaderLess);
  if (place != headers.end() && !HeaderLess(header, *place)) return;  // the set holds its place already
  headers.insert(place, header);
}

bool HandleGameList(const IntrusivePtr<DataGram>& message) {
  ScreenPort& screens = ScreenPortRegistry::Get();
  GameParamsHeaderList* games = screens.LobbyGames();
  if (games == nullptr || !message || !message->body) {
    LogLine(LogLevel::Warning) << "Recieved game list unprocessed";
    return false;
  }
  const IntrusivePtr<BaseFile> stream(message->body.get());
  bool full = false;
  uint16_t count = 0;
  *stream >> full >> count;
  if (stream->HasReadError()) {
    LogLine(LogLevel::Error) << "HandleGameList: the body is cut short";
    return false;
  }
  bool changed = false;
  // The old list goes before the entries are read, so after a cut body the lobby holds just the
  // entries read up to the cut.
  if (full) {
    games->headers.clear();
    changed = true;
  }
  bool cut = false;
  for (uint32_t i = 0; i < count; ++i) {
    auto header = MakeIntrusive<GameParamsHeader>();
    bool extra = false;
    // A flag byte follows each header. The single check after it covers both reads.
    if (header->Read(stream)) *stream >> extra;
    if (stream->HasReadError()) {
      LogLine(LogLevel::Error) << "HandleGameList: entry " << i << " is cut short";
      cut = true;
      break;
    }
    header->localFlagA = extra ? 1 : 0;
    if (full) {
      games->headers.push_back(header);
      continue;
    }
    // In a change list, an entry with an empty title or text means that the game is gone.
    const bool removal = header->title.empty() || header->text.empty();
    // The header leaves the list before its fields change, because changing it in place could
    // break the sort order. The old object is updated and put back, so other holders of the
    // pointer see the new state.
    const IntrusivePtr<GameParamsHeader> old = TakeGameHeader(*games, header->id);
    if (old) changed = true;
    if (removal) continue;
    changed = true;
    if (old) {
      TakeState(*old, *header);
      InsertGameHeader(*games, old);
    } else {
      InsertGameHeader(*games, header);
      // Announced for ids that the list did not hold. A whole list skips this branch, so opening
      // the lobby does not flood the chat.
      AnnounceGame(*header);
    }
  }
  if (full) SortGameHeaders(*games);
  // The lobby never shows a list the set no longer holds, also after a cut entry or leftover bytes.
  const bool ended = !cut && CheckHandlerEnd(*message);
  // A change list that removes an unknown game changes nothing but still refreshes when the body
  // ended properly. One cut before its first entry took effect does not.
  if (changed || ended) screens.UpdateGameList();
  return ended;
}

bool HandleGameHeader(const IntrusivePtr<DataGram>& message) {
  if (!message || !message->body) {
    LogLine(LogLevel::Warning) << "HandleGameHeader: no body";
    return false;
  }
  const IntrusivePtr<BaseFile> stream(message->body.get());
  const auto header = MakeIntrusive<GameParamsHeader>();
  PreGamePlayerSlots slots;
  // The header comes first in the body, then the slots; neither reaches a screen unless both were
  // read.
  if (!header->Read(stream) || !slots.Read(stream)) {
    LogLine(LogLevel::Error) << "HandleGameHeader: the body is cut short";
    return false;
  }
  ScreenPort& screens = ScreenPortRegistry::Get();
  // An open pre-game room is updated in place; otherwise the screen is switched to it.
  if (screens.IsPreGameScreenOpen()) {
    screens.UpdatePreGameGameType(header, slots);
  } else {
    screens.SwitchToPreGameScreen(header, slots);
  }
  return true;
}

bool HandleBattleStarted(const IntrusivePtr<DataGram>& message) {
  if (!message || !message->body || message->UnreadSize() <= 0) {
    LogLine(LogLevel::Warning) << "HandleBattleStarted: no body; no battle starts";
    return false;
  }
  // The start data is the body alone, rewound.
  const auto data = MakeIntrusive<MemoryFile>(message->UnreadSize());
  // The unread size is taken again as an argument before the copy moves the body's position, so
  // the copy fills the file exactly.
  data->ReadFrom(*message->body, message->UnreadSize());
  data->Seek(0, BaseFile::kSeekBegin);
  BattlePort& battle = BattlePortRegistry::Get();
  // The order matters: the old packets are dropped and the start data is set before the switch, so
  // the battle screen does not open on a stale queue or without its data.
  battle.ClearPacketQueue();
  battle.SetStartData(data);
  ScreenPortRegistry::Get().SwitchToGameScreen();
  LogLine(LogLevel::Info) << "* Battle started";
  return true;
}

}  // namespace qlx
