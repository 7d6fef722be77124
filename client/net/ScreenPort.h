#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class ClanData;
class ClanDiplomacyTagBlock;
class GameContainer;
class GUIScreen;
class PlayerTag;
class PlayerTagBlock;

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
  // Refreshes an open main menu.
  virtual void RefreshMainMenu() = 0;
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

  // Asked by the loader, intro and options screens.
};

// The port without screens: no login screen is open and nothing is shown; the window flash reaches the
// engine's window when there is one.
class NullScreenPort : public ScreenPort {
 public:
  bool ShowLoginMessage(const std::u16string&, int32_t) override { return false; }
  bool ShowLoginNickList() override { return false; }
  bool ShowLoginServerList() override { return false; }
  bool CloseLoginScreen() override { return false; }
  void RefreshMainMenu() override {}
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

  // Loader, intro and options screens.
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
