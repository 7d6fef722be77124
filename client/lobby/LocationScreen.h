#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/LobbyAttentionMarker.h"
#include "client/lobby/LobbyTables.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"
#include "game/model/GameParams.h"
#include "game/model/GameParamsHeaderList.h"

namespace qlx {

class GUIComponent;
class GUIEditBox;
class GUIGrid;
class GUITab;
class GlobalMapManager;
class LobbyButtons;
class LobbyClanPanel;
class LobbyGameListPanel;
class LobbyInput;
class LobbyLocationPanel;
class LobbyOutpostPanel;
class LobbyPlayerCard;
class LobbyPlayerListsPanel;
class LobbyPopups;
class LobbyRandomGamePanel;
class LobbyRankPanel;
class LobbyTournamentPanel;
class LocationArea;

// The lobby of a game server: nine tab pages behind a strip of tab buttons, the player lists, the chat
// panel and the buttons into the other screens. The panels are filled by classes of their own; the
// screen's members of the same names forward to them.
class LocationScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "LocationScreen";
  static constexpr const char* kLayout = "/-gui/locationscreen.xml";
  static constexpr int32_t kHintDelayMs = 50;
  static constexpr int32_t kTourControlCount = 7;
  static constexpr int32_t kClanButtonCount = 7;

  // The layout is the lobby's own unless a test names another.
  explicit LocationScreen(const std::string& layout = kLayout);
  ~LocationScreen() override;

  // The first frame resumes the game client and selects the stored tab; every frame files one chat
  // message and may open one popup.
  void Update() override;
  // The input pass, then the lobby's input hook (which refreshes the lists and the random-battle panel).
  void ProcessInput() override;
  void OnActivate() override;

  // Follows the own player's area and rebuilds the player lists that are due (all when forced).
  void Refresh(bool force);
  // Makes the tab current and rebuilds the panels it shows.
  void SelectTab(int32_t tab);
  // Places the tab buttons for the current tab.
  virtual void LayoutTabs();

  // Panels.
  virtual void UpdateGameList();
  virtual void BuildPlayerList(int32_t list);
  virtual void BuildRankTables();
  virtual void UpdateClanBonusPanel();
  virtual void UpdateTournamentPanel();
  virtual void UpdateBlockpostPanel();
  virtual void UpdateRandomGamePanel(bool force);
  virtual void UpdateOnlineCount();
  virtual void UpdatePlayerCard();
  virtual void UpdateTutorialButtons();
  virtual void SelectRankKind(int32_t kind);
  virtual void SelectPlayerList(int32_t list);
  virtual void UpdatePlayerListTabs();
  virtual void UpdateGameTypeIcons();
  virtual void SelectGameType();
  // The units screens the inventory and skills buttons open.
  virtual void PushUnitStorageScreen();
  virtual void PushUnitPercScreen();

  // The popups the frame opens; tests install a recording one.
  void SetPopups(std::unique_ptr<LobbyPopups> popups);

  // Components the constructor found or made (null when the layout lacks them).
  IntrusivePtr<GUIComponent> GetPage(int32_t tab) const;
  IntrusivePtr<GUIComponent> GetTabButton(int32_t tab) const;
  const IntrusivePtr<GUIGrid>& GetPlayerListGrid(int32_t list) const;
  const IntrusivePtr<GUIGrid>& GetGameListGrid() const { return gameList_; }
  const IntrusivePtr<GUIGrid>& GetOutpostClanGrid() const { return outpostClans_; }
  const IntrusivePtr<GUIGrid>& GetRankGrid(int32_t kind, int32_t index) const;
  const IntrusivePtr<GUIComponent>& GetRankSubTab(int32_t index) const;
  const IntrusivePtr<GUIComponent>& GetGameTypeIcon(int32_t type) const;
  const IntrusivePtr<GUIEditBox>& GetMessageList() const { return messageList_; }
  const IntrusivePtr<GUIEditBox>& GetGameNameBox() const { return gameNameBox_; }
  const GameParams& GetNewGameForm() const { return newGame_; }
  GameParamsHeaderList& GetGames() { return games_; }
  LobbyAttentionMarker& GetAttentionMarker() { return attention_; }
  std::vector<std::string>& GetPlayerListNicks(int32_t list);
  int32_t GetLastShownArea() const { return lastShownArea_; }
  int64_t GetLastRebuildTime(int32_t list) const;
  int64_t GetCreationTime() const { return creationTime_; }
  int32_t GetCurrentRankKind() const { return rankKind_; }
  int32_t GetCurrentPlayerList() const { return currentPlayerList_; }
  bool IsFirstFrameDone() const { return firstFrameDone_; }
  // The location page's global map view, or null.
  const IntrusivePtr<GlobalMapManager>& GetGlobalMap() const;
  // The lists' panels and handlers reach these.
  const IntrusivePtr<GUIComponent>& GetJoinButton() const { return joinButton_; }
  const IntrusivePtr<GUIEditBox>& GetInputBox() const { return inputBox_; }
  GameParams& NewGameForm() { return newGame_; }
  IntrusivePtr<GUIComponent> GetPlayerListButton(int32_t list) const;
  void SetCurrentPlayerList(int32_t list) { currentPlayerList_ = list; }
  const IntrusivePtr<GUIComponent>& GetPlayerInfoButton() const { return playerInfoButton_; }
  const IntrusivePtr<GUIComponent>& GetPrivateSayButton() const { return privateSayButton_; }
  const IntrusivePtr<GUIComponent>& GetTradeButton() const { return tradeButton_; }
  virtual void UpdatePlayerActionButtons();
  // The rank panel's state: the shown kind, each kind's sub-table, each grid's saved scroll and selection.
  void SetCurrentRankKind(int32_t kind) { rankKind_ = kind; }
  int32_t& RankSubTable(int32_t kind) { return rankSubType_.at(static_cast<size_t>(kind)); }
  int32_t& RankScroll(int32_t kind, int32_t index) {
    return rankScroll_.at(static_cast<size_t>(kind)).at(static_cast<size_t>(index));
  }
  int32_t& RankSelection(int32_t kind, int32_t index) {
    return rankSelection_.at(static_cast<size_t>(kind)).at(static_cast<size_t>(index));
  }
  LobbyRankPanel& GetRankPanel();
  LobbyPlayerCard& GetPlayerCard();
  // The popups the lobby opens on its own.
  LobbyPopups& GetPopups() { return *popups_; }

 private:
  void Build();
  void FindControls();
  void MakePlayerLists();
  void FindTabs();
  void MakeRankTabs();
  void MakeRankGrids();
  void MakeGameTypeIcons();
  void MakeOutpostGrid();
  // Spreads the pages laid out for 1024 x 768 over a larger window's room.
  void SpreadPages();
  void MakeGameList();
  void AttachChat();
  void FindTournamentControls();
  // The area's background, tabs, chat channel and panels.
  void ShowArea(const LocationArea& area);
  void SelectLocationChannel();
  void UpdateCreateClanButton();
  void OpenPopup();
  void ShowLocationFrame();

  // Fields in the order the lobby declares them.
  IntrusivePtr<GUIEditBox> messageList_;
  IntrusivePtr<GUITab> chatTabs_;
  IntrusivePtr<GUIComponent> hline_;
  std::array<IntrusivePtr<GUIComponent>, kPlayerListCount> playerListButtons_;
  std::array<IntrusivePtr<GUIGrid>, kPlayerListCount> playerLists_;
  std::array<std::vector<std::string>, kPlayerListCount> playerListNicks_;
  IntrusivePtr<GUIGrid> gameList_;
  IntrusivePtr<GUIGrid> outpostClans_;
  int32_t rankKind_ = -1;
  std::array<int32_t, kRankKindCount> rankSubType_{};
  std::array<std::array<IntrusivePtr<GUIGrid>, kRankSubTypeCount>, kRankKindCount> rankGrids_;
  std::array<std::array<int32_t, kRankSubTypeCount>, kRankKindCount> rankScroll_{};
  std::array<std::array<int32_t, kRankSubTypeCount>, kRankKindCount> rankSelection_{};
  std::array<IntrusivePtr<GUIComponent>, kRankSubTypeCount> rankSubTabs_;
  IntrusivePtr<GUITab> rankTab_;
  IntrusivePtr<GUIEditBox> inputBox_;
  std::array<IntrusivePtr<GUIComponent>, kTourControlCount> tourControls_;
  IntrusivePtr<GUIComponent> joinButton_;
  std::array<IntrusivePtr<GUIComponent>, kLobbyTabCount> pages_;
  std::array<IntrusivePtr<GUIComponent>, kLobbyTabCount> tabButtons_;
  IntrusivePtr<GUIComponent> areaRoot_;
  std::array<IntrusivePtr<GUIComponent>, kGameTypeCount> gameTypeIcons_;
  std::array<IntrusivePtr<GUIComponent>, kClanButtonCount> clanButtons_;
  IntrusivePtr<GUIComponent> newGameButton_;
  IntrusivePtr<GUIComponent> randomGameButton_;
  IntrusivePtr<GUIComponent> randCash_;
  IntrusivePtr<GUIComponent> overloadedMsg_;
  IntrusivePtr<GUIComponent> gameNameMsg_;
  IntrusivePtr<GUIComponent> randomGamePanel_;
  IntrusivePtr<GUIComponent> skillsButton_;
  IntrusivePtr<GUIComponent> awardsButton_;
  IntrusivePtr<GUIComponent> clanMessageButton_;
  IntrusivePtr<GUIComponent> marketButton_;
  IntrusivePtr<GUIComponent> playerInfoButton_;
  IntrusivePtr<GUIComponent> privateSayButton_;
  IntrusivePtr<GUIComponent> sayButton_;
  IntrusivePtr<GUIComponent> tradeButton_;
  IntrusivePtr<GUIComponent> onlineCounter_;
  IntrusivePtr<GUIComponent> areaTitle_;
  IntrusivePtr<GUIEditBox> gameNameBox_;
  GameParams newGame_;
  // -1: none yet, so that area 0 is a real area.
  int32_t lastShownArea_ = -1;
  GameParamsHeaderList games_;
  LobbyAttentionMarker attention_;
  int64_t creationTime_ = 0;
  std::array<int64_t, kPlayerListCount> lastRebuild_{};
  int32_t currentPlayerList_ = -1;
  bool firstFrameDone_ = false;

  std::unique_ptr<LobbyGameListPanel> gameListPanel_;
  std::unique_ptr<LobbyPlayerListsPanel> playerListsPanel_;
  std::unique_ptr<LobbyRankPanel> rankPanel_;
  std::unique_ptr<LobbyClanPanel> clanPanel_;
  std::unique_ptr<LobbyTournamentPanel> tournamentPanel_;
  std::unique_ptr<LobbyOutpostPanel> outpostPanel_;
  std::unique_ptr<LobbyRandomGamePanel> randomGame_;
  std::unique_ptr<LobbyPlayerCard> playerCard_;
  std::unique_ptr<LobbyButtons> buttons_;
  std::unique_ptr<LobbyLocationPanel> locationPanel_;
  std::unique_ptr<LobbyInput> input_;
  std::unique_ptr<LobbyPopups> popups_;
};

// The open lobby, or null.
IntrusivePtr<LocationScreen> FindLocationScreen();

}  // namespace qlx
