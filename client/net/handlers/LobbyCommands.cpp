/*
 * Applies the lobby's commands: player lists, chat, map areas, tournament, blockpost, player
 * requests and item changes. The handlers read the body into local objects first and change the
 * GameClient or the location manager once the reads have succeeded, so a cut message leaves the
 * old state alone. The check for leftover bytes comes at different points: before any change in
 * some handlers, and in others after the data is stored but before the screens are updated. Screen
 * work goes through ScreenPort and mostly depends on the lobby being open.
 */
#include "client/net/handlers/LobbyCommands.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/net/BattlePort.h"
#include "client/net/CommandHandlers.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "client/net/chat/QueueIncomingChat.h"
#include "client/net/handlers/HandlerEnd.h"
#include "client/net/handlers/HandlerSupport.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUITab.h"
#include "game/model/AreaState.h"
#include "game/model/BlockpostInfo.h"
#include "game/model/GameContainer.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/Player.h"
#include "game/model/PlayerRequest.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "game/model/ServerTime.h"
#include "game/model/Stuff.h"
#include "game/model/Tournament.h"
#include "game/model/TournamentStanding.h"

namespace qlx {

namespace {

// Index of the location's own player list among the client's lists.
constexpr int32_t kLocationList = 0;
constexpr int32_t kSilencedTill = 1;
constexpr uint8_t kShowTournament = 1;
constexpr int8_t kRemoveItem = -1;
constexpr int8_t kCreateItem = 1;

// Returns false so that a handler can log and leave in one statement.
bool CutShort(const char* handler) {
  LogLine(LogLevel::Error) << handler << ": the body is cut short; nothing is applied";
  return false;
}

IntrusivePtr<BaseFile> Stream(const IntrusivePtr<DataGram>& message) {
  return IntrusivePtr<BaseFile>(message->body.get());
}

// One chat line from the history, held back until the whole body is read, so that a cut message
// posts none of it.
struct HistoryLine {
  int64_t time = 0;
  std::string sender;
  std::u16string text;
};

}  // namespace

void RegisterLobbyCommands(CommandHandlers& table) {
  table.Register(201, &HandlePlayerList);
  table.Register(202, &HandlePlayerTagUpdate);
  table.Register(203, &HandlePlayerLeftList);
  table.Register(204, &HandleChatMessage);
  table.Register(205, &HandleLocationInfo);
  table.Register(207, &HandleTournaments);
  table.Register(208, &HandleBlockpostInfo);
  table.Register(210, &HandlePlayerListEntry);
  table.Register(211, &HandlePlayerRequest);
  table.Register(212, &HandleStuffUpdate);
}

bool HandlePlayerList(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandlePlayerList")) return false;
  const IntrusivePtr<BaseFile> stream = Stream(message);
  int16_t area = 0;
  *stream >> area;
  const auto list = MakeIntrusive<PlayerTagSortedBlock>();
  uint8_t count = 0;
  std::vector<HistoryLine> history;
  // The body holds the area, the player list, a count byte and that many history lines. After a
  // failed read the rest is skipped and the check below reports it.
  if (!stream->HasReadError() && list->Read(stream)) {
    *stream >> count;
    for (uint8_t i = 0; i < count && !stream->HasReadError(); ++i) {
      HistoryLine line;
      *stream >> line.time >> line.sender >> line.text;
      history.push_back(std::move(line));
    }
  }
  if (stream->HasReadError()) return CutShort("HandlePlayerList");
  GameClient& client = GameClient::Instance();
  // Without a player there is no area to set, but the list and the history are still taken over.
  if (const IntrusivePtr<Player>& player = client.GetPlayer()) player->SetArea(area);
  client.SetPlayerList(kLocationList, list);
  client.SetPlayerListChanged(kLocationList, true);
  for (const HistoryLine& line : history)
    QueueIncomingChat(line.sender, std::string(), line.text, ToLocalTime(line.time));
  // By now the list and the history are in place. Leftover bytes only keep the blockpost from
  // being cleared and the screen from being switched.
  if (!CheckHandlerEnd(*message)) return false;
  client.SetBlockpost(nullptr);
  ScreenPort& screens = ScreenPortRegistry::Get();
  // A lobby that is already open stays as it is. Otherwise the message manager's panel pointers
  // are cleared before the location screen takes over.
  if (!screens.IsLobbyOpen()) {
    client.GetMessageManager().AttachPanel(nullptr, nullptr, nullptr);
    screens.SwitchToLocationScreen();
  }
  return true;
}

bool HandlePlayerTagUpdate(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandlePlayerTagUpdate")) return false;
  const IntrusivePtr<BaseFile> stream = Stream(message);
  uint16_t count = 0;
  *stream >> count;
  std::vector<IntrusivePtr<PlayerTag>> tags;
  // Each tag is read before the next is made, so a count the body does not hold allocates nothing more.
  for (uint32_t i = 0; i < count && !stream->HasReadError(); ++i) {
    auto tag = MakeIntrusive<PlayerTag>();
    if (!tag->Read(stream, false)) break;
    tags.push_back(std::move(tag));
  }
  // The size test also catches a tag that refused to be read without setting the stream's error
  // flag. One bad tag drops the whole update.
  if (stream->HasReadError() || tags.size() != count) return CutShort("HandlePlayerTagUpdate");
  if (!CheckHandlerEnd(*message)) return false;
  GameClient& client = GameClient::Instance();
  IntrusivePtr<PlayerTagSortedBlock> list = client.GetPlayerList(kLocationList);
  // An update can arrive before the first full list, so an empty one is made to receive it.
  if (!list) {
    list = MakeIntrusive<PlayerTagSortedBlock>();
    client.SetPlayerList(kLocationList, list);
  }
  const IntrusivePtr<Player>& player = client.GetPlayer();
  for (const IntrusivePtr<PlayerTag>& tag : tags) {
    list->Update(tag);
    // The own tag is recognised by its nick, and its silence time is carried over to the player
    // object, which keeps its own copy.
    if (player && tag->nick == player->nick) player->SetTime(kSilencedTill, tag->silencedTill);
  }
  client.SetPlayerListChanged(kLocationList, true);
  return true;
}

bool HandlePlayerLeftList(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandlePlayerLeftList")) return false;
  std::string nick;
  *message->body >> nick;
  if (message->body->HasReadError()) return CutShort("HandlePlayerLeftList");
  if (!CheckHandlerEnd(*message)) return false;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<PlayerTagSortedBlock> list = client.GetPlayerList(kLocationList);
  // The changed flag is raised when a row was really removed; an unknown nick is not an error.
  if (list && list->RemoveByNick(nick)) client.SetPlayerListChanged(kLocationList, true);
  return true;
}

bool HandleChatMessage(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleChatMessage")) return false;
  std::string sender;
  std::string key;
  std::u16string text;
  *message->body >> sender >> key >> text;
  if (message->body->HasReadError()) return CutShort("HandleChatMessage");
  if (!CheckHandlerEnd(*message)) return false;
  QueueIncomingChat(sender, key, text);
  return true;
}

bool HandleLocationInfo(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleLocationInfo")) return false;
  const IntrusivePtr<BaseFile> stream = Stream(message);
  int16_t count = 0;
  *stream >> count;
  std::vector<AreaState> states;
  for (int32_t i = 0; i < count && !stream->HasReadError(); ++i) {
    AreaState state;
    if (!state.Read(stream)) break;
    states.push_back(state);
  }
  // A negative count is treated as zero: with count -1 the loop does not run, no states are read,
  // and 0 equals max(-1, 0), so the message passes as an empty list.
  if (stream->HasReadError() || static_cast<int32_t>(states.size()) != std::max<int32_t>(count, 0))
    return CutShort("HandleLocationInfo");
  LocationManager& locations = LocationManager::Instance();
  // The reset comes before the new states so that areas missing from the message do not keep old
  // figures, and after the check above so that a cut message does not wipe the map.
  locations.ResetDynamicState(true);
  for (const AreaState& state : states) {
    const IntrusivePtr<LocationArea> area = locations.Find(static_cast<int16_t>(state.areaId), false);
    // States of areas the client does not know are skipped.
    if (!area) continue;
    area->players = state.players;
    area->ownerClanId = state.ownerClanId;
    area->ownerCount = state.ownerCount;
  }
  // The areas already hold the new values here; leftover bytes merely stop the refresh of the
  // online count and the map list.
  if (!CheckHandlerEnd(*message)) return false;
  ScreenPort& screens = ScreenPortRegistry::Get();
  if (screens.IsLobbyOpen()) screens.UpdateOnlineCount();
  screens.RebuildMapList();
  return true;
}

bool HandleTournaments(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleTournaments")) return false;
  const IntrusivePtr<BaseFile> stream = Stream(message);
  GameClient& client = GameClient::Instance();
  uint8_t show = 0;
  *stream >> show;
  // Reading goes into a copy, so a cut body leaves the held tournament whole.
  Tournament tournament(*client.GetTournament());
  TournamentStanding standing;
  if (stream->HasReadError() || !tournament.Read(stream) || !standing.Read(stream))
    return CutShort("HandleTournaments");
  tournament.settings.startTime = ToLocalTime(tournament.settings.startTime);
  // In state 0 the standing is read to move past it but not taken over, so the copy keeps the
  // standing held before. In other states its battle time is converted to local time first, as the
  // start time was above.
  if (standing.state != 0) {
    standing.battleTime = ToLocalTime(standing.battleTime);
    tournament.standing = standing;
  }
  *client.GetTournament() = tournament;
  if (!CheckHandlerEnd(*message)) return false;
  ScreenPort& screens = ScreenPortRegistry::Get();
  // The panel is refreshed outside battles with the lobby open, while the show byte opens the
  // tournament screen regardless of either.
  if (!BattlePortRegistry::Get().IsRunning() && screens.IsLobbyOpen()) screens.UpdateTournamentPanel();
  if (show == kShowTournament) screens.ShowTournamentScreen();
  return true;
}

bool HandleBlockpostInfo(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleBlockpostInfo")) return false;
  const auto blockpost = MakeIntrusive<BlockpostInfo>();
  // The record is stored even when the lobby is closed; HandlePlayerList clears it again on
  // arrival at a location.
  if (!blockpost->Read(Stream(message))) return CutShort("HandleBlockpostInfo");
  GameClient::Instance().SetBlockpost(blockpost);
  ScreenPort& screens = ScreenPortRegistry::Get();
  if (screens.IsLobbyOpen()) screens.UpdateBlockpostPanel();
  return true;
}

bool HandlePlayerListEntry(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandlePlayerListEntry")) return false;
  const IntrusivePtr<BaseFile> stream = Stream(message);
  int8_t kind = 0;
  *stream >> kind;
  const auto list = MakeIntrusive<PlayerTagSortedBlock>();
  if (stream->HasReadError() || !list->Read(stream)) return CutShort("HandlePlayerListEntry");
  if (!CheckHandlerEnd(*message)) return false;
  // The kind is used as a list index, so it must lie from 0 up to kPlayerListCount - 1. It is
  // tested after the body has been read to its end.
  if (kind < 0 || kind >= GameClient::kPlayerListCount) {
    LogLine(LogLevel::Warning) << "HandlePlayerListEntry: unknown list kind " << static_cast<int32_t>(kind);
    return false;
  }
  GameClient::Instance().UpdatePlayerList(kind, list);
  return true;
}

bool HandlePlayerRequest(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandlePlayerRequest")) return false;
  const auto request = MakeIntrusive<PlayerRequest>(0, 0, 0, 0);
  if (!request->Read(Stream(message))) return CutShort("HandlePlayerRequest");
  if (!CheckHandlerEnd(*message)) return false;
  // The arrival time comes from the local system timer, not from the message. The receiver is the
  // current player, or 0 when there is none. Both are set after Read, so that reading cannot
  // overwrite them.
  request->received = static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime());
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  request->receiverId = player ? player->id : 0;
  return ScreenPortRegistry::Get().QueuePlayerRequest(request);
}

// What happens depends on both the operation and whether the id is held. A held item with
// operation 0 or more is updated, so operation 1 on a held item is an update, not a creation. A
// held item with -1 is removed, and a missing one with 1 is created. Other pairs, such as -1 on a
// missing item, are logged and refused.
bool HandleStuffUpdate(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleStuffUpdate")) return false;
  const IntrusivePtr<BaseFile> stream = Stream(message);
  int64_t id = 0;
  int8_t operation = 0;
  *stream >> id >> operation;
  if (stream->HasReadError()) return CutShort("HandleStuffUpdate");
  GameClient& client = GameClient::Instance();
  IntrusivePtr<GameContainer> holder;
  IntrusivePtr<Stuff> found;
  // The storage is searched first, then the units' containers in order. The search ends at the
  // first hit, and its container is remembered for a removal. Null containers are skipped.
  std::vector<IntrusivePtr<GameContainer>> containers = {client.GetStorage()};
  for (int32_t i = 0; i < GameClient::kTeamSize; ++i) containers.push_back(client.GetUnitContainer(i));
  for (const IntrusivePtr<GameContainer>& container : containers) {
    if (!container) continue;
    if ((found = container->FindById(id))) {
      holder = container;
      break;
    }
  }
  ScreenPort& screens = ScreenPortRegistry::Get();
  if (found && operation >= 0) {
    // The new data is read into a copy and then assigned to the existing object. A cut body leaves
    // the item as it was, and pointers to the item stay valid.
    Stuff read(*found);
    if (!read.Read(stream)) return CutShort("HandleStuffUpdate");
    *found = read;
    screens.ShowGambleResult();
    screens.RefreshMarket();
    return true;
  }
  if (found && operation == kRemoveItem) {
    holder->RemoveById(id);
  } else if (!found && operation == kCreateItem) {
    // New items go into the storage, whichever containers were searched. The item is read in full
    // before it is added, so no half-read item gets in.
    const IntrusivePtr<GameContainer>& storage = client.GetStorage();
    if (!storage) {
      LogLine(LogLevel::Warning) << "HandleStuffUpdate: no storage for a new item";
      return false;
    }
    const auto stuff = MakeIntrusive<Stuff>();
    if (!stuff->Read(stream)) return CutShort("HandleStuffUpdate");
    storage->Add(stuff);
  } else {
    LogLine(LogLevel::Warning) << "HandleStuffUpdate: operation " << static_cast<int32_t>(operation)
                               << (found ? " on item " : " on a missing item ") << id;
    return false;
  }
  // Reached after a removal or a creation, which change what the storage holds; an update has
  // already returned above without rebuilding it.
  screens.RebuildStorage();
  screens.RefreshMarket();
  return true;
}

}  // namespace qlx
