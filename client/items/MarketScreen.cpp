/*
 * Runs the market window: searching and buying, selling own items, and paying for purchases. The
 * constructor binds layout components to static handlers, which find their screen through the
 * sender, change the filter, the sale form or a selection, and rebuild the panels that depend on
 * it. The Build methods read the lists GameClient holds, and requests go out as text commands. The
 * page, sort mode, filter and blink time are shared state that outlives a screen; grids and sale
 * form belong to one screen. The lists are rebuilt only while their page is current, so the page
 * must be set first.
 */
#include "client/items/MarketScreen.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "client/items/MarketRules.h"
#include "client/items/MarketTexts.h"
#include "client/net/GameClient.h"
#include "client/net/ShopAddresses.h"
#include "client/net/chat/SendSay.h"
#include "client/net/chat/TextCommands.h"
#include "engine/core/base/SaturatingMath.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/system/RunProgram.h"
#include "engine/core/system/builtin_settings.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/input/CheckKeyPress.h"
#include "engine/gui/screen/CloseOwnerScreen.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/ShowInfoPopup.h"
#include "engine/gui/screen/ShowQuestionPopup.h"
#include "engine/gui/text/MeasureText.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/gui/widget/GUITab.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/BuildRichText.h"
#include "game/model/GameContainer.h"
#include "game/model/GameSettings.h"
#include "game/model/MarketFilter.h"
#include "game/model/MarketItem.h"
#include "game/model/MarketPage.h"
#include "game/model/Player.h"
#include "game/model/Stuff.h"
#include "game/model/StuffHint.h"

namespace qlx {

namespace {

// The values that outlive the screens.
struct MarketScreenState {
  int32_t currentPage = MarketScreen::kBuyPage;
  // A mode of CompareMarketKeys; 2 orders by kind. The sort buttons replace it with their tag.
  int32_t buySortMode = 2;
  // 0 for the public filter, 1 for the password search; the same number indexes filterPanels_.
  int32_t filterTab = 0;
  // Handed to CheckKeyPress with the Tab key, and kept here so that it carries over from one frame
  // and one screen to the next.
  bool tabLatch = false;
  // In milliseconds of the system timer, like the time it is compared with in ProcessInput.
  int64_t lastBlink = 0;
  // What the player is setting up now. A search result carries its own filter, which paging uses
  // instead.
  MarketFilter filter;
};

// The one shared state; references to it see changes made through any other call.
MarketScreenState& MarketStateOf() { return Singleton<MarketScreenState>::Instance(); }

constexpr int32_t kMarketTabKey = 15;
constexpr uint16_t kMarketDebugFlag = 0x80;
constexpr uint16_t kMarketShopLockFlag = 0x1000;
// The purchase texts are computed from the current time, so the open list is rebuilt after a
// minute to keep them current.
constexpr int64_t kMarketPurchaseRebuildMs = 60000;
constexpr int64_t kMarketFlashMs = 500;
constexpr float kMarketFlashHeight = 38.0f;
constexpr float kMarketCellHeight = 65.0f;
constexpr float kMarketBuyCellWidth = 130.0f;
constexpr float kMarketSellCellWidth = 245.0f;
constexpr float kMarketLeftGridBand = 310.0f;  // the tabs above, the sort and paging rows below
constexpr float kMarketSellGridBand = 418.0f;  // the sale panel above, the buttons below
constexpr float kMarketBuyGridSide = 504.0f;   // the filter panels on the right
constexpr float kMarketSellGridSide = 529.0f;  // the storage on the left, the buttons' margin on the right
constexpr uint32_t kMarketFlashColour = 0xAA00FF00u;
// The same green with its leading byte, the opacity, at zero, so the flash fades out without
// changing hue.
constexpr uint32_t kMarketFlashFaded = 0x0000FF00u;
constexpr uint32_t kMarketWhite = 0xFFFFFFFFu;
constexpr uint32_t kMarketYellow = 0xFFFFFF22u;
constexpr uint32_t kMarketShadow = 0xFF000000u;
constexpr uint32_t kMarketPanelGrey = 0xFF999999u;
constexpr uint32_t kMarketGridGrey = 0xFF888888u;
constexpr int32_t kMarketSheetLayer = 50;
constexpr int32_t kMarketIconFlags = 1;
// Modes of CompareMarketKeys: purchases show covered ones first and then later deals, own listings
// the newest first.
constexpr int32_t kMarketPurchaseSortMode = 3;
constexpr int32_t kMarketOwnSortMode = 0;
constexpr char kMarketTabSound[] = "/sound/tabsheet_changed.ogg";
constexpr char kMarketSheetEffect[] = "/-object/effect/gui/sheetappears.xml";

// Gives null for a null screen or one of another class, so handlers must test the result before
// using it.
MarketScreen* MarketScreenOf(GUIScreen* screen) { return dynamic_cast<MarketScreen*>(screen); }
MarketScreen* MarketScreenOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? MarketScreenOf(sender->GetScreen()) : nullptr;
}

// The pointer is borrowed from the client and null when there is no own player; fetch it anew
// instead of storing it.
const Player* MarketPlayer() { return GameClient::Instance().GetPlayer().get(); }
// Without a player the level is 0, which still gives a usable start bound of 5 for the filter.
int32_t MarketPlayerLevel() {
  const Player* player = MarketPlayer();
  return player != nullptr ? player->level : 0;
}

// Command builders return no line when they refuse their input; passing that result here sends
// nothing.
void MarketSend(const std::optional<std::u16string>& line) {
  if (!line) return;
  bool blocked = false;
  SendSay(std::string(), *line, blocked, true);
}

// Market dates use file time in steps of 100 nanoseconds, as the hour and minute rules expect. The
// timer function below counts milliseconds and serves blinking and rebuilding; the two must not be
// mixed.
int64_t MarketNow() { return static_cast<int64_t>(GetFileTimeNow(true)); }
int64_t MarketTimerMs() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

// Accepts a null parent, so lookups can be nested without testing each level.
IntrusivePtr<GUIComponent> MarketChild(const IntrusivePtr<GUIComponent>& parent, const std::string& name) {
  return parent ? parent->FindComponent(name, true) : nullptr;
}

// Null when the component is absent or isn't of the wanted widget class.
template <typename Widget>
IntrusivePtr<Widget> MarketWidget(const GUIScreen& screen, const std::string& name) {
  return IntrusivePtr<Widget>(dynamic_cast<Widget*>(screen.GetBaseObject(name).get()));
}

// This helper and the next ignore null components, so the build code works with a layout that
// lacks some of them.
void MarketShow(const IntrusivePtr<GUIComponent>& component, bool visible) {
  if (component) component->SetVisible(visible);
}

void MarketEnable(const IntrusivePtr<GUIComponent>& component, bool enabled) {
  if (component) component->SetEnabled(enabled);
}

// An absent box reads as empty text, which callers then treat as no number or no password.
std::u16string MarketBoxText(const IntrusivePtr<GUIEditBox>& box) {
  return box ? box->GetText(false, false) : std::u16string();
}

// A text node laid out from the markup, its corner placed by the alignment: x of the left (0), centre (1)
// or right (2) edge, y of the top (0) or bottom (2) edge.
IntrusivePtr<SceneNode> MarketTextNode(const std::u16string& text, uint32_t colour, float x, float y, float z,
                                       int32_t alignX, int32_t alignY) {
  auto node = MakeIntrusive<SceneNode>();
  BuildRichText(text, node, 0, colour, 0, kMarketShadow);
  const Vector2f size = MeasureText(0, text);
  // The alignment takes off none, half or all of the text's size: a text 40 wide at x 65 starts at
  // 65, 45 or 25.
  const float left = x - size.x * static_cast<float>(alignX) / 2.0f;
  const float top = y - size.y * static_cast<float>(alignY) / 2.0f;
  node->SetPositionXYZ(left, top, z);
  return node;
}

IntrusivePtr<SceneNode> MarketIconNode(std::string_view name, float x, float y, float z) {
  // Callers pass an empty name when no mark is due; the null node returned is then ignored by
  // MarketAddChild.
  if (name.empty()) return nullptr;
  const IntrusivePtr<Icon> icon = IconManager::Instance().FindIcon(std::string(name));
  IntrusivePtr<SceneNode> node = icon ? icon->CreateNode(true) : nullptr;
  if (node) node->SetPositionXYZ(x, y, z);
  return node;
}

template <typename Parent>
void MarketAddChild(const IntrusivePtr<Parent>& parent, const IntrusivePtr<SceneNode>& child) {
  if (parent && child) parent->AddChild(child);
}

// A cell: the item's icon node at the offset, its hint and its id as the key.
std::pair<IntrusivePtr<SceneNode>, IntrusivePtr<GUIGridItem>> MarketCell(const Stuff& item, float iconX) {
  // The icon hangs below a root node, so callers can add price texts and marks to the same cell
  // without touching the icon's own position.
  auto root = MakeIntrusive<SceneNode>();
  const GameClient& client = GameClient::Instance();
  const int32_t level = MarketPlayerLevel();
  if (IntrusivePtr<SceneNode> icon = item.CreateIconNode(nullptr, level, kMarketIconFlags)) {
    icon->SetPositionXYZ(iconX, 0.0f, 0.0f);
    root->AddChild(icon);
  }
  const std::u16string hint =
      BuildStuffHint(item, nullptr, nullptr, level, client.GetStorage().get(), false, false);
  // The item id becomes the cell's value. Selections are later turned back into listings through
  // it, so it must stay the id that MarketFind and SelectedKey work with.
  return {root, MakeIntrusive<GUIGridItem>(root, hint, item.id)};
}

// The listings in the order of the mode; listings without an item are left out.
std::vector<IntrusivePtr<MarketItem>> MarketSorted(const IntrusivePtr<MarketPage>& page, int32_t mode) {
  // Keys are computed once per listing and sorted together with it, not derived again in every
  // comparison. A null page gives an empty list.
  std::vector<std::pair<MarketSortKey, IntrusivePtr<MarketItem>>> keyed;
  if (page) {
    keyed.reserve(page->listings.size());
    for (const IntrusivePtr<MarketItem>& listing : page->listings) {
      // Callers dereference the item of a returned listing without a test, so this check must
      // stay.
      if (listing && listing->stuff) keyed.emplace_back(MarketSortKeyOf(*listing), listing);
    }
  }
  std::sort(keyed.begin(), keyed.end(),
            [mode](const auto& a, const auto& b) { return CompareMarketKeys(mode, a.first, b.first); });
  std::vector<IntrusivePtr<MarketItem>> sorted;
  sorted.reserve(keyed.size());
  for (auto& entry : keyed) sorted.push_back(std::move(entry.second));
  return sorted;
}

IntrusivePtr<MarketItem> MarketFind(const IntrusivePtr<MarketPage>& page, std::optional<int64_t> key) {
  if (!page || !key) return nullptr;
  IntrusivePtr<MarketItem> listing = page->FindItemByStuffId(*key);
  // A listing without an item counts as not found, so a non-null result has an item callers can
  // use.
  return listing && listing->stuff ? listing : nullptr;
}

// Rebuilds the grid from the cells; the scroll offset stays and the cell of the key is selected again.
void MarketFillGrid(GUIGrid& grid, std::vector<IntrusivePtr<GUIGridItem>> cells, bool keepSelection) {
  // The offset and the selected key have to be read before Clear, while the old cells are still
  // there.
  const int32_t offset = grid.GetScrollOffset();
  std::optional<int64_t> key;
  if (const IntrusivePtr<GUIGridItem> selected = grid.GetItem(grid.GetSelectedIndex()))
    key = selected->GetValue();
  grid.BeginUpdate();
  grid.Clear();
  // Stays -1, which selects nothing, when the selection isn't to be kept or its item has left the
  // list.
  int32_t select = -1;
  for (IntrusivePtr<GUIGridItem>& cell : cells) {
    // The count before the cell is added is the index it will get. Matching by key lets the
    // selection follow its item when the order changes.
    if (keepSelection && key && cell->GetValue() == *key) select = grid.GetItemCount();
    grid.AddItem(cell);
  }
  // Restored only once the new cells are in, so that the offset applies to the filled grid.
  grid.SetScrollOffset(static_cast<float>(offset));
  grid.Select(select);
  grid.EndUpdate();
}

// The fields of the info form: what a buyer listing tells about a listing of the search result.
void CopyMarketInfo(const MarketItem& from, MarketItem& to) {
  to.stuff = from.stuff;
  to.price = from.price;
  to.auction = from.auction;
  to.wonTime = from.wonTime;
  to.ownOffer = from.ownOffer;
  // A fixed-price listing has no bid, so both bid fields are cleared for it. The bid time is kept
  // only while an auction with a bid is still running, that is, before a deal.
  to.bid = from.auction ? from.bid : 0;
  to.bidTime = from.auction && from.bid != 0 && from.wonTime == 0 ? from.bidTime : 0;
}

bool MarketHasTicket() {
  const IntrusivePtr<GameContainer>& storage = GameClient::Instance().GetStorage();
  // With no storage the answer is no ticket, which shows up as a sale error instead of a crash.
  return storage && storage->FindByProtoId(kMarketTicketProto);
}

}  // namespace

MarketScreen::MarketScreen(const std::string& layout) {
  SetName(kName);
  // After a failed load no component or handler is set. The IsLoaded tests in the other methods
  // keep such a screen inert.
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "MarketScreen::MarketScreen: cannot load " << layout;
    return;
  }
  SetName(kName);
  MarketScreenState& state = MarketStateOf();
  // Changes the shared filter only while its highest level is above 50, so opening the market
  // again keeps the player's range.
  ApplyMarketStartBound(state.filter, MarketPlayerLevel());

  SetHandler("okbutton", kEventClick, &CloseOwnerScreen);
  SetHandler("cancelbutton", kEventClick, &CloseOwnerScreen);
  SetHandler("help", kEventClick, &MarketScreen::OnHelpButton);
  // Layout names count from 1, pages from 0. The tag stores the page index that OnPageTab reads
  // back, so tab1 opens page 0.
  for (int32_t i = 0; i < kMarketPageCount; ++i) {
    const std::string number = std::to_string(i + 1);
    IntrusivePtr<GUIComponent>& tab = tabs_[static_cast<size_t>(i)];
    if ((tab = GetComponent("tab" + number))) {
      tab->SetTag(i);
      tab->SetHandler(kEventClick, &MarketScreen::OnPageTab);
    }
    pages_[static_cast<size_t>(i)] = GetComponent("page" + number);
  }
  SetHandler("sort1", kEventClick, &MarketScreen::OnSortButton);
  SetHandler("sort2", kEventClick, &MarketScreen::OnSortButton);
  if ((searchButton_ = GetComponent("searchbutton")))
    searchButton_->SetHandler(kEventClick, &MarketScreen::OnSearchButton);
  sellFrame_ = GetComponent("sellframe");
  sellPanel_ = GetComponent("sellpanel");
  // Looked up inside its panel, not in the whole screen, so the name only needs to be found there.
  if ((sellButton_ = MarketChild(sellPanel_, "sellbutton")))
    sellButton_->SetHandler(kEventClick, &MarketScreen::OnSellQuery);
  removePanel_ = GetComponent("sellremovepanel");
  if ((removeButton_ = MarketChild(removePanel_, "sellremovebutton")))
    removeButton_->SetHandler(kEventClick, &MarketScreen::OnRemoveQuery);
  if ((auctionBox_ = MarketChild(MarketChild(sellPanel_, "auctionmsg"), "value")))
    auctionBox_->SetHandler(kEventClick, &MarketScreen::OnAuctionToggle);
  if ((passwordBox_ = MarketChild(MarketChild(sellPanel_, "sellpassw"), "value")))
    passwordBox_->SetHandler(kEventClick, &MarketScreen::OnPasswordToggle);
  priceEdit_ = MarketWidget<GUIEditBox>(*this, "sellprice");
  passwordEdit_ = MarketWidget<GUIEditBox>(*this, "sellpassword");
  // Each change of the text checks the amount again and switches the offer button.
  if ((offerEdit_ = MarketWidget<GUIEditBox>(*this, "offerprice")))
    offerEdit_->SetHandler(GUIEditBox::kEventChange, &MarketScreen::OnOfferPriceChange);
  if ((filterPasswordEdit_ = MarketWidget<GUIEditBox>(*this, "filterpassw")))
    filterPasswordEdit_->SetHandler(GUIEditBox::kEventChange, &MarketScreen::OnPasswordFilterChange);
  // The order matters: index 0 is the public filter and index 1 the password one, matching the
  // filter tab.
  filterPanels_ = {GetComponent("filterpublic"), GetComponent("filterprivate")};
  listingPanel_ = GetComponent("infopanel");
  if (const IntrusivePtr<GUIComponent> buy = MarketChild(listingPanel_, "buybutton"))
    buy->SetHandler(kEventClick, &MarketScreen::OnBuyButton);
  if (const IntrusivePtr<GUIComponent> offer = MarketChild(listingPanel_, "offerbutton"))
    offer->SetHandler(kEventClick, &MarketScreen::OnOfferButton);
  navPanel_ = GetComponent("navpanel");
  payPanel_ = GetComponent("buypanel");
  if (const IntrusivePtr<GUIComponent> pay = MarketChild(payPanel_, "paybutton"))
    pay->SetHandler(kEventClick, &MarketScreen::OnPayButton);
  if (const IntrusivePtr<GUIComponent> discard = MarketChild(payPanel_, "discardbutton"))
    discard->SetHandler(kEventClick, &MarketScreen::OnDiscardButton);
  if (const IntrusivePtr<GUIComponent> debugPay = MarketChild(payPanel_, "debugpaybutton"))
    debugPay->SetHandler(kEventClick, &MarketScreen::OnDebugPayButton);
  const Player* player = MarketPlayer();
  // Read once here; a change of the player's flags shows only in a newly opened screen.
  debug_ = player != nullptr && (player->flags & kMarketDebugFlag) != 0;

  const IntrusivePtr<GUIComponent>& filters = filterPanels_[0];
  // The buttons of a group share one handler. It tells them apart by tags from the layout: the
  // parent's tag names the group, the button's own tag the step.
  for (const char* group : {"filter_level", "filter_rank", "filter_mod"}) {
    const IntrusivePtr<GUIComponent> box = MarketChild(filters, group);
    if (!box) {
      LogLine(LogLevel::Warning) << "MarketScreen::MarketScreen: no " << group;
      continue;
    }
    for (const char* step : {"decbutton1", "incbutton1", "decbutton2", "incbutton2", "value"}) {
      if (const IntrusivePtr<GUIComponent> button = box->FindComponent(step, true))
        button->SetHandler(kEventClick, &MarketScreen::OnFilterStep);
    }
  }
  // A left click flips a single type; a right click selects it alone or everything but it. Type
  // buttons absent from the layout are skipped without a warning.
  for (int32_t i = 1; i <= kMarketTypeCount; ++i) {
    const IntrusivePtr<GUIComponent> type = MarketChild(filters, "type" + std::to_string(i));
    if (!type) continue;
    type->SetHandler(kEventClick, &MarketScreen::OnFilterStep);
    type->SetHandler(kEventRightClick, &MarketScreen::OnTypeRightClick);
  }

  // The layout centres the search and own-listing grids' holders in the room their bands leave (the tabs
  // above, the sort and paging rows or the sale panel above and the buttons below, the storage column and
  // the right-hand panels beside them); the grids fill it with as many cells as fit.
  const Vector2f window = ReferenceSize::Get();
  // At a window of 1024 by 768 this gives (768 - 310) / 65 = 7 rows, the search grid (1024 - 504)
  // / 130 = 4 columns, and the own-listing grid 2 columns by 5 rows.
  const int32_t leftRows = MarketGridFit(window.y, kMarketLeftGridBand, kMarketCellHeight);
  storageGrid_ =
      MakeGrid("storage", 2, leftRows, 130.0f, kMarketCellHeight, &MarketScreen::OnStorageGridChange);
  sellGrid_ = MakeGrid("sellgrid", MarketGridFit(window.x, kMarketSellGridSide, kMarketSellCellWidth),
                       MarketGridFit(window.y, kMarketSellGridBand, kMarketCellHeight), kMarketSellCellWidth,
                       kMarketCellHeight, &MarketScreen::OnSellGridChange);
  buyGrid_ = MakeGrid("grid", MarketGridFit(window.x, kMarketBuyGridSide, kMarketBuyCellWidth), leftRows,
                      kMarketBuyCellWidth, kMarketCellHeight, &MarketScreen::OnBuyGridChange);
  payGrid_ = MakeGrid("buylist", 1, leftRows, 255.0f, kMarketCellHeight, &MarketScreen::OnPayListChange);
  // Titles come after the grids, because their position is derived from the finished grid's
  // height.
  PlaceGridTitle("storagegridtitle", "storage", storageGrid_);
  PlaceGridTitle("sellgridtitle", "sellgrid", sellGrid_);

  if ((filterTab_ = MarketWidget<GUITab>(*this, "filtertab"))) {
    // Selected before the handler is attached, so restoring the remembered tab can't run
    // OnFilterTabChange on a half-built screen.
    filterTab_->Select(state.filterTab);
    filterTab_->SetHandler(GUITab::kEventChange, &MarketScreen::OnFilterTabChange);
  }
  // Has to come after all components and grids are stored, since it builds the current page from
  // them.
  Refresh();
  // Without any search result yet, the first search is sent at once with the shared filter; an
  // existing result is shown as it is.
  if (!GameClient::Instance().GetMarketPage()) SendShow(nullptr);
}

MarketScreen::~MarketScreen() = default;

// Builds a grid on the named holder, or returns null when the layout has none. List code must
// therefore test its grid first.
IntrusivePtr<GUIGrid> MarketScreen::MakeGrid(const std::string& holder, int32_t columns, int32_t rows,
                                             float width, float height,
                                             void (*onChange)(const IntrusivePtr<GUIGrid>&, int32_t)) {
  const IntrusivePtr<GUIComponent> owner = GetComponent(holder);
  if (!owner) return nullptr;
  auto grid = MakeIntrusive<GUIGrid>(*owner, columns, rows, width, height);
  grid->SetName(holder);
  // The view takes the full size of the grid, so it covers the whole block of columns and rows.
  grid->SetViewSize(grid->GetWidth(), grid->GetHeight());
  grid->SetPosition(-5.0f, 0.0f, -10.0f);
  grid->SetScreen(this);
  grid->SetMultiSelect(true);
  // Click and change lead to the same handler, so the detail panel is rebuilt on either event.
  grid->SetHandler(kEventClick, onChange);
  grid->SetHandler(kEventChange, onChange);
  return grid;
}

void MarketScreen::PlaceGridTitle(const std::string& title, const std::string& holder,
                                  const IntrusivePtr<GUIGrid>& grid) {
  constexpr float kTitleGap = 13.0f;  // from the grid's top edge to the title's middle
  const IntrusivePtr<GUIComponent> label = GetComponent(title);
  const IntrusivePtr<GUIComponent> owner = GetComponent(holder);
  if (!label || !owner || !grid) {
    LogLine(LogLevel::Warning) << "MarketScreen::PlaceGridTitle: no " << title << " over " << holder;
    return;
  }
  const Vector3f at = owner->GetPosition();
  // The 5 to the left repeats the shift MakeGrid gives the grid. For a grid 390 high, the title
  // lies 195 + 13 = 208 above the holder's position.
  label->SetPosition(at.x - 5.0f, at.y - static_cast<float>(grid->GetHeight()) / 2.0f - kTitleGap, at.z);
}

// --- State ---

int32_t MarketScreen::GetCurrentPage() { return MarketStateOf().currentPage; }
int32_t MarketScreen::GetBuySortMode() { return MarketStateOf().buySortMode; }
int32_t MarketScreen::GetFilterTab() { return MarketStateOf().filterTab; }
// Returns the shared filter itself, not a copy: changes made through it go into the next search.
MarketFilter& MarketScreen::MarketSearchFilter() { return MarketStateOf().filter; }
// Puts every shared value back to its default, so that one test's page or filter doesn't reach the
// next.
void MarketScreen::ResetStateForTest() { MarketStateOf() = MarketScreenState(); }

// --- Pages ---

bool MarketScreen::IsTabVisible(int32_t page) const {
  // The page must be within 0 to 2, as it indexes the array directly. A tab the layout lacks
  // counts as hidden.
  const IntrusivePtr<GUIComponent>& tab = tabs_[static_cast<size_t>(page)];
  return tab && tab->IsVisible();
}

void MarketScreen::SelectPage(int32_t page) {
  if (!IsLoaded()) return;
  MarketScreenState& state = MarketStateOf();
  const std::array<bool, kMarketPageCount> visible = {IsTabVisible(0), IsTabVisible(1), IsTabVisible(2)};
  // A hidden or out-of-range page is replaced by the next visible one, so later code can use the
  // result as an index.
  page = MarketVisiblePage(page, state.currentPage, visible);
  // Compared before the state is overwritten, so the sound plays on a real change and not when
  // Refresh selects the same page again.
  if (page != state.currentPage) SoundPlayerRegistry::Get().play(kMarketTabSound);
  // Set before the builders run, as they compare it with their own page.
  state.currentPage = page;
  for (int32_t i = 0; i < kMarketPageCount; ++i) {
    // The open page's tab is disabled, so it can't be clicked again.
    MarketEnable(tabs_[static_cast<size_t>(i)], i != page);
    MarketShow(pages_[static_cast<size_t>(i)], i == page);
  }
  // All three are called, but those whose page isn't the current one return at once.
  BuildBuyList();
  BuildSellList();
  BuildOwnItems();
}

void MarketScreen::Refresh() {
  if (!IsLoaded()) return;
  // Lifts the lock that OnSearchButton set. On the buying page, BuildFilterPanel then decides
  // again from the filter.
  MarketEnable(searchButton_, true);
  const IntrusivePtr<MarketPage>& purchases = GameClient::Instance().GetMarketNews();
  const bool show = purchases && !purchases->listings.empty();
  if (const IntrusivePtr<GUIComponent>& tab = tabs_[kPurchasePage]) {
    // Taken before SetVisible, so the effect plays only when the tab turns from hidden to shown
    // and not on every refresh.
    const bool appears = show && !tab->IsVisible();
    tab->SetVisible(show);
    if (appears) {
      if (const IntrusivePtr<SceneNode> effect =
              SceneRepository::Instance().CreateNode(kMarketSheetEffect, 0)) {
        effect->SetLayer(kMarketSheetLayer, true);
        Vector3f at = tab->GetWorldPosition();
        at.z -= 10.0f;
        effect->SetPosition(at, true);
        effect->SetStartDelay(0, false);
        NodeGraphRegistry::Get().Register(effect.get(), true, true);
      } else {
        LogLine(LogLevel::Warning) << "MarketScreen::Refresh: no node " << kMarketSheetEffect;
      }
    }
  }
  // Comes after the tab was shown or hidden: if the purchase page is open and its tab has just
  // gone, SelectPage moves on to the next visible page.
  SelectPage(MarketStateOf().currentPage);
}

void MarketScreen::ProcessInput() {
  GUIScreen::ProcessInput();
  if (!IsLoaded()) return;
  MarketScreenState& state = MarketStateOf();
  const int64_t now = MarketTimerMs();
  // BuildOwnItems stores the time of each rebuild, so this is true about once a minute and not in
  // every frame.
  if (state.currentPage == kPurchasePage && now - purchaseListTime_ > kMarketPurchaseRebuildMs)
    BuildOwnItems();
  const IntrusivePtr<MarketPage>& purchases = GameClient::Instance().GetMarketNews();
  MarketBlinkFacts blink;
  blink.now = now;
  blink.lastBlink = state.lastBlink;
  blink.currentPage = state.currentPage;
  blink.tabVisible = IsTabVisible(kPurchasePage);
  // Only a won purchase makes the tab blink; running bids alone don't.
  blink.hasWon = purchases && purchases->FindFirstWon();
  if (ShouldBlinkMarketTab(blink)) {
    state.lastBlink = now;
    // The tab can be dereferenced here, because the blink rule requires it to be visible and
    // IsTabVisible is false for a null tab.
    FlashPurchaseTab(*tabs_[kPurchasePage]);
  }
  // The key test stands first so that it runs in every frame and its latch stays current. Behind
  // the Ctrl test it would be skipped whenever Ctrl is up.
  if (CheckKeyPress(kMarketTabKey, state.tabLatch) && Sample().ctrl) {
    const std::array<bool, kMarketPageCount> visible = {IsTabVisible(0), IsTabVisible(1), IsTabVisible(2)};
    // Shift reverses the direction. The step skips hidden tabs, so an absent purchase page is
    // passed over.
    SelectPage(MarketStepPage(state.currentPage, Sample().shift, visible));
  }
}

void MarketScreen::FlashPurchaseTab(const GUIComponent& tab) {
  const IntrusivePtr<KeyframeNode>& parent = tab.GetNode();
  if (!parent) return;
  auto flash = MakeIntrusive<SceneNode>();
  // Sharing the tab's timer keeps the flash on the same clock as its parent, which the lifetime
  // and the keyframe below depend on.
  flash->SetTimer(parent->GetTimer(), true, true);
  flash->SetVisualProperties(
      VisualProperties(static_cast<float>(tab.GetWidth()), kMarketFlashHeight, -1.0f, -1.0f));
  flash->SetColor(kMarketFlashColour);
  flash->SetPositionXYZ(2.0f, -1.0f, -1.0f);
  flash->SetLayer(tab.GetLayer(), true);
  flash->SetLifetime(kMarketFlashMs);
  // The fade ends exactly when the lifetime does, after 500 ms, so the node is invisible by the
  // time it expires. Changing only one of the two times would make it vanish abruptly or linger.
  auto fade = MakeIntrusive<Keyframe>(flash->Now() + kMarketFlashMs);
  fade->SetColor(kMarketFlashFaded);
  flash->AddKeyframe(fade);
  // As a child of the tab's node, the flash moves along with the tab.
  parent->AddChild(flash);
}

// --- Lists ---

void MarketScreen::BuildBuyList() {
  // Callers needn't check the page: on another page nothing is done, and SelectPage builds the
  // list when the player returns.
  if (!IsLoaded() || MarketStateOf().currentPage != kBuyPage) return;
  GameClient& client = GameClient::Instance();
  if (buyGrid_) {
    std::vector<IntrusivePtr<GUIGridItem>> cells;
    for (const IntrusivePtr<MarketItem>& listing :
         MarketSorted(client.GetMarketPage(), MarketStateOf().buySortMode)) {
      auto [root, cell] = MarketCell(*listing->stuff, 0.0f);
      MarketAddChild(
          root, MarketTextNode(MarketBuyCellPrice(*listing), listing->auction ? kMarketYellow : kMarketWhite,
                               65.0f, 15.0f, -1.0f, 2, 0));
      // An own listing shows the tick even when it is an auction, so the own mark takes
      // precedence.
      const std::string_view mark =
          client.IsOnMarket(listing->stuff->id) ? "btn_ok" : (listing->auction ? "auction" : "");
      MarketAddChild(root, MarketIconNode(mark, -50.0f, -20.0f, -1.0f));
      cells.push_back(cell);
    }
    // The selection is kept by item, so a new sort order or result doesn't lose the listing being
    // looked at.
    MarketFillGrid(*buyGrid_, std::move(cells), true);
  }
  BuildFilterPanel();
  BuildNavPanel();
  // Runs last because it reads the selection the grid has just restored. Passing true also puts
  // the least valid bid into the offer box.
  BuildItemInfo(true);
}

// Fills both grids of the selling page: artifacts in storage on one side, own listings on the
// other.
void MarketScreen::BuildSellList() {
  if (!IsLoaded() || MarketStateOf().currentPage != kSellPage) return;
  GameClient& client = GameClient::Instance();
  if (storageGrid_) {
    std::vector<IntrusivePtr<GUIGridItem>> cells;
    if (const IntrusivePtr<GameContainer>& storage = client.GetStorage()) {
      for (const IntrusivePtr<Stuff>& item : storage->GetItems()) {
        // An item already on the market is left out here, so it can't be offered for sale a second
        // time.
        if (!item || !IsArtifactStuff(item) || client.IsOnMarket(item->id)) continue;
        cells.push_back(MarketCell(*item, 0.0f).second);
      }
    }
    MarketFillGrid(*storageGrid_, std::move(cells), false);
  }
  if (sellGrid_) {
    std::vector<IntrusivePtr<GUIGridItem>> cells;
    for (const IntrusivePtr<MarketItem>& listing :
         MarketSorted(client.GetOwnMarketLots(), kMarketOwnSortMode)) {
      auto [root, cell] = MarketCell(*listing->stuff, -45.0f);
      const std::u16string price = MarketTwoLinePrice(listing->price, listing->bid, kMarketGridGrey);
      MarketAddChild(root, MarketTextNode(price, kMarketYellow, 105.0f, -30.0f, -1.0f, 2, 0));
      if (listing->auction) MarketAddChild(root, MarketIconNode("auction", 86.0f, 19.0f, -1.0f));
      // The same condition, reversed, enables the remove button in BuildSellItemInfo: a listing
      // marked as awaiting can't be withdrawn. Keep the two in step.
      if (listing->bid != 0 || listing->state != 0) {
        MarketAddChild(root, MarketTextNode(Localize(u"$hierarchy.market.awaiting"), kMarketYellow, 0.0f,
                                            30.0f, -1.0f, 1, 2));
      }
      cells.push_back(cell);
    }
    MarketFillGrid(*sellGrid_, std::move(cells), false);
  }
  // Both grids were filled without keeping a selection, so the detail frame must go back to its
  // empty state as well.
  ResetSellFrame();
}

void MarketScreen::BuildOwnItems() {
  if (!IsLoaded() || MarketStateOf().currentPage != kPurchasePage) return;
  // Stored at the start of each rebuild, whatever caused it; the one-minute wait in ProcessInput
  // counts from here.
  purchaseListTime_ = MarketTimerMs();
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<MarketPage>& result = client.GetMarketPage();
  const IntrusivePtr<MarketPage>& purchases = client.GetMarketNews();
  // The rule is true only with a result and at least one purchase, so both pointers can be used
  // inside the branch.
  if (ShouldMergeMarketPurchases(result != nullptr, purchases ? purchases->listings.size() : 0)) {
    bool merged = false;
    for (const IntrusivePtr<MarketItem>& bought : purchases->listings) {
      if (!bought || !bought->stuff) continue;
      if (const IntrusivePtr<MarketItem> shown = result->FindItemByStuffId(bought->stuff->id)) {
        // The result's listing is changed in place, so the search list shows the newer price and
        // deal when it is next built.
        CopyMarketInfo(*bought, *shown);
        merged = true;
      }
    }
    if (merged) BuildBuyList();
  }
  if (payGrid_) {
    std::vector<IntrusivePtr<GUIGridItem>> cells;
    for (const IntrusivePtr<MarketItem>& listing : MarketSorted(purchases, kMarketPurchaseSortMode)) {
      auto [root, cell] = MarketCell(*listing->stuff, -55.0f);
      MarketAddChild(
          root, MarketTextNode(MarketPurchasePrice(*listing), kMarketYellow, 120.0f, -32.0f, -1.0f, 2, 0));
      MarketAddChild(root, MarketIconNode(MarketPurchaseMark(*listing), 105.0f, 17.0f, -1.0f));
      cells.push_back(cell);
    }
    // The selection has to be kept here: this list is also rebuilt by the timer while the player
    // may be reading a purchase.
    MarketFillGrid(*payGrid_, std::move(cells), true);
  }
  BuildPayPanel();
}

// --- Filter and paging ---

void MarketScreen::BuildFilterPanel() {
  if (!IsLoaded()) return;
  MarketScreenState& state = MarketStateOf();
  MarketFilter& filter = state.filter;
  // The tab widget leads and the shared value follows it; an index other than 1 counts as the
  // public tab. Without the widget the remembered value stays.
  if (filterTab_) state.filterTab = filterTab_->GetSelectedIndex() == 1 ? 1 : 0;
  MarketShow(filterPanels_[0], state.filterTab == 0);
  MarketShow(filterPanels_[1], state.filterTab == 1);
  // Search line and button check both depend on this flag, so it must be set before the button is
  // enabled below.
  filter.byPassword = state.filterTab == 1;
  const IntrusivePtr<GUIComponent>& filters = filterPanels_[0];
  if (state.filterTab == 0 && filters) {
    for (int32_t i = 0; i < kMarketTypeCount; ++i) {
      // Type names count from 1 and bits from 0: type3 shows bit 2, which is 0x4.
      if (const IntrusivePtr<GUIComponent> type =
              filters->FindComponent("type" + std::to_string(i + 1), true))
        type->SetCaption(MarketTypeCaption(i, (filter.kind & (1 << i)) != 0));
    }
    if (const IntrusivePtr<GUIComponent> level = filters->FindComponent("filter_level", true))
      level->SetCaptionText(
          MarketBoundsCaption(u"$hierarchy.market.filter_level", filter.levelMin, filter.levelMax));
    if (const IntrusivePtr<GUIComponent> rank = filters->FindComponent("filter_rank", true))
      rank->SetCaptionText(
          MarketBoundsCaption(u"$hierarchy.market.filter_rank", filter.rankMin, filter.rankMax));
    if (const IntrusivePtr<GUIComponent> mod = filters->FindComponent("filter_mod", true)) {
      if (const IntrusivePtr<GUIComponent> value = mod->FindComponent("value", true))
        value->SetCaption(MarketCheckBox(filter.useModification));
      // The step buttons are hidden while the modification filter is off, since its number isn't
      // sent then.
      MarketShow(mod->FindComponent("incbutton1", true), filter.useModification);
      MarketShow(mod->FindComponent("decbutton1", true), filter.useModification);
      mod->SetCaptionText(MarketModificationCaption(filter));
    }
  }
  // Read only while the password tab is open, so the public tab leaves the stored password alone.
  if (state.filterTab == 1) filter.password = TrimMarketBlanks(MarketBoxText(filterPasswordEdit_));
  // Runs after the fields above are up to date, because the check reads the types or the password
  // from the filter.
  MarketEnable(searchButton_, IsMarketSearchEnabled(filter));
}

void MarketScreen::BuildNavPanel() {
  if (!IsLoaded()) return;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<MarketPage>& result = client.GetMarketPage();
  MarketShow(navPanel_, result != nullptr);
  if (!result || !navPanel_) return;
  for (const char* name : {"navprev", "navnext", "navapply"}) {
    // The three buttons share one handler, which tells them apart by the step in their tag.
    if (const IntrusivePtr<GUIComponent> button = navPanel_->FindComponent(name, true))
      button->SetHandler(kEventClick, &MarketScreen::OnNavApply);
  }
  if (const IntrusivePtr<GUIComponent> found = navPanel_->FindComponent("searchresult", true)) {
    found->SetCaptionText(FormatText(
        Localize(u"$hierarchy.market.found"),
        {result->found, result->foundExtra, client.GetMarketFirstRow(), client.GetMarketLastRow()}));
  }
  // The page belongs to the result's own filter, not to the one being edited, so changing the
  // filter doesn't alter the page shown.
  const int32_t page = result->filter ? result->filter->page : 0;
  const MarketNavState nav = PlanMarketNav(result->found, page);
  // Kept for OnNavApply, which needs the limit when the next step is clicked.
  pageCount_ = nav.pageCount;
  const IntrusivePtr<GUIComponent> label = navPanel_->FindComponent("searchpage", true);
  // Pages count from 0 inside and from 1 on screen. The saturating addition keeps an extreme page
  // number from overflowing.
  if (label) label->SetCaptionText(FormatText(u"%d / %d", {SaturatingAdd(page, 1), nav.pageCount}));
  const IntrusivePtr<GUIComponent> prev = navPanel_->FindComponent("navprev", true);
  const IntrusivePtr<GUIComponent> next = navPanel_->FindComponent("navnext", true);
  MarketEnable(next, nav.nextEnabled);
  MarketEnable(prev, nav.prevEnabled);
  MarketShow(prev, nav.stepsVisible);
  MarketShow(next, nav.stepsVisible);
  MarketShow(label, nav.stepsVisible);
}

void MarketScreen::SendShow(const MarketFilter* filter) {
  // Null means the shared filter. OnNavApply passes the result's filter instead, so turning pages
  // repeats the search that was made even if the player has changed the settings since.
  const MarketFilter copy = filter != nullptr ? *filter : MarketStateOf().filter;
  const std::optional<std::u16string> line = MarketShowLine(copy);
  if (!line) {
    LogLine(LogLevel::Warning) << "MarketScreen::SendShow: the search password is refused";
    return;
  }
  MarketSend(line);
}

// --- Panels ---

IntrusivePtr<MarketItem> MarketScreen::SelectedBuyListing() const {
  // Looked up afresh by item id at each call, so it is null once the listing has left the result.
  return MarketFind(GameClient::Instance().GetMarketPage(), SelectedKey(buyGrid_));
}

// The buyer's counterpart for the purchase list, with the same null result when nothing fits.
IntrusivePtr<MarketItem> MarketScreen::SelectedPurchase() const {
  return MarketFind(GameClient::Instance().GetMarketNews(), SelectedKey(payGrid_));
}

IntrusivePtr<Stuff> MarketScreen::SelectedStorageItem() const {
  const std::optional<int64_t> key = SelectedKey(storageGrid_);
  const IntrusivePtr<GameContainer>& storage = GameClient::Instance().GetStorage();
  // Null when nothing is selected, when there is no storage, or when the lookup finds no such
  // item.
  return key && storage ? storage->FindById(*key) : nullptr;
}

// Turns a grid's selection into an item id; none for an absent grid or an empty selection.
// Handlers use it alone when they need only the id.
std::optional<int64_t> MarketScreen::SelectedKey(const IntrusivePtr<GUIGrid>& grid) {
  if (!grid) return std::nullopt;
  const IntrusivePtr<GUIGridItem> item = grid->GetItem(grid->GetSelectedIndex());
  if (!item) return std::nullopt;
  return item->GetValue();
}

void MarketScreen::BuildItemInfo(bool resetOffer) {
  if (!IsLoaded() || !listingPanel_) return;
  // Hidden first, so every early return below leaves no details of an earlier selection on screen.
  MarketShow(listingPanel_, false);
  const IntrusivePtr<MarketItem> listing = SelectedBuyListing();
  if (!listing) return;
  GameClient& client = GameClient::Instance();
  const bool own = client.IsOnMarket(listing->stuff->id);
  MarketShow(listingPanel_, true);
  if (const IntrusivePtr<GUIComponent> price = listingPanel_->FindComponent("buyprice", true))
    price->SetCaptionText(MarketTwoLinePrice(listing->price, listing->bid, kMarketPanelGrey));
  // Skipped when the player is typing: OnOfferPriceChange passes false, as filling the box here
  // would overwrite the input.
  if (resetOffer && listing->auction && offerEdit_) {
    offerEdit_->SetText(WidenString(std::to_string(MarketOfferThreshold(listing->price, listing->bid))));
  }
  MarketListingFacts facts;
  facts.own = own;
  if (const IntrusivePtr<MarketPage>& purchases = client.GetMarketNews()) {
    if (const IntrusivePtr<MarketItem> bought = purchases->FindItemByStuffId(listing->stuff->id)) {
      // The deal time comes from the purchase list, not from the search result. It separates an
      // item already bought from one merely bid on.
      facts.inBuyerListings = true;
      facts.buyerWonTime = bought->wonTime;
    }
  }
  if (const Player* player = MarketPlayer())
    facts.money = static_cast<int64_t>(player->GetMoney(1)) + player->GetMoney(2);
  facts.tax = GameSettings::Instance().market_tax;
  const MarketListingError error = MarketListingErrorOf(facts);
  // Exactly one of error and info text is visible, and neither buying nor bidding is offered while
  // an error applies.
  const bool fine = error == MarketListingError::kNone;
  if (const IntrusivePtr<GUIComponent> text = listingPanel_->FindComponent("buyerror", true)) {
    text->SetCaption(std::u16string(MarketListingErrorKey(error)));
    text->SetVisible(!fine);
  }
  if (const IntrusivePtr<GUIComponent> info = listingPanel_->FindComponent("buyinfo", true)) {
    info->SetCaption(listing->auction ? u"$hierarchy.market.offerinfo" : u"$hierarchy.market.buyinfo");
    info->SetVisible(fine);
  }
  MarketShow(listingPanel_->FindComponent("buybutton", true), fine && !listing->auction);
  MarketShow(listingPanel_->FindComponent("offerpanel", true), fine && listing->auction);
  if (listing->auction) {
    // Read after the box may have been refilled above, so the button matches the number now shown.
    const int32_t value = ParseMarketNumber(MarketBoxText(offerEdit_));
    MarketEnable(listingPanel_->FindComponent("offerbutton", true),
                 IsMarketOfferEnough(value, listing->price, listing->bid));
  }
  if (const IntrusivePtr<GUIComponent> icon = listingPanel_->FindComponent("buyicon", true)) {
    const Stuff& item = *listing->stuff;
    icon->SetHintText(
        BuildStuffHint(item, nullptr, nullptr, MarketPlayerLevel(), client.GetStorage().get(), false, false));
    if (const IntrusivePtr<KeyframeNode>& node = icon->GetNode()) {
      // Each call adds a new icon and mark, so the old ones have to go first or they would pile
      // up.
      node->RemoveAllChildren();
      MarketAddChild(node, item.CreateIconNode(nullptr, MarketPlayerLevel(), kMarketIconFlags));
      MarketAddChild(
          node, MarketIconNode(own ? "btn_ok" : (listing->auction ? "auction" : ""), 147.0f, 20.0f, -1.0f));
    }
  }
}

void MarketScreen::ResetSellFrame() {
  if (!IsLoaded()) return;
  // The empty state both detail builders start from. Hiding both panels here ensures that the sale
  // form and the remove button of different items don't show together.
  MarketShow(sellPanel_, false);
  MarketShow(removePanel_, false);
  MarketShow(MarketChild(sellFrame_, "arttitle"), false);
  MarketShow(MarketChild(sellFrame_, "articon"), false);
  MarketShow(MarketChild(sellFrame_, "info"), true);
}

// Takes the frame as an argument because the selling page and the payment panel both contain
// components of these names.
void MarketScreen::ShowSellFrameItem(const GUIComponent& frame, const Stuff& item) {
  MarketShow(frame.FindComponent("info", true), false);
  if (const IntrusivePtr<GUIComponent> title = frame.FindComponent("arttitle", true)) {
    title->SetVisible(true);
    title->SetCaption(item.GetDisplayName(false));
    title->SetCaptionColor(item.GetNameColor(), true);
  }
  if (const IntrusivePtr<GUIComponent> icon = frame.FindComponent("articon", true)) {
    icon->SetVisible(true);
    icon->SetHintText(BuildStuffHint(item, nullptr, nullptr, MarketPlayerLevel(),
                                     GameClient::Instance().GetStorage().get(), false, false));
    if (const IntrusivePtr<KeyframeNode>& node = icon->GetNode()) {
      // Removes the picture of the item shown before, which would otherwise stay under the new
      // one.
      node->RemoveAllChildren();
      // On the panel's render layer, or the screen's ground covers it.
      if (IntrusivePtr<SceneNode> picture =
              item.CreateIconNode(nullptr, MarketPlayerLevel(), kMarketIconFlags)) {
        picture->SetLayer(node->GetLayer(), true);
        node->AddChild(picture);
      }
    }
  }
}

void MarketScreen::BuildOwnItemInfo() {
  ResetSellFrame();
  const IntrusivePtr<Stuff> item = SelectedStorageItem();
  if (!item || !sellFrame_) return;
  ShowSellFrameItem(*sellFrame_, *item);
  MarketShow(sellPanel_, true);
  // The choices come from the sale form and not from the item, so they carry over when another
  // item is selected.
  if (auctionBox_) auctionBox_->SetCaption(MarketCheckBox(sale_.auction != 0));
  if (passwordBox_) passwordBox_->SetCaption(MarketCheckBox(sale_.usePassword));
  if (passwordEdit_) passwordEdit_->SetVisible(sale_.usePassword);
}

void MarketScreen::BuildSellItemInfo() {
  ResetSellFrame();
  const IntrusivePtr<MarketItem> listing =
      MarketFind(GameClient::Instance().GetOwnMarketLots(), SelectedKey(sellGrid_));
  if (!listing || !sellFrame_ || !removePanel_) return;
  MarketShow(removePanel_, true);
  // A listing can be withdrawn only while it has no bid and its state is 0.
  MarketEnable(removeButton_, listing->bid == 0 && listing->state == 0);
  ShowSellFrameItem(*sellFrame_, *listing->stuff);
  if (const IntrusivePtr<GUIComponent> info = removePanel_->FindComponent("selliteminfo", true)) {
    info->SetCaptionText(
        MarketOwnListingInfo(*listing, MarketNow(), GameSettings::Instance().market_duration_selling));
  }
}

void MarketScreen::BuildPayPanel() {
  if (!IsLoaded() || !payPanel_) return;
  // As in the search panel, hiding first clears old details when no purchase is selected any more.
  MarketShow(payPanel_, false);
  const IntrusivePtr<MarketItem> listing = SelectedPurchase();
  if (!listing) return;
  MarketShow(payPanel_, true);
  ShowSellFrameItem(*payPanel_, *listing->stuff);
  const bool covered = listing->CoversCurrentPrice();
  if (const IntrusivePtr<GUIComponent> pay = payPanel_->FindComponent("paybutton", true)) {
    // One button serves two cases: taking the item when the money set aside covers the price, and
    // topping up when it doesn't. OnPayButton makes the same distinction.
    pay->SetCaption(covered ? u"$hierarchy.market.buy_takestuff" : u"$hierarchy.Screen.Shop.Recharge");
    pay->SetVisible(listing->wonTime > 0);
    const IntrusivePtr<GameContainer>& storage = GameClient::Instance().GetStorage();
    // Only taking the item needs a free place in storage; topping up is possible with a full one.
    pay->SetEnabled(!covered || (storage && storage->HasRoomFor(1)));
  }
  if (const IntrusivePtr<GUIComponent> info = payPanel_->FindComponent("buyiteminfo", true)) {
    info->SetCaptionText(
        MarketPurchaseInfo(*listing, MarketNow(), GameSettings::Instance().market_duration_auction_bidding));
  }
  // Needs both the player's debug flag and a deal, so ordinary players don't see the panel.
  MarketShow(payPanel_->FindComponent("debugpanel", true), debug_ && listing->wonTime != 0);
}

// --- Handlers ---

void MarketScreen::OnHelpButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  RunProgram(builtin::kMarketHelpPage);
}

void MarketScreen::OnPageTab(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // The tag is the page index the constructor stored.
  if (MarketScreen* screen = MarketScreenOf(sender))
    screen->SelectPage(static_cast<int32_t>(sender->GetTag()));
}

void MarketScreen::OnSortButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  MarketScreen* screen = MarketScreenOf(sender);
  if (screen == nullptr) return;
  // The layout's tag is used directly as the sort mode. An unknown number still sorts, by
  // prototype and id.
  MarketStateOf().buySortMode = static_cast<int32_t>(sender->GetTag());
  screen->BuildBuyList();
}

void MarketScreen::OnFilterStep(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  MarketScreen* screen = MarketScreenOf(sender);
  if (screen == nullptr) return;
  const GUIComponent* parent = sender->GetParent();
  // Without a parent the group is -1, which matches no filter group, so the click changes nothing.
  const int32_t group = parent != nullptr ? static_cast<int32_t>(parent->GetTag()) : -1;
  ApplyMarketFilterStep(MarketStateOf().filter, group, static_cast<int16_t>(sender->GetTag()));
  screen->BuildFilterPanel();
}

void MarketScreen::OnTypeRightClick(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  MarketScreen* screen = MarketScreenOf(sender);
  if (screen == nullptr) return;
  ApplyMarketTypeRightClick(MarketStateOf().filter, static_cast<int32_t>(sender->GetTag()));
  // Redrawing shows the new check marks and also updates the search button, which needs at least
  // one type.
  screen->BuildFilterPanel();
}

void MarketScreen::OnPasswordFilterChange(const IntrusivePtr<GUIEditBox>& box) {
  // Runs at each change of the text, which copies the trimmed password into the filter and checks
  // it for the search button.
  if (MarketScreen* screen = box ? MarketScreenOf(box->GetScreen()) : nullptr) screen->BuildFilterPanel();
}

void MarketScreen::OnFilterTabChange(const IntrusivePtr<GUITab>& strip, int32_t) {
  if (MarketScreen* screen = strip ? MarketScreenOf(strip->GetScreen()) : nullptr) screen->BuildFilterPanel();
}

void MarketScreen::OnSearchButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  MarketScreen* screen = MarketScreenOf(sender);
  if (screen == nullptr) return;
  // Prevents a second search while one is under way. Refresh enables the button again, and so can
  // a change of the filter.
  MarketEnable(screen->searchButton_, false);
  SendShow(nullptr);
}

void MarketScreen::OnNavApply(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  MarketScreen* screen = MarketScreenOf(sender);
  const IntrusivePtr<MarketPage>& result = GameClient::Instance().GetMarketPage();
  if (screen == nullptr || !result || !result->filter) return;
  const int32_t step = static_cast<int32_t>(sender->GetTag());
  const IntrusivePtr<GUIComponent> apply = MarketChild(screen->navPanel_, "navapply");
  // Step 0 is the apply button: it alone sends the search, using the page chosen by earlier steps.
  if (step == 0) {
    MarketShow(apply, false);
    SendShow(result->filter.get());
    return;
  }
  // Stepping only changes the page number here and shows the apply button. The player can pass
  // several pages and cause a single request.
  const std::optional<int32_t> target = MarketNavTarget(result->filter->page, step, screen->pageCount_);
  if (!target) return;
  MarketShow(apply, true);
  // Written into the result's own filter, which BuildNavPanel displays and the apply step sends.
  result->filter->page = *target;
  screen->BuildNavPanel();
}

void MarketScreen::OnBuyButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  MarketScreen* screen = MarketScreenOf(sender);
  const IntrusivePtr<MarketItem> listing = screen != nullptr ? screen->SelectedBuyListing() : nullptr;
  // Own listings are refused here as well, independent of whether the button was visible.
  if (!listing || GameClient::Instance().IsOnMarket(listing->stuff->id)) return;
  MarketSend(TextCommands::MarketBuy(listing->stuff->id));
}

void MarketScreen::OnOfferButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  MarketScreen* screen = MarketScreenOf(sender);
  const IntrusivePtr<MarketItem> listing = screen != nullptr ? screen->SelectedBuyListing() : nullptr;
  if (!listing || !listing->auction) return;
  const int32_t value = ParseMarketNumber(MarketBoxText(screen->offerEdit_));
  // Checked again at the click, since the price or bid may have changed after the button was last
  // enabled.
  if (!IsMarketOfferEnough(value, listing->price, listing->bid)) return;
  MarketSend(TextCommands::MarketOffer(listing->stuff->id, value));
  // Blocks a repeated offer until BuildItemInfo next decides on the button.
  MarketEnable(sender, false);
}

void MarketScreen::OnOfferPriceChange(const IntrusivePtr<GUIEditBox>& box) {
  if (MarketScreen* screen = box ? MarketScreenOf(box->GetScreen()) : nullptr) screen->BuildItemInfo(false);
}

void MarketScreen::OnSellQuery(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  MarketScreen* screen = MarketScreenOf(sender);
  if (screen == nullptr) return;
  MarketSaleForm& sale = screen->sale_;
  // The item is stored in the form because the answer to the question arrives later; the sale then
  // concerns the item asked about, even if the selection has changed.
  sale.item = screen->SelectedStorageItem();
  if (!sale.item) return;
  sale.price = ParseMarketNumber(MarketBoxText(screen->priceEdit_));
  // With the option off, text left in the hidden box is ignored and the item is sold without a
  // password.
  sale.password =
      sale.usePassword ? TrimMarketBlanks(MarketBoxText(screen->passwordEdit_)) : std::u16string();
  // All problems are shown in one message, and the question appears only when there are none.
  const std::vector<std::u16string_view> errors =
      MarketSaleErrors(MarketHasTicket(), sale.price, sale.password);
  if (!errors.empty()) {
    std::u16string text = Localize(u"$hierarchy.market.sellerror");
    for (const std::u16string_view key : errors) text += Localize(key);
    // A rejected attempt leaves no password in the form; the next one reads the box again.
    sale.password.clear();
    ShowInfoPopup(text);
    return;
  }
  ShowQuestionPopup(MarketSaleQuestion(sale), kName, &MarketScreen::OnSellButton);
}

void MarketScreen::OnSellButton(const IntrusivePtr<GUIScreen>& screen) {
  MarketScreen* market = MarketScreenOf(screen.get());
  // The popup hands back a screen, which may not be a market screen or may hold no item; nothing
  // is sent then.
  if (market == nullptr || !market->sale_.item) return;
  const MarketSaleForm& sale = market->sale_;
  const std::optional<std::u16string> line =
      TextCommands::MarketPut(sale.item->id, sale.price, sale.auction, sale.password);
  if (!line) {
    LogLine(LogLevel::Warning) << "MarketScreen::OnSellButton: the sale password is refused";
    return;
  }
  MarketSend(line);
}

void MarketScreen::OnRemoveQuery(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  MarketScreen* screen = MarketScreenOf(sender);
  // Asks only when a listing is selected. The command itself is sent by OnGetButton after the
  // player confirms.
  if (screen == nullptr || !SelectedKey(screen->sellGrid_)) return;
  ShowQuestionPopup(Localize(u"$hierarchy.market.wantremovesell"), kName, &MarketScreen::OnGetButton);
}

void MarketScreen::OnGetButton(const IntrusivePtr<GUIScreen>& screen) {
  MarketScreen* market = MarketScreenOf(screen.get());
  // The selection is read again after the confirmation, so a listing that has since gone from the
  // grid isn't requested.
  const std::optional<int64_t> key = market != nullptr ? SelectedKey(market->sellGrid_) : std::nullopt;
  if (key) MarketSend(TextCommands::MarketGet(*key));
}

void MarketScreen::OnAuctionToggle(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  MarketScreen* screen = MarketScreenOf(sender);
  if (screen == nullptr) return;
  // Kept as 0 or 1 and not as a bool, since the number is passed on to the sale command as it is.
  screen->sale_.auction = screen->sale_.auction != 0 ? 0 : 1;
  screen->BuildOwnItemInfo();
}

void MarketScreen::OnPasswordToggle(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  MarketScreen* screen = MarketScreenOf(sender);
  if (screen == nullptr) return;
  // Rebuilding the panel shows the check mark and reveals or hides the password box to match.
  screen->sale_.usePassword = !screen->sale_.usePassword;
  screen->BuildOwnItemInfo();
}

void MarketScreen::OnPayButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  MarketScreen* screen = MarketScreenOf(sender);
  if (screen == nullptr) return;
  const Player* player = MarketPlayer();
  // The lock is tested before anything else, so it stops both taking an item and topping up.
  if (player != nullptr && (player->flags & kMarketShopLockFlag) != 0) {
    ShowInfoPopup(Localize(u"$hierarchy.Screen.Main.ShopLocked"));
    return;
  }
  const IntrusivePtr<MarketItem> listing = screen->SelectedPurchase();
  if (!listing) return;
  // Disabled before either path, so a double click can't pay twice or open two pages.
  // BuildPayPanel sets the button again.
  MarketEnable(sender, false);
  // Covered purchases are settled by a command; the others open the payment address with the
  // item's id filled in.
  if (listing->CoversCurrentPrice()) {
    MarketSend(TextCommands::MarketPay(listing->stuff->id));
    return;
  }
  // The address carries the web hash: it is never logged.
  const std::string address =
      FillMarketPaymentUrl(GameClient::Instance().GetShopAddresses().market, listing->stuff->id);
  // An empty address means there is nothing to open, so no program is started.
  if (!address.empty()) RunProgram(address);
}

void MarketScreen::OnDiscardButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  MarketScreen* screen = MarketScreenOf(sender);
  // Asks first, as giving up a purchase goes out as a command; OnRejectButton sends it after the
  // confirmation.
  if (screen == nullptr || !SelectedKey(screen->payGrid_)) return;
  ShowQuestionPopup(Localize(u"$hierarchy.market.wantbuydiscard"), kName, &MarketScreen::OnRejectButton);
}

void MarketScreen::OnRejectButton(const IntrusivePtr<GUIScreen>& screen) {
  MarketScreen* market = MarketScreenOf(screen.get());
  // Like the removal of a sale, this uses the purchase selected when the answer comes.
  const std::optional<int64_t> key = market != nullptr ? SelectedKey(market->payGrid_) : std::nullopt;
  if (key) MarketSend(TextCommands::MarketReject(*key));
}

void MarketScreen::OnDebugPayButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  MarketScreen* screen = MarketScreenOf(sender);
  // Tests the flag itself and doesn't rely on the panel being hidden.
  if (screen == nullptr || !screen->debug_) return;
  const IntrusivePtr<MarketItem> listing = screen->SelectedPurchase();
  const IntrusivePtr<GUIEditBox> box = MarketWidget<GUIEditBox>(*screen, "debugamount");
  if (!listing || !box) return;
  const std::optional<std::u16string> line =
      TextCommands::MarketDebugPay(listing->stuff->id, ParseMarketNumber(MarketBoxText(box)));
  // The box is cleared only once a command exists, so refused input stays there to be corrected.
  if (!line) return;
  box->Clear();
  MarketSend(line);
}

void MarketScreen::OnStorageGridChange(const IntrusivePtr<GUIGrid>& grid, int32_t) {
  // Storage and own listings share one detail frame, so a selection here replaces what the other
  // grid showed.
  if (MarketScreen* screen = grid ? MarketScreenOf(grid->GetScreen()) : nullptr) screen->BuildOwnItemInfo();
}

void MarketScreen::OnSellGridChange(const IntrusivePtr<GUIGrid>& grid, int32_t) {
  // Replaces the sale form with the removal panel for the selected listing.
  if (MarketScreen* screen = grid ? MarketScreenOf(grid->GetScreen()) : nullptr) screen->BuildSellItemInfo();
}

void MarketScreen::OnBuyGridChange(const IntrusivePtr<GUIGrid>& grid, int32_t) {
  // Passing true puts the new listing's least bid into the offer box; an amount typed for another
  // listing isn't carried over.
  if (MarketScreen* screen = grid ? MarketScreenOf(grid->GetScreen()) : nullptr) screen->BuildItemInfo(true);
}

void MarketScreen::OnPayListChange(const IntrusivePtr<GUIGrid>& grid, int32_t) {
  // Only the panel is rebuilt; the list and its one-minute timer stay as they are.
  if (MarketScreen* screen = grid ? MarketScreenOf(grid->GetScreen()) : nullptr) screen->BuildPayPanel();
}

}  // namespace qlx
