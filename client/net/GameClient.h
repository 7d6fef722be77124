#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/net/AccountInfo.h"
#include "client/net/LoginData.h"
#include "client/net/ShopAddresses.h"
#include "client/net/TimeSynchronizer.h"
#include "client/net/chat/MessageManager.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Task.h"
#include "game/model/AwardCounters.h"
#include "game/model/ClanRankItem.h"
#include "game/model/PlayerLockList.h"

namespace qlx {

class ActivationMailTask;
class BlockpostInfo;
class ClanBattleTagBlock;
class ClanData;
class ClanDiplomacyTagBlock;
class ClanTagBlock;
class ClanTop;
class DataGram;
class GameContainer;
class LocationArea;
class MarketPage;
class Player;
class PlayerTagBlock;
class PlayerTagSortedBlock;
class PlayerTop;
class ShopAssortment;
class ShopBonusManager;
class SocketClient;
class Tournament;
class Unit;

// The client of the game server and the holder of the signed-in player's state: connects, enters with
// request 13, sends requests and dispatches one received message per run of its task.
class GameClient {
 public:
  static constexpr int32_t kTimeoutMs = 120000;
  static constexpr int32_t kKeepAliveMs = 60000;
  static constexpr int32_t kTaskInterval = 10;
  static constexpr int32_t kAttentionIntervalMs = 1100;
  static constexpr int32_t kLostConnection = 6;  // the exit reason of a lost connection
  // Client states.
  static constexpr int32_t kNotEntered = 0;
  static constexpr int32_t kEntered = 1;
  static constexpr int32_t kPlayerReceived = 2;
  // Idle times of the away levels 1 and 2 (ms).
  static constexpr int64_t kAwayMs = 300000;
  static constexpr int64_t kLongAwayMs = 900000;

  // The client's task: named "GameClient", every 10 ms.
  class GCTask : public Task {
   public:
    GCTask();
    bool OnAdd() override { return true; }
    void Update() override { Execute(); }
    void Execute();
  };

  static GameClient& Instance();

  GameClient();
  ~GameClient();
  GameClient(const GameClient&) = delete;
  GameClient& operator=(const GameClient&) = delete;

  bool Connect(const std::string& host, uint16_t port);
  void EnterGameServerByNick(const std::string& nick, uint8_t slot);
  bool Send(const IntrusivePtr<DataGram>& message);
  void ProcessDatagram(const IntrusivePtr<DataGram>& message);
  void Disconnect();
  void DisconnectToMainMenu();
  void ExitToLoader();
  void ResetPlayerState();

  void SetPaused(bool paused) { paused_ = paused; }
  bool IsPaused() const { return paused_; }
  void SetWindowAttention(bool on);
  bool HasWindowAttention() const { return attentionTime_ != 0; }
  // A SocketClient exists and is not closed.
  bool IsConnected() const;
  // The system timer is before busy-until.
  bool IsBusy() const;

  // State the handlers write.
  int32_t GetState() const { return state_; }
  void SetState(int32_t state) { state_ = state; }
  int32_t GetExitReason() const { return exitReason_; }
  void SetExitReason(int32_t reason) { exitReason_ = reason; }
  AccountInfo& GetAccount() { return account_; }
  PlayerLockList& GetAccountLocks() { return accountLocks_; }
  LoginData& GetLoginData() { return loginData_; }
  const IntrusivePtr<TimeSynchronizer>& GetTimeSynchronizer() const { return timeSynchronizer_; }
  void SetTimeSynchronizer(IntrusivePtr<TimeSynchronizer> synchronizer);
  const std::string& GetLastPlayerNick() const { return lastPlayerNick_; }
  void SetLastPlayerNick(std::string nick) { lastPlayerNick_ = std::move(nick); }
  int64_t GetMachineId() const { return machineId_; }
  void SetMachineId(int64_t id) { machineId_ = id; }
  bool IsAutoCombat() const { return autoCombat_; }
  // Sends "/autocombat 1" or "/autocombat 0" to the location; when it went, stores the flag and refreshes
  // the open lobby's random-battle panel. Answers whether the line was sent.
  bool SetAutoCombat(bool on);
  // Forgets the wish without telling the server (the pre-game room's entry).
  void ClearAutoCombatFlag() { autoCombat_ = false; }
  // The first team unit (0..2) whose carried weight is above its floored maximum weight at the player's
  // level, with the clan's bonuses when clan data is known; -1 when none is.
  int32_t FindOverloadedUnit() const;
  // The chat's stamps in system-timer ms: the last line sent and the last "/charge " command.
  int64_t GetLastChatTime() const { return lastChatTime_; }
  void SetLastChatTime(int64_t ms) { lastChatTime_ = ms; }
  int64_t GetLastChargeTime() const { return lastChargeTime_; }
  void SetLastChargeTime(int64_t ms) { lastChargeTime_ = ms; }
  bool IsPendingEnter() const { return pendingEnter_; }
  void SetPendingEnter(bool pending) { pendingEnter_ = pending; }
  int64_t GetBusyUntil() const { return busyUntil_; }

  // Before a screen change: busy for ms, the open item, shop, perk, trade and pre-game screens closed
  // (the pre-game room is left only when ms is not 0); answers whether no battle runs.
  bool CloseActivities(int32_t ms);

  // The signed-in player (null before its record arrives), its storage, team units, their containers and
  // clan data.
  static constexpr int32_t kTeamSize = 3;
  const IntrusivePtr<Player>& GetPlayer() const { return player_; }
  void SetPlayer(IntrusivePtr<Player> player);
  const IntrusivePtr<GameContainer>& GetStorage() const { return storage_; }
  void SetStorage(IntrusivePtr<GameContainer> storage);
  // Null outside 0..2.
  IntrusivePtr<Unit> GetTeamUnit(int32_t index) const;
  void SetTeamUnit(int32_t index, IntrusivePtr<Unit> unit);
  IntrusivePtr<GameContainer> GetUnitContainer(int32_t index) const;
  void SetUnitContainer(int32_t index, IntrusivePtr<GameContainer> container);
  const IntrusivePtr<ClanData>& GetClanData() const { return clanData_; }
  void SetClanData(IntrusivePtr<ClanData> clanData);
  // The id is the own player's (0, "none", never is).
  bool IsOwnPlayer(int64_t playerId) const;
  // The id is one of the own player's three unit ids (0 never is).
  bool IsOwnUnit(int64_t unitId) const;
  // The index 0..2 of the own team unit with that id, else -1 (also for 0).
  int32_t FindTeamUnit(int64_t unitId) const;

  int32_t GetReceivedBytes() const { return receivedBytes_; }
  int32_t GetSentBytes() const { return sentBytes_; }
  // The body bytes of every message dispatched since start.
  int32_t GetTotalBodyBytes() const { return totalBodyBytes_; }

  const std::shared_ptr<SocketClient>& GetConnection() const { return connection_; }
  const IntrusivePtr<GCTask>& GetTask() const { return task_; }

  // Chat, player lists and the current area.
  static constexpr int32_t kPlayerListCount = 4;  // 0 location, 1 friends, 2 ignored, 3 clan
  static constexpr int32_t kFriendList = 1;
  static constexpr int32_t kIgnoreList = 2;
  static constexpr int32_t kClanList = 3;
  const IntrusivePtr<LocationArea>& GetCurrentArea() const { return currentArea_; }
  void SetCurrentArea(IntrusivePtr<LocationArea> area);
  // The cache of clan names and icons; null until received.
  const IntrusivePtr<ClanTagBlock>& GetClanTags() const { return clanTags_; }
  void SetClanTags(IntrusivePtr<ClanTagBlock> tags);
  // Null for a kind outside 0..3 or a list not received.
  IntrusivePtr<PlayerTagSortedBlock> GetPlayerList(int32_t kind) const;
  void SetPlayerList(int32_t kind, IntrusivePtr<PlayerTagSortedBlock> list);
  bool IsPlayerListChanged(int32_t kind) const;
  void SetPlayerListChanged(int32_t kind, bool changed);
  // The list of the kind holds the nick, ignoring case.
  bool IsInPlayerList(int32_t kind, const std::string& nick) const;
  // 1 for a friend, else 2 for an ignored player, else 0.
  int32_t IsFriend(const std::string& nick) const;
  MessageManager& GetMessageManager() { return *messageManager_; }
  // Keeps the moderator, trade and clan channels in line with the own player.
  void UpdateChatChannels();

  // The own area's outpost state: null after entering a location until command 208.
  const IntrusivePtr<BlockpostInfo>& GetBlockpost() const { return blockpost_; }
  void SetBlockpost(IntrusivePtr<BlockpostInfo> blockpost);
  // The own level and award counters before the latest player record (0 and zero counters before the
  // first); the lobby compares them with the current ones to find level-ups and awards.
  int32_t GetPreviousLevel() const { return previousLevel_; }
  void SetPreviousLevel(int32_t level) { previousLevel_ = level; }
  AwardCounters& GetPreviousAwards() { return previousAwards_; }

  // The tournament of command 207; never null.
  const IntrusivePtr<Tournament>& GetTournament() const { return tournament_; }
  void SetTournament(IntrusivePtr<Tournament> tournament);
  // The clan top and one ranking per rating column (null until built; null outside 0..10).
  const IntrusivePtr<ClanTop>& GetClanTop() const { return clanTop_; }
  void SetClanTop(IntrusivePtr<ClanTop> top);
  IntrusivePtr<ClanTagBlock> GetClanRanking(int32_t column) const;
  // Orders the clan top per rating column into the rankings, copying each row's values into the cached
  // clan tags; refreshes the lobby's clan panel when no battle runs.
  void RebuildClanRankings();
  // The shop pages' addresses from the account and the own player, on the configured shop site.
  void BuildShopUrl();
  const ShopAddresses& GetShopAddresses() const { return shopAddresses_; }
  // Asks the web platform to send the activation mail again, off the frame loop: the task it answers
  // logs a failure on the frame loop once the page could not be reached within kWebRequestLimitMs.
  IntrusivePtr<ActivationMailTask> ResendActivationMail();
  static constexpr int64_t kWebRequestLimitMs = 5000;
  // The tournament record is valid and its state is 3.
  bool IsTournamentActive() const;

  // The own clan's battle records and diplomacy, never null; the hostile clans (diplomacy states 2 and 3
  // and the extra ids of a full update) and the marked clans (state 1 and the hostile ones).
  const IntrusivePtr<ClanBattleTagBlock>& GetClanBattleTags() const { return clanBattleTags_; }
  void SetClanBattleTags(IntrusivePtr<ClanBattleTagBlock> tags);
  const IntrusivePtr<ClanDiplomacyTagBlock>& GetClanDiplomacy() const { return clanDiplomacy_; }
  void SetClanDiplomacy(IntrusivePtr<ClanDiplomacyTagBlock> diplomacy);
  std::set<int16_t>& GetHostileClans() { return hostileClans_; }
  const std::set<int16_t>& GetHostileClans() const { return hostileClans_; }
  std::set<int16_t>& GetMarkedClans() { return markedClans_; }
  bool IsHostileClan(int16_t clanId) const { return hostileClans_.count(clanId) != 0; }

  // The player top, its five ranking lists and the own places in them (null until received; null outside
  // 0..4, place 0 outside); the times of the clan top and the player top on the local clock.
  static constexpr int32_t kRankingCount = 5;
  const IntrusivePtr<PlayerTop>& GetPlayerTop() const { return playerTop_; }
  void SetPlayerTop(IntrusivePtr<PlayerTop> top);
  IntrusivePtr<PlayerTagBlock> GetPlayerRanking(int32_t ranking) const;
  void SetPlayerRanking(int32_t ranking, IntrusivePtr<PlayerTagBlock> list);
  int16_t GetOwnRank(int32_t ranking) const;
  void SetOwnRank(int32_t ranking, int16_t place);
  // The tops' update times (local file time); kNoTopTime until that top has arrived.
  static constexpr int64_t kNoTopTime = 0;
  int64_t GetClanTopTime() const { return clanTopTime_; }
  void SetClanTopTime(int64_t time) { clanTopTime_ = time; }
  int64_t GetPlayerTopTime() const { return playerTopTime_; }
  void SetPlayerTopTime(int64_t time) { playerTopTime_ = time; }

  // The shop's bonuses, never null; the assortment (null until received).
  const IntrusivePtr<ShopBonusManager>& GetShopBonuses() const { return shopBonuses_; }
  void SetShopBonuses(IntrusivePtr<ShopBonusManager> bonuses);
  const IntrusivePtr<ShopAssortment>& GetShopAssortment() const { return shopAssortment_; }
  void SetShopAssortment(IntrusivePtr<ShopAssortment> assortment);
  // The market: the own lots, the page shown, the last news page (null until received), the ids of the own
  // items on the market and the numbers of the first and last lot shown (0 for none).
  const IntrusivePtr<MarketPage>& GetOwnMarketLots() const { return ownMarketLots_; }
  void SetOwnMarketLots(IntrusivePtr<MarketPage> page);
  const IntrusivePtr<MarketPage>& GetMarketPage() const { return marketPage_; }
  void SetMarketPage(IntrusivePtr<MarketPage> page);
  const IntrusivePtr<MarketPage>& GetMarketNews() const { return marketNews_; }
  void SetMarketNews(IntrusivePtr<MarketPage> page);
  const std::set<int64_t>& GetMarketItemIds() const { return marketItemIds_; }
  void SetMarketItemIds(std::set<int64_t> ids) { marketItemIds_ = std::move(ids); }
  // The id is not 0 and one of the own items on the market.
  bool IsOnMarket(int64_t stuffId) const { return stuffId != 0 && marketItemIds_.count(stuffId) != 0; }
  // The first and last shown market rows before any search result: a full first page.
  static constexpr int32_t kMarketFirstRowStart = 1;
  static constexpr int32_t kMarketLastRowStart = 100;
  int32_t GetMarketFirstRow() const { return marketFirstRow_; }
  int32_t GetMarketLastRow() const { return marketLastRow_; }
  void SetMarketRows(int32_t first, int32_t last) {
    marketFirstRow_ = first;
    marketLastRow_ = last;
  }
  // The page the server asked to open for giving money; it carries an access token, so it is never logged
  // and is wiped once opened.
  const std::string& GetGiveMoneyPageUrl() const { return giveMoneyPageUrl_; }
  void SetGiveMoneyPageUrl(std::string url);
  void WipeGiveMoneyPageUrl();

  // 0 present, 1 away, 2 away for long.
  uint8_t GetAwayLevel() const { return awayLevel_; }
  // In state 2, moves the away level at most one step from the idle time since the last input and, without
  // the focus, since the focus changed; each change sends request 116.
  void UpdateAwayState();
  // In state 2 with an own player, at most once per 5000 ms: the start time of the own area's outpost
  // battle while the lobby is open (an idle player is moved to the main area an hour ahead), and a clan
  // notice of the first outpost within reach that starts within 600 s.
  void NotifyBlockposts();
  // In state 2, the time left until an active tournament starts, hourly and in its last hour every 10
  // minutes; never during a battle with option bit 4.
  void NotifyTournament();
  // Merges a received list of the kind into the stored one and posts what changed; the first list of a
  // kind is stored silently. The own tag's flags and clan go to the own player.
  void UpdatePlayerList(int32_t kind, const IntrusivePtr<PlayerTagSortedBlock>& received);

  // The loader ExitToLoader starts (an absolute path; empty: none is configured).
  void SetLoaderPath(std::string path) { loaderPath_ = std::move(path); }
  const std::string& GetLoaderPath() const { return loaderPath_; }
  // Starts the loader in its own folder and session, without a shell; answers 0, the start's errno, or -1
  // when no loader is configured.
  int32_t StartLoader();
  // The process id of the loader the last start started, 0 for none.
  int32_t GetLoaderProcessId() const { return loaderProcessId_; }

 private:
  // Takes one received message, also from a connection the server has just closed, and dispatches it;
  // false when none waited.
  bool DispatchOne();

  IntrusivePtr<TimeSynchronizer> timeSynchronizer_;
  int32_t receivedBytes_ = 0;
  int32_t sentBytes_ = 0;
  int32_t exitReason_ = 0;
  AccountInfo account_;
  PlayerLockList accountLocks_;
  int64_t machineId_ = 0;
  LoginData loginData_;
  bool autoCombat_ = false;
  int32_t state_ = kNotEntered;
  bool pendingEnter_ = false;
  int64_t lastChatTime_ = 0;
  int64_t lastChargeTime_ = 0;
  int64_t busyUntil_ = 0;
  IntrusivePtr<ClanBattleTagBlock> clanBattleTags_;
  IntrusivePtr<ClanDiplomacyTagBlock> clanDiplomacy_;
  std::set<int16_t> hostileClans_;
  std::set<int16_t> markedClans_;
  bool paused_ = false;
  int64_t attentionTime_ = 0;
  int64_t lastTournamentNotice_ = 0;
  int64_t nextOutpostNotice_ = 0;
  std::shared_ptr<SocketClient> connection_;
  IntrusivePtr<GCTask> task_;
  std::string lastPlayerNick_;
  int32_t totalBodyBytes_ = 0;
  std::string loaderPath_;
  int32_t loaderProcessId_ = 0;
  IntrusivePtr<Player> player_;
  IntrusivePtr<LocationArea> currentArea_;
  IntrusivePtr<ClanTagBlock> clanTags_;
  std::array<IntrusivePtr<PlayerTagSortedBlock>, kPlayerListCount> playerLists_;
  std::array<bool, kPlayerListCount> playerListChanged_{};
  uint8_t awayLevel_ = 0;
  IntrusivePtr<MessageManager> messageManager_;

  IntrusivePtr<GameContainer> storage_;
  std::array<IntrusivePtr<Unit>, kTeamSize> teamUnits_;
  std::array<IntrusivePtr<GameContainer>, kTeamSize> unitContainers_;
  IntrusivePtr<ClanData> clanData_;

  IntrusivePtr<Tournament> tournament_;
  IntrusivePtr<BlockpostInfo> blockpost_;
  int32_t previousLevel_ = 0;
  AwardCounters previousAwards_;
  ShopAddresses shopAddresses_;
  IntrusivePtr<ClanTop> clanTop_;
  std::array<IntrusivePtr<ClanTagBlock>, kClanTopTables> clanRankings_;
  IntrusivePtr<PlayerTop> playerTop_;
  std::array<IntrusivePtr<PlayerTagBlock>, kRankingCount> playerRankings_;
  std::array<int16_t, kRankingCount> ownRanks_{};
  int64_t clanTopTime_ = kNoTopTime;
  int64_t playerTopTime_ = kNoTopTime;
  IntrusivePtr<ShopBonusManager> shopBonuses_;
  IntrusivePtr<ShopAssortment> shopAssortment_;
  IntrusivePtr<MarketPage> ownMarketLots_;
  IntrusivePtr<MarketPage> marketPage_;
  IntrusivePtr<MarketPage> marketNews_;
  std::set<int64_t> marketItemIds_;
  int32_t marketFirstRow_ = kMarketFirstRowStart;
  int32_t marketLastRow_ = kMarketLastRowStart;
  std::string giveMoneyPageUrl_;
};

}  // namespace qlx
