#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class ClanData;
class ClanDiplomacyTagBlock;
class GUIComponent;
class GUIGrid;
class GUIScrollBar;
class PlayerTag;
class PlayerTagBlock;
class PlayerTagSortedBlock;

// One clan of the game server: its information text and bonus features, its awards, its members as a
// list and as faces, the leaders' member tools and the clan's diplomacy. The server's clan information
// opens it or refills the open one.
class ClanInfoScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "ClanInfoScreen";
  static constexpr const char* kLayout = "/-gui/claninfoscreen.xml";
  static constexpr int32_t kStatusButtonCount = 8;
  static constexpr int32_t kDiplomacyButtonCount = 5;
  static constexpr int32_t kDeleteButtonTag = 8;

  // The layout is the clan screen's own unless a test names another.
  explicit ClanInfoScreen(const std::string& layout = kLayout);
  ~ClanInfoScreen() override;

  // A screen whose layout did not load closes at its first update.
  void Update() override;
  // After the input pass: the wheel scrolls the award list on the first page, Ctrl+Tab (with Shift:
  // backwards) steps through the visible pages.
  void ProcessInput() override;

  // Fills every page from the clan, its members and its relations.
  void SetClanData(const IntrusivePtr<ClanData>& clan, const IntrusivePtr<PlayerTagBlock>& members,
                   const IntrusivePtr<ClanDiplomacyTagBlock>& diplomacy);
  // Shows the page, or the next visible one; the tab sound plays on a change.
  void SelectPage(int32_t page);

  // The clan's information text; the lobby's clan page passes no stat lines.
  static std::u16string BuildClanInfoText(const IntrusivePtr<ClanData>& clan,
                                          const IntrusivePtr<PlayerTagSortedBlock>& members,
                                          bool withStatLines);
  // Fills the slots "icon0".."icon19" under the root with the clan's bonus features; false without either.
  static bool FillClanBonuses(const IntrusivePtr<GUIComponent>& root, const IntrusivePtr<ClanData>& clan);
  // The strip of awards of the last seven days; true when there are any.
  bool BuildAwardRows(const IntrusivePtr<GUIComponent>& root, const IntrusivePtr<ClanData>& clan);
  // The arranged award display, the slogan and its separator; nothing without a clan.
  void BuildAwardsPage();
  // Keeps the award list against the frame; with updateBar the bar follows.
  void ClampAwardList(bool updateBar);

  // The owner button, the tool panel and its buttons for the viewer and the selected member.
  void UpdateMemberTools();
  // The relations list, its counter and the panel; the own clan's page shows the live own block.
  void BuildDiplomacyPage();
  // The proposals towards the chosen clan; hidden without a clan, a right or an awake clan.
  void BuildDiplomacyPanel();
  // Opens the award arrangement on the shown clan.
  virtual void OpenAwardArrange();
  // The selected member, or null (none selected, or a row past the member block).
  IntrusivePtr<PlayerTag> SelectedMember() const;

  // Handlers.
  static void OnTabClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnStatusButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnOwnerButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnInfoEditButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnClanMessageButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnAwardArrangeButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnMemberWhois(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnDiplomacyButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnMemberDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnMemberSelected(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnDiplomacyDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnDiplomacySelected(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnAwardScroll(const IntrusivePtr<GUIScrollBar>& bar);
  // The yes callbacks of the action and proposal popups; they find the open screen again by name.
  static void SendClanCommand(const IntrusivePtr<GUIScreen>& popup);
  static void SendDiplomacy(const IntrusivePtr<GUIScreen>& popup);

  // The state that outlives the screens.
  static int32_t GetSelectedPage();
  static int32_t GetPendingClanAction();
  static int32_t GetPendingDiplomacyState();
  static int16_t GetDiplomacyTargetClan();
  static void ResetStateForTest();

  const IntrusivePtr<ClanData>& GetClan() const { return clan_; }
  const IntrusivePtr<PlayerTagSortedBlock>& GetMembers() const { return members_; }
  const IntrusivePtr<ClanDiplomacyTagBlock>& GetDiplomacy() const { return diplomacy_; }
  const IntrusivePtr<GUIGrid>& GetMemberGrid() const { return memberGrid_; }
  const IntrusivePtr<GUIGrid>& GetDiplomacyGrid() const { return diplomacyGrid_; }
  const IntrusivePtr<GUIScrollBar>& GetAwardScrollBar() const { return awardScrollBar_; }
  const IntrusivePtr<GUIComponent>& GetAwardList() const { return awardList_; }
  const std::vector<IntrusivePtr<GUIComponent>>& GetFaces() const { return faces_; }
  float GetAwardListHeight() const { return awardListHeight_; }
  bool IsAdmin() const { return isAdmin_; }
  bool IsMember() const { return isMember_; }
  bool IsDormant() const { return isDormant_; }
  int32_t GetViewerRole() const { return viewerRole_; }

 private:
  // Stretches the "backdrop" over the whole window when there is room around the screen, else hides it.
  void CoverTheWindow(bool roomAround);
  // Whether the panel still offers the proposal of that state to that clan: its target, shown and enabled.
  bool OffersDiplomacy(int16_t clan, int32_t state) const;
  void BuildMemberList();
  void AddMemberFace(const PlayerTag& member, int32_t index, const std::u16string& nickLine,
                     const std::u16string& hint, bool offline);
  void PlaceFaces();
  // The index of the first offline member in list order, or none.
  std::optional<int32_t> FirstOfflineMember() const;
  bool IsTabVisible(int32_t tab) const;
  IntrusivePtr<GUIComponent> FindInPage(int32_t page, const std::string& name) const;
  // The member a grid row stands for, or null.
  IntrusivePtr<PlayerTag> MemberAtRow(int32_t row) const;
  // Asks for a member's card and closes the screen; a bad nick is logged and does nothing.
  void AskMemberCard(const IntrusivePtr<PlayerTag>& member);

  IntrusivePtr<GUIComponent> toolPanel_;
  std::array<IntrusivePtr<GUIComponent>, kStatusButtonCount> statusButtons_;
  IntrusivePtr<GUIComponent> deleteButton_;
  IntrusivePtr<GUIComponent> ownerButton_;
  std::vector<IntrusivePtr<GUIComponent>> faces_;
  IntrusivePtr<GUIComponent> faceRoot_;
  IntrusivePtr<GUIComponent> infoEditButton_;
  IntrusivePtr<GUIComponent> messageButton_;
  IntrusivePtr<GUIComponent> diplomacyPanel_;
  std::array<IntrusivePtr<GUIComponent>, kDiplomacyButtonCount> diplomacyButtons_;
  IntrusivePtr<GUIScrollBar> awardScrollBar_;
  IntrusivePtr<GUIComponent> awardList_;
  float awardListHeight_ = 0.0f;
  Vector2f awardBoundsMin_;
  Vector2f awardBoundsMax_;
  IntrusivePtr<ClanData> clan_;
  IntrusivePtr<PlayerTagSortedBlock> members_;
  IntrusivePtr<ClanDiplomacyTagBlock> diplomacy_;
  IntrusivePtr<GUIGrid> memberGrid_;
  IntrusivePtr<GUIGrid> diplomacyGrid_;
  std::array<IntrusivePtr<GUIComponent>, 4> tabs_;
  std::array<IntrusivePtr<GUIComponent>, 4> pages_;
  bool isAdmin_ = false;
  bool isMember_ = false;
  bool isDormant_ = true;
  int32_t viewerRole_ = 0;
  // Found once at construction: the bonus slots' and the recent strip's roots, the slogan.
  IntrusivePtr<GUIComponent> bonusRoot_;
  IntrusivePtr<GUIComponent> awardRoot_;
  IntrusivePtr<GUIComponent> slogan_;
  bool closeLogged_ = false;
};

}  // namespace qlx
