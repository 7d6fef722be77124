/*
 * Carries the network layer's requests over to the screens held by GUIManager. A typical call
 * looks up its target screen, casts it to the concrete class and forwards to it; when that screen
 * is not open, the call does nothing or says so through its result, such as false, null, 0 or -1.
 * The port holds no screen pointers between calls, so a screen closed in the meantime is simply
 * not found. Calls that open a screen either push one themselves or hand over to a free function
 * of the namespace.
 */
#include "client/app/ClientScreenPort.h"

#include "client/app/ShowMessagePopup.h"
#include "client/battle/SwitchToGameScreen.h"
#include "client/items/MarketScreen.h"
#include "client/items/perks/UnitPercScreen.h"
#include "client/items/shop/ShopScreen.h"
#include "client/items/shop/SwitchToShopScreen.h"
#include "client/items/storage/UnitStorageScreen.h"
#include "client/items/trade/SwitchToTradeScreen.h"
#include "client/items/trade/TradeScreen.h"
#include "client/lobby/LocationScreen.h"
#include "client/lobby/LoginScreen.h"
#include "client/lobby/MainMenuScreen.h"
#include "client/lobby/MapScreen.h"
#include "client/lobby/PlayerRequestQueue.h"
#include "client/lobby/PreGameScreen.h"
#include "client/lobby/ShowNextApproveRequest.h"
#include "client/lobby/SwitchToLocationScreen.h"
#include "client/lobby/SwitchToMainMenuScreen.h"
#include "client/social/SwitchToGameFinishScreen.h"
#include "client/social/clan/ClanInfoScreen.h"
#include "client/social/playercard/PlayerInfoScreen.h"
#include "client/social/rewards/ShowNextReward.h"
#include "client/social/tournament/TournamentScreen.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/ShowInfoPopup.h"
#include "engine/gui/screen/ShowQuestionPopup.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "game/model/ClanData.h"

namespace qlx {

namespace {

// The open screen of that class, found by its name; null when none is open.
template <class ScreenClass>
ScreenClass* FindOpenScreen() {
  // The reference returned by FindScreen ends with this statement, so the raw result is good only
  // while something else, such as the screen stack, holds the screen. Callers use it at once or
  // wrap it in an IntrusivePtr. The cast also gives null when the screen under that name is of
  // another class.
  return dynamic_cast<ScreenClass*>(GUIManager::Instance().FindScreen(ScreenClass::kName).get());
}

}  // namespace

bool ClientScreenPort::ShowLoginMessage(const std::u16string& text, int32_t returnPage) {
  const IntrusivePtr<LoginScreen> login = FindLoginScreen();
  // False tells the caller that no login screen was there to take the message, so nothing was
  // shown. The other login calls answer the same way.
  if (!login) return false;
  login->ShowMessage(text, returnPage);
  return true;
}

bool ClientScreenPort::ShowLoginNickList() {
  const IntrusivePtr<LoginScreen> login = FindLoginScreen();
  if (!login) return false;
  login->ShowNickList();
  return true;
}

bool ClientScreenPort::ShowLoginServerList() {
  const IntrusivePtr<LoginScreen> login = FindLoginScreen();
  if (!login) return false;
  login->ShowServerList();
  return true;
}

bool ClientScreenPort::CloseLoginScreen() {
  const IntrusivePtr<LoginScreen> login = FindLoginScreen();
  if (!login) return false;
  // Without a layout nothing animates the closing: the screen leaves at once.
  if (login->IsLoaded()) {
    // The closing may still be playing when this method returns true, so the result means that a
    // login screen was found and told to leave, not that it is gone.
    login->Close(nullptr);
  } else {
    GUIManager::Instance().PopScreen(login);
  }
  return true;
}

bool ClientScreenPort::RefreshMainMenu() {
  const IntrusivePtr<MainMenuScreen> menu = FindMainMenuScreen();
  // A missing menu is not created here; ShowMainMenu is the call that builds one.
  if (!menu) return false;
  menu->Refresh();
  return true;
}

// The qlx:: prefix matters: without it the name would resolve to this member and the call would
// recurse without end. The other forwards to free functions of the same name need it for the same
// reason.
void ClientScreenPort::SwitchToMainMenuScreen() { qlx::SwitchToMainMenuScreen(); }

void ClientScreenPort::ShowMessagePopup(const std::u16string& text, bool log, bool relaunch) {
  qlx::ShowMessagePopup(text, log, relaunch);
}

void ClientScreenPort::ShowInfoPopup(const std::u16string& text, int32_t font,
                                     void (*onClosed)(const IntrusivePtr<GUIScreen>& popup)) {
  qlx::ShowInfoPopup(text, font, onClosed);
}

void ClientScreenPort::ShowQuestionPopup(const std::u16string& text, const std::string& screenName,
                                         void (*onYes)(const IntrusivePtr<GUIScreen>& screen)) {
  qlx::ShowQuestionPopup(text, screenName, onYes);
}

void ClientScreenPort::ShowMainMenu() {
  GUIManager& manager = GUIManager::Instance();
  // The stack is emptied before the push, since the other order would remove the new menu as well.
  // Whatever was open is dropped, and the menu starts as a fresh object even if one was already
  // showing.
  manager.PopAllScreens();
  manager.PushScreen(MakeIntrusive<MainMenuScreen>(), 0, true);
}

bool ClientScreenPort::IsLobbyOpen() { return static_cast<bool>(FindLocationScreen()); }

void ClientScreenPort::SwitchToLocationScreen() { qlx::SwitchToLocationScreen(); }

void ClientScreenPort::ShowClanInfo(const IntrusivePtr<ClanData>& clan,
                                    const IntrusivePtr<PlayerTagBlock>& members,
                                    const IntrusivePtr<ClanDiplomacyTagBlock>& diplomacy) {
  GUIManager& manager = GUIManager::Instance();
  IntrusivePtr<ClanInfoScreen> screen(FindOpenScreen<ClanInfoScreen>());
  // An open clan screen is reused, so asking for a second clan replaces the shown data instead of
  // stacking another screen under the same name, which a lookup by name could not tell apart.
  if (!screen) {
    screen = MakeIntrusive<ClanInfoScreen>();
    manager.PushScreen(screen, 0, true);
  }
  // Both paths meet here: a new screen is already pushed when it receives its data, just as a
  // reused one is.
  screen->SetClanData(clan, members, diplomacy);
}

bool ClientScreenPort::ShowNextReward() { return qlx::ShowNextReward(); }

void ClientScreenPort::SwitchToGameFinishScreen() { qlx::SwitchToGameFinishScreen(); }
GameParamsHeaderList* ClientScreenPort::LobbyGames() {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  // The pointer leads into the lobby screen itself, and the local reference ends on return. Use it
  // right away and don't store it: it dangles once the lobby screen is destroyed.
  return lobby ? &lobby->GetGames() : nullptr;
}

void ClientScreenPort::UpdateGameList() {
  if (const IntrusivePtr<LocationScreen> lobby = FindLocationScreen()) lobby->UpdateGameList();
}

void ClientScreenPort::RefreshLobbyLists() {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  // One lookup serves both lists, so players and games are refreshed on the same lobby screen.
  // UpdateGameList alone leaves the player list as it is.
  if (!lobby) return;
  lobby->BuildPlayerList(0);
  lobby->UpdateGameList();
}

void ClientScreenPort::UpdateRandomGamePanel() {
  if (const IntrusivePtr<LocationScreen> lobby = FindLocationScreen()) lobby->UpdateRandomGamePanel(true);
}

void ClientScreenPort::UpdateOnlineCount() {
  if (const IntrusivePtr<LocationScreen> lobby = FindLocationScreen()) lobby->UpdateOnlineCount();
}

void ClientScreenPort::UpdatePlayerCard() {
  if (const IntrusivePtr<LocationScreen> lobby = FindLocationScreen()) lobby->UpdatePlayerCard();
}

void ClientScreenPort::BuildClanDiplomacyPage() {
  if (auto* screen = FindOpenScreen<ClanInfoScreen>()) screen->BuildDiplomacyPage();
}

void ClientScreenPort::UpdateClanBonusPanel() {
  if (const IntrusivePtr<LocationScreen> lobby = FindLocationScreen()) lobby->UpdateClanBonusPanel();
}

void ClientScreenPort::UpdateBlockpostPanel() {
  if (const IntrusivePtr<LocationScreen> lobby = FindLocationScreen()) lobby->UpdateBlockpostPanel();
}

void ClientScreenPort::UpdateTournamentPanel() {
  if (const IntrusivePtr<LocationScreen> lobby = FindLocationScreen()) lobby->UpdateTournamentPanel();
}

void ClientScreenPort::RebuildMapList() {
  if (const IntrusivePtr<MapScreen> map = FindMapScreen()) map->BuildList();
}

void ClientScreenPort::RefreshMarket() {
  // Keeps a counted reference for the whole call, so the market screen stays alive through Refresh
  // even if it leaves the stack meanwhile.
  const IntrusivePtr<Screen> open = GUIManager::Instance().FindScreen(MarketScreen::kName);
  if (auto* market = dynamic_cast<MarketScreen*>(open.get())) market->Refresh();
}

void ClientScreenPort::PushMarketScreen() {
  // Pushes without looking for an open market first, so two calls in a row stack two of them.
  // RefreshMarket is the call for one that is already open.
  GUIManager::Instance().PushScreen(MakeIntrusive<MarketScreen>(), 0, true);
}

// Pre-game room.

namespace {

IntrusivePtr<PreGameScreen> FindPreGameScreen() {
  // Wrapping the raw pointer is sound because an intrusive count lives in the object: the new
  // reference joins the existing count and keeps the room alive while the caller works on it.
  return IntrusivePtr<PreGameScreen>(FindOpenScreen<PreGameScreen>());
}

}  // namespace

bool ClientScreenPort::IsPreGameScreenOpen() {
  // Goes by the name alone, without the cast to PreGameScreen that FindPreGameScreen makes.
  return static_cast<bool>(GUIManager::Instance().FindScreen(PreGameScreen::kName));
}

void ClientScreenPort::SwitchToPreGameScreen(const IntrusivePtr<GameParamsHeader>& header,
                                             const PreGamePlayerSlots& slots) {
  // The header is dereferenced for the free function, so a null one ends the request here and the
  // current screen stays.
  if (header) qlx::SwitchToPreGameScreen(*header, slots);
}

void ClientScreenPort::UpdatePreGameGameType(const IntrusivePtr<GameParamsHeader>& header,
                                             const PreGamePlayerSlots& slots) {
  // Needs both an open room and a header; with either missing the update is dropped, and no room
  // is opened for it.
  if (const IntrusivePtr<PreGameScreen> room = FindPreGameScreen(); room && header) {
    room->UpdateGameType(*header, slots);
  }
}

void ClientScreenPort::ShowPlayerCard(const IntrusivePtr<PlayerCardData>& card) {
  // Checked before the lookup, so a null card never leaves an empty player screen on the stack.
  if (!card) return;
  GUIManager& manager = GUIManager::Instance();
  IntrusivePtr<PlayerInfoScreen> screen(FindOpenScreen<PlayerInfoScreen>());
  if (!screen) {
    screen = MakeIntrusive<PlayerInfoScreen>();
    manager.PushScreen(screen, 0, true);
  }
  // Reached by a reused and by a new screen alike, so a second card replaces the first one in
  // place.
  screen->SetPlayer(*card);
}

void ClientScreenPort::SwitchToGameScreen() { qlx::SwitchToGameScreen(); }

namespace {

ClanInfoScreen* OpenClanInfoScreen() { return FindOpenScreen<ClanInfoScreen>(); }

}  // namespace

int32_t ClientScreenPort::GetShownClanId() {
  const ClanInfoScreen* screen = OpenClanInfoScreen();
  // A screen can be open without a clan, for example between its push and SetClanData in
  // ShowClanInfo, so both are checked. With clan 42 on display the result is 42; with no screen or
  // no clan it is -1.
  return screen && screen->GetClan() ? screen->GetClan()->GetId() : -1;
}

void ClientScreenPort::RebuildClanAwardsPage() {
  if (ClanInfoScreen* screen = OpenClanInfoScreen()) screen->BuildAwardsPage();
}

// Tournament screen.

void ClientScreenPort::ShowTournamentScreen() {
  GUIManager& manager = GUIManager::Instance();
  if (auto* open = FindOpenScreen<TournamentScreen>()) {
    // An open tournament screen is set up again in place. A new one is only pushed below and gets
    // no SetTournament call from here.
    open->SetTournament();
    return;
  }
  manager.PushScreen(MakeIntrusive<TournamentScreen>(), 0, true);
}

// Approval dialog.

void ClientScreenPort::ShowNextApproveRequest() { qlx::ShowNextApproveRequest(); }

bool ClientScreenPort::QueuePlayerRequest(const IntrusivePtr<PlayerRequest>& request) {
  // Only queues the request and returns the queue's answer; bringing up the dialog is the separate
  // ShowNextApproveRequest call.
  return PlayerRequestQueue::Instance().Add(request);
}

bool ClientScreenPort::CancelShownTradeRequest() { return qlx::CancelShownTradeRequest(); }

// The unit perks screen.

void ClientScreenPort::RevertAndClosePerkScreen() { UnitPercScreen::RevertAndClose(); }

void ClientScreenPort::ReloadPerkScreen(int32_t unitToSelect) { UnitPercScreen::Reload(unitToSelect); }

namespace {

TradeScreen* OpenTradeScreen() { return FindOpenScreen<TradeScreen>(); }

ShopScreen* FindOpenShop() { return FindOpenScreen<ShopScreen>(); }

}  // namespace

bool ClientScreenPort::IsTradeScreenOpen() { return OpenTradeScreen() != nullptr; }

void ClientScreenPort::SwitchToTradeScreen(const std::string& nick) { qlx::SwitchToTradeScreen(nick); }

bool ClientScreenPort::SetTradeOwnContainer(const IntrusivePtr<GameContainer>& container) {
  TradeScreen* trade = OpenTradeScreen();
  // False covers three cases: no trade screen, a null container, or a refusal by the screen
  // itself. The checks must stay in this order, because the last operand dereferences both
  // pointers.
  return trade != nullptr && container && trade->SetOwnContainer(*container);
}

int32_t ClientScreenPort::GetTradeState() {
  const TradeScreen* trade = OpenTradeScreen();
  // Without a trade screen the state reads as 0, so a caller that must know whether one is open
  // has to ask IsTradeScreenOpen.
  return trade != nullptr ? trade->GetState() : 0;
}

void ClientScreenPort::SetTradeState(int32_t state) {
  if (TradeScreen* trade = OpenTradeScreen()) trade->SetState(state);
}

void ClientScreenPort::OnTradeProposal(const IntrusivePtr<PlayerTag>& partner,
                                       const IntrusivePtr<GameContainer>& offer, int16_t value) {
  TradeScreen* trade = OpenTradeScreen();
  // A proposal that arrives after the trade screen has closed, or without a partner or an offer,
  // is dropped without opening anything.
  if (trade != nullptr && partner && offer) trade->OnOpponentProposal(partner, *offer, value);
}

void ClientScreenPort::SwitchToShopScreen() { qlx::SwitchToShopScreen(); }

void ClientScreenPort::RefreshShopBonuses() {
  if (ShopScreen* shop = FindOpenShop()) shop->RefreshBonuses();
}

void ClientScreenPort::LeaveShopWithoutBuying() {
  if (ShopScreen* shop = FindOpenShop()) shop->Purchase(false);
}

void ClientScreenPort::FlushStorageChanges() {
  if (UnitStorageScreen* storage = UnitStorageScreen::FindOpen()) storage->FlushChanges();
}

void ClientScreenPort::RebindStorageScreen() {
  UnitStorageScreen* storage = UnitStorageScreen::FindOpen();
  // Leaving here also skips the reset of the input resume time below, so with the storage closed
  // this call changes nothing.
  if (!storage) return;
  storage->Rebind();
  InputResumeTime::Set(0);
}

void ClientScreenPort::RebuildStorage() {
  // Does the same Rebind as RebindStorageScreen but leaves the input resume time alone; choose
  // between the two by whether that time should be reset.
  if (UnitStorageScreen* storage = UnitStorageScreen::FindOpen()) storage->Rebind();
}

void ClientScreenPort::ShowGambleResult() {
  if (UnitStorageScreen* storage = UnitStorageScreen::FindOpen()) storage->ShowGambleResult(false);
}

void ClientScreenPort::UpdateStorageMoney() {
  if (UnitStorageScreen* storage = UnitStorageScreen::FindOpen()) storage->UpdateMoney();
}

bool ClientScreenPort::IsShopOrStorageOpen() {
  // One open screen of the two is enough; the storage is looked up only when no shop was found.
  return FindOpenShop() != nullptr || UnitStorageScreen::FindOpen() != nullptr;
}

}  // namespace qlx
