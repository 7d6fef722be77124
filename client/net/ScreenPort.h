#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class ClanData;
class ClanDiplomacyTagBlock;
class GameContainer;
class GameParamsHeader;
class GameParamsHeaderList;
class GUIScreen;
class PlayerCardData;
class PlayerRequest;
class PlayerTag;
class PlayerTagBlock;
struct PreGamePlayerSlots;

// What the network layer asks of the screens: the login screen's pages, the main menu, popups and
// the window. The lobby registers the real one at start-up; tests register fakes.
class ScreenPort {
 public:
  virtual ~ScreenPort() = default;

  // Each answers whether a login screen was open (and so took the call).
  virtual bool ShowLoginMessage(const std::u16string& text, int32_t returnPage) = 0;
  virtual bool ShowLoginNickList() = 0;
  virtual bool ShowLoginServerList() = 0;
  virtual bool CloseLoginScreen() = 0;
  // Refreshes an open main menu; answers whether one was open.
  virtual bool RefreshMainMenu() = 0;
  // An information popup; log: the text also goes to the log; relaunch: closing it exits to the loader.
  virtual void ShowMessagePopup(const std::u16string& text, bool log, bool relaunch) = 0;
  // An information popup in the font slot; onClosed runs with the popup once either button closed it.
  virtual void ShowInfoPopup(const std::u16string& text, int32_t font,
                             void (*onClosed)(const IntrusivePtr<GUIScreen>& popup)) = 0;
  // A yes/no popup; after yes, onYes runs with the screen of that name when the stack still holds one.
  virtual void ShowQuestionPopup(const std::u16string& text, const std::string& screenName,
                                 void (*onYes)(const IntrusivePtr<GUIScreen>& screen)) = 0;
  // Removes every screen and pushes the main menu.
  virtual void ShowMainMenu() = 0;
  // Flashes the main window briefly.
  virtual void FlashWindow() = 0;
  // Lets the request queue show its next approval dialog.
  virtual void ShowNextApproveRequest() = 0;

  // Refreshes the player card of the lobby when the lobby is on the screen stack.
  virtual void UpdatePlayerCard() = 0;
  // An open storage screen sends its pending slot changes.
  virtual void FlushStorageChanges() = 0;
  // An open shop closes without buying.
  virtual void LeaveShopWithoutBuying() = 0;
  // An open perk screen reverts its unsaved changes and closes.
  virtual void RevertAndClosePerkScreen() = 0;
  virtual bool IsTradeScreenOpen() = 0;
  virtual bool IsPreGameScreenOpen() = 0;
  // Whether the lobby screen is on the screen stack.
  virtual bool IsLobbyOpen() = 0;
  // Refreshes the lobby's clan panel.
  virtual void UpdateClanBonusPanel() = 0;
  // Refreshes the lobby's outpost panel.
  virtual void UpdateBlockpostPanel() = 0;
  // Refreshes the lobby's random-battle panel.
  virtual void UpdateRandomGamePanel() = 0;

  // Asked by the account, lobby and game-list handlers.
  // Fades into the lobby screen.
  virtual void SwitchToLocationScreen() = 0;
  // An open shop shows the current bonuses.
  virtual void RefreshShopBonuses() = 0;
  // An open storage screen rebuilds its item grids.
  virtual void RebuildStorage() = 0;
  // An open market screen shows the current page.
  virtual void RefreshMarket() = 0;
  // Fades to a new main menu.
  virtual void SwitchToMainMenuScreen() = 0;
  // An open perk screen reloads the own player. With -1 (a new player record) the battle's overlay
  // screens close and the screen keeps its selected unit; with a unit index only a screen showing that
  // unit reloads, and selects it again.
  virtual void ReloadPerkScreen(int32_t unitToSelect) = 0;
  // An open storage screen binds to its unit's container and the storage anew, rebuilds and takes clicks
  // at once.
  virtual void RebindStorageScreen() = 0;
  // An open storage screen shows the result of a gamble.
  virtual void ShowGambleResult() = 0;
  // An open storage screen shows the current money.
  virtual void UpdateStorageMoney() = 0;
  virtual bool IsShopOrStorageOpen() = 0;
  // The open player card, or a new one, shows the card.
  virtual void ShowPlayerCard(const IntrusivePtr<PlayerCardData>& card) = 0;
  // Refreshes the lobby's player counts.
  virtual void UpdateOnlineCount() = 0;
  // An open map screen rebuilds its area list.
  virtual void RebuildMapList() = 0;
  // Refreshes the lobby's tournament panel.
  virtual void UpdateTournamentPanel() = 0;
  // The open tournament screen, or a new one, shows the current tournament.
  virtual void ShowTournamentScreen() = 0;
  // Adds the request to the approval queue; answers what the queue answers.
  virtual bool QueuePlayerRequest(const IntrusivePtr<PlayerRequest>& request) = 0;
  // The open lobby's game set, kept in the lobby's order; null without a lobby.
  virtual GameParamsHeaderList* LobbyGames() = 0;
  // The lobby shows its game set anew.
  virtual void UpdateGameList() = 0;
  // The open pre-game room takes the joined game's header and slots.
  virtual void UpdatePreGameGameType(const IntrusivePtr<GameParamsHeader>& header,
                                     const PreGamePlayerSlots& slots) = 0;
  // Fades into the pre-game room of the joined game.
  virtual void SwitchToPreGameScreen(const IntrusivePtr<GameParamsHeader>& header,
                                     const PreGamePlayerSlots& slots) = 0;
  // Fades into the battle screen.
  virtual void SwitchToGameScreen() = 0;

  // Asked by the shop, market, clan and trade handlers.
  // Fades into the shop screen.
  virtual void SwitchToShopScreen() = 0;
  // Pushes a new market screen showing the current page.
  virtual void PushMarketScreen() = 0;
  // An open clan information screen rebuilds its diplomacy page.
  virtual void BuildClanDiplomacyPage() = 0;
  // The open clan information screen, or a new one pushed, shows the clan, its members and diplomacy.
  virtual void ShowClanInfo(const IntrusivePtr<ClanData>& clan, const IntrusivePtr<PlayerTagBlock>& members,
                            const IntrusivePtr<ClanDiplomacyTagBlock>& diplomacy) = 0;
  // Fades into the trade screen with the partner.
  virtual void SwitchToTradeScreen(const std::string& nick) = 0;
  // The open trade screen takes the player's own offered container; answers whether it did.
  virtual bool SetTradeOwnContainer(const IntrusivePtr<GameContainer>& container) = 0;
  // The open trade screen's state; 0 without one.
  virtual int32_t GetTradeState() = 0;
  virtual void SetTradeState(int32_t state) = 0;
  // The open trade screen shows the partner's offer: the partner, the offered container and the value.
  virtual void OnTradeProposal(const IntrusivePtr<PlayerTag>& partner,
                               const IntrusivePtr<GameContainer>& offer, int16_t value) = 0;

  // Asked by the battle handlers.
  // Fades into the end-of-game screen; it resumes the game client's dispatching when it closes.
  virtual void SwitchToGameFinishScreen() = 0;
  // Pushes a new item exchange screen.
  virtual void PushChangeStuffScreen() = 0;
  // The open exchange screen shows own slots a and b (-1: the container is not an own unit's) and the
  // container.
  virtual void BindChangeStuffScreen(int32_t a, int32_t b, const IntrusivePtr<GameContainer>& container) = 0;
  // An open battle inventory screen shows its current unit again.
  virtual void RefreshInventoryScreen() = 0;
  // An open battle inventory screen selects its current unit slot again.
  virtual void SelectInventoryUnit() = 0;

  // Asked by the loader, intro and options screens.
  // An open lobby rebuilds its first player list and its game list (changed ignore filters apply).
  virtual void RefreshLobbyLists() = 0;

  // Asked by the reward popup's consumers.
  // Takes the oldest prize off the prize queue and pushes its reward popup; false when none waits.
  virtual bool ShowNextReward() = 0;

  // Award arrangement.
  // The id of the clan the open clan information screen shows; -1 without one.
  virtual int32_t GetShownClanId() = 0;
  // The open clan information screen rebuilds its awards page.
  virtual void RebuildClanAwardsPage() = 0;
  // Approval dialog.
  // An open approval dialog that shows a trade invitation answers it cancelled and closes; answers
  // whether one did.
  virtual bool CancelShownTradeRequest() = 0;
};

// The port without screens: no login screen is open and nothing is shown; the window flash reaches the
// engine's window when there is one.
class NullScreenPort : public ScreenPort {
 public:
  bool ShowLoginMessage(const std::u16string&, int32_t) override { return false; }
  bool ShowLoginNickList() override { return false; }
  bool ShowLoginServerList() override { return false; }
  bool CloseLoginScreen() override { return false; }
  bool RefreshMainMenu() override { return false; }
  void ShowMessagePopup(const std::u16string&, bool, bool) override {}
  void ShowInfoPopup(const std::u16string&, int32_t, void (*)(const IntrusivePtr<GUIScreen>&)) override {}
  void ShowQuestionPopup(const std::u16string&, const std::string&,
                         void (*)(const IntrusivePtr<GUIScreen>&)) override {}
  void ShowMainMenu() override {}
  void FlashWindow() override;
  void ShowNextApproveRequest() override {}
  void UpdatePlayerCard() override {}
  void FlushStorageChanges() override {}
  void LeaveShopWithoutBuying() override {}
  void RevertAndClosePerkScreen() override {}
  bool IsTradeScreenOpen() override { return false; }
  bool IsPreGameScreenOpen() override { return false; }
  bool IsLobbyOpen() override { return false; }
  void UpdateClanBonusPanel() override {}
  void UpdateBlockpostPanel() override {}
  void UpdateRandomGamePanel() override {}

  // Account, lobby and game-list handlers.
  void SwitchToLocationScreen() override {}
  void RefreshShopBonuses() override {}
  void RebuildStorage() override {}
  void RefreshMarket() override {}
  void SwitchToMainMenuScreen() override {}
  void ReloadPerkScreen(int32_t) override {}
  void RebindStorageScreen() override {}
  void ShowGambleResult() override {}
  void UpdateStorageMoney() override {}
  bool IsShopOrStorageOpen() override { return false; }
  void ShowPlayerCard(const IntrusivePtr<PlayerCardData>&) override {}
  void UpdateOnlineCount() override {}
  void RebuildMapList() override {}
  void UpdateTournamentPanel() override {}
  void ShowTournamentScreen() override {}
  bool QueuePlayerRequest(const IntrusivePtr<PlayerRequest>&) override { return false; }
  GameParamsHeaderList* LobbyGames() override { return nullptr; }
  void UpdateGameList() override {}
  void UpdatePreGameGameType(const IntrusivePtr<GameParamsHeader>&, const PreGamePlayerSlots&) override {}
  void SwitchToPreGameScreen(const IntrusivePtr<GameParamsHeader>&, const PreGamePlayerSlots&) override {}
  void SwitchToGameScreen() override {}

  // Shop, market, clan and trade handlers.
  void SwitchToShopScreen() override {}
  void PushMarketScreen() override {}
  void BuildClanDiplomacyPage() override {}
  void ShowClanInfo(const IntrusivePtr<ClanData>&, const IntrusivePtr<PlayerTagBlock>&,
                    const IntrusivePtr<ClanDiplomacyTagBlock>&) override {}
  void SwitchToTradeScreen(const std::string&) override {}
  bool SetTradeOwnContainer(const IntrusivePtr<GameContainer>&) override { return false; }
  int32_t GetTradeState() override { return 0; }
  void SetTradeState(int32_t) override {}
  void OnTradeProposal(const IntrusivePtr<PlayerTag>&, const IntrusivePtr<GameContainer>&, int16_t) override {
  }

  // Battle handlers.
  void SwitchToGameFinishScreen() override {}
  void PushChangeStuffScreen() override {}
  void BindChangeStuffScreen(int32_t, int32_t, const IntrusivePtr<GameContainer>&) override {}
  void RefreshInventoryScreen() override {}
  void SelectInventoryUnit() override {}

  // Loader, intro and options screens.
  void RefreshLobbyLists() override {}

  // Reward popup.
  bool ShowNextReward() override { return false; }

  // Award arrangement.
  int32_t GetShownClanId() override { return -1; }
  void RebuildClanAwardsPage() override {}
  // Approval dialog.
  bool CancelShownTradeRequest() override { return false; }
};

// The registered port: the null port until one is set. Reset with the singletons.
class ScreenPortRegistry {
 public:
  // Registers the port; null goes back to the null port.
  static void Set(std::shared_ptr<ScreenPort> port);
  // The registered port, or the null port; never creates the registry, so it is safe at exit.
  static ScreenPort& Get();

 private:
  std::shared_ptr<ScreenPort> port_;
};

}  // namespace qlx
