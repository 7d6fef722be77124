#pragma once

#include <cstdint>
#include <string>

#include "client/net/ScreenPort.h"

namespace qlx {

// The network layer's screen calls on the real screens: the open login screen's pages, the open main
// menu, the popups. Calls it does not take keep the null port's default.
class ClientScreenPort : public NullScreenPort {
 public:
  bool ShowLoginMessage(const std::u16string& text, int32_t returnPage) override;
  bool ShowLoginNickList() override;
  bool ShowLoginServerList() override;
  bool CloseLoginScreen() override;
  bool RefreshMainMenu() override;
  void ShowMessagePopup(const std::u16string& text, bool log, bool relaunch) override;
  void ShowInfoPopup(const std::u16string& text, int32_t font,
                     void (*onClosed)(const IntrusivePtr<GUIScreen>& popup)) override;
  void ShowQuestionPopup(const std::u16string& text, const std::string& screenName,
                         void (*onYes)(const IntrusivePtr<GUIScreen>& screen)) override;
  void ShowMainMenu() override;

  // Account and lobby.
  bool IsLobbyOpen() override;
  void SwitchToLocationScreen() override;
  void SwitchToMainMenuScreen() override;

  // Shop, market, clan and trade.
  // The trade screen, found by its name.
  bool IsTradeScreenOpen() override;
  void SwitchToTradeScreen(const std::string& nick) override;
  bool SetTradeOwnContainer(const IntrusivePtr<GameContainer>& container) override;
  int32_t GetTradeState() override;
  void SetTradeState(int32_t state) override;
  void OnTradeProposal(const IntrusivePtr<PlayerTag>& partner, const IntrusivePtr<GameContainer>& offer,
                       int16_t value) override;
  // The open shop.
  void SwitchToShopScreen() override;
  void RefreshShopBonuses() override;
  void LeaveShopWithoutBuying() override;
  bool IsShopOrStorageOpen() override;

  // Battle.
  // The item exchange screen.
  void PushChangeStuffScreen() override;
  void BindChangeStuffScreen(int32_t a, int32_t b, const IntrusivePtr<GameContainer>& container) override;
  // The unit inventory screen: both select its current unit again.
  void RefreshInventoryScreen() override;
  void SelectInventoryUnit() override;

  // Loader, intro and options.

  // Asked by the clan information screen.
  void ShowClanInfo(const IntrusivePtr<ClanData>& clan, const IntrusivePtr<PlayerTagBlock>& members,
                    const IntrusivePtr<ClanDiplomacyTagBlock>& diplomacy) override;
  // Reward popup.
  bool ShowNextReward() override;
  // Asked by the results screen.
  void SwitchToGameFinishScreen() override;
  // Asked by the lobby lists.
  GameParamsHeaderList* LobbyGames() override;
  void UpdateGameList() override;
  void RefreshLobbyLists() override;
  // Asked by the random-battle panel, the online counter and the player card.
  void UpdateRandomGamePanel() override;
  void UpdateOnlineCount() override;
  void UpdatePlayerCard() override;
  // Asked by the clan actions.
  void BuildClanDiplomacyPage() override;
  // Asked by the clan, tournament and outpost pages and the map screen.
  void UpdateClanBonusPanel() override;
  void UpdateBlockpostPanel() override;
  void UpdateTournamentPanel() override;
  void RebuildMapList() override;
  // Asked by the market screen.
  void RefreshMarket() override;
  void PushMarketScreen() override;
  // Asked by the pre-game room.
  bool IsPreGameScreenOpen() override;
  void SwitchToPreGameScreen(const IntrusivePtr<GameParamsHeader>& header,
                             const PreGamePlayerSlots& slots) override;
  void UpdatePreGameGameType(const IntrusivePtr<GameParamsHeader>& header,
                             const PreGamePlayerSlots& slots) override;
  // Asked by the player card.
  void ShowPlayerCard(const IntrusivePtr<PlayerCardData>& card) override;
  // Asked by the game-start handler.
  void SwitchToGameScreen() override;
  // Asked by the award arrangement.
  int32_t GetShownClanId() override;
  void RebuildClanAwardsPage() override;
  // Tournament screen.
  void ShowTournamentScreen() override;
  // Asked by the request handler, the chat frame and the storage screen: the approval dialog.
  void ShowNextApproveRequest() override;
  bool QueuePlayerRequest(const IntrusivePtr<PlayerRequest>& request) override;
  bool CancelShownTradeRequest() override;
  // The unit perks screen.
  void RevertAndClosePerkScreen() override;
  void ReloadPerkScreen(int32_t unitToSelect) override;
  // The storage screen.
  void FlushStorageChanges() override;
  void RebindStorageScreen() override;
  void RebuildStorage() override;
  void ShowGambleResult() override;
  void UpdateStorageMoney() override;
};

}  // namespace qlx
