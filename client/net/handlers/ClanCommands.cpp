/*
 * Turns clan and ranking commands into state on the shared GameClient. A handler checks that there
 * is a body, reads it through a stream over that same body, and gives up with a warning when a
 * read fails. Commands 119, 120 and 121 open with a kind byte that selects a whole block or a
 * single record. The tag, battle record and clan top handlers end in RebuildClanRankings, so a
 * change to any of the three reaches the rankings. Diplomacy feeds two sets, the hostile clans
 * first and then the marked ones built from them. Clan information goes straight to its screen and
 * is not stored in the client here.
 */
#include "client/net/handlers/ClanCommands.h"

#include <array>
#include <set>
#include <string>
#include <vector>

#include "client/net/BattlePort.h"
#include "client/net/CommandHandlers.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "client/net/chat/ChatChannelKeys.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/SanitizeMessagePart.h"
#include "client/net/handlers/HandlerEnd.h"
#include "client/net/handlers/HandlerSupport.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/ClanBattleTag.h"
#include "game/model/ClanBattleTagBlock.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTag.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanRankItem.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ClanTop.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "game/model/PlayerTop.h"
#include "game/model/ServerTime.h"

namespace qlx {

namespace {

// The kind byte at the head of commands 119, 120 and 121: 0 brings a whole block, 1 a single
// record.
constexpr int8_t kAllKind = 0;
constexpr int8_t kOneKind = 1;
// In a single diplomacy tag, state -1 deletes the clan's entry instead of being stored as a state.
constexpr int8_t kRemovedState = -1;
constexpr int8_t kMarkedState = 1;
constexpr int8_t kWarState = 2;
constexpr int8_t kEnemyState = 3;
// The own row follows the first hundred of a ranking.
constexpr int16_t kShownPlaces = 100;
constexpr const char* kClanInfoScreen = "ClanInfoScreen";
// Over these, and over a popup, the clan information is read but not shown.
constexpr std::array<std::string_view, 2> kBlockingScreens = {"ApproveScreen", "PlayerInfoScreen"};

constexpr std::string_view kClanChannel = ChatChannelKeys[kChatClan];

// States 2 and 3 put a clan among the hostile ones; state 1 marks it without making it hostile.
bool IsHostileState(int8_t state) { return state == kWarState || state == kEnemyState; }

// Marked: the clans in state 1 and every hostile clan.
void RebuildMarkedClans(GameClient& client) {
  // CollectByState fills 64-bit ids while the client's set holds 16-bit ones, hence the separate
  // set and the narrowing copy.
  std::set<int64_t> marked;
  client.GetClanDiplomacy()->CollectByState(kMarkedState, marked);
  // This is the client's own set, refilled in place. Without the clear, a clan that has left state
  // 1 would stay marked.
  std::set<int16_t>& target = client.GetMarkedClans();
  target.clear();
  for (const int64_t id : marked) target.insert(static_cast<int16_t>(id));
  target.insert(client.GetHostileClans().begin(), client.GetHostileClans().end());
}

}  // namespace

void RegisterClanCommands(CommandHandlers& table) {
  table.Register(117, &HandleClanData);
  table.Register(119, &HandleClanTags);
  table.Register(120, &HandleClanBattleTags);
  table.Register(121, &HandleClanDiplomacy);
  table.Register(122, &HandleClanTop);
  table.Register(123, &HandleClanInfo);
  table.Register(124, &HandlePlayerTop);
}

bool HandleClanData(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleClanData")) return false;
  GameClient& client = GameClient::Instance();
  // When the client holds no record yet, a new one is made and handed over by SetClanData;
  // otherwise that call sets the same object again.
  IntrusivePtr<ClanData> clan = client.GetClanData();
  if (!clan) clan = MakeIntrusive<ClanData>();
  if (!clan->Read(StreamOf(*message))) {
    LogLine(LogLevel::Warning) << "HandleClanData: the clan record is unreadable";
    return false;
  }
  client.SetClanData(clan);
  ScreenPort& screens = ScreenPortRegistry::Get();
  // The bonus panel belongs to the lobby, so it is refreshed when the lobby is open and no battle
  // is running; the record itself is stored either way.
  if (!BattlePortRegistry::Get().IsRunning() && screens.IsLobbyOpen()) screens.UpdateClanBonusPanel();
  return true;
}

bool HandleClanTags(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleClanTags")) return false;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<BaseFile> stream = StreamOf(*message);
  int8_t kind = 0;
  *stream >> kind;
  if (ReadFailed(*message, "HandleClanTags")) return false;
  // The whole block is read into a new object and swapped in after it has been read, so an
  // unreadable body leaves the old tags in place.
  if (kind == kAllKind) {
    auto tags = MakeIntrusive<ClanTagBlock>();
    if (!tags->Read(stream)) {
      LogLine(LogLevel::Warning) << "HandleClanTags: the clan tags are unreadable";
      return false;
    }
    client.SetClanTags(tags);
  } else if (kind == kOneKind) {
    auto tag = MakeIntrusive<ClanTag>();
    if (!tag->Read(stream)) {
      LogLine(LogLevel::Warning) << "HandleClanTags: the clan tag is unreadable";
      return false;
    }
    // A single tag may arrive before any block; it then starts a new one.
    IntrusivePtr<ClanTagBlock> tags = client.GetClanTags();
    if (!tags) tags = MakeIntrusive<ClanTagBlock>();
    // The old tag of this id has to go before the new one is added, so that the clan is not listed
    // with both.
    tags->Remove(tag->id);
    tags->Add(tag);
    client.SetClanTags(tags);
  }
  // The chat's clan tab is refreshed after the rankings, once the new tags are in the client.
  client.RebuildClanRankings();
  client.GetMessageManager().RefreshClanTab();
  return true;
}

bool HandleClanBattleTags(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleClanBattleTags")) return false;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<BaseFile> stream = StreamOf(*message);
  int8_t kind = 0;
  *stream >> kind;
  if (ReadFailed(*message, "HandleClanBattleTags")) return false;
  if (kind == kAllKind) {
    auto block = MakeIntrusive<ClanBattleTagBlock>();
    if (!block->Read(stream)) {
      LogLine(LogLevel::Warning) << "HandleClanBattleTags: the battle records are unreadable";
      return false;
    }
    // Kind 0 replaces the earlier records, while kind 1 below appends to them, so the sum further
    // down covers the new block or the old records plus one.
    client.SetClanBattleTags(block);
  } else if (kind == kOneKind) {
    auto tag = MakeIntrusive<ClanBattleTag>();
    if (!tag->Read(stream)) {
      LogLine(LogLevel::Warning) << "HandleClanBattleTags: the battle record is unreadable";
      return false;
    }
    client.GetClanBattleTags()->tags.push_back(tag);
  }
  // The score is computed afresh from the row's extra value, not added to the old values[0], so a
  // further command does not count earlier battles twice. With extra 100 and scores 30 and 20 the
  // column shows 150; one more record of 10 makes it 160. Without a clan top or a player, or when
  // the top has no row for the player's clan, there is nothing to rescore. The rankings are
  // rebuilt afterwards so that they see the new value.
  const IntrusivePtr<ClanTop>& top = client.GetClanTop();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  if (top && player) {
    const auto row = top->items.find(static_cast<uint16_t>(player->clanId));
    // The fame column: the battles' scores on top of the row's base score.
    if (row != top->items.end() && row->second)
      row->second->values[0] = client.GetClanBattleTags()->SumScores() + row->second->extra;
  }
  client.RebuildClanRankings();
  return true;
}

bool HandleClanDiplomacy(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleClanDiplomacy")) return false;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<BaseFile> stream = StreamOf(*message);
  int8_t kind = 0;
  *stream >> kind;
  if (ReadFailed(*message, "HandleClanDiplomacy")) return false;
  if (kind == kOneKind) {
    auto tag = MakeIntrusive<ClanDiplomacyTag>();
    if (!tag->Read(stream)) {
      LogLine(LogLevel::Warning) << "HandleClanDiplomacy: the diplomacy tag is unreadable";
      return false;
    }
    // A removal needs no name lookup, posts no chat line and adds nothing to the hostile set.
    if (tag->state == kRemovedState) {
      client.GetClanDiplomacy()->Remove(tag->clanId);
    } else {
      client.GetClanDiplomacy()->Set(tag);
      const IntrusivePtr<ClanTagBlock>& tags = client.GetClanTags();
      const IntrusivePtr<ClanTag> clan = tags ? tags->Find(static_cast<uint16_t>(tag->clanId)) : nullptr;
      // The chat line names the clan, so it is posted when the clan's tag is known. The state
      // becomes part of the text key: state 2 gives "$hierarchy.diplomacy.gotstate2|" followed by
      // the cleaned display name.
      if (clan) {
        PostSystemMessage(kClanChannel, u"$hierarchy.diplomacy.gotstate" +
                                            WidenString(std::to_string(static_cast<int32_t>(tag->state))) +
                                            u"|" + SanitizeMessagePart(clan->GetDisplayName()));
      }
      if (IsHostileState(tag->state)) client.GetHostileClans().insert(tag->clanId);
    }
  } else if (kind == kAllKind) {
    auto block = MakeIntrusive<ClanDiplomacyTagBlock>();
    if (!block->Read(stream)) {
      LogLine(LogLevel::Warning) << "HandleClanDiplomacy: the diplomacy block is unreadable";
      return false;
    }
    // After the block comes a counted list of further hostile clan ids. The loop stops at the
    // first read error, so a count larger than the body holds does not fill the vector with zeros.
    uint16_t count = 0;
    *stream >> count;
    std::vector<int16_t> listed;
    for (uint16_t i = 0; i < count && !stream->HasReadError(); ++i) {
      int16_t id = 0;
      *stream >> id;
      listed.push_back(id);
    }
    // Nothing has been stored up to here; a body cut inside the id list leaves both the old
    // diplomacy and the old hostile set.
    if (ReadFailed(*message, "HandleClanDiplomacy")) return false;
    client.SetClanDiplomacy(block);
    // The set is rebuilt from two sources. If the block holds clan 5 in state 2 and clan 6 in
    // state 1, and the list names clan 9, the hostile set becomes 5 and 9, and the marked set
    // rebuilt below becomes 5, 6 and 9.
    std::set<int16_t>& hostile = client.GetHostileClans();
    hostile.clear();
    for (const auto& [id, tag] : block->tags) {
      if (tag && IsHostileState(tag->state)) hostile.insert(id);
    }
    hostile.insert(listed.begin(), listed.end());
  }
  // This must follow the changes to the diplomacy and the hostile set, as it reads both. The page
  // is built last, from the finished sets.
  RebuildMarkedClans(client);
  if (IsScreenOpen(kClanInfoScreen)) ScreenPortRegistry::Get().BuildClanDiplomacyPage();
  return true;
}

bool HandleClanTop(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleClanTop")) return false;
  const IntrusivePtr<BaseFile> stream = StreamOf(*message);
  int64_t time = 0;
  *stream >> time;
  auto top = MakeIntrusive<ClanTop>();
  // The time is checked first, so the top is not read from a stream that has already failed. The
  // client is touched after both reads, which keeps the old top together with its old time on
  // failure.
  if (ReadFailed(*message, "HandleClanTop") || !top->Read(stream)) {
    LogLine(LogLevel::Warning) << "HandleClanTop: the clan top is unreadable";
    return false;
  }
  GameClient& client = GameClient::Instance();
  client.SetClanTopTime(ToLocalTime(time));
  client.SetClanTop(top);
  client.RebuildClanRankings();
  return true;
}

bool HandleClanInfo(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleClanInfo")) return false;
  const IntrusivePtr<BaseFile> stream = StreamOf(*message);
  auto clan = MakeIntrusive<ClanData>();
  auto members = MakeIntrusive<PlayerTagBlock>();
  auto diplomacy = MakeIntrusive<ClanDiplomacyTagBlock>();
  // The three records follow one another in the body, and the || chain reads them in that order,
  // stopping at the first failure.
  if (!clan->Read(stream) || !members->Read(stream) || !diplomacy->Read(stream)) {
    LogLine(LogLevel::Warning) << "HandleClanInfo: the clan information is unreadable";
    return false;
  }
  // Leftover bytes mean the records may not match the body, so nothing is shown. The blocked cases
  // below also return false, although the body was read in full.
  if (!CheckHandlerEnd(*message)) return false;
  if (IsPopupOnTop()) return false;
  const std::string top = TopScreenName();
  for (const std::string_view blocking : kBlockingScreens) {
    if (top == blocking) return false;
  }
  ScreenPortRegistry::Get().ShowClanInfo(clan, members, diplomacy);
  return true;
}

bool HandlePlayerTop(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandlePlayerTop")) return false;
  const IntrusivePtr<BaseFile> stream = StreamOf(*message);
  int64_t time = 0;
  *stream >> time;
  auto top = MakeIntrusive<PlayerTop>();
  if (ReadFailed(*message, "HandlePlayerTop") || !top->Read(stream)) {
    LogLine(LogLevel::Warning) << "HandlePlayerTop: the player top is unreadable";
    return false;
  }
  // After the top come the player's own place and value for each ranking, as pairs. The arrays
  // start at zero and one check after the loop covers all the reads; the client is not changed
  // before it.
  std::array<int16_t, GameClient::kRankingCount> places{};
  std::array<int32_t, GameClient::kRankingCount> values{};
  for (int32_t i = 0; i < GameClient::kRankingCount; ++i) *stream >> places[i] >> values[i];
  if (ReadFailed(*message, "HandlePlayerTop")) return false;

  GameClient& client = GameClient::Instance();
  std::array<IntrusivePtr<PlayerTagBlock>, GameClient::kRankingCount> lists;
  // An empty list for a top without players. It is a named object because the reference below has
  // to stay valid throughout the loops.
  const PlayerTagList none;
  const PlayerTagList& tags = top->players ? top->players->tags : none;
  for (int32_t i = 0; i < GameClient::kRankingCount; ++i) {
    lists[i] = MakeIntrusive<PlayerTagBlock>();
    // A table row refers to a player by index into the shared tag list. The same tag object can
    // therefore stand in several rankings, and each ranking writes its own slot of rankingValues
    // so that they do not overwrite one another. A row whose index yields no tag is left out.
    for (const PlayerTop::Entry& entry : top->tables[i]) {
      const IntrusivePtr<PlayerTag> tag = tags.At(entry.index);
      if (!tag) continue;
      tag->rankingValues[i] = entry.value;
      lists[i]->tags.items.push_back(tag);
    }
  }
  const IntrusivePtr<Player>& player = client.GetPlayer();
  // One tag serves as the own row in all the rankings, again with one value slot for each.
  auto own = MakeIntrusive<PlayerTag>(player, PlayerTag::kStateLocation);
  for (int32_t i = 0; i < GameClient::kRankingCount; ++i) {
    own->rankingValues[i] = values[i];
    // The test is strict: place 100 is already among the shown rows and adds nothing, place 101
    // appends the own row at the end, and place 0 adds none.
    if (player && places[i] > kShownPlaces) lists[i]->tags.items.push_back(own);
  }
  client.SetPlayerTopTime(ToLocalTime(time));
  client.SetPlayerTop(top);
  for (int32_t i = 0; i < GameClient::kRankingCount; ++i) {
    client.SetPlayerRanking(i, lists[i]);
    client.SetOwnRank(i, places[i]);
  }
  return true;
}

}  // namespace qlx
