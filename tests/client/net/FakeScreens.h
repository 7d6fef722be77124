/*
 * Takes the place of the user interface behind ScreenPort, so network handlers can run without any
 * windows. Install registers a fake in ScreenPortRegistry and hands the same object to the test,
 * which sets the flags that say which screens are open and later reads the calls in order. Objects
 * passed to a screen are kept in fields beside the list, and popup callbacks are stored for the
 * test to run. No call opens or closes a screen: the flags change only when a test writes them.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/net/PlayerCardData.h"
#include "client/net/ScreenPort.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/GameContainer.h"
#include "game/model/GameParamsHeaderList.h"
#include "game/model/PlayerRequest.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"

namespace qlx::test {

// A screen port that records each call as a line ("ShowLoginMessage(<text>, <page>)", "ShowLoginNickList",
// "ShowInfoPopup(<text>, <font>)", "ShowQuestionPopup(<text>, <screen>)", ...) and keeps the popups' last
// callbacks; a login screen counts as open while loginOpen is set, the trade and pre-game screens while
// tradeOpen and preGameOpen are, the lobby while lobbyOpen is (not recorded), a main menu while mainMenuOpen
// is; the lobby's game set is lobbyGames.
class FakeScreens : public ScreenPort {
 public:
  // The line is added whether or not a login screen is open; only the return value tells the
  // caller that the text was not shown. Status text 5 on page 0, for example, gives
  // "ShowLoginMessage(Unknown error: 5, 0)".
  bool ShowLoginMessage(const std::u16string& text, int32_t returnPage) override {
    calls.push_back("ShowLoginMessage(" + WideToUtf8(text) + ", " + std::to_string(returnPage) + ")");
    return loginOpen;
  }
  bool ShowLoginNickList() override { return Record("ShowLoginNickList", loginOpen); }
  bool ShowLoginServerList() override { return Record("ShowLoginServerList", loginOpen); }
  bool CloseLoginScreen() override { return Record("CloseLoginScreen", loginOpen); }
  bool RefreshMainMenu() override { return Record("RefreshMainMenu", mainMenuOpen); }
  // The two flags appear in parameter order, log and then relaunch.
  void ShowMessagePopup(const std::u16string& text, bool log, bool relaunch) override {
    calls.push_back("ShowMessagePopup(" + WideToUtf8(text) + ", " + (log ? "true" : "false") + ", " +
                    (relaunch ? "true" : "false") + ")");
  }
  // The callback is only stored, so nothing happens on closing until the test calls infoClosed
  // itself. A later popup replaces it, and a popup without a callback sets it back to null.
  void ShowInfoPopup(const std::u16string& text, int32_t font,
                     void (*onClosed)(const IntrusivePtr<GUIScreen>&)) override {
    calls.push_back("ShowInfoPopup(" + WideToUtf8(text) + ", " + std::to_string(font) + ")");
    infoClosed = onClosed;
  }
  // Only the yes answer has a callback. A test plays "no" by not calling questionYes.
  void ShowQuestionPopup(const std::u16string& text, const std::string& screenName,
                         void (*onYes)(const IntrusivePtr<GUIScreen>&)) override {
    calls.push_back("ShowQuestionPopup(" + WideToUtf8(text) + ", " + screenName + ")");
    questionYes = onYes;
  }
  // The value passed to Record has no effect in methods that return nothing, here and below.
  void ShowMainMenu() override { Record("ShowMainMenu", true); }
  void FlashWindow() override { Record("FlashWindow", true); }
  void ShowNextApproveRequest() override { Record("ShowNextApproveRequest", true); }
  void UpdatePlayerCard() override { Record("UpdatePlayerCard", true); }
  void FlushStorageChanges() override { Record("FlushStorageChanges", true); }
  void LeaveShopWithoutBuying() override { Record("LeaveShopWithoutBuying", true); }
  void RevertAndClosePerkScreen() override { Record("RevertAndClosePerkScreen", true); }
  // Asking is recorded too, as it is for the pre-game screen, so a handler that checks for an open
  // screen leaves a line even if it then does nothing. IsLobbyOpen and IsShopOrStorageOpen leave
  // none.
  bool IsTradeScreenOpen() override { return Record("IsTradeScreenOpen", tradeOpen); }
  bool IsPreGameScreenOpen() override { return Record("IsPreGameScreenOpen", preGameOpen); }
  bool IsLobbyOpen() override { return lobbyOpen; }
  void UpdateBlockpostPanel() override { Record("UpdateBlockpostPanel", true); }
  void UpdateClanBonusPanel() override { Record("UpdateClanBonusPanel", true); }
  void UpdateRandomGamePanel() override { Record("UpdateRandomGamePanel", true); }

  // Account, lobby and game-list handlers.
  void SwitchToLocationScreen() override { Record("SwitchToLocationScreen", true); }
  void RefreshShopBonuses() override { Record("RefreshShopBonuses", true); }
  void RebuildStorage() override { Record("RebuildStorage", true); }
  void RefreshMarket() override { Record("RefreshMarket", true); }
  void SwitchToMainMenuScreen() override { Record("SwitchToMainMenuScreen", true); }
  void ReloadPerkScreen(int32_t unitToSelect) override {
    calls.push_back("ReloadPerkScreen(" + std::to_string(unitToSelect) + ")");
  }
  void RebindStorageScreen() override { Record("RebindStorageScreen", true); }
  void ShowGambleResult() override { Record("ShowGambleResult", true); }
  void UpdateStorageMoney() override { Record("UpdateStorageMoney", true); }
  bool IsShopOrStorageOpen() override { return shopOrStorageOpen; }
  // The line has no arguments, so the content of the card has to be checked through shownCard.
  void ShowPlayerCard(const IntrusivePtr<PlayerCardData>& card) override {
    shownCard = card;
    Record("ShowPlayerCard", true);
  }
  void UpdateOnlineCount() override { Record("UpdateOnlineCount", true); }
  void RebuildMapList() override { Record("RebuildMapList", true); }
  void UpdateTournamentPanel() override { Record("UpdateTournamentPanel", true); }
  void ShowTournamentScreen() override { Record("ShowTournamentScreen", true); }
  // The request is kept even when queueAnswer is false. The list therefore holds what was offered,
  // not what was accepted.
  bool QueuePlayerRequest(const IntrusivePtr<PlayerRequest>& request) override {
    queuedRequests.push_back(request);
    return Record("QueuePlayerRequest", queueAnswer);
  }
  // The caller borrows the set: the pointer is valid only as long as lobbyGames keeps the object,
  // and it is null while no set is assigned.
  GameParamsHeaderList* LobbyGames() override { return lobbyGames.get(); }
  void UpdateGameList() override { Record("UpdateGameList", true); }
  // The player slots are dropped. shownHeader is also written by SwitchToPreGameScreen, so the
  // call list is needed to tell which of the two set it.
  void UpdatePreGameGameType(const IntrusivePtr<GameParamsHeader>& header,
                             const PreGamePlayerSlots&) override {
    shownHeader = header;
    Record("UpdatePreGameGameType", true);
  }
  void SwitchToPreGameScreen(const IntrusivePtr<GameParamsHeader>& header,
                             const PreGamePlayerSlots&) override {
    shownHeader = header;
    Record("SwitchToPreGameScreen", true);
  }
  void SwitchToGameScreen() override { Record("SwitchToGameScreen", true); }

  // Shop, market, clan and trade handlers.
  void SwitchToShopScreen() override { Record("SwitchToShopScreen", true); }
  void PushMarketScreen() override { Record("PushMarketScreen", true); }
  void BuildClanDiplomacyPage() override { Record("BuildClanDiplomacyPage", true); }
  // All three fields are replaced together, so a null argument clears what an earlier call left
  // there.
  void ShowClanInfo(const IntrusivePtr<ClanData>& clan, const IntrusivePtr<PlayerTagBlock>& members,
                    const IntrusivePtr<ClanDiplomacyTagBlock>& diplomacy) override {
    Record("ShowClanInfo", true);
    shownClan = clan;
    shownMembers = members;
    shownDiplomacy = diplomacy;
  }
  void SwitchToTradeScreen(const std::string& nick) override {
    calls.push_back("SwitchToTradeScreen(" + nick + ")");
  }
  // The container is stored before the answer is given, so tradeOwnContainer changes even when
  // tradeTakesContainer is false and the caller is told that no screen took it.
  bool SetTradeOwnContainer(const IntrusivePtr<GameContainer>& container) override {
    tradeOwnContainer = container;
    return Record("SetTradeOwnContainer", tradeTakesContainer);
  }
  int32_t GetTradeState() override { return tradeState; }
  // This setter both records and stores, so the next GetTradeState returns the new state and a
  // handler can act on its own change.
  void SetTradeState(int32_t state) override {
    calls.push_back("SetTradeState(" + std::to_string(state) + ")");
    tradeState = state;
  }
  // Only the number reaches the line; partner and offer are kept by pointer, and the next proposal
  // replaces them.
  void OnTradeProposal(const IntrusivePtr<PlayerTag>& partner, const IntrusivePtr<GameContainer>& offer,
                       int16_t value) override {
    calls.push_back("OnTradeProposal(" + std::to_string(value) + ")");
    tradePartner = partner;
    tradeOffer = offer;
  }

  // Battle handlers.
  void SwitchToGameFinishScreen() override { Record("SwitchToGameFinishScreen", true); }
  void PushChangeStuffScreen() override { Record("PushChangeStuffScreen", true); }
  // Both numbers go into the line, while the container is kept in boundContainer for closer
  // checks.
  void BindChangeStuffScreen(int32_t a, int32_t b, const IntrusivePtr<GameContainer>& container) override {
    calls.push_back("BindChangeStuffScreen(" + std::to_string(a) + ", " + std::to_string(b) + ")");
    boundContainer = container;
  }
  void RefreshInventoryScreen() override { Record("RefreshInventoryScreen", true); }
  void SelectInventoryUnit() override { Record("SelectInventoryUnit", true); }

  // Loader, intro and options screens.
  void RefreshLobbyLists() override { Record("RefreshLobbyLists", true); }

  // Reward popup: answers rewardWaiting.
  bool ShowNextReward() override { return Record("ShowNextReward", rewardWaiting); }

  // Award arrangement: answers shownClanId.
  int32_t GetShownClanId() override {
    // Written out by hand because Record can only pass on a bool, and this answer is a number.
    calls.emplace_back("GetShownClanId");
    return shownClanId;
  }
  void RebuildClanAwardsPage() override { Record("RebuildClanAwardsPage", true); }
  // Approval dialog: answers tradeRequestShown.
  bool CancelShownTradeRequest() override { return Record("CancelShownTradeRequest", tradeRequestShown); }

  // Registers a new fake and returns it.
  static std::shared_ptr<FakeScreens> Install(bool loginOpen = true) {
    // The login screen counts as open by default, which suits sign-in tests; pass false for code
    // that runs after it. The registry and the test share the object, so flags changed later take
    // effect at once.
    auto screens = std::make_shared<FakeScreens>();
    screens->loginOpen = loginOpen;
    ScreenPortRegistry::Set(screens);
    return screens;
  }

  bool loginOpen = true;
  bool tradeOpen = false;
  bool preGameOpen = false;
  bool lobbyOpen = false;
  // Account, lobby and game-list handlers.
  bool mainMenuOpen = false;
  bool shopOrStorageOpen = false;
  // Requests are accepted unless a test sets this to false.
  bool queueAnswer = true;
  IntrusivePtr<GameParamsHeaderList> lobbyGames;  // the lobby's game set; null: no lobby
  IntrusivePtr<PlayerCardData> shownCard;
  IntrusivePtr<GameParamsHeader> shownHeader;
  // This list grows with every request, whereas the single pointers around it keep just the latest
  // object.
  std::vector<IntrusivePtr<PlayerRequest>> queuedRequests;

  // Shop, market, clan and trade handlers.
  // What the clan information and trade calls were given; the trade screen's state (not recorded when
  // read) and the answer of SetTradeOwnContainer.
  IntrusivePtr<ClanData> shownClan;
  IntrusivePtr<PlayerTagBlock> shownMembers;
  IntrusivePtr<ClanDiplomacyTagBlock> shownDiplomacy;
  IntrusivePtr<GameContainer> tradeOwnContainer;
  IntrusivePtr<PlayerTag> tradePartner;
  IntrusivePtr<GameContainer> tradeOffer;
  // May be set by the test as a starting state; SetTradeState overwrites it.
  int32_t tradeState = 0;
  bool tradeTakesContainer = true;

  // Battle handlers.
  IntrusivePtr<GameContainer> boundContainer;  // the last container BindChangeStuffScreen took

  // Reward popup.
  bool rewardWaiting = false;

  // Award arrangement.
  int32_t shownClanId = -1;
  // Approval dialog.
  bool tradeRequestShown = false;

  // Clearing this list between steps does not reset the stored objects or callbacks, which keep
  // their last values until they are overwritten.
  std::vector<std::string> calls;
  // The callbacks of the last popups, for a test to run.
  void (*infoClosed)(const IntrusivePtr<GUIScreen>&) = nullptr;
  // Null until a question popup has been shown, so a test should check it before calling it.
  void (*questionYes)(const IntrusivePtr<GUIScreen>&) = nullptr;

 private:
  // Adds the name and passes the answer back, which lets a method record and reply in one line.
  // The answer never affects what is recorded.
  bool Record(const char* call, bool answer) {
    calls.emplace_back(call);
    return answer;
  }
};

}  // namespace qlx::test
