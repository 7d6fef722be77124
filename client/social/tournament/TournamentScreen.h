#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/social/tournament/BracketLayout.h"
#include "client/social/tournament/TournamentModel.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GUIComponent;
class GUIEditBox;
class GUIGrid;
class GUIScrollBar;
class Match;
class Tournament;

// The game server's tournament: the competitor list on the first page, the bracket of rounds and matches
// on the second, and for moderators the next-round button and the match result panel. Every action is a
// chat command; the screen changes no tournament data.
class TournamentScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "TournamentScreen";
  static constexpr const char* kLayout = "/-gui/tournamentscreen.xml";
  static constexpr int32_t kTagRound = BracketLayout::kTagRound;

  explicit TournamentScreen(const std::string& layout = kLayout);
  ~TournamentScreen() override;

  // A screen whose layout did not load closes at its first update.
  void Update() override;
  // After the input pass: Ctrl+Tab steps the pages, then the bracket's drag and wheel.
  void ProcessInput() override;

  // Refresh from the game client's tournament; nothing without one.
  void SetTournament();
  void SelectPage(int32_t page);
  void BuildCompetitorList();
  std::u16string CompetitorStatusText(const CompetitorItem& item) const;
  // Opens the panel on a match of the last round (index >= 0) or closes it (-1).
  void SelectMatch(int32_t index);
  void RefreshResultSwitches();
  void Search(std::string_view text);
  void FindNext();

  void BuildBracket();
  // Clamps the tree into the view and stores its position; with updateScrollBar the bar follows.
  void ScrollTree(bool updateScrollBar);
  // Hides the marker, then brings the match's frame into the view and marks it.
  void ShowMatch(int32_t round, int32_t match);
  // Asks for the drag cursor while dragging.
  void SetDragging(bool dragging);
  bool IsDragging() const { return dragging_; }

  // Handlers.
  static void OnCloseButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnNextButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnResultSwitch(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnMatchApply(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnMatchCancel(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnTab(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnListDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnSearchChange(const IntrusivePtr<GUIEditBox>& box);
  static void OnFindNext(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnScrollBar(const IntrusivePtr<GUIScrollBar>& bar);
  static void OnMatchDoubleClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

  // The state that outlives the screens.
  static int32_t GetPage();
  static int32_t GetSelectedMatchIndex();
  static const Match& GetEditedMatch();
  static Vector2<int32_t> GetSavedTreePosition();
  static int32_t GetSavedScrollOffset();
  static int32_t GetSavedSelectedRow();
  static void ResetStateForTest();

  const CompetitorItemSet& GetItems() const { return items_; }
  const IntrusivePtr<GUIGrid>& GetGrid() const { return grid_; }
  const IntrusivePtr<GUIScrollBar>& GetScrollBar() const { return scrollBar_; }
  const IntrusivePtr<GUIComponent>& GetTreeRoot() const { return treeRoot_; }
  const IntrusivePtr<GUIComponent>& GetMarker() const { return marker_; }
  const BracketGeometry& GetGeometry() const { return geometry_; }
  bool IsModerator() const { return moderator_; }
  int16_t GetFoundCompetitor() const { return foundCompetitor_; }
  int32_t GetFoundRound() const { return foundRound_; }
  int32_t GetFoundMatch() const { return foundMatch_; }

 private:
  IntrusivePtr<GUIComponent> BuildMatchFrame(const BracketMatchFrame& frame);
  IntrusivePtr<GUIComponent> BuildTimeFrame(const BracketHeader& header);
  IntrusivePtr<GUIComponent> BuildPlaceFrame(const BracketPlaceBox& box);
  void BuildMarker();
  void StoreListPosition();
  void StepPages(int32_t direction);
  bool IsTabShown(int32_t tab) const;
  IntrusivePtr<GUIComponent> FindFrame(int32_t tag) const;
  const std::string& OwnNick() const;

  int16_t foundCompetitor_ = -1;
  int32_t foundRound_ = -1;
  int32_t foundMatch_ = -1;
  IntrusivePtr<GUIComponent> treeHeadRoot_;
  IntrusivePtr<GUIComponent> treeRoot_;
  std::array<IntrusivePtr<GUIComponent>, 2> tabs_;
  std::array<IntrusivePtr<GUIComponent>, 2> pages_;
  IntrusivePtr<GUIComponent> marker_;
  IntrusivePtr<GUIGrid> grid_;
  IntrusivePtr<GUIScrollBar> scrollBar_;
  IntrusivePtr<GUIComponent> nextButton_;
  bool moderator_ = false;
  bool built_ = false;
  IntrusivePtr<GUIComponent> matchPanel_;
  std::array<IntrusivePtr<GUIComponent>, 2> names_;
  // Per side, entries 1..4 hold the switches.
  std::array<std::array<IntrusivePtr<GUIComponent>, 5>, 2> switches_;
  IntrusivePtr<GUIComponent> applyButton_;
  IntrusivePtr<GUIComponent> cancelButton_;
  BracketGeometry geometry_;
  CompetitorItemSet items_;
  Vector2<int32_t> mouse_;
  bool dragging_ = false;
  bool closeLogged_ = false;
};

}  // namespace qlx
