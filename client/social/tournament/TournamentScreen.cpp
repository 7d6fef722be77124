/*
 * Shows the tournament as a competitor list and as a bracket that can be dragged, and lets a
 * moderator enter results. SetTournament adjusts the tabs and calls SelectPage, which rebuilds
 * both pages from the client's current tournament. Whatever moves the bracket (drag, wheel, scroll
 * bar or search) changes treeRoot_ and then calls ScrollTree, which clamps the position and keeps
 * the round headers in step. A double click on a match opens the result panel through SelectMatch
 * or asks for information on a player. The page, the list position, the bracket position and the
 * edited result live in file-level variables, so a later screen picks them up.
 */
#include "client/social/tournament/TournamentScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/net/GameClient.h"
#include "client/net/chat/ChatRequests.h"
#include "client/net/chat/SendSay.h"
#include "client/net/chat/TextCommands.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/input/CheckKeyPress.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/style/CaptionStyle.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/HierarchyNode.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/Competitor.h"
#include "game/model/Match.h"
#include "game/model/ModelTables.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/Tournament.h"

namespace qlx {

namespace {

// The state that outlives the screens.
int32_t tournamentPage = 0;
// StoreListPosition writes this pair and BuildCompetitorList applies it after refilling the grid.
int32_t savedScrollOffset = 0;
int32_t savedSelectedRow = 0;
// An index into the last round, -1 before the first selection. Closing the panel does not reset
// it, so code that uses it must also check that the panel is visible.
int32_t selectedMatchIndex = -1;
// A working copy of which just the scores are used, so the switches never change the tournament's
// own match.
Match editedMatch;
// The first bracket ever built hands this start value to InitialPosition. After that it holds the
// position ScrollTree last clamped.
Vector2i savedTreePosition{-100000, 100000};
bool rankingMode = false;
bool tabLatch = false;
// The last button state seen by ProcessInput, which compares it with the current one to detect a
// press or a release.
bool previousLeft = false;
Vector2i previousMouse{0, 0};

constexpr char kTourTabSound[] = "/sound/tabsheet_changed.ogg";
constexpr char kTourFrameSample[] = "/-gui/component/frametemplate2.xml";
constexpr char kTourBoxSample[] = "/-gui/component/frametemplate3.xml";
constexpr char kTourSlotSample[] = "/-gui/component/playerslot-empty.xml";
constexpr int32_t kTourLabelKind = 2;
constexpr int32_t kTourNextRoundAction = 3;
constexpr int32_t kTourRowFont = 0;
constexpr float kTourRowNickWidth = 200.0f;
constexpr float kTourFrameNickWidth = 170.0f;
constexpr float kTourTimeScale = 0.7f;
// A player slot's tile inside its match frame: its left edge 5 left of the slot's place, where the nick
// begins, and 185 wide, to the frame's inside edge.
constexpr float kTourSlotTileWidth = 185.0f;
constexpr float kTourSlotTilePivotX = 5.0f;
constexpr int32_t kTourAlignLeft = 1;
constexpr float kTourRowHeight = 17.0f;
constexpr uint32_t kTourWhite = 0xFFFFFFFFu;
constexpr uint32_t kTourShadow = 0xFF000000u;
constexpr uint32_t kTourTitleColour = 0xFFFFFF22u;
constexpr uint32_t kTourSelectorColour = 0xFF999999u;
constexpr int32_t kTourDragCursor = 2;
constexpr float kTourWheelStep = 68.0f;

TournamentScreen* TournamentScreenOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<TournamentScreen*>(sender->GetScreen()) : nullptr;
}

// The screen of a widget: its own, else its root component's.
TournamentScreen* TournamentScreenOfWidget(const GUIBaseObject* widget) {
  // The grid, scroll bar and edit box handlers deal in widgets rather than layout components, so
  // the root is tried when the widget has no screen of its own.
  if (!widget) return nullptr;
  GUIScreen* screen = widget->GetScreen();
  if (!screen && widget->GetRoot()) screen = widget->GetRoot()->GetScreen();
  return dynamic_cast<TournamentScreen*>(screen);
}

// The raw pointer does not keep the tournament alive. Use it within one call and do not store it.
const Tournament* CurrentTournament() { return GameClient::Instance().GetTournament().get(); }

bool SayTournamentLine(const std::u16string& line) {
  bool blocked = false;
  return SendSay(std::string(), line, blocked, true);
}

std::u16string NickMarkupOf(const Competitor* competitor, int32_t font, float width) {
  std::u16string markup;
  // A missing competitor or tag gives an empty caption, so callers may pass the result of a failed
  // lookup.
  if (competitor && competitor->tag) competitor->tag->BuildNickMarkup(markup, font, width, 0, 0);
  return markup;
}

// A component of its own without a node file: a label the frames hang their parts on.
IntrusivePtr<GUIComponent> MakeTourLabel(GUIComponent* parent, const std::string& name, uint32_t colour,
                                         bool shadow) {
  auto label = MakeIntrusive<GUIComponent>(parent, nullptr, kTourLabelKind);
  label->SetName(name);
  label->SetCursor(0);
  label->SetCaptionColor(colour, false);
  if (shadow) label->SetCaptionShadow(0, kTourShadow, false);
  return label;
}

// A nine-part frame from a copy of the sample, under the node.
void AddTourFrame(const IntrusivePtr<KeyframeNode>& node, const char* sample, uint32_t background, float left,
                  float top, float right, float bottom, float add1, float add2) {
  if (!node) return;
  auto frame = MakeIntrusive<SceneNode>();
  SceneRepository& repository = SceneRepository::Instance();
  repository.CreateFrame(repository.CreateNode(sample, 0), background, add1, add2, frame, left, top, right,
                         bottom);
  // The new frame takes over the node's layer, its children included, before it is attached.
  frame->SetLayer(node->GetLayer(), true);
  node->AddChild(frame);
}

// Colours the edges and corners of the frames under the node; a frame's background (the part without a
// texture) keeps its own shade, so the captions on it stay readable.
void ColourTourFrameBorder(const KeyframeNode& node, uint32_t colour) {
  // The loops go two levels down: first the frames hung under the node by AddTourFrame, then the
  // parts of each frame.
  for (const IntrusivePtr<HierarchyNode>& frame : node.ChildSnapshot()) {
    for (const IntrusivePtr<HierarchyNode>& part : frame->ChildSnapshot()) {
      auto* visual = dynamic_cast<VisualNode*>(part.get());
      if (visual != nullptr && visual->GetTexture()) visual->SetColorRecursive(colour, true);
    }
  }
}

}  // namespace

TournamentScreen::TournamentScreen(const std::string& layout) {
  SetName(kName);
  // After a failed load the members stay empty and Update closes the screen.
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "TournamentScreen::TournamentScreen: cannot load " << layout;
    return;
  }
  SetName(kName);
  const float width = ReferenceSize::Width();
  const float height = ReferenceSize::Height();
  SetHandler("okbutton", kEventClick, &TournamentScreen::OnCloseButton);
  SetHandler("cancelbutton", kEventClick, &TournamentScreen::OnCloseButton);
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  // The flag is read once, so a change of the player's rights shows only on a newly opened screen.
  moderator_ = player && (player->flags & TournamentModel::kModeratorFlag) != 0;
  if ((nextButton_ = GetComponent("nextbutton"))) {
    nextButton_->SetHandler(kEventClick, &TournamentScreen::OnNextButton);
    // Moderators alone see the button. Whether it can be pressed is decided later, in
    // SetTournament.
    nextButton_->SetVisible(moderator_);
    nextButton_->SetEnabled(false);
  }
  if ((matchPanel_ = GetComponent("matchpanel"))) matchPanel_->SetVisible(false);
  for (int32_t side = 0; side < 2; ++side) {
    const std::string prefix = "m" + std::to_string(side + 1);
    names_[static_cast<size_t>(side)] = GetComponent(prefix);
    for (int32_t j = 1; j <= 4; ++j) {
      const IntrusivePtr<GUIComponent> state = GetComponent(prefix + "state" + std::to_string(j));
      IntrusivePtr<GUIComponent> control = state ? state->FindComponent("switch", true) : nullptr;
      if (!control) continue;
      control->SetHandler(kEventClick, &TournamentScreen::OnResultSwitch);
      // Switch 3 gets tag 3 on side 0 and tag 13 on side 1, which ApplySwitch takes apart again.
      // The array is indexed by j from 1, so element 0 stays empty.
      control->SetTag(TournamentModel::SwitchTag(side, j));
      switches_[static_cast<size_t>(side)][static_cast<size_t>(j)] = control;
    }
  }
  if ((applyButton_ = GetComponent("match_applybtn")))
    applyButton_->SetHandler(kEventClick, &TournamentScreen::OnMatchApply);
  if ((cancelButton_ = GetComponent("match_cancelbtn")))
    cancelButton_->SetHandler(kEventClick, &TournamentScreen::OnMatchCancel);
  for (int32_t i = 0; i < 2; ++i) {
    const std::string number = std::to_string(i + 1);
    IntrusivePtr<GUIComponent>& tab = tabs_[static_cast<size_t>(i)];
    if ((tab = GetComponent("tab" + number))) {
      // The tag is the page number that OnTab passes on.
      tab->SetTag(i);
      tab->SetHandler(kEventClick, &TournamentScreen::OnTab);
    }
    pages_[static_cast<size_t>(i)] = GetComponent("page" + number);
  }
  if (const IntrusivePtr<GUIComponent>& list = pages_[0]) {
    // Adding 0.5 before floor rounds to the nearest row count: a height of 768 gives 618 / 17 =
    // 36.35, so 36 rows. A very low window still gets one row.
    const auto rows = static_cast<int32_t>(std::floor((height - 150.0f) / kTourRowHeight + 0.5f));
    grid_ = MakeIntrusive<GUIGrid>(*list, 1, std::max(rows, 1), width - 60.0f, kTourRowHeight);
    grid_->SetName("competitorlist");
    grid_->SetViewSize(grid_->GetWidth(), grid_->GetHeight());
    grid_->SetPosition(-10.0f, 0.0f, -10.0f);
    grid_->SetColor(0);
    grid_->SetMultiSelect(true);
    grid_->SetScreen(this);
    grid_->SetSelectorColor(kTourSelectorColour);
    grid_->SetCellSpacing(0, 0);
    grid_->SetItemCursors(0, 0);
    grid_->SetHandler(kEventDoubleClick, &TournamentScreen::OnListDoubleClick);
  }
  treeRoot_ = GetComponent("treeroot");
  treeHeadRoot_ = GetComponent("treeheadroot");
  geometry_ = BracketGeometry::ForReference(width, height);
  // The scroll bar's room is taken off the view only after the bar is placed.
  const Vector2f barMax{width / 2.0f - 10.0f, geometry_.viewMax.y};
  if (const IntrusivePtr<GUIComponent>& bracket = pages_[1]) {
    // The bar is as long as the view is high, and its centre is placed halfway between the view's
    // top and bottom.
    scrollBar_ = MakeIntrusive<GUIScrollBar>(*bracket, "scrollbar", true, barMax.y - geometry_.viewMin.y,
                                             &TournamentScreen::OnScrollBar);
    scrollBar_->SetPosition(barMax.x - 7.0f, (geometry_.viewMin.y + barMax.y) / 2.0f, -100.0f);
    // The bar is made in code, not by the layout, so it is given its screen here; OnScrollBar
    // finds its way back through it.
    scrollBar_->SetScreen(this);
    // It stays hidden until BuildBracket has measured the tree.
    scrollBar_->SetVisible(false);
    scrollBar_->SetStep(408);
  }
  if (const IntrusivePtr<GUIBaseObject> box = FindBaseObject("searcheditbox", nullptr)) {
    // The change event belongs to GUIEditBox, so the object found by name has to be cast first.
    // Any other type leaves the search box without a handler.
    if (auto* edit = dynamic_cast<GUIEditBox*>(box.get()))
      edit->SetHandler(GUIEditBox::kEventChange, &TournamentScreen::OnSearchChange);
  }
  SetHandler("findnextbutton", kEventClick, &TournamentScreen::OnFindNext);
  // This comes last because it fills the pages and so needs the tabs, grid, tree roots and
  // geometry prepared above.
  SetTournament();
}

TournamentScreen::~TournamentScreen() {
  // Saves the scroll offset and selection for the next screen, provided the list has rows at this
  // moment.
  StoreListPosition();
  // The bar is reference counted and may outlive the screen, so its way back is cut here.
  if (scrollBar_) scrollBar_->SetCallback(nullptr);
}

void TournamentScreen::Update() {
  GUIScreen::Update();
  // A constructor cannot call off its own creation, so a screen without a layout is popped at its
  // first update. The flag keeps this from happening twice.
  if (IsLoaded() || closeLogged_) return;
  closeLogged_ = true;
  LogLine(LogLevel::Warning) << "TournamentScreen::Update: no layout, the screen closes";
  GUIManager::Instance().PopScreen(IntrusivePtr<Screen>(this));
}

void TournamentScreen::ProcessInput() {
  GUIScreen::ProcessInput();
  if (!IsLoaded()) return;
  // The key check stands before the ctrl test so that it runs on each pass and tabLatch stays
  // current even while ctrl is up.
  if (CheckKeyPress(kKeyTab, tabLatch) && Sample().ctrl) StepPages(Sample().shift ? -1 : 1);

  const Vector2i mouse{Sample().mouseX, Sample().mouseY};
  const Vector2i delta = mouse - previousMouse;
  // The old position is updated before any early return. Otherwise the first drag after a stay on
  // the list page would jump by all the movement made there.
  previousMouse = mouse;
  mouse_ = mouse;
  const bool left = Sample().left;
  const bool pressed = left && !previousLeft;
  // The release is handled before the returns below, so a drag ends even if the page or the panel
  // has changed meanwhile.
  if (!left && previousLeft) SetDragging(false);
  previousLeft = left;
  // The open match panel keeps the bracket still: no drag, no wheel.
  const bool panelOpen = matchPanel_ && matchPanel_->IsVisible();
  if (panelOpen && dragging_) SetDragging(false);
  if (tournamentPage != 1 || !treeRoot_ || panelOpen) return;
  // A drag must begin inside the drag area, but once begun it goes on wherever the mouse moves.
  if (pressed && geometry_.InDragArea(mouse)) SetDragging(true);
  if (const int32_t wheel = Sample().wheel; wheel != 0) {
    const Vector3f at = treeRoot_->GetPosition();
    // Each wheel unit moves the tree by 68, so a value of 2 adds 136 to y. ScrollTree then cuts
    // off whatever goes too far.
    treeRoot_->SetPosition(at.x, at.y + kTourWheelStep * static_cast<float>(wheel), at.z);
    ScrollTree(true);
  }
  if (dragging_) {
    // Repeated on each pass of the drag to set the drag cursor again.
    SetDragging(true);
    const Vector3f at = treeRoot_->GetPosition();
    treeRoot_->SetPosition(at.x + static_cast<float>(delta.x), at.y + static_cast<float>(delta.y), at.z);
    ScrollTree(true);
  }
}

void TournamentScreen::StepPages(int32_t direction) {
  const std::array<bool, 2> shown{IsTabShown(0), IsTabShown(1)};
  const int32_t page = TournamentModel::StepPage(tournamentPage, direction, shown);
  // StepPage returns the current page when no tab is shown, so the page is checked once more
  // before it is selected.
  if (shown[static_cast<size_t>(page)]) SelectPage(page);
}

bool TournamentScreen::IsTabShown(int32_t tab) const {
  const IntrusivePtr<GUIComponent>& component = tabs_[static_cast<size_t>(tab)];
  return component && component->IsVisible();
}

const std::string& TournamentScreen::OwnNick() const {
  static const std::string kNone;
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  return player ? player->nick : kNone;
}

// Call this after the tournament has changed. The bracket tab is shown or hidden first, then a
// remembered page 1 falls back to 0 if that tab is gone, and SelectPage rebuilds the contents.
// Since tournamentPage is already corrected by then, the fallback plays no tab sound.
void TournamentScreen::SetTournament() {
  const Tournament* tournament = CurrentTournament();
  if (!tournament || !IsLoaded()) return;
  if (tabs_[1]) tabs_[1]->SetVisible(TournamentModel::BracketTabShown(*tournament));
  tournamentPage = TournamentModel::PageAfterRefresh(*tournament, tournamentPage);
  if (nextButton_) nextButton_->SetEnabled(TournamentModel::NextButtonEnabled(*tournament));
  SelectPage(tournamentPage);
}

void TournamentScreen::SelectPage(int32_t page) {
  if (!IsLoaded()) return;
  if (tournamentPage != -1 && tournamentPage != page) SoundPlayerRegistry::Get().play(kTourTabSound);
  SetDragging(false);
  tournamentPage = page;
  for (int32_t i = 0; i < 2; ++i) {
    // The tab of the current page is disabled, so it cannot be clicked again.
    if (const IntrusivePtr<GUIComponent>& tab = tabs_[static_cast<size_t>(i)]) tab->SetEnabled(i != page);
    if (const IntrusivePtr<GUIComponent>& shown = pages_[static_cast<size_t>(i)])
      shown->SetVisible(i == page);
  }
  // Both builders run for either page. Each clears its own content and refills it only when its
  // page is the current one, so the hidden page holds no rows or frames.
  BuildCompetitorList();
  BuildBracket();
}

void TournamentScreen::StoreListPosition() {
  // An empty grid is skipped because the list is cleared while the bracket is shown. Saving then
  // would replace the remembered position with that of an empty list.
  if (!grid_ || grid_->GetItemCount() == 0) return;
  savedScrollOffset = grid_->GetScrollOffset();
  savedSelectedRow = grid_->GetSelectedIndex();
}

void TournamentScreen::BuildCompetitorList() {
  const Tournament* tournament = CurrentTournament();
  if (!tournament) return;
  // The position must be taken before Clear, which removes the rows it refers to.
  StoreListPosition();
  rankingMode = TournamentModel::RankingMode(*tournament);
  // The items are built even while the bracket is shown, because Search looks up its competitor in
  // them on either page.
  items_ = TournamentModel::BuildItems(*tournament);
  if (!grid_) return;
  grid_->BeginUpdate();
  grid_->Clear();
  if (tournamentPage == 0) {
    const std::string& own = OwnNick();
    const float cellWidth = grid_->GetCellWidth();
    int32_t row = 1;
    for (const IntrusivePtr<CompetitorItem>& item : items_) {
      const Competitor* competitor = item->competitor.get();
      // An empty own nick marks no row; without that test a competitor with an empty nick would be
      // highlighted.
      const bool isOwn = competitor && competitor->tag && !own.empty() && competitor->tag->nick == own;
      const std::u16string text =
          TournamentModel::RowText(NickMarkupOf(competitor, kTourRowFont, kTourRowNickWidth),
                                   CompetitorStatusText(*item), isOwn, rankingMode, row);
      auto node = MakeIntrusive<SceneNode>();
      auto line = MakeIntrusive<SceneNode>();
      BuildRichText(text, line, kTourRowFont, kTourWhite, 0, kTourShadow);
      node->AddChild(line);
      // The cell's origin is its middle, so half the width to the left is the cell's left edge.
      line->SetAlignedPosition(Vector2f(-cellWidth / 2.0f, 0.0f), 1, 0, false);
      // The item carries the competitor's index, not its row. The list is sorted, so the two
      // differ, and OnListDoubleClick needs the index.
      auto gridItem = MakeIntrusive<GUIGridItem>(node, std::u16string(), item->index);
      gridItem->SetText(text);
      grid_->AddItem(gridItem);
      ++row;
    }
  }
  grid_->SetScrollOffset(static_cast<float>(savedScrollOffset));
  // The remembered row may lie beyond a list that has become shorter; in that case nothing is
  // selected. The row number is what is kept, so after a new sorting it can point to another
  // competitor.
  grid_->Select(grid_->IsValidIndex(savedSelectedRow) ? savedSelectedRow : -1);
  grid_->EndUpdate();
}

std::u16string TournamentScreen::CompetitorStatusText(const CompetitorItem& item) const {
  const Tournament* tournament = CurrentTournament();
  return tournament ? TournamentModel::StatusText(*tournament, item) : std::u16string();
}

// Opens the result panel for a match of the last round, or closes it when the index is not valid.
// Cancel, the close buttons and each filled bracket pass -1 for that. The panel itself needs a
// moderator, but a valid index is remembered for others too.
void TournamentScreen::SelectMatch(int32_t index) {
  const Tournament* tournament = CurrentTournament();
  if (!tournament || !tournament->IsRunning()) return;
  const bool valid = TournamentModel::IsSelectableMatch(*tournament, index);
  const bool panelOpen = matchPanel_ && moderator_ && valid;
  if (matchPanel_) matchPanel_->SetVisible(panelOpen);
  // The open panel stands alone: the bracket behind it neither shows through its gaps nor takes input.
  if (treeRoot_) {
    treeRoot_->SetEnabled(!valid);
    treeRoot_->SetVisible(!panelOpen);
  }
  if (!valid) return;
  // The double-clicked frame's hint would stay over the panel's heading.
  if (panelOpen) SetScreenHint(std::u16string(), 0);
  selectedMatchIndex = index;
  const IntrusivePtr<Match>& match = tournament->rounds.back()[static_cast<size_t>(index)];
  if (!match || !match->HasBothCompetitors()) return;
  // Just the scores are copied, so entries left from another match are replaced and the tournament
  // keeps its own until a command changes them.
  editedMatch.scores = match->scores;
  for (size_t side = 0; side < 2; ++side) {
    const IntrusivePtr<Competitor> competitor = tournament->FindCompetitor(match->competitors[side]);
    const std::string nick = competitor && competitor->tag ? competitor->tag->nick : std::string();
    // Markup is stripped so that a nick cannot restyle the panel's heading.
    if (names_[side]) names_[side]->SetCaptionText(StripAllMarkup(WidenString(nick)));
  }
  RefreshResultSwitches();
}

void TournamentScreen::RefreshResultSwitches() {
  const CheckBoxMarkup& captions = CheckBoxMarkups[1];
  for (size_t side = 0; side < 2; ++side) {
    for (int32_t j = 1; j <= 4; ++j) {
      const IntrusivePtr<GUIComponent>& control = switches_[side][static_cast<size_t>(j)];
      if (!control) continue;
      // At most one switch per side is on, since a side has a single code. Code 0 turns all four
      // off.
      control->SetCaptionText(std::u16string(editedMatch.scores[side] == j ? captions.on : captions.off));
    }
  }
  // The apply button follows the same edited codes, so it has to be refreshed together with the
  // switches.
  if (applyButton_) applyButton_->SetEnabled(TournamentModel::ApplyEnabled(editedMatch));
}

void TournamentScreen::Search(std::string_view text) {
  if (marker_) marker_->SetVisible(false);
  // Forgetting the last round makes the FindNext call below start at the first round for a new
  // text.
  foundRound_ = -1;
  const int32_t row = TournamentModel::SearchRow(items_, text, foundCompetitor_);
  // The grid is filled from items_ in the same order, so the row can be used directly. While the
  // bracket is shown the grid is empty and the index test skips this step.
  if (row >= 0 && grid_ && grid_->IsValidIndex(row)) {
    grid_->ScrollTo(row);
    grid_->Select(row);
  }
  FindNext();
}

void TournamentScreen::FindNext() {
  // Hides the marker first, so a search that finds nothing leaves no old mark behind.
  ShowMatch(-1, -1);
  const Tournament* tournament = CurrentTournament();
  if (foundCompetitor_ < 0 || !tournament) return;
  // The round found last goes in and the next one comes back in the same member, so repeated calls
  // walk through the competitor's matches and begin again after the last one.
  TournamentModel::FindNext(*tournament, foundCompetitor_, foundRound_, foundMatch_);
  ShowMatch(foundRound_, foundMatch_);
}

IntrusivePtr<GUIComponent> TournamentScreen::BuildMatchFrame(const BracketMatchFrame& frame) {
  auto component = MakeIntrusive<GUIComponent>(treeRoot_.get(), nullptr, kTourLabelKind);
  component->SetName("match" + std::to_string(frame.round) + "_" + std::to_string(frame.match));
  component->SetWidth(230);
  component->SetHeight(46);
  // The frame takes the double click.
  component->SetCursor(1);
  // The border has a label of its own named "frame", through which BuildBracket can colour its
  // edges without reaching the slot tiles.
  const IntrusivePtr<GUIComponent> border = MakeTourLabel(component.get(), "frame", kTourWhite, false);
  AddTourFrame(border->GetNode(), kTourFrameSample, 0x88000000u, -110.0f, -24.0f, 110.0f, 25.0f, -14.0f,
               14.0f);
  border->SetPosition(0.0f, 0.0f, 0.0f);
  const IntrusivePtr<KeyframeNode> slotSample = SceneRepository::Instance().CreateNode(kTourSlotSample, 0);
  // The tile fits inside the frame, and its shade stays off the nick.
  if (slotSample) {
    // The properties are copied, changed and written back as a whole, so settings not named here
    // keep the sample's values.
    VisualProperties looks = *slotSample->GetVisualProperties();
    looks.width = kTourSlotTileWidth;
    looks.anchorx = kTourSlotTilePivotX;
    looks.colorappliestochild = false;
    slotSample->SetVisualProperties(looks);
  }
  for (size_t side = 0; side < 2; ++side) {
    auto slot = MakeIntrusive<GUIComponent>(component.get(), slotSample, kTourLabelKind);
    slot->SetName("slot" + std::to_string(side + 1));
    slot->SetCursor(0);
    slot->SetCaptionColor(frame.slots[side].captionColour, false);
    CaptionStyle style = slot->GetCaptionStyle();
    style.horizontalAlign = kTourAlignLeft;
    slot->SetCaptionStyle(style);
    // The y axis grows downwards here, from -24 at the frame's top to 25 at its bottom, so side 0
    // is the upper slot. With its left edge 5 left of -75 and a width of 185, the tile runs from
    // -80 to 105 and ends inside the edge at 110.
    slot->SetPosition(-75.0f, side == 0 ? -15.0f : 14.0f, -2.0f);
  }
  // A dark shadow keeps the result's mark readable on the light search marker too.
  const IntrusivePtr<GUIComponent> result = MakeTourLabel(component.get(), "resultlabel", kTourWhite, true);
  result->SetPosition(-100.0f, 0.0f, -2.0f);
  return component;
}

// BuildBracket finds the two labels by name to fill them, so renaming one here would leave it
// blank there without any message.
IntrusivePtr<GUIComponent> TournamentScreen::BuildTimeFrame(const BracketHeader& header) {
  auto component = MakeIntrusive<GUIComponent>(treeHeadRoot_.get(), nullptr, kTourLabelKind);
  component->SetName("roundhead" + std::to_string(header.round));
  component->SetCursor(0);
  AddTourFrame(component->GetNode(), kTourBoxSample, 0xFF224488u, -110.0f, -24.0f, 110.0f, 25.0f, -3.0f,
               -2.0f);
  // The title and both dates lie on the header's blue, inside its border.
  MakeTourLabel(component.get(), "titlelabel", kTourTitleColour, true)->SetPosition(0.0f, -6.0f, -2.0f);
  const IntrusivePtr<GUIComponent> time = MakeTourLabel(component.get(), "timelabel", kTourWhite, true);
  time->SetPosition(0.0f, 10.0f, -2.0f);
  CaptionStyle style = time->GetCaptionStyle();
  // The time is drawn at 0.7 of the normal size. The style is read first and written back so that
  // its other values are kept.
  style.scaleX = kTourTimeScale;
  style.scaleY = kTourTimeScale;
  time->SetCaptionStyle(style);
  return component;
}

IntrusivePtr<GUIComponent> TournamentScreen::BuildPlaceFrame(const BracketPlaceBox& box) {
  auto component = MakeIntrusive<GUIComponent>(treeRoot_.get(), nullptr, kTourLabelKind);
  // Places count from 0 in the data and from 1 in the name, so the winner's box is "place1".
  component->SetName("place" + std::to_string(box.place + 1));
  component->SetCursor(0);
  AddTourFrame(component->GetNode(), kTourBoxSample, 0xFFF3D777u, -110.0f, -28.0f, 110.0f, 30.0f, -3.0f,
               -2.0f);
  MakeTourLabel(component.get(), "slot", kTourWhite, true)->SetPosition(0.0f, 14.0f, -2.0f);
  MakeTourLabel(component.get(), "titlelabel", kTourTitleColour, true)->SetPosition(0.0f, -12.0f, -2.0f);
  return component;
}

void TournamentScreen::BuildMarker() {
  marker_ = MakeIntrusive<GUIComponent>(treeRoot_.get(), nullptr, kTourLabelKind);
  marker_->SetName("searchmarker");
  marker_->SetCursor(0);
  marker_->SetWidth(232);
  marker_->SetHeight(57);
  // The marker's frame is 232 by 57. It reaches 6 beyond a match frame on the left and right and 4
  // beyond it at the top and bottom, so it shows as a rim around it.
  AddTourFrame(marker_->GetNode(), kTourFrameSample, 0x88000000u, -116.0f, -28.0f, 116.0f, 29.0f, -14.0f,
               14.0f);
  marker_->SetVisible(false);
  // A screen that is not started yet leaves its nodes' visibility alone: the hidden marker's node is hidden
  // here too, so that the bracket's bounds never count it, whenever the bracket is built.
  if (const IntrusivePtr<KeyframeNode>& node = marker_->GetNode()) {
    node->SetColorRecursive(kTourWhite, true);
    node->SetVisible(false, true, true);
  }
}

// Rebuilds the whole tree: it saves the position, drops the old frames, adds new ones, measures
// them and then restores the scroll position. The order matters because the scroll limits come
// from the measured bounds.
void TournamentScreen::BuildBracket() {
  const Tournament* tournament = CurrentTournament();
  if (!tournament || !treeRoot_ || !treeHeadRoot_) return;
  // On the first build the root still has the layout's position, so the one remembered from an
  // earlier screen is left alone. Later builds save the current position before the tree is
  // emptied.
  if (!built_) {
    foundCompetitor_ = -1;
    foundRound_ = -1;
    built_ = true;
  } else {
    const Vector3f at = treeRoot_->GetPosition();
    savedTreePosition = {static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)};
  }
  treeRoot_->RemoveAllChildren();
  treeHeadRoot_->RemoveAllChildren();
  // The marker was a child of the tree and has just been removed with the others. ShowMatch does
  // nothing while it is null.
  marker_ = nullptr;
  if (tournamentPage != 1) return;
  BuildMarker();

  const BracketContent content = BracketLayout::Build(*tournament, OwnNick());
  for (const BracketHeader& header : content.headers) {
    const IntrusivePtr<GUIComponent> component = BuildTimeFrame(header);
    component->SetPosition(header.position.x, header.position.y, -1.0f);
    if (const auto title = component->FindComponent("titlelabel", false)) title->SetCaptionText(header.title);
    if (const auto time = component->FindComponent("timelabel", false)) time->SetCaptionText(header.time);
  }
  for (const BracketMatchFrame& frame : content.frames) {
    const IntrusivePtr<GUIComponent> component = BuildMatchFrame(frame);
    component->SetPosition(frame.position.x, frame.position.y, -1.0f);
    // ShowMatch looks a frame up by this tag, computed as round * kTagRound + match, and the
    // double click hands it to the bracket rules.
    component->SetTag(frame.tag);
    for (size_t side = 0; side < 2; ++side) {
      const BracketSlot& slot = frame.slots[side];
      // A slot with no one in it keeps an empty caption.
      if (!slot.present) continue;
      const IntrusivePtr<GUIComponent> label =
          component->FindComponent("slot" + std::to_string(side + 1), false);
      if (!label) continue;
      // The indices can be used directly because the frames were built from this same tournament a
      // few lines above.
      const IntrusivePtr<Competitor> competitor = tournament->FindCompetitor(
          tournament->rounds[static_cast<size_t>(frame.round)][static_cast<size_t>(frame.match)]
              ->competitors[side]);
      label->SetCaptionText(NickMarkupOf(competitor.get(), 0, kTourFrameNickWidth) + slot.suffix);
    }
    component->SetHintText(frame.hint);
    if (const auto result = component->FindComponent("resultlabel", false))
      result->SetCaptionText(frame.resultCaption);
    if (const auto border = component->FindComponent("frame", false); border && border->GetNode())
      ColourTourFrameBorder(*border->GetNode(), frame.colour);
    // The handler also marks the component as a match frame: FindFrame skips children without one.
    component->SetHandler(kEventDoubleClick, &TournamentScreen::OnMatchDoubleClick);
  }
  for (const BracketPlaceBox& box : content.places) {
    const IntrusivePtr<GUIComponent> component = BuildPlaceFrame(box);
    component->SetPosition(box.position.x, box.position.y, -1.0f);
    if (const auto title = component->FindComponent("titlelabel", false)) title->SetCaptionText(box.title);
    if (const auto slot = component->FindComponent("slot", false)) {
      const int16_t index = tournament->settings.prizeStuff[static_cast<size_t>(box.place)];
      // A prize place that names no competitor gives a null pointer here and so an empty caption.
      slot->SetCaptionText(NickMarkupOf(tournament->FindCompetitor(index).get(), 1, kTourFrameNickWidth));
    }
  }

  const IntrusivePtr<KeyframeNode>& treeNode = treeRoot_->GetNode();
  // The tree is aligned before it is measured, so that the bounds belong to this position and not
  // to the one it was last scrolled to.
  if (treeNode) treeNode->SetAlignedPosition(Vector2f(0.0f, 0.0f), 0, 3, true);
  if (const IntrusivePtr<KeyframeNode>& headNode = treeHeadRoot_->GetNode())
    headNode->SetAlignedPosition(Vector2f(0.0f, 0.0f), 0, 3, true);
  Vector2f treeMin;
  Vector2f treeMax;
  if (treeNode) treeNode->GetBounds(treeMin, treeMax, false, true);
  // With no frames and no places there is nothing to scroll, so the tree counts as having no size.
  if (content.frames.empty() && content.places.empty()) treeMin = treeMax = Vector2f();
  geometry_.treeMin = treeMin;
  geometry_.treeMax = treeMax;

  const Vector2f start = geometry_.InitialPosition(savedTreePosition);
  if (savedTreePosition.x != 0) savedTreePosition.x = 0;
  treeRoot_->SetPosition(start.x, start.y, 0.0f);
  if (scrollBar_) {
    // Visibility and range are set before ScrollTree runs, because it passes a value only to a
    // visible bar.
    scrollBar_->SetVisible(geometry_.ScrollBarShown());
    scrollBar_->SetRange(geometry_.ScrollBarRange());
    scrollBar_->SetThumbRatio(geometry_.ThumbRatio());
  }
  ScrollTree(true);
  // Each filled bracket closes the result panel and makes the tree visible and active again, since
  // the panel's match index may no longer fit the new rounds.
  SelectMatch(-1);
  // Puts the search marker back on the match found before the rebuild. A negative round or match
  // leaves it hidden.
  ShowMatch(foundRound_, foundMatch_);
}

// Whoever moves the tree must call this afterwards: it brings the position back within the limits,
// saves it and moves the headers along.
void TournamentScreen::ScrollTree(bool updateScrollBar) {
  if (!treeRoot_) return;
  const Vector3f at = treeRoot_->GetPosition();
  const Vector2f clamped = geometry_.Clamp(Vector2f(at.x, at.y));
  treeRoot_->SetPosition(clamped.x, clamped.y, at.z);
  // The saved position drops the fraction, so a rebuilt tree may sit up to one unit away from
  // where it was.
  savedTreePosition = {static_cast<int32_t>(clamped.x), static_cast<int32_t>(clamped.y)};
  if (treeHeadRoot_) {
    const Vector3f head = treeHeadRoot_->GetPosition();
    // The headers follow the tree sideways only, so they stay over their rounds while the matches
    // scroll up and down beneath them.
    treeHeadRoot_->SetPosition(clamped.x, head.y, head.z);
  }
  // OnScrollBar passes false so that the bar is not set again from the value it has just reported.
  if (updateScrollBar && scrollBar_ && scrollBar_->IsVisible())
    scrollBar_->SetValue(geometry_.ScrollBarValue(clamped), false);
}

IntrusivePtr<GUIComponent> TournamentScreen::FindFrame(int32_t tag) const {
  if (!treeRoot_) return nullptr;
  for (const IntrusivePtr<GUIComponent>& child : treeRoot_->GetChildren()) {
    // The marker and the place boxes are children of the same root. Testing the handler as well as
    // the tag keeps whatever tag they carry from being taken for a match.
    if (child && child != marker_ && child->GetTag() == tag && child->GetHandler(kEventDoubleClick))
      return child;
  }
  return nullptr;
}

void TournamentScreen::ShowMatch(int32_t round, int32_t match) {
  if (!marker_) return;
  marker_->SetVisible(false);
  if (round < 0 || match < 0) return;
  const IntrusivePtr<GUIComponent> frame = FindFrame(round * kTagRound + match);
  if (!frame) return;
  // The distance to scroll is worked out from the world position, because the view is fixed on the
  // screen while the tree moves.
  const Vector3f world = frame->GetWorldPosition();
  const Vector2f delta = geometry_.ShowMatchDelta(Vector2f(world.x, world.y));
  const Vector3f at = treeRoot_->GetPosition();
  treeRoot_->SetPosition(at.x + delta.x, at.y + delta.y, at.z);
  ScrollTree(true);
  // The marker and the frame share a parent, so the frame's local position fits the marker
  // whatever the scroll. The frame lies at z -1, which puts the marker at 0, on the far side from
  // the captions.
  const Vector3f own = frame->GetPosition();
  marker_->SetPosition(own.x, own.y, own.z + 1.0f);
  marker_->SetVisible(true);
}

void TournamentScreen::SetDragging(bool dragging) {
  dragging_ = dragging;
  SetCursor(dragging ? kTourDragCursor : 0);
}

void TournamentScreen::OnCloseButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  TournamentScreen* screen = TournamentScreenOf(sender);
  if (!screen) return;
  // The first press closes an open result panel and only the next one closes the screen, so a
  // moderator does not lose the bracket by leaving a match.
  if (screen->matchPanel_ && screen->matchPanel_->IsVisible()) {
    screen->SelectMatch(-1);
    return;
  }
  screen->Close(nullptr);
}

void TournamentScreen::OnNextButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  // The command is all that happens here; the button and the pages are left as they are until
  // SetTournament runs again.
  SayTournamentLine(TextCommands::TournamentAction(kTourNextRoundAction));
}

void TournamentScreen::OnResultSwitch(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  TournamentScreen* screen = TournamentScreenOf(sender);
  if (!screen) return;
  // The click changes the working copy only. Nothing is sent before the apply button is pressed.
  TournamentModel::ApplySwitch(editedMatch, static_cast<int32_t>(sender->GetTag()));
  screen->RefreshResultSwitches();
}

void TournamentScreen::OnMatchApply(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  TournamentScreen* screen = TournamentScreenOf(sender);
  const Tournament* tournament = CurrentTournament();
  if (!screen || !tournament) return;
  // The selected index outlives the panel, so the panel's visibility tells whether a match is
  // really being edited.
  const bool shown = screen->matchPanel_ && screen->matchPanel_->IsVisible();
  // The command is checked against the tournament as it is now, because its rounds may have
  // changed since the match was selected. If a check fails, nothing is sent and the panel stays
  // open.
  if (const auto line = TournamentModel::ApplyCommand(*tournament, shown, selectedMatchIndex, editedMatch))
    SayTournamentLine(WidenString(*line));
}

void TournamentScreen::OnMatchCancel(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (TournamentScreen* screen = TournamentScreenOf(sender)) screen->SelectMatch(-1);
}

void TournamentScreen::OnTab(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // Any tag other than 1 means the list, so the page stays within 0 and 1.
  if (TournamentScreen* screen = TournamentScreenOf(sender))
    screen->SelectPage(static_cast<int32_t>(sender->GetTag()) == 1 ? 1 : 0);
}

void TournamentScreen::OnListDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t) {
  const Tournament* tournament = CurrentTournament();
  if (!grid || !tournament) return;
  const IntrusivePtr<GUIGridItem> item = grid->GetItem(grid->GetSelectedIndex());
  if (!item) return;
  // The item's value has 64 bits, so it is limited to the index range before the cast: 70000
  // becomes 32767 instead of wrapping to some other competitor.
  const IntrusivePtr<Competitor> competitor =
      tournament->FindCompetitor(static_cast<int32_t>(std::clamp<int64_t>(item->GetValue(), -1, INT16_MAX)));
  if (competitor && competitor->tag && !competitor->tag->nick.empty()) RequestWhois(competitor->tag->nick);
}

void TournamentScreen::OnSearchChange(const IntrusivePtr<GUIEditBox>& box) {
  // Nicks are stored as narrow strings, so the typed text is converted before it is compared.
  if (TournamentScreen* screen = TournamentScreenOfWidget(box.get()))
    screen->Search(NarrowString(box->GetText(false, false)));
}

void TournamentScreen::OnFindNext(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (TournamentScreen* screen = TournamentScreenOf(sender)) screen->FindNext();
}

void TournamentScreen::OnScrollBar(const IntrusivePtr<GUIScrollBar>& bar) {
  TournamentScreen* screen = TournamentScreenOfWidget(bar.get());
  if (!screen || !screen->treeRoot_) return;
  const Vector3f at = screen->treeRoot_->GetPosition();
  // Only y comes from the bar; the sideways position is kept. ScrollTree still has to run for the
  // clamping and the saved position.
  screen->treeRoot_->SetPosition(at.x, screen->geometry_.TreeYForScrollValue(bar->GetValue()), at.z);
  screen->ScrollTree(false);
}

void TournamentScreen::OnMatchDoubleClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y) {
  TournamentScreen* screen = TournamentScreenOf(sender);
  const Tournament* tournament = CurrentTournament();
  if (!screen || !tournament) return;
  const Vector3f at = sender->GetWorldPosition();
  // The bracket rules decide what the click means from the moderator flag, the frame's tag and
  // place, and the click position. The match in the outcome is used for the panel, the nick for
  // the player request.
  const BracketClickOutcome outcome =
      BracketLayout::DoubleClick(*tournament, screen->moderator_, static_cast<int32_t>(sender->GetTag()),
                                 Vector2f(at.x, at.y), x, y, ReferenceSize::Height());
  if (outcome.action == BracketClick::kPanel) {
    screen->SelectMatch(outcome.match);
  } else if (outcome.action == BracketClick::kWhois) {
    RequestWhois(outcome.nick);
  }
}

// These getters read the file-level state and so work even when no screen is open.
int32_t TournamentScreen::GetPage() { return tournamentPage; }
int32_t TournamentScreen::GetSelectedMatchIndex() { return selectedMatchIndex; }
const Match& TournamentScreen::GetEditedMatch() { return editedMatch; }
Vector2i TournamentScreen::GetSavedTreePosition() { return savedTreePosition; }
int32_t TournamentScreen::GetSavedScrollOffset() { return savedScrollOffset; }
int32_t TournamentScreen::GetSavedSelectedRow() { return savedSelectedRow; }

// Each variable that outlives the screens must be set back here to its initial value. A new one
// has to be added, or one test would pass its state on to the next.
void TournamentScreen::ResetStateForTest() {
  tournamentPage = 0;
  savedScrollOffset = 0;
  savedSelectedRow = 0;
  selectedMatchIndex = -1;
  editedMatch = Match();
  savedTreePosition = {-100000, 100000};
  rankingMode = false;
  tabLatch = false;
  previousLeft = false;
  previousMouse = {0, 0};
}

}  // namespace qlx
