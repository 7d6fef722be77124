/*
 * Runs the client's stay on the game server and holds the model objects that belong to it. Connect
 * opens the socket and starts a GCTask, whose ticks take received datagrams one at a time through
 * DispatchOne and ProcessDatagram, either to the running battle or to a registered command
 * handler, and then post timed notices. Outgoing messages go the opposite way, through Send. To
 * leave, Disconnect ends the connection and ResetPlayerState then clears the data of the stay. The
 * members state_, paused_ and player_ decide how much a tick does.
 */
#include "client/net/GameClient.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "client/net/ActivationMailTask.h"
#include "client/net/AutorizationClient.h"
#include "client/net/BattlePort.h"
#include "client/net/BlockpostNoticeTimes.h"
#include "client/net/ClanRankLess.h"
#include "client/net/CommandHandlers.h"
#include "client/net/DataGram.h"
#include "client/net/GameClientHooks.h"
#include "client/net/NetClient.h"
#include "client/net/NetDatagram.h"
#include "client/net/OutgoingObserver.h"
#include "client/net/ScreenPort.h"
#include "client/net/SendLogout.h"
#include "client/net/SocketClient.h"
#include "client/net/WebSites.h"
#include "client/net/chat/ChatChannelKeys.h"
#include "client/net/chat/MessageList.h"
#include "client/net/chat/SanitizeMessagePart.h"
#include "client/net/chat/SendSay.h"
#include "client/net/chat/TextCommands.h"
#include "client/net/links/LinkHandler_IP.h"
#include "client/net/links/LinkHandler_Nick.h"
#include "client/net/links/LinkHandler_WWW.h"
#include "client/net/requests/AccountRequests.h"
#include "client/net/requests/GameRoomRequests.h"
#include "client/net/requests/TradeRequests.h"
#include "client/settings/UserConfig.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/system/Config.h"
#include "engine/core/system/builtin_settings.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/PercentEncode.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/link/LinkManager.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/BlockpostInfo.h"
#include "game/model/BlockpostSettings.h"
#include "game/model/ClanBattleTagBlock.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ClanTop.h"
#include "game/model/GameContainer.h"
#include "game/model/GameSettings.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/MarketPage.h"
#include "game/model/ModelHooks.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "game/model/PlayerTop.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopBonusManager.h"
#include "game/model/StatManager.h"
#include "game/model/Tournament.h"
#include "game/model/Unit.h"
#include "game/model/UnitStats.h"
#include "platform/ChildProcess.h"
#include "platform/SecureWipe.h"

namespace qlx {

namespace {

// Milliseconds of the system timer, for intervals such as the busy time, the window flash and the
// away state. The tournament times and message dates are file times in 100 ns steps, so the two
// kinds must not be mixed.
int64_t SystemNowMs() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

// Both ends belong to the range: ProcessDatagram queues ids 500 to 528 for a running battle, and
// 502 among them also pauses the dispatcher.
constexpr int16_t kFirstBattleCommand = 500;
constexpr int16_t kLastBattleCommand = 528;
constexpr int16_t kGameFinishedCommand = 502;
constexpr int16_t kEnterLocationCommand = 103;
constexpr int16_t kEnterCommand = 13;
constexpr int32_t kEnterConstant = 52;
// "debuginfo" above this posts every received command on the location channel.
constexpr int32_t kReceivedNoticeLevel = 1;
// The trade channel opens from this level on.
constexpr int16_t kTradeChannelLevel = 4;
// 365-day years in file-time units (100 ns).
constexpr int64_t kFileTimeYear = 315'360'000'000'000;

// The task ticks far more often than outposts need, so NotifyBlockposts returns early until this
// much time has passed since its last full check.
constexpr int64_t kBlockpostCheckMs = 5000;
// The own area's start time is posted at most once per this time.
constexpr int64_t kStartNoticeMs = 61000;
// The clan outpost notice: once per this time after the stored next time, for starts this close.
constexpr int64_t kClanOutpostNoticeMs = 600000;
constexpr int32_t kClanOutpostReachSeconds = 600;
// Added to the current time when a clan notice is posted. The stored time then lies 2 s ahead, so
// with the 600 s above the next notice can come 602 s after the last.
constexpr int64_t kNextOutpostDelayMs = 2000;
// An outpost panel refresh comes this close to the start.
constexpr int32_t kBlockpostPanelSeconds = 900;

// File time counts steps of 100 ns, so ten million of them make a second. The tournament limits
// below use this unit, while the outpost limits above are in milliseconds or seconds.
constexpr int64_t kFileTimeSecond = 10000000;
constexpr int64_t kTournamentHour = 3600 * kFileTimeSecond;
constexpr int64_t kTournamentShortInterval = 600 * kFileTimeSecond;
constexpr int64_t kTournamentSoon = 1800 * kFileTimeSecond;
// Notices pause during a battle with this game option.
constexpr uint16_t kTournamentGameFlag = 4;
constexpr size_t kTournamentTextLimit = 1000;
constexpr uint16_t kTournamentActiveState = 3;

constexpr uint16_t kInvisibleFlag = PlayerTag::kFlagInvisible;
constexpr int32_t kCombatState = 1;
// The friend notice options, by index.
constexpr size_t kNotifyOnline = 0;
constexpr size_t kNotifyLocation = 1;
constexpr size_t kNotifyCombat = 2;
constexpr size_t kNotifyLevelUp = 3;

constexpr std::string_view kSystemNotices = ChatChannelKeys[kChatActive];
constexpr std::string_view kClanNotices = ChatChannelKeys[kChatClan];

// Posts a notice without a sender to the channel.
void PostNotice(std::string_view key, std::u16string text) {
  MessageList::Instance().Push(MakeIntrusive<MSGData>(std::string(), std::string(key), std::move(text),
                                                      static_cast<int64_t>(GetFileTimeNow(true))));
}

// Ignores case, so the player's own nick is still recognised in a received tag that spells it with
// other capitals.
bool SameNick(const std::string& a, const std::string& b) { return ToLower(a) == ToLower(b); }

// A friend hidden by the invisible flag stays visible to a moderator at least as high.
bool IsFriendVisible(const PlayerTag& tag, uint16_t ownFlags) {
  if ((tag.flags & kInvisibleFlag) == 0) return true;
  const int32_t ownLevel = PlayerModeratorLevel(ownFlags);
  // An own level of 0 is ruled out first, because 0 >= 0 would otherwise show a hidden friend of
  // level 0 to a player who is no moderator.
  return ownLevel != 0 && ownLevel >= PlayerModeratorLevel(tag.flags);
}

// The friend's change between two tags as one notice text, or empty.
std::u16string FriendChangeNotice(const PlayerTag& old, const PlayerTag& tag, const std::u16string& link,
                                  uint16_t ownFlags) {
  const auto& notify = UserConfig::Instance().GetSettings().friendNotifications;
  const std::u16string head = u"|#{friend16}|" + link;
  const bool offline = tag.locationState == PlayerTag::kStateOffline;
  const bool wasOffline = old.locationState == PlayerTag::kStateOffline;
  // The first matching change wins, so a friend who comes online and changes place in one update
  // yields just the online notice. These two are decided before visibility is looked at. With the
  // online option off, the update falls through to the location and combat checks.
  if (offline && !wasOffline && notify[kNotifyOnline]) return u"$hierarchy.msg.event_offline" + head;
  if (!offline && wasOffline && notify[kNotifyOnline]) return u"$hierarchy.msg.event_online" + head;
  const bool visible = IsFriendVisible(tag, ownFlags);
  if (tag.placeId != old.placeId && tag.placeId >= 0 && notify[kNotifyLocation]) {
    const IntrusivePtr<LocationArea> area = LocationManager::Instance().Find(tag.placeId, false);
    // Returns here instead of going on, so a place change that cannot be shown also ends the
    // search for a combat change in the same update.
    if (!area || !visible) return std::u16string();
    return u"$hierarchy.msg.event_location" + head + u"|" + SanitizeMessagePart(area->GetTitle());
  }
  if (!notify[kNotifyCombat] || !visible) return std::u16string();
  const bool inGame = tag.locationState == kCombatState;
  const bool wasInGame = old.locationState == kCombatState;
  if (!wasInGame && inGame)
    return u"$hierarchy.msg.event_ingame" + head + u"|" + SanitizeMessagePart(tag.placeText);
  // The old tag is the one that was in the game, so its place text names the game being left; the
  // new tag may already hold another text.
  if (wasInGame && !inGame)
    return u"$hierarchy.msg.event_outgame" + head + u"|" + SanitizeMessagePart(old.placeText);
  return std::u16string();
}

}  // namespace

GameClient::GCTask::GCTask() : Task("GameClient") {}

// One tick flashes the window if asked, handles at most one received message, and then runs the
// notices, the away state and the battle update. A burst of messages is therefore spread over
// several ticks.
void GameClient::GCTask::Execute() {
  GameClient& client = GameClient::Instance();
  // The field has three meanings: 0 is off, 1 is switched on but not flashed yet, and anything
  // else is the time of the last flash.
  if (client.attentionTime_ != 0) {
    const int64_t now = SystemNowMs();
    // 1 marks a switch-on that has not flashed yet.
    if (client.attentionTime_ == 1 || now - client.attentionTime_ > kAttentionIntervalMs) {
      ScreenPortRegistry::Get().FlashWindow();
      // A clock reading of 0 or 1 would be taken for one of the two special values, so it is
      // stored as 2.
      client.attentionTime_ = now > 1 ? now : 2;
    }
  }
  // In state kNotEntered there is no stay to end, so a closed connection is not treated as lost
  // there. That case goes to the second branch, which still handles datagrams left in the queue.
  if (!client.IsConnected() && client.state_ != kNotEntered) {
    // What the server sent before it closed is handled first; paused, the stay ends at once.
    if (client.paused_ || !client.DispatchOne()) {
      client.exitReason_ = kLostConnection;
      client.DisconnectToMainMenu();
      // The disconnect has removed this task and reset the player state, so the rest of the tick
      // has no session to work on.
      return;
    }
  } else if (!client.paused_) {
    client.DispatchOne();
  }
  client.NotifyTournament();
  client.NotifyBlockposts();
  client.UpdateAwayState();
  BattlePortRegistry::Get().Update();
}

GameClient& GameClient::Instance() { return Singleton<GameClient>::Instance(); }

GameClient::GameClient()
    : loaderPath_(builtin::kLoaderPath), messageManager_(MakeIntrusive<MessageManager>()) {
  // Gives the members that other methods use without a null check, such as the tournament and the
  // clan blocks, their empty objects before anything can read them.
  ResetPlayerState();
  // The program's own hooks (a subclass, installed at start-up) stay.
  if (dynamic_cast<GameClientHooks*>(&ModelHooksRegistry::Get()) == nullptr)
    ModelHooksRegistry::Set(std::make_shared<GameClientHooks>());
  LinkManager& links = LinkManager::Instance();
  links.RegisterHandler(u"www", MakeIntrusive<LinkHandler_WWW>());
  links.RegisterHandler(u"nick", MakeIntrusive<LinkHandler_Nick>());
  links.RegisterHandler(u"ip", MakeIntrusive<LinkHandler_IP>());
}

GameClient::~GameClient() {
  if (task_) {
    // Peek is used and checked for null because the core may already be gone when this object is
    // destroyed at program exit.
    if (Core* core = Core::Peek()) core->GetTaskManager().RemoveTask(task_);
  }
  task_.reset();
  connection_.reset();
  account_.Clear();
  shopAddresses_.Wipe();
  WipeGiveMoneyPageUrl();
}

// Ends an earlier session first, logout included. If the socket cannot be opened, the client
// therefore stays disconnected with no task running. On success the timeouts are set before the
// task that takes datagrams from the connection is added.
bool GameClient::Connect(const std::string& host, uint16_t port) {
  Disconnect();
  connection_ = std::make_shared<SocketClient>(host, port, false);
  if (connection_->IsClosed()) {
    LogLine(LogLevel::Warning) << "GameClient: cannot connect to " << host << ":"
                               << static_cast<int32_t>(port);
    connection_.reset();
    return false;
  }
  connection_->GetConnection()->SetTimeout(kTimeoutMs);
  connection_->GetConnection()->SetKeepAliveInterval(kKeepAliveMs);
  if (!task_) {
    task_ = MakeIntrusive<GCTask>();
    Core::Instance().GetTaskManager().AddTask(task_, kTaskInterval);
  }
  return true;
}

// Looks the slot up in the server list of the login data, connects, and sends the enter command.
// An unknown slot returns before Connect is called, so a session that is already running stays up.
void GameClient::EnterGameServerByNick(const std::string& nick, uint8_t slot) {
  const IntrusivePtr<GameServerInfo> server = loginData_.servers.FindBySlot(slot);
  if (!server) {
    LogLine(LogLevel::Error) << "EnterGameServerByNick(): GameServer not found!";
    return;
  }
  // The game server is reached at the authorization host with the entry's port.
  std::string host = AutorizationClient::Instance().GetHost();
  if (host.empty()) host = server->host;
  const uint16_t port = server->port;
  LogLine(LogLevel::Info) << "Entering GameServer: " << host << ":" << static_cast<int32_t>(port)
                          << " by nick: " << nick;
  if (!Connect(host, port)) {
    LogLine(LogLevel::Error) << "Unable to connect GameServer";
    return;
  }
  // Stored once the connection stands, so a failed attempt keeps the earlier choice.
  // UpdatePlayerList uses chosenNick as the own nick as long as there is no player object.
  loginData_.chosenNick = nick;
  loginData_.serverSlot = slot;
  auto message = MakeIntrusive<DataGram>(kEnterCommand);
  MemoryFile& body = message->Body();
  // The values are written one after another with nothing to name them, so their order is part of
  // the message format and must not change on this side alone.
  body << loginData_.login << loginData_.GetPasswordHash() << nick << kEnterConstant
       << GameSettings::Instance().version;
  Send(message);
}

bool GameClient::Send(const IntrusivePtr<DataGram>& message) {
  if (!message) return false;
  // Observers are told before the connection is checked, so they also see messages that are then
  // refused because the client is offline.
  OutgoingObserver::Notify(OutgoingObserver::Server::kGame, *message);
  if (!IsConnected()) {
    LogLine(LogLevel::Warning) << "Cannot send data: game is not connected to server";
    return false;
  }
  IntrusivePtr<MemoryFile> payload = DataGram::WritePayload(message);
  const int32_t size = payload->GetSize();
  // Counts the serialized payload before it becomes a NetDatagram with compression and a header,
  // and before the send is tried. The sum is thus neither the exact traffic on the wire nor a
  // measure of what arrived.
  sentBytes_ += size;
  LogLine(LogLevel::Info) << " --> command: " << static_cast<int32_t>(message->id) << ", size: " << size;
  return connection_->GetConnection()->Send(
      std::make_shared<NetDatagram>(payload),
      NetDatagram::kChecksum | NetDatagram::kCompressed | NetDatagram::kScrambled);
}

// Returns true when a datagram was taken from the queue, even if nothing could handle it; Execute
// relies on this to tell when the queue is empty. The connection is tested for null but not for
// being closed, so that messages received before the close can still be read.
bool GameClient::DispatchOne() {
  if (!connection_ || !connection_->GetConnection()) return false;
  const std::shared_ptr<NetDatagram> datagram = connection_->GetConnection()->PopDatagram();
  if (!datagram) return false;
  receivedBytes_ += datagram->payload->GetSize();
  ProcessDatagram(DataGram::FromNetDatagram(datagram->payload));
  return true;
}

// Counts and logs the message, then looks for a receiver in a fixed order: the running battle for
// its id range, then the registered handler for the id. A message with neither is logged as
// unknown and dropped.
void GameClient::ProcessDatagram(const IntrusivePtr<DataGram>& message) {
  if (!message) return;
  const int32_t bodySize = message->BodySize();
  totalBodyBytes_ += bodySize;
  LogLine(LogLevel::Info) << " <-- event: " << static_cast<int32_t>(message->id) << ", size: " << bodySize;
  if (const Config* config = Config::Peek(); config != nullptr && config->debuginfo > kReceivedNoticeLevel) {
    const std::string text = "* received: " + std::to_string(message->id) + ": " + std::to_string(bodySize) +
                             " / " + std::to_string(totalBodyBytes_);
    MessageList::Instance().Push(MakeIntrusive<MSGData>(std::string(), std::string(), WidenString(text),
                                                        static_cast<int64_t>(GetFileTimeNow(true))));
  }
  BattlePort& battle = BattlePortRegistry::Get();
  // Without a running battle, ids from the battle range go on to the command handlers like the
  // rest.
  if (battle.IsRunning() && message->id >= kFirstBattleCommand && message->id <= kLastBattleCommand) {
    // The end of a game holds the dispatcher until the end-of-game screen resumes it.
    if (message->id == kGameFinishedCommand) SetPaused(true);
    battle.QueuePacket(message);
    return;
  }
  if (const CommandHandler handler = CommandHandlers::Instance().Find(message->id)) {
    handler(message);
    return;
  }
  // This id may come without a registered handler, in which case it is dropped without the warning
  // below.
  if (message->id == kEnterLocationCommand) return;
  LogLine(LogLevel::Warning) << "Client: unknown command: " << static_cast<int32_t>(message->id);
}

// Ends the connection but leaves the player's data alone, which is why the ways out of a session
// call ResetPlayerState afterwards. It can be called when nothing is connected, as Connect does;
// the logout and the close are then skipped.
void GameClient::Disconnect() {
  if (task_) Core::Instance().GetTaskManager().RemoveTask(task_);
  if (IsConnected()) {
    // The logout has to go out before Close, since Send refuses messages once the connection is
    // closed.
    SendLogout();
    connection_->Close();
  }
  state_ = kNotEntered;
  task_.reset();
}

void GameClient::DisconnectToMainMenu() {
  UserConfig::Instance().Save();
  Disconnect();
  ResetPlayerState();
  BattlePort& battle = BattlePortRegistry::Get();
  battle.Reset();
  // Packets still queued for the battle belong to the session that just ended and must not reach a
  // battle of the next one.
  battle.ClearPacketQueue();
  ScreenPortRegistry::Get().ShowMainMenu();
}

void GameClient::ExitToLoader() {
  Disconnect();
  ResetPlayerState();
  BattlePort& battle = BattlePortRegistry::Get();
  battle.Reset();
  battle.ClearPacketQueue();
  if (GUIManager* gui = GUIManager::Peek()) gui->PopAllScreens();
  Core::Instance().Shutdown(0);
  const int32_t result = StartLoader();
  if (result >= 0) LogLine(LogLevel::Info) << "Launch marlek: " << result;
}

// Returns 0 when the loader was started, the start error when it was not, and -1 when the path is
// empty or not absolute. ExitToLoader logs results from 0 up, because the -1 case has logged its
// own warning here.
int32_t GameClient::StartLoader() {
  // Only an absolute path: the loader is never looked up in the working folder or PATH.
  if (loaderPath_.empty() || loaderPath_.front() != '/') {
    LogLine(LogLevel::Warning) << "GameClient::ExitToLoader: no loader configured";
    return -1;
  }
  // The loader runs in its own folder: /opt/game/loader gives /opt/game. For /loader the last
  // slash is at position 0, and the minimum length of 1 keeps the root folder instead of an empty
  // string. The check above guarantees that a slash is found.
  const std::string folder = loaderPath_.substr(0, std::max<size_t>(loaderPath_.rfind('/'), 1));
  platform::ChildProcess loader =
      platform::ChildProcess::Spawn({loaderPath_}, {}, std::string(), folder, true);
  const int32_t result = loader.Started() ? 0 : loader.StartError();
  loaderProcessId_ = loader.Release();
  return result;
}

// Puts the data of the stay back to what it was before entry; the constructor uses it for the
// first setup too. Members that are read without a null check get new empty objects, the others
// become null. The login data, the account and the connection are not touched, so the player can
// enter again with the same login.
void GameClient::ResetPlayerState() {
  paused_ = false;
  timeSynchronizer_.reset();
  attentionTime_ = 0;
  lastTournamentNotice_ = 0;
  nextOutpostNotice_ = 0;
  busyUntil_ = 0;
  state_ = kNotEntered;
  autoCombat_ = false;
  clanBattleTags_ = MakeIntrusive<ClanBattleTagBlock>();
  clanDiplomacy_ = MakeIntrusive<ClanDiplomacyTagBlock>();
  hostileClans_.clear();
  markedClans_.clear();
  awayLevel_ = 0;
  lastChatTime_ = 0;
  lastChargeTime_ = 0;
  player_.reset();
  clanTags_.reset();
  currentArea_.reset();
  for (IntrusivePtr<PlayerTagSortedBlock>& list : playerLists_) list.reset();
  // The lists have just been dropped, so each one counts as changed until someone clears its mark
  // through SetPlayerListChanged.
  playerListChanged_.fill(true);
  storage_.reset();
  clanData_.reset();
  for (auto& unit : teamUnits_) unit = MakeIntrusive<Unit>(0, 0);
  for (auto& container : unitContainers_) container.reset();
  tournament_ = MakeIntrusive<Tournament>();
  blockpost_.reset();
  previousLevel_ = 0;
  previousAwards_.Zero();
  shopAddresses_.Wipe();
  clanTop_.reset();
  clanRankings_.fill(nullptr);
  playerTop_.reset();
  playerRankings_.fill(nullptr);
  ownRanks_.fill(0);
  clanTopTime_ = kNoTopTime;
  playerTopTime_ = kNoTopTime;
  shopBonuses_ = MakeIntrusive<ShopBonusManager>();
  shopAssortment_.reset();
  ownMarketLots_.reset();
  marketPage_.reset();
  marketNews_.reset();
  marketItemIds_.clear();
  SetMarketRows(kMarketFirstRowStart, kMarketLastRowStart);
  WipeGiveMoneyPageUrl();
}

void GameClient::SetPlayerTop(IntrusivePtr<PlayerTop> top) { playerTop_ = std::move(top); }

// An index outside 0 to kRankingCount - 1 gives null, and the setter ignores it. The test must
// come before the cast, since -1 as size_t would become a huge index. The other indexed accessors
// of this class follow the same rule and answer null, 0 or false.
IntrusivePtr<PlayerTagBlock> GameClient::GetPlayerRanking(int32_t ranking) const {
  if (ranking < 0 || ranking >= kRankingCount) return nullptr;
  return playerRankings_[static_cast<size_t>(ranking)];
}

void GameClient::SetPlayerRanking(int32_t ranking, IntrusivePtr<PlayerTagBlock> list) {
  if (ranking < 0 || ranking >= kRankingCount) return;
  playerRankings_[static_cast<size_t>(ranking)] = std::move(list);
}

int16_t GameClient::GetOwnRank(int32_t ranking) const {
  if (ranking < 0 || ranking >= kRankingCount) return 0;
  return ownRanks_[static_cast<size_t>(ranking)];
}

void GameClient::SetOwnRank(int32_t ranking, int16_t place) {
  if (ranking < 0 || ranking >= kRankingCount) return;
  ownRanks_[static_cast<size_t>(ranking)] = place;
}

// A null argument is replaced by an empty manager, so that readers need no null check.
// SetTournament, SetClanBattleTags and SetClanDiplomacy treat null the same way.
void GameClient::SetShopBonuses(IntrusivePtr<ShopBonusManager> bonuses) {
  shopBonuses_ = bonuses ? std::move(bonuses) : MakeIntrusive<ShopBonusManager>();
}

void GameClient::SetShopAssortment(IntrusivePtr<ShopAssortment> assortment) {
  shopAssortment_ = std::move(assortment);
}

void GameClient::SetOwnMarketLots(IntrusivePtr<MarketPage> page) { ownMarketLots_ = std::move(page); }

void GameClient::SetMarketPage(IntrusivePtr<MarketPage> page) { marketPage_ = std::move(page); }

void GameClient::SetMarketNews(IntrusivePtr<MarketPage> page) { marketNews_ = std::move(page); }

void GameClient::SetGiveMoneyPageUrl(std::string url) {
  // The old text is wiped first, because the move assignment alone could release its buffer with
  // the text still in it.
  WipeGiveMoneyPageUrl();
  giveMoneyPageUrl_ = std::move(url);
}

void GameClient::WipeGiveMoneyPageUrl() { platform::SecureWipe(giveMoneyPageUrl_); }

void GameClient::SetPlayer(IntrusivePtr<Player> player) { player_ = std::move(player); }

void GameClient::SetBlockpost(IntrusivePtr<BlockpostInfo> blockpost) { blockpost_ = std::move(blockpost); }

void GameClient::SetCurrentArea(IntrusivePtr<LocationArea> area) { currentArea_ = std::move(area); }

void GameClient::SetClanTags(IntrusivePtr<ClanTagBlock> tags) { clanTags_ = std::move(tags); }

// Null stands for two cases: a kind out of range, or a list that has not been received since the
// last reset.
IntrusivePtr<PlayerTagSortedBlock> GameClient::GetPlayerList(int32_t kind) const {
  if (kind < 0 || kind >= kPlayerListCount) return nullptr;
  return playerLists_[static_cast<size_t>(kind)];
}

void GameClient::SetPlayerList(int32_t kind, IntrusivePtr<PlayerTagSortedBlock> list) {
  if (kind < 0 || kind >= kPlayerListCount) return;
  playerLists_[static_cast<size_t>(kind)] = std::move(list);
}

bool GameClient::IsPlayerListChanged(int32_t kind) const {
  return kind >= 0 && kind < kPlayerListCount && playerListChanged_[static_cast<size_t>(kind)];
}

void GameClient::SetPlayerListChanged(int32_t kind, bool changed) {
  if (kind < 0 || kind >= kPlayerListCount) return;
  playerListChanged_[static_cast<size_t>(kind)] = changed;
}

bool GameClient::IsInPlayerList(int32_t kind, const std::string& nick) const {
  const IntrusivePtr<PlayerTagSortedBlock> list = GetPlayerList(kind);
  return list && list->FindByNick(nick);
}

// Answers 1 for a friend, 2 for an ignored player and 0 for neither, so a plain truth test would
// take ignored players in as well. The friend list is asked first and decides for a nick that is
// on both.
int32_t GameClient::IsFriend(const std::string& nick) const {
  if (IsInPlayerList(kFriendList, nick)) return 1;
  if (IsInPlayerList(kIgnoreList, nick)) return 2;
  return 0;
}

// Brings three chat channels in line with the player's flags, area, level and clan. Without a
// player none of them is wanted and all three are removed. A wanted channel that exists is left as
// it is, so repeated calls do not create it twice.
void GameClient::UpdateChatChannels() {
  const IntrusivePtr<Player>& player = GetPlayer();
  const bool moderator = player && (player->flags & MessageManager::kModeratorFlags) != 0;
  const bool trader = player && player->area != 0 && player->level >= kTradeChannelLevel;
  const bool clan = player && player->clanId != 0;
  MessageManager& chat = *messageManager_;
  for (const auto& [key, wanted] :
       {std::pair{"$m", moderator}, std::pair{"$t", trader}, std::pair{"$c", clan}}) {
    if (!wanted) {
      chat.RemoveChannels(key);
    } else if (!chat.FindChannel(key)) {
      chat.CreateChannel(key, true, false);
    }
  }
}

void GameClient::SetWindowAttention(bool on) {
  // A second switch-on must not put the value back to 1, as that would make the window flash again
  // at once instead of after the interval.
  if (on == (attentionTime_ != 0)) return;
  attentionTime_ = on ? 1 : 0;
}

bool GameClient::IsConnected() const { return connection_ && !connection_->IsClosed(); }

bool GameClient::IsBusy() const { return SystemNowMs() < busyUntil_; }

// Closes what the player has open and keeps IsBusy true for ms milliseconds; with 0 it is false
// again right away. A value of 0 also leaves the shop without buying, while any other value leaves
// an open pre-game screen. Returns false while a battle is running, because the battle itself is
// not ended here.
bool GameClient::CloseActivities(int32_t ms) {
  busyUntil_ = SystemNowMs() + ms;
  // Tested first because each call of SetAutoCombat sends a chat command to the server.
  if (autoCombat_) SetAutoCombat(false);
  ScreenPort& screens = ScreenPortRegistry::Get();
  BattlePort& battle = BattlePortRegistry::Get();
  screens.FlushStorageChanges();
  battle.CloseOverlayScreens();
  if (ms == 0) screens.LeaveShopWithoutBuying();
  screens.RevertAndClosePerkScreen();
  if (!battle.IsRunning() && screens.IsTradeScreenOpen()) SendTradeCancel();
  if (ms != 0 && !battle.IsRunning() && screens.IsPreGameScreenOpen()) SendLeaveGame(false);
  return !battle.IsRunning();
}

// Switches the mode by sending a text command through the chat. The flag changes after SendSay has
// succeeded, so a failed send leaves it, and the lobby panel, at the old value.
bool GameClient::SetAutoCombat(bool on) {
  bool blocked = false;
  if (!SendSay(std::string(), TextCommands::AutoCombat(on), blocked, true)) return false;
  autoCombat_ = on;
  ScreenPort& screens = ScreenPortRegistry::Get();
  if (screens.IsLobbyOpen()) screens.UpdateRandomGamePanel();
  return true;
}

// Returns the index of the first team unit whose container weighs more than the unit can carry, or
// -1 if there is none. Slots without a unit, stats or container are skipped and so count as not
// overloaded. Level 1 is assumed while there is no player.
int32_t GameClient::FindOverloadedUnit() const {
  constexpr int32_t kMaxWeightParameter = 0;
  const int16_t level = player_ ? player_->level : int16_t{1};
  for (int32_t i = 0; i < kTeamSize; ++i) {
    const IntrusivePtr<Unit> unit = GetTeamUnit(i);
    const IntrusivePtr<GameContainer> container = GetUnitContainer(i);
    if (!unit || !unit->stats || !container) continue;
    UnitStats stats;
    ComputeUnitStats(*unit->stats, stats, level);
    // The clan's perks can change the weight limit, so they have to be added before the limit is
    // read below.
    if (clanData_) stats.Add(clanData_->perkStats);
    // The limit is rounded down before the comparison: 52.7 counts as 52, so a load of 52 passes
    // and one of 53 is too heavy.
    const double maxWeight = std::floor(static_cast<double>(stats.parameters[kMaxWeightParameter]));
    if (maxWeight < static_cast<double>(container->GetTotalWeight())) return i;
  }
  return -1;
}

void GameClient::SetStorage(IntrusivePtr<GameContainer> storage) { storage_ = std::move(storage); }

IntrusivePtr<Unit> GameClient::GetTeamUnit(int32_t index) const {
  if (index < 0 || index >= kTeamSize) return nullptr;
  return teamUnits_[static_cast<size_t>(index)];
}

void GameClient::SetTeamUnit(int32_t index, IntrusivePtr<Unit> unit) {
  if (index < 0 || index >= kTeamSize) return;
  teamUnits_[static_cast<size_t>(index)] = std::move(unit);
}

IntrusivePtr<GameContainer> GameClient::GetUnitContainer(int32_t index) const {
  if (index < 0 || index >= kTeamSize) return nullptr;
  return unitContainers_[static_cast<size_t>(index)];
}

void GameClient::SetUnitContainer(int32_t index, IntrusivePtr<GameContainer> container) {
  if (index < 0 || index >= kTeamSize) return;
  unitContainers_[static_cast<size_t>(index)] = std::move(container);
}

void GameClient::SetClanData(IntrusivePtr<ClanData> clanData) { clanData_ = std::move(clanData); }

// An id of 0 stands for nobody and is refused before the comparison, so it does not match a player
// whose id is still 0. IsOwnUnit and FindTeamUnit refuse 0 in the same way.
bool GameClient::IsOwnPlayer(int64_t playerId) const {
  return playerId != 0 && player_ && player_->id == playerId;
}

bool GameClient::IsOwnUnit(int64_t unitId) const {
  return unitId != 0 && player_ && player_->FindUnitSlot(unitId) >= 0;
}

int32_t GameClient::FindTeamUnit(int64_t unitId) const {
  if (unitId == 0) return -1;
  for (int32_t index = 0; index < kTeamSize; ++index) {
    const IntrusivePtr<Unit>& unit = teamUnits_[static_cast<size_t>(index)];
    if (unit && unit->unitId == unitId) return index;
  }
  return -1;
}

bool GameClient::IsTournamentActive() const {
  return tournament_ && tournament_->settings.state == kTournamentActiveState;
}

void GameClient::SetClanBattleTags(IntrusivePtr<ClanBattleTagBlock> tags) {
  clanBattleTags_ = tags ? std::move(tags) : MakeIntrusive<ClanBattleTagBlock>();
}

void GameClient::SetClanDiplomacy(IntrusivePtr<ClanDiplomacyTagBlock> diplomacy) {
  clanDiplomacy_ = diplomacy ? std::move(diplomacy) : MakeIntrusive<ClanDiplomacyTagBlock>();
}

// Moves between level 0 (present), 1 (away) and 2 (long away) and tells the server when the level
// changes. A call makes one step at most, so after a long absence level 2 is reached through level
// 1 on the following tick. Coming back goes straight to 0, but needs the window to be active.
void GameClient::UpdateAwayState() {
  if (state_ != kPlayerReceived) return;
  Core& core = Core::Instance();
  const int64_t now = SystemNowMs();
  const bool active = core.IsActive();
  const int64_t sinceFocus = now - static_cast<int64_t>(core.GetActiveChangeTime());
  const int64_t sinceInput = now - static_cast<int64_t>(GetCachedTime());
  if (awayLevel_ != 0 && active && (sinceInput < kAwayMs || sinceFocus < kAwayMs)) {
    awayLevel_ = 0;
    // Regaining focus alone can bring the player back while the last input is still long ago.
    // Without renewing the input time, the next tick would put the level back to 1.
    UpdateCachedTime();
  } else if (awayLevel_ == 0 && (sinceInput > kAwayMs || (!active && sinceFocus > kAwayMs))) {
    awayLevel_ = 1;
  } else if (awayLevel_ == 1 && (sinceInput > kLongAwayMs || (!active && sinceFocus > kLongAwayMs))) {
    awayLevel_ = 2;
  } else {
    return;
  }
  SendAwayState(awayLevel_);
}

// Posts two kinds of outpost notice: the start time for the area the player is in, and a warning
// to clan members about an outpost that starts soon. The two have separate time limits, so one
// pass can post both.
void GameClient::NotifyBlockposts() {
  if (state_ != kPlayerReceived || !player_) return;
  BlockpostNoticeTimes& times = BlockpostNoticeTimes::Instance();
  const int64_t now = SystemNowMs();
  if (now - times.GetLastCheck() < kBlockpostCheckMs) return;
  times.SetLastCheck(now);
  const LocationManager& locations = LocationManager::Instance();
  // Start times are compared with the server's clock, which is the local file time plus the
  // measured offset. Without a synchronizer the local time is used alone.
  const int64_t serverNow =
      static_cast<int64_t>(GetFileTimeNow(true)) + (timeSynchronizer_ ? timeSynchronizer_->GetOffset() : 0);
  const IntrusivePtr<LocationArea> area = locations.Find(player_->area, false);
  ScreenPort& screens = ScreenPortRegistry::Get();
  if (area && area->blockpost && now - times.GetLastStartNotice() > kStartNoticeMs && screens.IsLobbyOpen()) {
    times.SetLastStartNotice(now);
    const BlockpostSettings& settings = *area->blockpost;
    const int32_t seconds = settings.SecondsUntilStart(serverNow);
    // Adding 1 keeps the notice from saying 0 minutes in the last minute. For example, 4000 s give
    // 66 + 1 = 67, shown as 1 hour and 7 minutes. The test for more than 60 below is therefore met
    // from 3600 s on.
    const int32_t minutes = seconds / 60 + 1;
    PostNotice(kSystemNotices, u"$hierarchy.blockpost.regnotify3|" +
                                   WidenString(std::to_string(minutes / 60)) + u"|" +
                                   WidenString(std::to_string(minutes % 60)));
    // An idle player leaves the outpost area well before its battle.
    if (awayLevel_ != 0 && minutes > 60 && settings.mainAreaId != 0)
      SendChangeArea(static_cast<int16_t>(settings.mainAreaId));
    if (seconds < kBlockpostPanelSeconds) screens.UpdateBlockpostPanel();
  }
  // A stored 0 means that no clan notice has been posted since the last reset, so the first one
  // does not have to wait. Players without a clan stop here, after the notice for their own area.
  if ((nextOutpostNotice_ != 0 && now - nextOutpostNotice_ < kClanOutpostNoticeMs) || player_->clanId == 0)
    return;
  // Announces at most one outpost per pass: the first in the map's order that is open to the
  // player's level and starts within 600 s. The text depends on whether the player's clan owns it.
  for (const auto& [id, candidate] : locations.GetAreas()) {
    if (!candidate || candidate->MinLevel() > player_->level || !candidate->blockpost) continue;
    if (candidate->blockpost->SecondsUntilStart(serverNow) > kClanOutpostReachSeconds) continue;
    const bool owned = candidate->ownerClanId == static_cast<uint16_t>(player_->clanId);
    PostNotice(kClanNotices,
               (owned ? u"$hierarchy.blockpost.regnotify2|A~" : u"$hierarchy.blockpost.regnotify1|A~") +
                   WidenString(std::to_string(candidate->id)));
    nextOutpostNotice_ = now + kNextOutpostDelayMs;
    return;
  }
}

// Announces the time left until the start of an active tournament, hourly at first and every ten
// minutes in the last hour. Nothing is posted once the start has passed or while no start time is
// set.
void GameClient::NotifyTournament() {
  if (state_ != kPlayerReceived || !IsTournamentActive()) return;
  const int64_t start = tournament_->settings.startTime;
  if (start == 0) return;
  BattlePort& battle = BattlePortRegistry::Get();
  if (battle.IsRunning() && (battle.GetGameFlags() & kTournamentGameFlag) != 0) return;
  // Local time without the server offset, as the start time is shown.
  const auto now = static_cast<int64_t>(GetFileTimeNow(true));
  const int64_t remaining = start - now;
  if (remaining < 0) return;
  const int64_t interval = remaining <= kTournamentHour ? kTournamentShortInterval : kTournamentHour;
  // After a reset the last notice time is 0, which is far enough back for the first notice to be
  // posted on the next tick.
  if (lastTournamentNotice_ > now - interval) return;
  const std::u16string add = Localize(remaining <= kTournamentSoon ? u"$hierarchy.tournament.timenotifyadd"
                                                                   : u"$hierarchy.tournament.timenotifyadd2");
  // Splits the remaining time by division and remainder: 5025 s become 1 hour, 23 minutes and 45
  // seconds.
  const int64_t hours = remaining / kTournamentHour;
  const int64_t minutes = remaining % kTournamentHour / (60 * kFileTimeSecond);
  const int64_t seconds = remaining % (60 * kFileTimeSecond) / kFileTimeSecond;
  PostNotice(kSystemNotices, FormatText(Localize(u"$hierarchy.tournament.timenotify"),
                                        {hours, minutes, seconds}, kTournamentTextLimit) +
                                 add);
  lastTournamentNotice_ = now;
}

// Takes the first list of a kind as it is and treats later ones as changes to it. A new nick is
// added, a known nick with level 0 is removed, and any other tag replaces the stored one. Nicks
// that a later list does not mention stay, so it need not be complete.
void GameClient::UpdatePlayerList(int32_t kind, const IntrusivePtr<PlayerTagSortedBlock>& received) {
  if (kind < 0 || kind >= kPlayerListCount) {
    LogLine(LogLevel::Warning) << "GameClient::UpdatePlayerList: unknown kind " << kind;
    return;
  }
  playerListChanged_[static_cast<size_t>(kind)] = true;
  if (received && player_) {
    if (const IntrusivePtr<PlayerTag> own = received->FindByNick(player_->nick)) {
      player_->SetFlags(own->flags);
      player_->SetClanId(own->clanId);
      player_->SetClanRole(own->clanRole);
      // A clan id of 0 in the own tag means that the player has no clan, so the clan's data,
      // battles and diplomacy must not outlive the membership.
      if (player_->clanId == 0) {
        clanData_.reset();
        clanBattleTags_ = MakeIntrusive<ClanBattleTagBlock>();
        clanDiplomacy_ = MakeIntrusive<ClanDiplomacyTagBlock>();
      }
    }
    // Has to follow the update of flags and clan id above, because the channels are chosen from
    // these values.
    UpdateChatChannels();
  }
  IntrusivePtr<PlayerTagSortedBlock>& stored = playerLists_[static_cast<size_t>(kind)];
  if (!stored) {
    // The first list is stored without notices, so entering the game does not announce each friend
    // and clan member as newly added. The received object itself is kept, not a copy.
    stored = received;
    return;
  }
  // The same object can come in again, since the first list is kept as it is. The loop below would
  // then insert into and remove from the list it is walking.
  if (!received || received == stored) return;
  const std::string ownNick = player_ ? player_->nick : loginData_.chosenNick;
  const uint16_t ownFlags = player_ ? player_->flags : 0;
  bool ownLeftClan = false;
  for (const IntrusivePtr<PlayerTag>& tag : received->GetTags()) {
    std::u16string link;
    tag->BuildNickLink(link, false);
    const IntrusivePtr<PlayerTag> old = stored->FindByNick(tag->nick);
    if (!old || tag->level == 0) {
      // Both tables are indexed by kind, and a null entry, as for kind 0, means that no notice is
      // posted. A new kind of list needs an entry in each.
      static constexpr const char16_t* kAdded[] = {nullptr, u"$hierarchy.msg.friendlist_add|",
                                                   u"$hierarchy.msg.ignorelist_add|",
                                                   u"$hierarchy.msg.event_clan_join|"};
      static constexpr const char16_t* kRemoved[] = {nullptr, u"$hierarchy.msg.friendlist_del|",
                                                     u"$hierarchy.msg.ignorelist_del|",
                                                     u"$hierarchy.msg.event_clan_leave|"};
      if (!old) {
        stored->Insert(tag);
      } else {
        stored->RemoveByNick(old->nick);
        if (kind == kClanList && SameNick(tag->nick, ownNick)) ownLeftClan = true;
      }
      if (const char16_t* text = (old ? kRemoved : kAdded)[kind])
        PostNotice(kind == kClanList ? kClanNotices : kSystemNotices, text + link);
      playerListChanged_[0] = true;
      continue;
    }
    // The stored tag is swapped for the new one instead of being changed in place, so old still
    // holds the former values for the comparisons below.
    stored->RemoveByNick(old->nick);
    stored->Insert(tag);
    if (kind == kFriendList) {
      std::u16string notice = FriendChangeNotice(*old, *tag, link, ownFlags);
      if (!notice.empty()) PostNotice(kSystemNotices, std::move(notice));
      // Checked apart from FriendChangeNotice, so one tag can post both a change of place or state
      // and a new level.
      if (tag->level != old->level && tag->level > 1 &&
          UserConfig::Instance().GetSettings().friendNotifications[kNotifyLevelUp])
        PostNotice(kSystemNotices, u"$hierarchy.msg.event_levelup|#{friend16}|" + link + u"|" +
                                       WidenString(std::to_string(tag->level)));
    } else if (kind == kClanList && tag->clanRole != old->clanRole) {
      PostNotice(kClanNotices, u"$hierarchy.clan.newprevilege|" + link + u"|$hierarchy.clan.clanstatus" +
                                   WidenString(std::to_string(tag->clanRole)));
    }
  }
  // Done after the loop because stored refers to this very slot; dropping the list earlier would
  // leave the remaining tags with a null pointer to work on.
  if (ownLeftClan) playerLists_[kClanList].reset();
}

void GameClient::SetTimeSynchronizer(IntrusivePtr<TimeSynchronizer> synchronizer) {
  timeSynchronizer_ = std::move(synchronizer);
}

void GameClient::SetTournament(IntrusivePtr<Tournament> tournament) {
  tournament_ = tournament ? std::move(tournament) : MakeIntrusive<Tournament>();
}

void GameClient::SetClanTop(IntrusivePtr<ClanTop> top) { clanTop_ = std::move(top); }

IntrusivePtr<ClanTagBlock> GameClient::GetClanRanking(int32_t column) const {
  if (column < 0 || column >= kClanTopTables) return nullptr;
  return clanRankings_[static_cast<size_t>(column)];
}

// Builds one sorted clan list per column of the clan top by joining its rows with the cached clan
// tags. Clans without a cached tag are left out. Without a clan top the method returns at once and
// the earlier rankings stay.
void GameClient::RebuildClanRankings() {
  if (!clanTop_) return;
  // Plain pointers into the clan top, whose items are not changed here. The same vector is sorted
  // anew for each column, so the rows are collected once.
  std::vector<const ClanRankItem*> rows;
  rows.reserve(clanTop_->items.size());
  for (const auto& [id, item] : clanTop_->items) {
    if (item) rows.push_back(item.get());
  }
  // The first cached tag of each clan id, as ClanTagBlock::Find answers, looked up once.
  std::unordered_map<uint16_t, IntrusivePtr<ClanTag>> cached;
  if (clanTags_) {
    for (const IntrusivePtr<ClanTag>& tag : clanTags_->tags) {
      if (tag && tag->id != 0) cached.emplace(tag->id, tag);
    }
  }
  for (int32_t column = 0; column < kClanTopTables; ++column) {
    std::sort(rows.begin(), rows.end(), [column](const ClanRankItem* a, const ClanRankItem* b) {
      return ClanRankLess(*a, *b, column);
    });
    auto ranking = MakeIntrusive<ClanTagBlock>();
    for (const ClanRankItem* row : rows) {
      const auto found = cached.find(row->clanId);
      if (found == cached.end()) continue;
      const IntrusivePtr<ClanTag>& tag = found->second;
      // The rankings share the cached tag objects instead of copying them. Each column writes its
      // own slot of topValues, so a later pass does not overwrite the value of an earlier one.
      tag->topValues[static_cast<size_t>(column)] = row->values[static_cast<size_t>(column)];
      tag->topExtra = row->extra;
      // A clan with a value of 0 or less in this column is listed only if the lowest bit of its
      // flags is set.
      if ((tag->flags & 1u) != 0 || tag->topValues[static_cast<size_t>(column)] > 0)
        ranking->tags.push_back(tag);
    }
    clanRankings_[static_cast<size_t>(column)] = std::move(ranking);
  }
  ScreenPort& screens = ScreenPortRegistry::Get();
  if (!BattlePortRegistry::Get().IsRunning() && screens.IsLobbyOpen()) screens.UpdateClanBonusPanel();
}

void GameClient::BuildShopUrl() {
  ShopAccount shop;
  shop.nick = account_.nick;
  shop.webHash = account_.webHash;
  // Whole years since the account date, with the rest cut off: 800 days give 2, and an account
  // younger than 365 days gives 0.
  shop.years = (static_cast<int64_t>(GetFileTimeNow(true)) - account_.accountDate) / kFileTimeYear;
  shop.flag = account_.flags & 1;
  if (player_) {
    shop.affiliate = player_->affiliate;
    shop.referrer = player_->ref;
  }
  // The old addresses are wiped before the new ones replace them, and the local copy of the web
  // hash is wiped below before it goes out of scope.
  shopAddresses_.Wipe();
  shopAddresses_ = BuildShopAddresses(WebSites::Instance().shopSite, shop);
  platform::SecureWipe(shop.webHash);
}

// Asks the web platform for a new activation mail, passing the login and the day of the account
// date. The task is both handed to the task manager and returned, so the caller can follow the
// request.
IntrusivePtr<ActivationMailTask> GameClient::ResendActivationMail() {
  const FileTimeParts date = SplitFileTime(static_cast<uint64_t>(account_.accountDate));
  // The login is percent-encoded because characters such as + and & have a meaning of their own in
  // a query string and would change the address that arrives.
  const std::string address = WebSites::Instance().webPlatform +
                              "/platform/resendactivation.php?email=" + PercentEncode(loginData_.login) +
                              "&year=" + Int64ToString(date.year) + "&month=" + Int64ToString(date.month) +
                              "&day=" + Int64ToString(date.day) + "&game=marlek";
  // Off the frame loop: a silent web platform holds only the request's own thread, up to the limit.
  auto task = MakeIntrusive<ActivationMailTask>(address, kWebRequestLimitMs);
  Core::Instance().GetTaskManager().AddTask(task, ActivationMailTask::kIntervalMs);
  return task;
}

}  // namespace qlx
