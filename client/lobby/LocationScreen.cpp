/*
 * Builds the lobby's main screen and keeps it in step with the game client. The constructor loads
 * the layout, and Build looks up its components, binds handlers and adds the grids and icons the
 * screen makes itself; panel objects, given a reference to the screen, fill in the contents.
 * Update picks the first tab and lists on its first run, then serves chat, the clan request and
 * popups, while Refresh follows the player's area and rebuilds changed player lists. SelectTab
 * stores the tab in LobbyState, and LayoutTabs reads it there and writes back the tab that is
 * really shown.
 */
#include "client/lobby/LocationScreen.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <string_view>

#include "client/gui/ComponentSetters.h"
#include "client/gui/MusicSwitcher.h"
#include "client/items/perks/UnitPercScreen.h"
#include "client/items/storage/UnitStorageScreen.h"
#include "client/lobby/LobbyButtons.h"
#include "client/lobby/LobbyClanHandlers.h"
#include "client/lobby/LobbyClanPanel.h"
#include "client/lobby/LobbyControlHandlers.h"
#include "client/lobby/LobbyGameListPanel.h"
#include "client/lobby/LobbyInput.h"
#include "client/lobby/LobbyListHandlers.h"
#include "client/lobby/LobbyLocationPanel.h"
#include "client/lobby/LobbyOutpostPanel.h"
#include "client/lobby/LobbyPlayerCard.h"
#include "client/lobby/LobbyPlayerListsPanel.h"
#include "client/lobby/LobbyPopups.h"
#include "client/lobby/LobbyRandomGamePanel.h"
#include "client/lobby/LobbyRankHandlers.h"
#include "client/lobby/LobbyRankPanel.h"
#include "client/lobby/LobbyRowTexts.h"
#include "client/lobby/LobbyRules.h"
#include "client/lobby/LobbyState.h"
#include "client/lobby/LobbyTabHandlers.h"
#include "client/lobby/LobbyTournamentPanel.h"
#include "client/lobby/OnOptionsButton.h"
#include "client/net/AccountInfo.h"
#include "client/net/GameClient.h"
#include "client/net/PrizeNotifyQueue.h"
#include "client/net/chat/ChatChannelKeys.h"
#include "client/net/chat/MessageManager.h"
#include "client/settings/UserConfig.h"
#include "client/social/clan/ClanInfoScreen.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/system/Config.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/ComponentGlobals.h"
#include "engine/gui/component/ComponentTypeFromName.h"
#include "engine/gui/component/EventData.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/EditPosition.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridDefaults.h"
#include "engine/gui/widget/GUITab.h"
#include "engine/gui/widget/GUITabItem.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/GameSettings.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/Player.h"
#include "game/model/PrizeNotify.h"
#include "game/model/Tournament.h"

namespace qlx {

namespace {

constexpr uint32_t kGridColor = 0;
// Dark enough that white, yellow and the lighter nick and rank colours read on the selected row.
constexpr uint32_t kGridSelectorColor = 0xFF34465Cu;
constexpr float kLobbyRowHeight = 17.0f;
constexpr int32_t kCreateClanAbility = 9;
// Index into Player::counters; the value read there feeds TabVisibility and AreaTabVisibility.
constexpr int32_t kTutorialCounter = 2;
constexpr uint16_t kTournamentAdmin = 0x80;
// The row count at a spread of 1; MakeOutpostGrid multiplies it by the page's vertical spread.
constexpr int32_t kOutpostRows = 10;
constexpr float kOutpostCellWidth = 180.0f;
// Parts of a spread page that keep together: the first spreads with its page, the others keep their place
// beside it.
using LobbyPageCluster = std::initializer_list<std::string_view>;
// The spread pages, their centres' height in the 1024 x 768 window (as the layout places them there) and
// their clusters.
const struct {
  // Index into pages_, so SpreadPages must run after FindTabs has filled that array.
  int32_t tab;
  float yAt768;
  std::initializer_list<LobbyPageCluster> clusters;
} kSpreadPages[] = {
    {kLobbyTabNewGame,
     -148.88f,
     {{"gamenametitle", "gamenameholder", "gamenamemsg"},
      {"newgamebutton_at", "randcash", "randomgamebutton_at", "randomgamepanel", "overloadedmsg"}}},
    {kLobbyTabOutpost,
     -280.0f,
     {{"bp_info", "bp_joinbtn_at", "bp_joinerr", "bp_entergamebtn_at", "bp_description_at", "bp_helper"}}},
    {kLobbyTabUnits,
     -148.88f,
     {{"playernamevalue", "playervalues", "extraexpcounter"},
      {"unitpanel0", "unitpanel1", "unitpanel2"},
      {"skillsbtn_at", "openinventorybtn_at", "awardscreenbtn_at", "exbutton_at", "experiencegauge"}}},
    {kLobbyTabClan,
     -28.0f,
     {{"claninfo", "bonusroot"},
      {"createclanbutton_at", "clanenlargebtn_at", "clanmessagebutton_at", "claninfobutton_at"},
      {"clanpowertitle", "clanpowerbtn0_at", "clanpowerbtn1_at", "clanpowerbtn2_at", "clanpowerbtn3_at",
       "clanpowerbtn4_at"}}},
};
constexpr int32_t kRankTabWidth = 50;
constexpr int32_t kGameTypeSide = 92;
constexpr uint32_t kGameTypeCaptionColor = 0xFFFFFFFFu;
// The picture lies in front of its icon's frame.
constexpr float kGameTypePictureZ = -0.5f;
constexpr uint32_t kGameTypeShadowColor = 0xFF000000u;
constexpr float kLocationFrameZ = -2000000.0f;
constexpr float kMapInfoZ = -200000.0f;
constexpr const char* kRankLookNormal = "/-gui/component/tabsheet-left-create.xml";
constexpr const char* kRankLookHighlighted = "/-gui/component/tabsheet-left-highlighted.xml";
constexpr const char* kRankLookSelected = "/-gui/component/tabsheet-left-selected.xml";
constexpr const char* kGameTypeMouseIn = "/-gui/component/gametype-mousein.xml";
constexpr const char* kGameTypeMouseOut = "/-gui/component/gametype-mouseout.xml";
constexpr const char* kLocationFrame = "/-gui/component/frametemplate3.xml";
// FindTournamentControls relies on this order: index 0 is the settings button, 1 the information
// button and 2 the join button. The other entries are only looked up and stored.
constexpr std::string_view kTourControlNames[LocationScreen::kTourControlCount] = {
    "tour_settingsbutton", "tour_getinfobutton", "tour_joinbutton", "tour_rules",
    "tour_state",          "tour_battle",        "tour_joinstatus"};

// Refresh hands this time to PlayerListsToRebuild together with lastRebuild_, so both have to come
// from the same timer.
int64_t LobbyNowMs() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

template <typename T>
IntrusivePtr<T> WidgetOf(const GUIScreen& screen, const std::string& name) {
  // Null comes back both for a name the screen lacks and for an object of another class, so
  // callers test the result before using it.
  const IntrusivePtr<GUIBaseObject> found = screen.GetBaseObject(name);
  return IntrusivePtr<T>(dynamic_cast<T*>(found.get()));
}

IntrusivePtr<KeyframeNode> LookOf(const IntrusivePtr<SceneNode>& node) {
  // A clone for each use: one loaded node can then serve several components without their sharing
  // a tree. Null goes in and comes out as null, and so does a clone that is not a KeyframeNode.
  return node ? IntrusivePtr<KeyframeNode>(DynamicPointerCast<KeyframeNode>(node->CloneTree(true))) : nullptr;
}

IntrusivePtr<EventData> LookData(const IntrusivePtr<SceneNode>& node) {
  return MakeIntrusive<EventData>(std::string(), LookOf(node));
}

// A grid of the lobby's look: no background, dark blue selector, plain cells, no item cursors.
void StyleLobbyGrid(GUIGrid& grid, GUIScreen& screen, const std::string& name) {
  grid.SetName(name);
  // Rebuilt so that its parts carry the grid's name.
  grid.SetViewSize(grid.GetWidth(), grid.GetHeight());
  grid.SetMultiSelect(true);
  grid.SetScreen(&screen);
  grid.SetColor(kGridColor);
  grid.SetSelectorColor(kGridSelectorColor);
  grid.SetCellSpacing(0, 0);
  grid.SetItemCursors(0, 0);
}

// A picture of the layout resized around its middle, as its mesh would give it.
void ResizePicture(const IntrusivePtr<GUIComponent>& picture, float width, float height) {
  if (!picture || !picture->GetNode()) return;
  KeyframeNode& node = *picture->GetNode();
  // The looks are changed in a copy and set back as a whole, so the other visual properties
  // survive. The anchor is half the new size, which keeps the middle in place: a picture 200 wide
  // gets an anchor of 100.
  VisualProperties looks = *node.GetVisualProperties();
  looks.width = looks.boundwidth = width;
  looks.height = looks.boundheight = height;
  looks.anchorx = width / 2.0f;
  looks.anchory = height / 2.0f;
  node.SetVisualProperties(looks);
}

// A dark ground of the layout under a grid the screen built beside it: the grid's box widened by the margins.
void FitGround(const IntrusivePtr<GUIComponent>& ground, const GUIGrid& grid, float marginX, float marginY) {
  if (!ground) return;
  // The margin counts on both sides: a grid 300 wide with a margin of 4 gets a ground of 308. The
  // grid's x and y are used as they are, so ground and grid need the same origin; the ground keeps
  // its own z.
  ResizePicture(ground, grid.GetWidth() + 2.0f * marginX, grid.GetHeight() + 2.0f * marginY);
  const Vector3f at = grid.GetPosition();
  ground->SetPosition(at.x, at.y, ground->GetPosition().z);
}

// As FitGround, but reaching left to the window's edge, under what stands there beside the grid; the ground's
// page lies at pageX.
void FitGroundToLeftEdge(const IntrusivePtr<GUIComponent>& ground, const GUIGrid& grid, float marginX,
                         float marginY, float pageX) {
  if (!ground) return;
  const Vector3f at = grid.GetPosition();
  // The window's edge is converted to the page's coordinates. With a window 1024 wide and the page
  // at x 100, left is -512 - 100 = -612. A grid at x 50, 400 wide, with a margin of 32 puts right
  // at 282, so the ground is 894 wide and centred at -165.
  const float left = -ReferenceSize::Width() / 2.0f - pageX;
  const float right = at.x + grid.GetWidth() / 2.0f + marginX;
  ResizePicture(ground, right - left, grid.GetHeight() + 2.0f * marginY);
  ground->SetPosition((left + right) / 2.0f, at.y, ground->GetPosition().z);
}

}  // namespace

LocationScreen::LocationScreen(const std::string& layout)
    : gameListPanel_(std::make_unique<LobbyGameListPanel>(*this)),
      playerListsPanel_(std::make_unique<LobbyPlayerListsPanel>(*this)),
      rankPanel_(std::make_unique<LobbyRankPanel>(*this)),
      clanPanel_(std::make_unique<LobbyClanPanel>(*this)),
      tournamentPanel_(std::make_unique<LobbyTournamentPanel>(*this)),
      outpostPanel_(std::make_unique<LobbyOutpostPanel>(*this)),
      randomGame_(std::make_unique<LobbyRandomGamePanel>(*this)),
      playerCard_(std::make_unique<LobbyPlayerCard>(*this)),
      buttons_(std::make_unique<LobbyButtons>(*this)),
      locationPanel_(std::make_unique<LobbyLocationPanel>(*this)),
      input_(std::make_unique<LobbyInput>(*this)),
      popups_(std::make_unique<LobbyPopups>()) {
  SetName(kName);
  attention_.Clear();
  creationTime_ = LobbyNowMs();
  // After a failed load Build is skipped and the component members stay unset. Update, Refresh and
  // SelectTab therefore ask IsLoaded() before they work on them.
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "LocationScreen::LocationScreen: cannot load " << layout;
    return;
  }
  Build();
}

LocationScreen::~LocationScreen() {
  MessageManager& chat = GameClient::Instance().GetMessageManager();
  // Detaches the chat only while it still writes to this screen's list. Had another lobby screen
  // attached its own list in the meantime, an unconditional detach would cut that one off.
  if (messageList_ && chat.GetLog() == messageList_) chat.AttachPanel(nullptr, nullptr, nullptr);
}

// The order of the steps matters. FindTabs fills pages_, which the rank grids, game-type icons,
// experience gauge, outpost grid, spreading and game list all read. The parts added to a spread
// page come before SpreadPages, because it moves only the children the page has by then.
void LocationScreen::Build() {
  ComponentGlobals::Instance().defaultHintDelay = kHintDelayMs;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  const int32_t level = player ? player->level : 0;

  // The new-game form.
  gameNameBox_ = WidgetOf<GUIEditBox>(*this, "gamenameeditbox");
  // The cast assigns only the GameParamsHeader part of newGame_ and leaves whatever else the
  // object holds as it was. The form starts from the user's saved settings and the player's level,
  // 0 without a player.
  static_cast<GameParamsHeader&>(newGame_) = NewGameFormFrom(UserConfig::Instance().GetSettings(), level);
  if (gameNameBox_) {
    gameNameBox_->SetText(newGame_.text);
    // Focus and click share one handler, so the box reacts the same way whichever of the two
    // events arrives.
    gameNameBox_->SetHandler(GUIEditBox::kEventFocus, &OnGameNameBoxEntered);
    gameNameBox_->SetHandler(kEventClick, &OnGameNameBoxEntered);
  }

  FindControls();
  clanPanel_->ReadPowerButtonPlaces();
  // The button is shown or hidden by the account's and the player's flags and by the market's
  // minimum level. A missing player counts as flags 0 and level 0.
  if (marketButton_) {
    marketButton_->SetVisible(ShowsMarketButton(client.GetAccount().flags, player ? player->flags : 0, level,
                                                GameSettings::Instance().market_minlevel));
  }
  MakePlayerLists();
  FindTabs();
  MakeRankTabs();
  if ((rankTab_ = WidgetOf<GUITab>(*this, "ranktab"))) {
    // The strip takes the window's width less 300: 724 in a window 1024 wide.
    rankTab_->SetWidth(ReferenceSize::Width() - 290.0f - 10.0f);
    rankTab_->SetScreen(this);
    rankTab_->SetHandler(kEventChange, &OnRankTabChange);
  }
  MakeRankGrids();
  MakeGameTypeIcons();
  SetHandler("skillsbtn", kEventClick, &OnSkillsButton);
  SetHandler("awardscreenbtn", kEventClick, &OnAwardsButton);
  SetHandler("openinventorybtn", kEventClick, &OnInventoryButton);
  // Needs the units page that FindTabs stored; a layout without that page gets no gauge.
  if (pages_[kLobbyTabUnits]) playerCard_->MakeExpirienceGauge(*pages_[kLobbyTabUnits]);
  MakeOutpostGrid();
  SpreadPages();
  MakeGameList();
  AttachChat();
  joinButton_ = GetComponent("joingamebutton");
  if (joinButton_) joinButton_->SetHandler(kEventClick, &OnJoinGameButton);
  areaRoot_ = GetComponent("arearoot");
  FindTournamentControls();
  // Forced, as in OnActivate, so the panel is brought up to date as soon as the screen is built.
  UpdateRandomGamePanel(true);
}

void LocationScreen::FindControls() {
  // Each row names a component, its click handler and, where the screen needs it later, the member
  // to keep it in. A null member means that binding the handler is enough.
  const struct {
    const char* name;
    GUIComponent::Handler handler;
    IntrusivePtr<GUIComponent>* member;
  } controls[] = {
      {"clanenlargebtn", &OnClanEnlargeButton, &clanButtons_[1]},
      {"createclanbutton", &OnCreateClanButton, &clanButtons_[0]},
      {"quitbutton", &OnQuitButton, nullptr},
      {"optionsbutton", &OnOptionsButton, nullptr},
      {"exbutton", &OnExperienceButton, nullptr},
      {"claninfobutton", &OnClanInfoButton, nullptr},
      {"mapinfobtn", &OnMapInfoButton, nullptr},
      {"clanmessagebutton", &OnClanMessageButton, &clanMessageButton_},
      {"shopbutton", &OnShopButton, nullptr},
      {"marketbutton", &OnMarketButton, &marketButton_},
      {"newgamebutton", &OnNewGameButton, &newGameButton_},
      {"randomgamebutton", &OnRandomGameButton, &randomGameButton_},
      {"tutorial1btn", &OnTutorialButton, nullptr},
      {"tutorial2btn", &OnTutorialButton, nullptr},
      {"skiptutorialbtn", &OnSkipTutorialButton, nullptr},
      {"playerinfobutton", &OnPlayerInfoButton, &playerInfoButton_},
      {"privatesaybutton", &OnPrivateSayButton, &privateSayButton_},
      {"saybutton", &OnSayButton, &sayButton_},
      {"tradebutton", &OnTradeButton, &tradeButton_},
  };
  for (const auto& control : controls) {
    const IntrusivePtr<GUIComponent> found = GetComponent(control.name);
    if (found) found->SetHandler(kEventClick, control.handler);
    // Written even when the lookup failed, so the member is null for a component the layout lacks.
    // Later users test for that.
    if (control.member != nullptr) *control.member = found;
  }
  for (int32_t i = 0; i < 5; ++i) {
    // Slots 0 and 1 of clanButtons_ hold the create and enlarge buttons, so the power buttons take
    // slots 2 to 6. Their tags run from 1 to 5: clanpowerbtn3 lies in slot 5 with tag 4.
    IntrusivePtr<GUIComponent>& power = clanButtons_[static_cast<size_t>(i + 2)];
    power = GetComponent("clanpowerbtn" + std::to_string(i));
    if (!power) continue;
    power->SetTag(i + 1);
    power->SetHandler(kEventClick, &OnClanPowerButton);
  }
  if (const auto search = WidgetOf<GUIEditBox>(*this, "searcheditbox"))
    search->SetHandler(GUIEditBox::kEventChange, &OnSearchBoxChange);
  if (const IntrusivePtr<GUIComponent> shop = GetComponent("shopbutton")) {
    // Shown and enabled whatever state the layout gave it; the other buttons in this method keep
    // theirs unless a rule changes it.
    shop->SetVisible(true);
    shop->SetEnabled(true);
  }
  // Raises the shown experience without the server: a debugging aid only.
  SetVisibleIf(GetComponent("exbutton"), Config::Instance().debuginfo > 0);
  randCash_ = GetComponent("randcash");
  randomGamePanel_ = GetComponent("randomgamepanel");
  overloadedMsg_ = GetComponent("overloadedmsg");
  gameNameMsg_ = GetComponent("gamenamemsg");
  onlineCounter_ = GetComponent("onlinecounter");
  areaTitle_ = GetComponent("areatitle");
  hline_ = GetComponent("hline");
  skillsButton_ = GetComponent("skillsbtn");
  awardsButton_ = GetComponent("awardscreenbtn");
}

void LocationScreen::MakePlayerLists() {
  const IntrusivePtr<GUIComponent> root = GetComponent("playerlistroot");
  const LobbyGridGeometry geometry = PlayerListGeometry(ReferenceSize::Get());
  for (int32_t i = 0; i < kPlayerListCount; ++i) {
    const auto index = static_cast<size_t>(i);
    IntrusivePtr<GUIComponent>& button = playerListButtons_[index];
    button = GetComponent(std::string(PlayerListTabNames[index]));
    if (button) {
      button->SetHandler(kEventClick, &OnPlayerListTab);
      button->SetVisible(true);
    }
    // Zero stands for never built; Refresh replaces it with the time of each rebuild.
    lastRebuild_[index] = 0;
  }
  // The filter buttons above are set up even without the root. The grids cannot be, as they are
  // its children, and playerLists_ then stays unfilled.
  if (!root) return;
  for (int32_t i = 0; i < kPlayerListCount; ++i) {
    auto grid = MakeIntrusive<GUIGrid>(*root, 1, geometry.rows, geometry.cellWidth, kLobbyRowHeight);
    StyleLobbyGrid(*grid, *this, "playerlist" + std::to_string(i));
    grid->SetPosition(geometry.position.x, geometry.position.y, geometry.position.z);
    grid->SetHandler(kEventChange, &OnPlayerListChange);
    grid->SetHandler(kEventDoubleClick, &OnPlayerListDoubleClick);
    grid->SetHandler(kEventRightClick, &OnPlayerListRightClick);
    // The lists share one position, so they start hidden; Update selects list 0 on its first run.
    grid->SetVisible(false);
    playerLists_[static_cast<size_t>(i)] = grid;
  }
  // The four grids have the same size and place, so fitting the ground to the first serves them
  // all.
  FitGround(GetComponent("playerlistground"), *playerLists_[0], 0.0f, 4.0f);
}

// Collects pages and buttons by the name tables, whose shared index is the tab number. That number
// also becomes the button's tag, which OnTabButton passes to SelectTab, so the tables must keep
// the same order.
void LocationScreen::FindTabs() {
  LobbyState& state = LobbyState::Instance();
  // Starts all false, so a tab whose button is missing counts as hidden in the layout.
  std::array<bool, kLobbyTabCount> layout{};
  for (int32_t i = 0; i < kLobbyTabCount; ++i) {
    const auto index = static_cast<size_t>(i);
    state.TabTitles()[index] = Localize(LobbyTabCaptionKeys[index]);
    if ((pages_[index] = GetComponent(std::string(LobbyTabPageNames[index])))) pages_[index]->SetTag(i);
    IntrusivePtr<GUIComponent>& button = tabButtons_[index];
    if ((button = GetComponent(std::string(LobbyTabButtonNames[index])))) {
      button->SetTag(i);
      button->SetHandler(kEventClick, &OnTabButton);
      layout[index] = button->IsVisible();
    }
  }
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  // The layout's own visibility is one input, beside the tutorial counter and the level. It has to
  // be read before the loop below overwrites it on the buttons.
  const std::array<bool, kLobbyTabCount> visible =
      TabVisibility(layout, player ? player->counters[kTutorialCounter] : 0, player ? player->level : 0);
  for (size_t i = 0; i < visible.size(); ++i) SetVisibleIf(tabButtons_[i], visible[i]);
}

void LocationScreen::MakeRankTabs() {
  // -1 is neither of the two kinds, so no table counts as chosen until Update calls
  // SelectRankKind(0).
  rankKind_ = -1;
  rankSubType_ = {};
  const IntrusivePtr<GUIComponent> root = GetComponent("ranktyperoot");
  if (!root) return;
  SceneRepository& repository = SceneRepository::Instance();
  // The three looks are created once and then cloned. Each of the six tabs takes five clones, one
  // for itself and four for its events, which makes 30 clones from three nodes.
  const IntrusivePtr<SceneNode> normal = repository.CreateNode(kRankLookNormal, 0);
  const IntrusivePtr<SceneNode> highlighted = repository.CreateNode(kRankLookHighlighted, 0);
  const IntrusivePtr<SceneNode> selected = repository.CreateNode(kRankLookSelected, 0);
  for (int32_t i = 0; i < kRankSubTypeCount; ++i) {
    auto tab = MakeIntrusive<GUIComponent>(root.get(), LookOf(normal), kComponentTypeButton);
    tab->SetName("ranksubtab" + std::to_string(i));
    tab->SetEventData(kEventMouseIn, LookData(highlighted));
    tab->SetEventData(kEventMouseOut, LookData(normal));
    tab->SetEventData(kEventOnEnable, LookData(normal));
    // The selected look hangs on the disable event: a sub-tab looks selected while it is disabled,
    // and enabling it brings back the normal look.
    tab->SetEventData(kEventOnDisable, LookData(selected));
    tab->SetTag(i);
    tab->SetWidth(kRankTabWidth);
    tab->SetHeight(kRankTabHeight);
    tab->SetHandler(kEventClick, &OnRankSubTab);
    rankSubTabs_[static_cast<size_t>(i)] = tab;
  }
}

void LocationScreen::MakeRankGrids() {
  // Set before the grids are made: their constructor below gets a cell width and a total height
  // but no row height. The defaults object is shared, so the value also stays for grids made
  // later.
  GUIGridDefaults::Instance().cellHeight = kLobbyRowHeight;
  const IntrusivePtr<GUIComponent>& page = pages_[kLobbyTabRatings];
  if (!page) return;
  const LobbyGridGeometry geometry = RankGridGeometry(ReferenceSize::Get());
  for (int32_t kind = 0; kind < kRankKindCount; ++kind) {
    // Kind 0 has six tables and kind 1 five, so the names run from rankgrid0_0 to rankgrid0_5 and
    // from rankgrid1_0 to rankgrid1_4. The tag holds only the table's index within its kind.
    for (int32_t i = 0; i < RankGridCounts[static_cast<size_t>(kind)]; ++i) {
      auto grid = MakeIntrusive<GUIGrid>(*page, geometry.cellWidth, geometry.height);
      StyleLobbyGrid(*grid, *this, "rankgrid" + std::to_string(kind) + "_" + std::to_string(i));
      grid->SetPosition(geometry.position.x, geometry.position.y, geometry.position.z);
      grid->SetTag(i);
      // Rows of 20 to 40 pixels: none shows cut at the table's bottom.
      grid->SetWholeRows(true);
      grid->SetHandler(kEventDoubleClick, &OnRankTableDoubleClick);
      const auto k = static_cast<size_t>(kind);
      const auto n = static_cast<size_t>(i);
      rankGrids_[k][n] = grid;
      // Scroll position and selection are kept per table, under the same two indexes as the grid,
      // and start at the top.
      rankScroll_[k][n] = 0;
      rankSelection_[k][n] = 0;
    }
  }
  // The ground reaches past the tables, under their scroll bar on the right and the side tabs on the left.
  if (const IntrusivePtr<GUIGrid>& first = rankGrids_[0][0])
    FitGroundToLeftEdge(GetComponent("rankground"), *first, 32.0f, 7.0f, page->GetPosition().x);
}

// Builds one button per game type, each with a picture and a caption as children. They start
// hidden; ShowArea calls UpdateGameTypeIcons for each area it shows.
void LocationScreen::MakeGameTypeIcons() {
  const IntrusivePtr<GUIComponent>& page = pages_[kLobbyTabNewGame];
  if (!page) return;
  SceneRepository& repository = SceneRepository::Instance();
  const IntrusivePtr<SceneNode> mouseIn = repository.CreateNode(kGameTypeMouseIn, 0);
  const IntrusivePtr<SceneNode> mouseOut = repository.CreateNode(kGameTypeMouseOut, 0);
  for (int32_t type = 0; type < kGameTypeCount; ++type) {
    auto icon = MakeIntrusive<GUIComponent>(page.get(), LookOf(mouseOut), kComponentTypeButton);
    icon->SetName("gametypeicon" + std::to_string(type));
    icon->SetEventData(kEventMouseIn, LookData(mouseIn));
    icon->SetEventData(kEventMouseOut, LookData(mouseOut));
    // Enabling and disabling both bring back the mouse-out look, so the frame alone does not tell
    // the two states apart.
    icon->SetEventData(kEventOnEnable, LookData(mouseOut));
    icon->SetEventData(kEventOnDisable, LookData(mouseOut));
    icon->SetVisible(false);
    icon->SetWidth(kGameTypeSide);
    icon->SetHeight(kGameTypeSide);
    icon->SetTag(type);
    icon->SetHandler(kEventClick, &OnGameTypeIcon);
    const IntrusivePtr<SceneNode> picture =
        repository.CreateNode("/-object/status/gametype" + std::to_string(type) + ".xml", 0);
    auto status = MakeIntrusive<GUIComponent>(icon.get(), LookOf(picture), 0);
    status->SetPosition(0.0f, 0.0f, kGameTypePictureZ);
    status->SetWidth(0);
    auto caption = MakeIntrusive<GUIComponent>(icon.get(), nullptr, 0);
    caption->SetPosition(0.0f, 56.0f, -1.0f);
    caption->SetWidth(0);
    caption->SetCaptionColor(kGameTypeCaptionColor, false);
    caption->SetCaptionShadow(0, kGameTypeShadowColor, false);
    // GameTypeText writes into the string it is given, hence a fresh one for each type.
    std::u16string text;
    GameParamsHeader::GameTypeText(text, type);
    caption->SetCaptionText(text);
    gameTypeIcons_[static_cast<size_t>(type)] = icon;
  }
}

void LocationScreen::MakeOutpostGrid() {
  const IntrusivePtr<GUIComponent>& page = pages_[kLobbyTabOutpost];
  const IntrusivePtr<GUIComponent> clans = page ? page->FindComponent("blockpostclans", true) : nullptr;
  if (clans) {
    // More rows and a wider column in a larger window: the grid grows with its page's spread.
    const LobbyPageSpread spread = PageSpreadFor(ReferenceSize::Get());
    // The cast cuts the fraction off, so a spread of 1.25 gives 12 rows, not 12.5.
    const auto rows = static_cast<int32_t>(static_cast<float>(kOutpostRows) * spread.y);
    outpostClans_ = MakeIntrusive<GUIGrid>(*clans, 1, rows, kOutpostCellWidth * spread.x, kLobbyRowHeight);
    StyleLobbyGrid(*outpostClans_, *this, "bpclangrid");
    // The offset grows with the same spread as the page and is rounded to whole units. At a spread
    // of 1 the grid lies at -10, 100 within its parent.
    outpostClans_->SetPosition(std::round(-10.0f * spread.x), std::round(100.0f * spread.y), -1.0f);
    outpostClans_->SetHandler(kEventDoubleClick, &OnOutpostClanDoubleClick);
  } else {
    LogLine(LogLevel::Warning) << "LocationScreen::MakeOutpostGrid: component not found: blockpostclans";
  }
  // These handlers are bound even when the grid could not be made, so the page's buttons work
  // without the clan list.
  SetHandler("bp_joinbtn", kEventClick, &OnOutpostJoinButton);
  SetHandler("bp_helpteam0", kEventClick, &OnOutpostHelpTeamButton);
  SetHandler("bp_helpteam1", kEventClick, &OnOutpostHelpTeamButton);
  SetHandler("bp_entergamebtn", kEventClick, &OnOutpostEnterGameButton);
  SetHandler("bp_description", kEventClick, &OnOutpostDescription);
}

// Moves the parts of the larger pages apart when the window is bigger than the layout's. Positions
// are multiplied, not set, so a second call would spread the pages again; Build calls it once.
void LocationScreen::SpreadPages() {
  const Vector2f reference = ReferenceSize::Get();
  const LobbyPageSpread spread = PageSpreadFor(reference);
  // A spread equal to the default one leaves pages and parts where the layout put them.
  if (spread == LobbyPageSpread{}) return;
  for (const auto& spreadPage : kSpreadPages) {
    const IntrusivePtr<GUIComponent>& page = pages_[static_cast<size_t>(spreadPage.tab)];
    if (!page) continue;
    const Vector3f at = page->GetPosition();
    const Vector2f centre = SpreadPageCentre(reference, Vector2f(at.x, at.y), spreadPage.yAt768);
    // The page itself goes to its new centre first. Its parts lie relative to it, so the loops
    // below deal only with distances inside the page.
    page->SetPosition(centre.x, centre.y, at.z);
    // Where each cluster's first part moves: the others follow it.
    std::map<std::string_view, Vector3f> shifts;
    for (const LobbyPageCluster& cluster : spreadPage.clusters) {
      // Without its first part a cluster gets no shift, and its remaining parts are then spread
      // one by one like unclustered ones.
      const IntrusivePtr<GUIComponent> first = page->FindComponent(std::string(*cluster.begin()), false);
      if (!first) continue;
      const Vector3f from = first->GetPosition();
      // The shift is only what the spread adds. With a spread of 1.25 a first part at x -200 moves
      // by -50 to -250, and a companion at -160 moves by the same -50 to -210. Scaled by itself
      // the companion would land on -200, and the gap between them would grow from 40 to 50.
      const Vector3f shift(std::round(from.x * (spread.x - 1.0f)), std::round(from.y * (spread.y - 1.0f)),
                           0.0f);
      // The keys are views of the string literals in kSpreadPages, which outlive the map, so no
      // names need copying.
      for (const std::string_view name : cluster) shifts[name] = shift;
    }
    // Goes over the page's direct children only. Deeper parts move along with their parents, and
    // scaling them as well would spread them twice.
    for (const IntrusivePtr<GUIComponent>& part : page->GetChildren()) {
      const Vector3f partAt = part->GetPosition();
      const auto clustered = shifts.find(part->GetName());
      if (clustered != shifts.end()) {
        part->SetPosition(partAt.x + clustered->second.x, partAt.y + clustered->second.y, partAt.z);
      } else {
        part->SetPosition(std::round(partAt.x * spread.x), std::round(partAt.y * spread.y), partAt.z);
      }
    }
  }
}

void LocationScreen::MakeGameList() {
  const IntrusivePtr<GUIComponent>& page = pages_[kLobbyTabGameList];
  // Without the game-list page there is no grid, and the grounds and the header stay as laid out
  // too.
  if (!page) return;
  const LobbyGridGeometry geometry = GameListGeometry(ReferenceSize::Get());
  gameList_ = MakeIntrusive<GUIGrid>(*page, 1, geometry.rows, geometry.cellWidth, kLobbyRowHeight);
  StyleLobbyGrid(*gameList_, *this, "gamelist");
  gameList_->SetPosition(geometry.position.x, geometry.position.y, geometry.position.z);
  gameList_->SetHandler(kEventChange, &OnGameListChange);
  gameList_->SetHandler(kEventDoubleClick, &OnGameListDoubleClick);
  gameList_->SetHandler(kEventRightClick, &OnGameListRightClick);
  FitGround(GetComponent("gamelistground"), *gameList_, 4.0f, 2.0f);
  // Only the width changes here, by the same 4 on each side as the ground above; the height is
  // read from the node, which is why the node is tested before ResizePicture does so itself.
  if (const IntrusivePtr<GUIComponent> head = GetComponent("gamelistheadground"); head && head->GetNode())
    ResizePicture(head, gameList_->GetWidth() + 8.0f, head->GetNode()->GetVisualProperties()->height);
  // The captions keep to the rows' columns.
  if (const IntrusivePtr<GUIComponent> header = GetComponent("gamelistheader")) {
    // The localised header goes through the column fitting for the present window width, as its
    // columns would otherwise keep the layout's spacing.
    header->SetCaptionText(
        FitGameListColumns(Localize(u"$hierarchy.Screen.Main.gamelistheader"), ReferenceSize::Width()));
  }
}

void LocationScreen::AttachChat() {
  inputBox_ = WidgetOf<GUIEditBox>(*this, "inputbox");
  messageList_ = WidgetOf<GUIEditBox>(*this, "messagelist");
  chatTabs_ = WidgetOf<GUITab>(*this, "chattab");
  // The window's width less 270: 754 in a window 1024 wide.
  if (chatTabs_) chatTabs_->SetWidth(ReferenceSize::Width() - 290.0f + 20.0f);
  const LobbyChatGeometry geometry = ChatGeometry(ReferenceSize::Get());
  if (messageList_) {
    const Vector3f at = messageList_->GetPosition();
    messageList_->SetSize(geometry.messages.x, geometry.messages.y);
    // Resizing alone would leave the position unchanged, so the list is also moved by the lift
    // that the geometry works out for this window.
    messageList_->SetPosition(at.x, at.y - geometry.messagesLift, at.z);
  }
  if (inputBox_) inputBox_->SetSize(geometry.inputWidth, inputBox_->GetHeight());
  MessageManager& chat = GameClient::Instance().GetMessageManager();
  // The boxes have their final size before the chat takes them over. A box the layout lacks is
  // passed as null, and the destructor later compares messageList_ with the log attached here.
  chat.AttachPanel(chatTabs_, messageList_, inputBox_);
  // Channels of a past battle are removed, while the location channels are only hidden; ShowArea
  // later brings up the one for the current area. The tabs are refreshed last so that they show
  // all three changes.
  chat.RemoveChannels(ChatChannelKeys[kChatBattleAll]);
  chat.RemoveChannels(ChatChannelKeys[kChatBattleTeam]);
  chat.HideChannels(ChatChannelKeys[kChatLocation]);
  chat.RefreshTabs();
}

void LocationScreen::FindTournamentControls() {
  for (size_t i = 0; i < tourControls_.size(); ++i)
    tourControls_[i] = GetComponent(std::string(kTourControlNames[i]));
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  if (const IntrusivePtr<GUIComponent>& settings = tourControls_[0]) {
    // Without a player, or without the administrator flag, the button is hidden. It is decided
    // here once, when the screen is built.
    settings->SetVisible(player && (player->flags & kTournamentAdmin) != 0);
    settings->SetHandler(kEventClick, &OnTournamentSettingsButton);
  }
  if (tourControls_[1]) tourControls_[1]->SetHandler(kEventClick, &OnTournamentInfoButton);
  if (tourControls_[2]) tourControls_[2]->SetHandler(kEventClick, &OnTournamentJoinButton);
  SetHandler("tour_description", kEventClick, &OnTournamentDescription);
}

void LocationScreen::Update() {
  GUIScreen::Update();
  if (!firstFrameDone_) {
    // Set before the work and outside the load test, so the block runs once even if the layout
    // failed; the game client is then unpaused all the same.
    firstFrameDone_ = true;
    GameClient::Instance().SetPaused(false);
    if (IsLoaded()) {
      // The tab kept in LobbyState outlives the screen, so a new lobby opens on the tab last used.
      // A stored -1 passes through as well, and LayoutTabs then stores the tab its layout chose.
      SelectTab(LobbyState::Instance().GetCurrentTab());
      UpdatePlayerListTabs();
      SelectPlayerList(0);
      SelectRankKind(0);
      UpdateTutorialButtons();
    }
  }
  if (!IsLoaded()) return;
  GameClient::Instance().GetMessageManager().ProcessQueue();
  // The wait is checked on each update, with the button it concerns and whether the clan
  // information screen has appeared.
  EndClanInfoWait(GetComponent("claninfobutton"),
                  static_cast<bool>(GUIManager::Instance().FindScreen(ClanInfoScreen::kName)));
  OpenPopup();
}

// Gathers the facts into a plain state and leaves the choice to ChooseLobbyPopup. Each call opens
// at most one popup, so several pending ones come up one after another over later updates.
void LocationScreen::OpenPopup() {
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  const IntrusivePtr<Screen> top = GUIManager::Instance().GetTopScreen();
  LobbyPopupState state;
  state.previousLevel = client.GetPreviousLevel();
  state.hasPlayer = static_cast<bool>(player);
  state.playerLevel = player ? player->level : 0;
  // Tells the chooser whether another screen covers the lobby; with no top screen at all this is
  // false.
  state.lobbyOnTop = top && top->GetName() == kName;
  state.prizePending = !PrizeNotifyQueue::Instance().Empty();
  // Without a tournament both fields keep the defaults of LobbyPopupState.
  if (const IntrusivePtr<Tournament>& tournament = client.GetTournament()) {
    state.tournamentState = tournament->standing.state;
    state.tournamentTimeMask = tournament->standing.timeMask;
  }
  switch (ChooseLobbyPopup(state)) {
    case LobbyPopup::kReward:
      // Pop takes the prize off the queue, so the same one is not offered again on the next
      // update.
      popups_->OpenReward(PrizeNotifyQueue::Instance().Pop());
      break;
    case LobbyPopup::kLevelup:
      popups_->OpenLevelup();
      // Without this the old level would still be lower on the next update. The access to player
      // relies on ChooseLobbyPopup giving kLevelup only when hasPlayer is set.
      client.SetPreviousLevel(player->level);
      break;
    case LobbyPopup::kTourTime:
      popups_->OpenTourTime();
      break;
    case LobbyPopup::kNone:
      break;
  }
}

const IntrusivePtr<GlobalMapManager>& LocationScreen::GetGlobalMap() const {
  return locationPanel_->GetGlobalMap();
}

void LocationScreen::ProcessInput() {
  GUIScreen::ProcessInput();
  input_->ProcessInput();
}

void LocationScreen::OnActivate() {
  GUIScreen::OnActivate();
  UpdateRandomGamePanel(true);
  input_->OnActivate();
}

void LocationScreen::Refresh(bool force) {
  GameClient& client = GameClient::Instance();
  // A copy of the pointer, not a reference: it keeps the player object alive to the end of the
  // method, even if a call below makes the client replace its own.
  const IntrusivePtr<Player> player = client.GetPlayer();
  if (!player || !IsLoaded()) return;
  const int64_t now = LobbyNowMs();
  const IntrusivePtr<LocationArea> area = LocationManager::Instance().Find(player->area, false);
  client.SetCurrentArea(area);
  // The area's look and tabs are worked out only when the area changes, not on each refresh.
  if (player->area != lastShownArea_) {
    if (area) {
      ShowArea(*area);
    } else {
      LogLine(LogLevel::Warning) << "LocationScreen::Refresh: unknown area " << player->area;
    }
  }
  // Stored even for an unknown area, so the warning comes once per change and not on each refresh.
  lastShownArea_ = player->area;

  std::array<bool, kPlayerListCount> dirty{};
  for (int32_t i = 0; i < kPlayerListCount; ++i)
    dirty[static_cast<size_t>(i)] = client.IsPlayerListChanged(i);
  // The choice weighs the force flag, the changed flags and the time since each list's last
  // rebuild. A list that is not chosen keeps its changed flag for a later call.
  const std::array<bool, kPlayerListCount> rebuild = PlayerListsToRebuild(force, dirty, lastRebuild_, now);
  bool any = false;
  for (int32_t i = 0; i < kPlayerListCount; ++i) {
    if (!rebuild[static_cast<size_t>(i)]) continue;
    any = true;
    // Flag and time are set before the build, so a change reported while BuildPlayerList runs is
    // not wiped out and leads to another rebuild.
    client.SetPlayerListChanged(i, false);
    lastRebuild_[static_cast<size_t>(i)] = now;
    BuildPlayerList(i);
    // List 0 is everyone in the area, the one the online count goes with.
    if (i == 0) UpdateOnlineCount();
  }
  // With no list rebuilt, the list tabs and the create-clan button are left as they are.
  if (!any) return;
  UpdatePlayerListTabs();
  UpdateCreateClanButton();
}

void LocationScreen::ShowArea(const LocationArea& area) {
  MusicSwitcher::Instance().ShowAreaBackground(GetLayer(), area.id, true);
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  const AreaTabs tabs = AreaTabVisibility(player ? player->counters[kTutorialCounter] : 0, area.IsOutpost());
  // The buttons' visibility comes first because LayoutTabs reads it from the buttons themselves.
  // Called earlier, it would place the tabs of the area just left.
  SetVisibleIf(tabButtons_[kLobbyTabGameList], tabs.gameList);
  SetVisibleIf(tabButtons_[kLobbyTabNewGame], tabs.newGame);
  SetVisibleIf(tabButtons_[kLobbyTabOutpost], tabs.outpost);
  LobbyState::Instance().SetTabAvailable({tabs.gameList, tabs.newGame, tabs.outpost});
  LayoutTabs();
  SelectLocationChannel();
  UpdateBlockpostPanel();
  UpdateGameTypeIcons();
  locationPanel_->MoveGlobalMapTo(area.id);
}

void LocationScreen::SelectLocationChannel() {
  // The area left behind keeps its channel, hidden: one location tab shows, the current area's.
  GameClient::Instance().GetMessageManager().ShowLocationChannel();
}

void LocationScreen::UpdateCreateClanButton() {
  const IntrusivePtr<GUIComponent>& button = clanButtons_[0];
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  if (!button || !player) return;
  const CreateClanButtonState state =
      CreateClanButtonFor(player->clanId, player->level, player->abilities.GetValue(kCreateClanAbility));
  button->SetVisible(state.visible);
  button->SetEnabled(state.enabled);
  // Only a disabled button is given this hint.
  if (!state.enabled) button->SetHint(u"$hierarchy.Stat.createclanbtn_hint");
}

// Shows a tab and renews what depends on it. The number goes into LobbyState unchecked, since
// LayoutTabs replaces it with the tab the layout settles on.
void LocationScreen::SelectTab(int32_t tab) {
  if (!GameClient::Instance().GetPlayer() || !IsLoaded()) return;
  LobbyState::Instance().SetCurrentTab(tab);
  LayoutTabs();
  UpdatePlayerCard();
  // This may call SelectTab again with the units tab, if the tournament tab has just been hidden.
  // The inner call runs to its end and changes the stored tab before the steps below go on.
  UpdateTournamentPanel();
  UpdateClanBonusPanel();
  SelectGameType();
  BuildRankTables();
  // The map is released before its root is emptied, on each change of tab. Choosing the location
  // tab twice therefore builds one new frame and does not stack a second on the first.
  locationPanel_->ReleaseGlobalMap();
  if (areaRoot_ && areaRoot_->GetNode()) areaRoot_->GetNode()->RemoveAllChildren();
  // Read again from the state, not from the argument: LayoutTabs or a nested SelectTab may have
  // put another tab there.
  if (LobbyState::Instance().GetCurrentTab() == kLobbyTabLocation) ShowLocationFrame();
}

void LocationScreen::ShowLocationFrame() {
  const Vector2f size = LocationMapSize(ReferenceSize::Get());
  const float width = size.x;
  const float height = size.y;
  if (areaRoot_ && areaRoot_->GetNode()) {
    const IntrusivePtr<KeyframeNode>& node = areaRoot_->GetNode();
    auto frame = MakeIntrusive<SceneNode>();
    // The frame reaches 2 units past the map on each side: a map 600 wide gets a frame from -302
    // to 302.
    SceneRepository::Instance().CreateFrame(SceneRepository::Instance().CreateNode(kLocationFrame, 0), 0,
                                            0.0f, 0.0f, frame, -width / 2.0f - 2.0f, -height / 2.0f - 2.0f,
                                            width / 2.0f + 2.0f, height / 2.0f + 2.0f);
    frame->SetLayer(node->GetLayer(), true);
    frame->SetPositionXYZ(0.0f, 0.0f, kLocationFrameZ);
    node->AddChild(frame);
  }
  if (const IntrusivePtr<GUIComponent> mapInfo = GetRoot()->FindComponent("mapinfobtn", true))
    mapInfo->SetPosition(16.0f - width / 2.0f, 69.0f - height / 2.0f, kMapInfoZ);
  if (areaRoot_) {
    const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
    // The current area is set before the map opens. The player is used without a test here, so
    // callers must have checked it, as SelectTab does.
    GameClient::Instance().SetCurrentArea(LocationManager::Instance().Find(player->area, false));
    locationPanel_->OpenGlobalMap(*areaRoot_, width, height);
  }
}

// Takes the visible buttons and the stored tab, has LayoutLobbyTabs work out the row, and applies
// the result. Whoever changes a button's visibility must call this afterwards, or the row keeps
// its old places.
void LocationScreen::LayoutTabs() {
  LobbyState& state = LobbyState::Instance();
  std::array<bool, kLobbyTabCount> visible{};
  for (size_t i = 0; i < visible.size(); ++i) visible[i] = tabButtons_[i] && tabButtons_[i]->IsVisible();
  // The first button's depth serves the whole row, or 0 if the layout has no such button.
  const float z = tabButtons_[0] ? tabButtons_[0]->GetPosition().z : 0.0f;
  const LobbyTabLayout layout = LayoutLobbyTabs(ReferenceSize::Get(), z, visible, state.GetCurrentTab(),
                                                state.TabIcons(), state.TabTitles());
  // The stored tab may be hidden in this area, so the layout's choice replaces it. A caller that
  // needs the earlier one has to read it beforehand, as UpdateTournamentPanel does.
  state.SetCurrentTab(layout.currentTab);
  for (size_t i = 0; i < layout.tabs.size(); ++i) {
    const LobbyTabPlacement& tab = layout.tabs[i];
    // Applied for each tab, before hidden buttons are skipped, so the page of a hidden tab is
    // switched off too.
    SetVisibleIf(pages_[i], tab.pageVisible);
    const IntrusivePtr<GUIComponent>& button = tabButtons_[i];
    if (!button || !visible[i]) continue;
    button->SetEnabled(tab.buttonEnabled);
    button->SetCaptionText(tab.caption);
    button->SetHintText(tab.hint);
    button->SetPosition(tab.position.x, tab.position.y, tab.position.z);
  }
  if (marketButton_)
    marketButton_->SetPosition(layout.marketButton.x, layout.marketButton.y, layout.marketButton.z);
  if (hline_) hline_->SetPosition(layout.hline.x, layout.hline.y, layout.hline.z);
  // The name box of a page left behind gives up its selection, whose mark would stay on the page shown as an
  // empty box, and the keys if it holds them (another box, the chat's input, keeps them).
  if (gameNameBox_ && !gameNameBox_->IsVisibleInTree()) {
    EditPosition start;
    EditPosition end;
    gameNameBox_->GetSelectionRange(start, end);
    // An empty range at the old selection's end: the mark disappears while the text stays as
    // typed.
    gameNameBox_->SetSelection(end, end);
    if (gameNameBox_->HasFocus()) gameNameBox_->SetFocus(false);
  }
}

// From here on the screen mostly forwards to its panels, so handlers and panels can reach one
// another with nothing but the screen.
void LocationScreen::UpdateGameList() { gameListPanel_->UpdateGameList(); }
void LocationScreen::BuildPlayerList(int32_t list) { playerListsPanel_->BuildPlayerList(list); }
void LocationScreen::BuildRankTables() { rankPanel_->BuildRankTables(); }
void LocationScreen::UpdateClanBonusPanel() { clanPanel_->UpdateClanBonusPanel(); }
void LocationScreen::UpdateTournamentPanel() { tournamentPanel_->UpdateTournamentPanel(); }
void LocationScreen::UpdateBlockpostPanel() { outpostPanel_->UpdateBlockpostPanel(); }
void LocationScreen::UpdateRandomGamePanel(bool force) { randomGame_->UpdateRandomGamePanel(force); }
void LocationScreen::UpdateOnlineCount() { buttons_->UpdateOnlineCount(); }
void LocationScreen::UpdatePlayerCard() { playerCard_->UpdatePlayerCard(); }
void LocationScreen::UpdateTutorialButtons() { buttons_->UpdateTutorialButtons(); }
void LocationScreen::PushUnitStorageScreen() {
  GUIManager::Instance().PushScreen(MakeIntrusive<UnitStorageScreen>(0), 0, true);
}
void LocationScreen::PushUnitPercScreen() { UnitPercScreen::OpenOwn(); }
void LocationScreen::SelectRankKind(int32_t kind) { rankPanel_->SelectRankKind(kind); }
LobbyRankPanel& LocationScreen::GetRankPanel() { return *rankPanel_; }
LobbyPlayerCard& LocationScreen::GetPlayerCard() { return *playerCard_; }
void LocationScreen::SelectPlayerList(int32_t list) { playerListsPanel_->SelectPlayerList(list); }
void LocationScreen::UpdatePlayerListTabs() { playerListsPanel_->UpdatePlayerListTabs(); }
void LocationScreen::UpdateGameTypeIcons() { gameListPanel_->UpdateGameTypeIcons(); }
void LocationScreen::SelectGameType() { gameListPanel_->SelectGameType(); }
void LocationScreen::UpdatePlayerActionButtons() { playerListsPanel_->UpdatePlayerActionButtons(); }

void LocationScreen::SetPopups(std::unique_ptr<LobbyPopups> popups) {
  // Null is ignored and the present popups stay, because OpenPopup uses popups_ without a test.
  if (popups) popups_ = std::move(popups);
}

// An index outside 0..8, including the -1 for no tab, gives null, as does a page the layout lacks.
IntrusivePtr<GUIComponent> LocationScreen::GetPage(int32_t tab) const {
  return tab >= 0 && tab < kLobbyTabCount ? pages_[static_cast<size_t>(tab)] : nullptr;
}

IntrusivePtr<GUIComponent> LocationScreen::GetTabButton(int32_t tab) const {
  return tab >= 0 && tab < kLobbyTabCount ? tabButtons_[static_cast<size_t>(tab)] : nullptr;
}

const IntrusivePtr<GUIGrid>& LocationScreen::GetPlayerListGrid(int32_t list) const {
  // Here a bad index throws std::out_of_range, a negative one too, since the cast turns it into a
  // huge number. The pointer itself can still be null if the lists were never made.
  return playerLists_.at(static_cast<size_t>(list));
}

const IntrusivePtr<GUIGrid>& LocationScreen::GetRankGrid(int32_t kind, int32_t index) const {
  // Both indexes are checked, the kind first and then the table within it.
  return rankGrids_.at(static_cast<size_t>(kind)).at(static_cast<size_t>(index));
}

const IntrusivePtr<GUIComponent>& LocationScreen::GetRankSubTab(int32_t index) const {
  return rankSubTabs_.at(static_cast<size_t>(index));
}

const IntrusivePtr<GUIComponent>& LocationScreen::GetGameTypeIcon(int32_t type) const {
  return gameTypeIcons_.at(static_cast<size_t>(type));
}

IntrusivePtr<GUIComponent> LocationScreen::GetPlayerListButton(int32_t list) const {
  // Unlike GetPlayerListGrid, a list number out of range gives null here and does not throw.
  return list >= 0 && list < kPlayerListCount ? playerListButtons_[static_cast<size_t>(list)] : nullptr;
}

std::vector<std::string>& LocationScreen::GetPlayerListNicks(int32_t list) {
  // The caller gets the stored vector itself and may change it; the reference is good only as long
  // as the screen lives.
  return playerListNicks_.at(static_cast<size_t>(list));
}

int64_t LocationScreen::GetLastRebuildTime(int32_t list) const {
  return lastRebuild_.at(static_cast<size_t>(list));
}

IntrusivePtr<LocationScreen> FindLocationScreen() {
  GUIManager* manager = GUIManager::Peek();
  if (manager == nullptr) return nullptr;
  const IntrusivePtr<Screen> found = manager->FindScreen(LocationScreen::kName);
  // Null comes back when there is no manager, no screen of that name, or one of another class, so
  // callers have to test the result.
  return IntrusivePtr<LocationScreen>(dynamic_cast<LocationScreen*>(found.get()));
}

}  // namespace qlx
