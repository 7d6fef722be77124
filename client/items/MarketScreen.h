#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GUIComponent;
class GUIEditBox;
class GUIGrid;
class GUITab;
class MarketFilter;
class MarketItem;
class Stuff;

// The item being put up on the market: set by each sale check, flags by the check boxes.
struct MarketSaleForm {
  IntrusivePtr<Stuff> item;
  int32_t price = 0;
  int32_t auction = 0;
  bool usePassword = false;
  std::u16string password;
};

// The market: the search result with its filter and paging (page 0), the storage items to put up and the
// own listings (page 1), and the won or bought listings with their payment (page 2). It holds no market
// data: it draws the game client's pages and sends the market's text commands.
class MarketScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "MarketScreen";
  static constexpr const char* kLayout = "/-gui/marketscreen.xml";
  static constexpr int32_t kBuyPage = 0;
  static constexpr int32_t kSellPage = 1;
  static constexpr int32_t kPurchasePage = 2;

  // The layout is the market's own unless a test names another; without a layout nothing is bound.
  explicit MarketScreen(const std::string& layout = kLayout);
  ~MarketScreen() override;

  // After the input pass: the purchase list's minute rebuild, the purchase tab's blink and Ctrl+Tab.
  void ProcessInput() override;

  // The handlers of the market data call this while the screen is open.
  void Refresh();
  void SelectPage(int32_t page);
  // Each rebuilds its grid only while its page is shown.
  void BuildBuyList();
  void BuildSellList();
  void BuildOwnItems();

  void BuildFilterPanel();
  void BuildNavPanel();
  // A null filter sends the search filter.
  static void SendShow(const MarketFilter* filter);

  void BuildItemInfo(bool resetOffer);
  void ResetSellFrame();
  void BuildOwnItemInfo();
  void BuildSellItemInfo();
  void BuildPayPanel();

  // Handlers.
  static void OnHelpButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnPageTab(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnSortButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnFilterStep(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnTypeRightClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnPasswordFilterChange(const IntrusivePtr<GUIEditBox>& box);
  static void OnFilterTabChange(const IntrusivePtr<GUITab>& strip, int32_t index);
  static void OnSearchButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnNavApply(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnBuyButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnOfferButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnOfferPriceChange(const IntrusivePtr<GUIEditBox>& box);
  static void OnSellQuery(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnSellButton(const IntrusivePtr<GUIScreen>& screen);
  static void OnRemoveQuery(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnGetButton(const IntrusivePtr<GUIScreen>& screen);
  static void OnAuctionToggle(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnPasswordToggle(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnPayButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnDiscardButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnRejectButton(const IntrusivePtr<GUIScreen>& screen);
  static void OnDebugPayButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnStorageGridChange(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnSellGridChange(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnBuyGridChange(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnPayListChange(const IntrusivePtr<GUIGrid>& grid, int32_t index);

  // The values that outlive the screens.
  static int32_t GetCurrentPage();
  static int32_t GetBuySortMode();
  static int32_t GetFilterTab();
  static MarketFilter& MarketSearchFilter();
  static void ResetStateForTest();

  const IntrusivePtr<GUIGrid>& GetStorageGrid() const { return storageGrid_; }
  const IntrusivePtr<GUIGrid>& GetSellGrid() const { return sellGrid_; }
  const IntrusivePtr<GUIGrid>& GetBuyGrid() const { return buyGrid_; }
  const IntrusivePtr<GUIGrid>& GetPayGrid() const { return payGrid_; }
  const MarketSaleForm& GetSaleForm() const { return sale_; }
  int32_t GetPageCount() const { return pageCount_; }
  bool IsDebug() const { return debug_; }

 private:
  // Sets the title over the grid that fills the holder.
  void PlaceGridTitle(const std::string& title, const std::string& holder, const IntrusivePtr<GUIGrid>& grid);
  IntrusivePtr<GUIGrid> MakeGrid(const std::string& holder, int32_t columns, int32_t rows, float width,
                                 float height, void (*onChange)(const IntrusivePtr<GUIGrid>&, int32_t));
  bool IsTabVisible(int32_t page) const;
  // The key of the grid's selected cell, or none.
  static std::optional<int64_t> SelectedKey(const IntrusivePtr<GUIGrid>& grid);
  // The listing of the buy grid's selected cell in the search result, or null.
  IntrusivePtr<MarketItem> SelectedBuyListing() const;
  IntrusivePtr<MarketItem> SelectedPurchase() const;
  IntrusivePtr<Stuff> SelectedStorageItem() const;
  // Title and icon of the sell frame for the item.
  void ShowSellFrameItem(const GUIComponent& frame, const Stuff& item);
  void FlashPurchaseTab(const GUIComponent& tab);

  std::array<IntrusivePtr<GUIComponent>, 3> tabs_;
  std::array<IntrusivePtr<GUIComponent>, 3> pages_;
  IntrusivePtr<GUIComponent> sellFrame_;
  IntrusivePtr<GUIComponent> sellPanel_;
  IntrusivePtr<GUIComponent> sellButton_;
  IntrusivePtr<GUIComponent> removePanel_;
  IntrusivePtr<GUIComponent> removeButton_;
  IntrusivePtr<GUIComponent> auctionBox_;
  IntrusivePtr<GUIComponent> passwordBox_;
  IntrusivePtr<GUIEditBox> priceEdit_;
  IntrusivePtr<GUIEditBox> passwordEdit_;
  IntrusivePtr<GUIEditBox> offerEdit_;
  IntrusivePtr<GUIEditBox> filterPasswordEdit_;
  std::array<IntrusivePtr<GUIComponent>, 2> filterPanels_;
  IntrusivePtr<GUIComponent> searchButton_;
  IntrusivePtr<GUIComponent> listingPanel_;
  IntrusivePtr<GUIComponent> navPanel_;
  IntrusivePtr<GUIComponent> payPanel_;
  IntrusivePtr<GUIGrid> storageGrid_;
  IntrusivePtr<GUIGrid> sellGrid_;
  IntrusivePtr<GUIGrid> buyGrid_;
  IntrusivePtr<GUIGrid> payGrid_;
  IntrusivePtr<GUITab> filterTab_;
  bool debug_ = false;
  MarketSaleForm sale_;
  int32_t pageCount_ = 1;
  int64_t purchaseListTime_ = 0;
};

}  // namespace qlx
