#include "client/net/GameClient.h"

#include <algorithm>
#include <vector>

#include "client/net/AutorizationClient.h"
#include "client/net/BattlePort.h"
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
#include "client/net/chat/MessageList.h"
#include "client/net/chat/SendSay.h"
#include "client/net/chat/TextCommands.h"
#include "client/net/links/LinkHandler_IP.h"
#include "client/net/links/LinkHandler_WWW.h"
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
#include "engine/core/text/PercentEncode.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/gui/link/LinkManager.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/ClanData.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ClanTop.h"
#include "game/model/GameContainer.h"
#include "game/model/GameSettings.h"
#include "game/model/LocationArea.h"
#include "game/model/ModelHooks.h"
#include "game/model/Player.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "game/model/Tournament.h"
#include "game/model/Unit.h"
#include "platform/ChildProcess.h"
#include "platform/Http.h"
#include "platform/SecureWipe.h"

namespace qlx {

namespace {

int64_t SystemNowMs() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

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

}  // namespace

GameClient::GCTask::GCTask() : Task("GameClient") {}

void GameClient::GCTask::Execute() {
  GameClient& client = GameClient::Instance();
  if (client.attentionTime_ != 0) {
    const int64_t now = SystemNowMs();
    // 1 marks a switch-on that has not flashed yet.
    if (client.attentionTime_ == 1 || now - client.attentionTime_ > kAttentionIntervalMs) {
      ScreenPortRegistry::Get().FlashWindow();
      client.attentionTime_ = now > 1 ? now : 2;
    }
  }
  if (!client.IsConnected() && client.state_ != kNotEntered) {
    // What the server sent before it closed is handled first; paused, the stay ends at once.
    if (client.paused_ || !client.DispatchOne()) {
      client.exitReason_ = kLostConnection;
      client.DisconnectToMainMenu();
      return;
    }
  } else if (!client.paused_) {
    client.DispatchOne();
  }
  BattlePortRegistry::Get().Update();
}

GameClient& GameClient::Instance() { return Singleton<GameClient>::Instance(); }

GameClient::GameClient()
    : loaderPath_(builtin::kLoaderPath), messageManager_(MakeIntrusive<MessageManager>()) {
  ResetPlayerState();
  ModelHooksRegistry::Set(std::make_shared<GameClientHooks>());
  LinkManager& links = LinkManager::Instance();
  links.RegisterHandler(u"www", MakeIntrusive<LinkHandler_WWW>());
  links.RegisterHandler(u"ip", MakeIntrusive<LinkHandler_IP>());
}

GameClient::~GameClient() {
  if (task_) {
    if (Core* core = Core::Peek()) core->GetTaskManager().RemoveTask(task_);
  }
  task_.reset();
  connection_.reset();
  account_.Clear();
  shopAddresses_.Wipe();
}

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
  loginData_.chosenNick = nick;
  loginData_.serverSlot = slot;
  auto message = MakeIntrusive<DataGram>(kEnterCommand);
  MemoryFile& body = message->Body();
  body << loginData_.login << loginData_.GetPasswordHash() << nick << kEnterConstant
       << GameSettings::Instance().version;
  Send(message);
}

bool GameClient::Send(const IntrusivePtr<DataGram>& message) {
  if (!message) return false;
  OutgoingObserver::Notify(OutgoingObserver::Server::kGame, *message);
  if (!IsConnected()) {
    LogLine(LogLevel::Warning) << "Cannot send data: game is not connected to server";
    return false;
  }
  IntrusivePtr<MemoryFile> payload = DataGram::WritePayload(message);
  const int32_t size = payload->GetSize();
  sentBytes_ += size;
  LogLine(LogLevel::Info) << " --> command: " << static_cast<int32_t>(message->id) << ", size: " << size;
  return connection_->GetConnection()->Send(
      std::make_shared<NetDatagram>(payload),
      NetDatagram::kChecksum | NetDatagram::kCompressed | NetDatagram::kScrambled);
}

bool GameClient::DispatchOne() {
  if (!connection_ || !connection_->GetConnection()) return false;
  const std::shared_ptr<NetDatagram> datagram = connection_->GetConnection()->PopDatagram();
  if (!datagram) return false;
  receivedBytes_ += datagram->payload->GetSize();
  ProcessDatagram(DataGram::FromNetDatagram(datagram->payload));
  return true;
}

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
  if (message->id == kEnterLocationCommand) return;
  LogLine(LogLevel::Warning) << "Client: unknown command: " << static_cast<int32_t>(message->id);
}

void GameClient::Disconnect() {
  if (task_) Core::Instance().GetTaskManager().RemoveTask(task_);
  if (IsConnected()) {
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

int32_t GameClient::StartLoader() {
  // Only an absolute path: the loader is never looked up in the working folder or PATH.
  if (loaderPath_.empty() || loaderPath_.front() != '/') {
    LogLine(LogLevel::Warning) << "GameClient::ExitToLoader: no loader configured";
    return -1;
  }
  const std::string folder = loaderPath_.substr(0, std::max<size_t>(loaderPath_.rfind('/'), 1));
  platform::ChildProcess loader =
      platform::ChildProcess::Spawn({loaderPath_}, {}, std::string(), folder, true);
  const int32_t result = loader.Started() ? 0 : loader.StartError();
  loaderProcessId_ = loader.Release();
  return result;
}

void GameClient::ResetPlayerState() {
  paused_ = false;
  timeSynchronizer_.reset();
  attentionTime_ = 0;
  lastTournamentNotice_ = 0;
  nextOutpostNotice_ = 0;
  busyUntil_ = 0;
  state_ = kNotEntered;
  autoCombat_ = false;
  lastChatTime_ = 0;
  lastChargeTime_ = 0;
  player_.reset();
  clanTags_.reset();
  currentArea_.reset();
  for (IntrusivePtr<PlayerTagSortedBlock>& list : playerLists_) list.reset();
  playerListChanged_.fill(true);
  storage_.reset();
  clanData_.reset();
  for (auto& unit : teamUnits_) unit = MakeIntrusive<Unit>(0, 0);
  for (auto& container : unitContainers_) container.reset();
  tournament_ = MakeIntrusive<Tournament>();
  shopAddresses_.Wipe();
  clanTop_.reset();
  clanRankings_.fill(nullptr);
}

void GameClient::SetPlayer(IntrusivePtr<Player> player) { player_ = std::move(player); }

void GameClient::SetCurrentArea(IntrusivePtr<LocationArea> area) { currentArea_ = std::move(area); }

void GameClient::SetClanTags(IntrusivePtr<ClanTagBlock> tags) { clanTags_ = std::move(tags); }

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

int32_t GameClient::IsFriend(const std::string& nick) const {
  if (IsInPlayerList(kFriendList, nick)) return 1;
  if (IsInPlayerList(kIgnoreList, nick)) return 2;
  return 0;
}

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
  if (on == (attentionTime_ != 0)) return;
  attentionTime_ = on ? 1 : 0;
}

bool GameClient::IsConnected() const { return connection_ && !connection_->IsClosed(); }

bool GameClient::IsBusy() const { return SystemNowMs() < busyUntil_; }

bool GameClient::CloseActivities(int32_t ms) {
  busyUntil_ = SystemNowMs() + ms;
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

bool GameClient::SetAutoCombat(bool on) {
  bool blocked = false;
  if (!SendSay(std::string(), TextCommands::AutoCombat(on), blocked, true)) return false;
  autoCombat_ = on;
  ScreenPort& screens = ScreenPortRegistry::Get();
  if (screens.IsLobbyOpen()) screens.UpdateRandomGamePanel();
  return true;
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

void GameClient::RebuildClanRankings() {
  if (!clanTop_) return;
  std::vector<const ClanRankItem*> rows;
  rows.reserve(clanTop_->items.size());
  for (const auto& [id, item] : clanTop_->items) {
    if (item) rows.push_back(item.get());
  }
  for (int32_t column = 0; column < kClanTopTables; ++column) {
    std::sort(rows.begin(), rows.end(), [column](const ClanRankItem* a, const ClanRankItem* b) {
      return ClanRankLess(*a, *b, column);
    });
    auto ranking = MakeIntrusive<ClanTagBlock>();
    for (const ClanRankItem* row : rows) {
      const IntrusivePtr<ClanTag> tag = clanTags_ ? clanTags_->Find(row->clanId) : nullptr;
      if (!tag) continue;
      tag->topValues[static_cast<size_t>(column)] = row->values[static_cast<size_t>(column)];
      tag->topExtra = row->extra;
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
  shop.years = (static_cast<int64_t>(GetFileTimeNow(true)) - account_.accountDate) / kFileTimeYear;
  shop.flag = account_.flags & 1;
  if (player_) {
    shop.affiliate = player_->affiliate;
    shop.referrer = player_->ref;
  }
  shopAddresses_.Wipe();
  shopAddresses_ = BuildShopAddresses(WebSites::Instance().shopSite, shop);
  platform::SecureWipe(shop.webHash);
}

bool GameClient::ResendActivationMail() {
  const FileTimeParts date = SplitFileTime(static_cast<uint64_t>(account_.accountDate));
  const std::string address = WebSites::Instance().webPlatform +
                              "/platform/resendactivation.php?email=" + PercentEncode(loginData_.login) +
                              "&year=" + Int64ToString(date.year) + "&month=" + Int64ToString(date.month) +
                              "&day=" + Int64ToString(date.day) + "&game=marlek";
  // Only whether the page could be reached counts; its answer is not kept.
  const platform::HttpResult result = platform::HttpGet(address, 0, platform::HttpOptions());
  if (result.transferCode != 0) {
    LogLine(LogLevel::Error) << "Cannot access script: " << address;
    return false;
  }
  return true;
}

}  // namespace qlx
