/*
 * Moves items between a unit's backpack and a second side, which is either another unit's backpack
 * or a container. SetContainers loads both sides into model_, which decides what a press, quick
 * move, sort or pack does; the screen then rebuilds its grids, weights, counts and unit pictures
 * from the model. A carried item is an icon of its own that follows the cursor. In a battle the
 * result is sent once, by the destructor, from the two containers as they stand at closing. The
 * last press and the hint flag live in process-wide state.
 */
#include "client/items/ChangeStuffScreen.h"

#include <string>
#include <utility>

#include "client/gui/MusicSwitcher.h"
#include "client/items/ReleaseItemNode.h"
#include "client/items/UnitFacePicture.h"
#include "client/items/WeaponIcon.h"
#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "client/net/requests/BattleRequests.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/component/PointerSample.h"
#include "engine/gui/screen/CloseOwnerScreen.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/StuffHint.h"
#include "game/model/Unit.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitFaceComposer.h"

namespace qlx {

namespace {

constexpr int32_t kExchangeColumns = 2;
constexpr int32_t kExchangeRows = 6;
constexpr float kExchangeCellWidth = 130.0f;
constexpr float kExchangeCellHeight = 65.0f;
constexpr int32_t kExchangeIconFlags = 5;
constexpr int32_t kExchangeCloseLock = 500;
constexpr uint32_t kExchangeWhite = 0xFFFFFFFF;
constexpr char kExchangeGetSound[] = "/sound/stuffget.ogg";
constexpr char kExchangePutSound[] = "/sound/stuffput.ogg";
// The middle of the drag hint (two lines on its plate, about 44 high, without a tail: it points at no one
// thing) under "rightframe": in the icons' row, on the container's picture and above the grid's name, clear
// of the grid's items and of the battle screen's texts above the panel.
constexpr float kExchangeHintY = -317.0f;
// A map object's picture stands above its cell's point: lowered into the icon's square, it keeps inside the
// panel's top edge.
constexpr float kExchangeContainerPictureDrop = 14.0f;
// Indexed by the slot number that FindSlotOfItem returns.
constexpr const char* kExchangeSlotFiles[3] = {
    "/-object/slotstuff-armor.xml", "/-object/slotstuff-weapon1.xml", "/-object/slotstuff-weapon2.xml"};

// The process-wide state of the screen: the last left press on a grid, whether the container hints run,
// and what the input pass saw last.
struct ExchangeState {
  // -1 stands for no pending press; it equals neither side.
  int32_t pressedSide = -1;
  int32_t pressedCell = -1;
  // Kept across screens until a container has been emptied or SetContainers decides again.
  bool showContainerHints = false;
  Vector2i lastCursor{0, 0};
  // The right button as the previous input pass saw it, to recognise its release.
  bool lastRight = false;
};

ExchangeState& Exchange() {
  static ExchangeState state;
  return state;
}

void ExchangePlay(const char* sound) { SoundPlayerRegistry::Get().play(sound); }

// What the unit wears, looked up in the container.
UnitEquipmentSummary ExchangeEquipment(const Unit& unit, const IntrusivePtr<GameContainer>& container) {
  UnitEquipmentSummary equipment;
  CollectUnitStuff(equipment, unit.slotStuffIds, container);
  return equipment;
}

}  // namespace

ChangeStuffScreen::ChangeStuffScreen(const std::string& layout) {
  SetName(kName);
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "ChangeStuffScreen::ChangeStuffScreen: cannot load " << layout;
    return;
  }
  SetName(kName);
  if (const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer()) playerLevel_ = player->level;
  // The move, sort and pack buttons come in pairs with a shared handler, which reads the side from
  // the button's tag.
  SetHandler("nextunitbutton", kEventClick, &ChangeStuffScreen::OnExchangeUnitIconClick);
  SetHandler("moveleft", kEventClick, &ChangeStuffScreen::OnExchangeMoveAllButton);
  SetHandler("moveright", kEventClick, &ChangeStuffScreen::OnExchangeMoveAllButton);
  SetHandler("okbutton", kEventClick, &CloseOwnerScreen);
  SetHandler("sortbuttonleft", kEventClick, &ChangeStuffScreen::OnExchangeSortButton);
  SetHandler("sortbuttonright", kEventClick, &ChangeStuffScreen::OnExchangeSortButton);
  SetHandler("packammoleft", kEventClick, &ChangeStuffScreen::OnExchangePackButton);
  SetHandler("packammoright", kEventClick, &ChangeStuffScreen::OnExchangePackButton);
  for (int32_t side = 0; side < ExchangeModel::kSides; ++side) {
    const IntrusivePtr<GUIComponent> frame = GetComponent(side == 0 ? "leftframe" : "rightframe");
    // A missing frame leaves this side's grid null, and BuildGrids then skips the side.
    if (!frame) continue;
    auto grid = MakeIntrusive<GUIGrid>(*frame, kExchangeColumns, kExchangeRows, kExchangeCellWidth,
                                       kExchangeCellHeight);
    grid->SetPosition(0.0f, -5.0f, -50.0f);
    grid->SetScreen(this);
    // The tag is how the grid handlers learn which side was clicked.
    grid->SetTag(side);
    grid->SetHandler(kEventRightClick, &ChangeStuffScreen::OnExchangeGridRightClick);
    grid->SetHandler(kEventMouseLeftPressed, &ChangeStuffScreen::OnExchangeGridPressed);
    grid->SetHandler(kEventMouseLeftReleased, &ChangeStuffScreen::OnExchangeGridReleased);
    grids_[static_cast<size_t>(side)] = grid;
  }
}

// Closing is what commits the exchange. The cleanup comes before the early return, because the
// cursor icon, the container picture and the hint bubble must go outside a battle too; the sending
// and the return to the selected unit need a running battle.
ChangeStuffScreen::~ChangeStuffScreen() {
  BattlePort& battle = BattlePortRegistry::Get();
  battle.LockInput(kExchangeCloseLock);
  SetCursorItem(nullptr);
  DropContainerPicture();
  ReleaseItemNode(hintBubble_);
  if (!battle.IsRunning() || !units_[0]) return;
  const IntrusivePtr<GameContainer>& left = model_.GetContainer(0);
  const IntrusivePtr<GameContainer>& right = model_.GetContainer(1);
  // Both containers go out whole in one request, not as a list of single moves.
  if (left && right) SendChangeStuff(units_[0]->unitId, *left, *right);
  const int64_t selected = battle.GetSelectedUnitId();
  // 0 means no unit is selected, so there is none to make current again.
  if (selected == 0) return;
  const IntrusivePtr<GameUnitManager> units = battle.Units();
  if (units) battle.SetCurrentUnit(units->FindActiveUnit(selected));
  battle.SetActionMode(0, 0);
}

void ChangeStuffScreen::ResetStateForTest() { Exchange() = ExchangeState{}; }

ChangeStuffScreen* ChangeStuffScreen::ScreenOf(GUIScreen* screen) {
  return dynamic_cast<ChangeStuffScreen*>(screen);
}

// Tags other than 0 and 1 give -1, which BuildGrids and FindSlotOfItem refuse.
int32_t ChangeStuffScreen::SideOf(int64_t tag) { return tag == 1 ? 1 : tag == 0 ? 0 : -1; }

IntrusivePtr<GUIComponent> ChangeStuffScreen::SideComponent(const char* left, const char* right,
                                                            int32_t side) const {
  return GetComponent(side == 0 ? left : right);
}

// Opens the exchange for team unit leftIndex (0 to 2). A rightIndex of 0 to 2 puts another unit on
// the right, -1 a plain container. Refused arguments leave the sides as they were. It can run
// again on an open screen, so the carry, faces and pictures of the previous pair are cleared
// first.
void ChangeStuffScreen::SetContainers(int32_t leftIndex, int32_t rightIndex,
                                      const IntrusivePtr<GameContainer>& container) {
  if (!IsLoaded()) return;
  GameClient& client = GameClient::Instance();
  if (leftIndex < 0 || leftIndex > 2 || rightIndex < -1 || rightIndex > 2 || !container ||
      !client.GetTeamUnit(leftIndex)) {
    LogLine(LogLevel::Warning) << "ChangeStuffScreen::SetContainers: refused sides " << leftIndex << ", "
                               << rightIndex;
    return;
  }
  SetCursor(0);
  SetScreenHint(std::u16string(), 0);
  SetCursorItem(nullptr);
  model_.DropCarry();
  faces_[1] = nullptr;
  ReleaseItemNode(faceNodes_[0]);
  ReleaseItemNode(faceNodes_[1]);
  leftIndex_ = leftIndex;
  rightIndex_ = rightIndex;
  // units_[1] stays null for a plain container; the code below uses that to tell the two cases
  // apart.
  units_ = {client.GetTeamUnit(leftIndex), rightIndex >= 0 ? client.GetTeamUnit(rightIndex) : nullptr};

  const IntrusivePtr<GUIComponent> first = GetComponent("icon1");
  leftIcon_ = nullptr;
  for (int32_t i = 0; i < 3; ++i) {
    const IntrusivePtr<GUIComponent> icon = GetComponent("icon" + std::to_string(i + 1));
    if (!icon) continue;
    icon->SetHandler(kEventClick, &ChangeStuffScreen::OnExchangeUnitIconClick);
    IntrusivePtr<SceneNode>& iconFace = iconFaceNodes_[static_cast<size_t>(i)];
    ReleaseItemNode(iconFace);
    IntrusivePtr<UnitFaceComposer> face;
    if (const IntrusivePtr<Unit> unit = client.GetTeamUnit(i)) {
      std::u16string hint;
      unit->BuildHint(hint, playerLevel_, true);
      icon->SetHintText(hint);
      face = MakeUnitFacePicture(unit->outfit.GetVisibleLayers());
      if (face)
        iconFace =
            ShowUnitFacePicture(*face, ExchangeEquipment(*unit, client.GetUnitContainer(i)), icon->GetNode());
    }
    if (i == leftIndex) {
      // The left unit's icon takes the place of the first one. For leftIndex 2, "icon3" moves to
      // where "icon1" is, and the other two are hidden.
      if (first && icon != first) icon->SetPositionV(first->GetPosition());
      icon->SetVisible(true);
      leftIcon_ = icon;
      faces_[0] = face;
      // The icon's face and the left side's face are the same node, held in two places;
      // RebuildFaces keeps the pair equal.
      faceNodes_[0] = iconFace;
    } else {
      icon->SetVisible(false);
    }
  }
  if (const IntrusivePtr<GUIComponent> selector = GetComponent("unitselector")) selector->SetVisible(false);

  DropContainerPicture();
  stats_ = {};
  BattlePort& battle = BattlePortRegistry::Get();
  for (size_t side = 0; side < 2; ++side) {
    // A container has no stats of its own, so its items are shown with the left unit's.
    const IntrusivePtr<Unit>& unit = units_[side] ? units_[side] : units_[0];
    // In a battle the stats come from the unit on the field, outside it they are computed from the
    // model. A unit that isn't found on the field leaves them empty.
    if (battle.IsRunning()) {
      const IntrusivePtr<GameUnitManager> manager = battle.Units();
      const IntrusivePtr<GameUnit> gameUnit = manager ? manager->FindUnit(unit->unitId) : nullptr;
      if (gameUnit) stats_[side].Add(gameUnit->GetStats());
    } else if (unit->stats) {
      ComputeUnitStats(*unit->stats, stats_[side], playerLevel_);
    }
  }
  const IntrusivePtr<GUIComponent> rightIcon = GetComponent("righticon");
  // Stays 0 for a plain container; a unit's limit is its first stat, rounded.
  int32_t rightLimit = 0;
  if (units_[1]) {
    std::u16string hint;
    units_[1]->BuildHint(hint, playerLevel_, true);
    if (rightIcon) rightIcon->SetHintText(hint);
    // Another unit's grid is its backpack too.
    if (const IntrusivePtr<GUIComponent> name = GetComponent("rightgridname"))
      name->SetCaptionText(Localize(u"$hierarchy.Screen.ChangeStuff.backpack"));
    faces_[1] = MakeUnitFacePicture(units_[1]->outfit.GetVisibleLayers());
    rightLimit = stats_[1].GetRounded(0);
  } else if (battle.IsRunning()) {
    battle.ClearMarkerNodes();
    const IntrusivePtr<Player>& player = client.GetPlayer();
    // The hints run for a player whose first statistic is still 0, or in game type 0.
    Exchange().showContainerHints = (player && player->statistics[0] == 0) || battle.GetGameType() == 0;
    containerPicture_ = battle.CopyMapItemNode(container->ownerId);
    if (containerPicture_ && rightIcon && rightIcon->GetNode()) {
      containerPicture_->SetPosition(Vector3f(0.0f, kExchangeContainerPictureDrop, -2.0f), true);
      // One layer above the icon. The hint bubble goes one layer higher again, so that the picture
      // doesn't cover it.
      containerPicture_->SetLayer(rightIcon->GetNode()->GetLayer() + 1, true);
      rightIcon->GetNode()->AddChild(containerPicture_);
    }
    if (rightIcon) rightIcon->SetHintText(Localize(u"$hierarchy.Screen.ChangeStuff.container"));
  }
  // Must come before the grids are built: even BuildGrids(0) reads the right container, through
  // the faces and the container hints.
  model_.SetSides(client.GetUnitContainer(leftIndex), container, stats_[0].GetRounded(0), rightLimit);
  faces_[0] = MakeUnitFacePicture(units_[0]->outfit.GetVisibleLayers());
  // A copy of the worn item ids as they are now; the slot markers in the grids go by it. A side
  // without a unit keeps zeros.
  slotIds_ = {};
  for (size_t side = 0; side < 2; ++side) {
    if (units_[side]) slotIds_[side] = units_[side]->slotStuffIds;
  }
  BuildGrids(0);
  BuildGrids(1);
}

int32_t ChangeStuffScreen::FindSlotOfItem(int64_t itemId, int32_t side) const {
  // An id of 0 would match the zeros of a side without a unit, and an empty slot would look like a
  // worn item.
  if (itemId == 0 || (side != 0 && side != 1)) return -1;
  const auto& ids = slotIds_[static_cast<size_t>(side)];
  for (int32_t slot = 0; slot < 3; ++slot) {
    if (ids[static_cast<size_t>(slot)] == itemId) return slot;
  }
  return -1;
}

// Refills one side from its container in the model. It must follow each change to the model, since
// the grid holds icons and hints made for the moment. Faces and container hints are refreshed as
// well, because a moved item can change what a unit wears or leave the container empty.
void ChangeStuffScreen::BuildGrids(int32_t side) {
  if (side != 0 && side != 1) return;
  const IntrusivePtr<GUIGrid>& grid = grids_[static_cast<size_t>(side)];
  const IntrusivePtr<GameContainer>& container = model_.GetContainer(side);
  if (!grid || !container) return;
  const UnitStats& stats = stats_[static_cast<size_t>(side)];
  // Clear would lose the scroll position, so it is read first and set again once the items are
  // back.
  const float offset = static_cast<float>(grid->GetScrollOffset());
  grid->BeginUpdate();
  grid->Clear();
  for (const IntrusivePtr<Stuff>& item : container->GetItems()) {
    if (!item) continue;
    // Items of kind 1 get the weapon icon, which is built with the container at hand; the others
    // make their own icon.
    IntrusivePtr<SceneNode> icon = item->prototype && item->prototype->GetKind() == 1
                                       ? BuildWeaponIcon(item, container.get(), &stats)
                                       : item->CreateIconNode(&stats, playerLevel_, kExchangeIconFlags);
    const int32_t slot = FindSlotOfItem(item->id, side);
    // Marks an item that the unit wears. The marker is a child of the icon and goes away with it.
    if (icon && slot >= 0) {
      if (IntrusivePtr<SceneNode> marker =
              SceneRepository::Instance().CreateNode(kExchangeSlotFiles[slot], 0)) {
        marker->SetPosition(Vector3f(0.0f, 0.0f, -2.0f), true);
        icon->AddChild(marker);
      }
    }
    // The item's name lines are keys of our own data: the grid shows the hint as it stands.
    const std::u16string hint =
        Localize(BuildStuffHint(*item, &stats, nullptr, playerLevel_, container.get(), false, false));
    grid->AddItem(MakeIntrusive<GUIGridItem>(icon, hint, item->id));
  }
  grid->SetScrollOffset(offset);
  grid->EndUpdate();

  const bool overweight = model_.IsOverweight(side);
  if (const IntrusivePtr<GUIComponent> mark = SideComponent("leftoverweight", "rightoverweight", side)) {
    // The mark's old visibility serves as the memory of the last state, so the highlight events
    // run just when the side becomes overweight or stops being so.
    const bool shown = mark->IsVisible();
    mark->SetVisible(overweight);
    if (shown != overweight) {
      if (const IntrusivePtr<GUIComponent> weight =
              SideComponent("leftweightvalue", "rightweightvalue", side)) {
        weight->RunEvent(overweight ? "highlight" : "unhighlight");
        weight->SetHintText(overweight ? Localize(u"$hierarchy.hint.overweighthint") : std::u16string());
      }
    }
  }
  if (const IntrusivePtr<GUIComponent> weight = SideComponent("leftweightvalue", "rightweightvalue", side)) {
    weight->SetCaptionText(model_.WeightText(side));
    weight->SetCaptionColor(kExchangeWhite, true);
  }
  if (const IntrusivePtr<GUIComponent> count = SideComponent("leftcountvalue", "rightcountvalue", side)) {
    count->SetCaptionText(model_.CountText(side));
    count->SetCaptionColor(model_.CountColor(side), true);
  }
  // Both calls cover the whole screen, so rebuilding the two sides runs them twice.
  RebuildFaces();
  UpdateContainerHints();
}

IntrusivePtr<KeyframeNode> ChangeStuffScreen::SideIconNode(int32_t side) const {
  // The left icon may be any of the three unit icons, so the one chosen in SetContainers is used.
  const IntrusivePtr<GUIComponent> icon = side == 0 ? leftIcon_ : GetComponent("righticon");
  return icon ? icon->GetNode() : nullptr;
}

// Draws the unit pictures again with the equipment now found in each side's container. The old
// node is released before the new one is made, and a side without a unit or a face stays empty.
void ChangeStuffScreen::RebuildFaces() {
  for (size_t side = 0; side < 2; ++side) {
    IntrusivePtr<SceneNode>& node = faceNodes_[side];
    ReleaseItemNode(node);
    const IntrusivePtr<UnitFaceComposer>& face = faces_[side];
    if (!face || !units_[side]) continue;
    node = ShowUnitFacePicture(
        *face, ExchangeEquipment(*units_[side], model_.GetContainer(static_cast<int32_t>(side))),
        SideIconNode(static_cast<int32_t>(side)));
    // The left face is the left unit icon's face.
    if (side == 0 && leftIndex_ >= 0) iconFaceNodes_[static_cast<size_t>(leftIndex_)] = node;
  }
}

// Runs the container hints in two stages. While the right side holds items one bubble stands over
// it; once the side is empty, that bubble is replaced by the closing hint and the flag is cleared,
// so the closing hint appears once.
void ChangeStuffScreen::UpdateContainerHints() {
  ExchangeState& state = Exchange();
  if (!state.showContainerHints) return;
  MusicSwitcher& bubbles = MusicSwitcher::Instance();
  const IntrusivePtr<GameContainer>& right = model_.GetContainer(1);
  if (right && right->GetCount() == 0) {
    ReleaseItemNode(hintBubble_);
    state.showContainerHints = false;
    const IntrusivePtr<SceneNode> close =
        bubbles.MakeTextBubble(Localize(u"$hierarchy.gamehint.containerclose"), 2, 0, false);
    if (close && GetRoot() && GetRoot()->GetNode()) {
      close->SetLayer(GetLayer() + 1, true);
      close->SetPosition(Vector3f(70.0f, 263.0f, 0.0f), true);
      GetRoot()->GetNode()->AddChild(close);
    }
    return;
  }
  // Each grid rebuild comes through here; the bubble already shown is kept.
  if (hintBubble_) return;
  const IntrusivePtr<GUIComponent> frame = GetComponent("rightframe");
  hintBubble_ = bubbles.MakeTextBubble(Localize(u"$hierarchy.gamehint.containeropen"),
                                       MusicSwitcher::kBubbleAlone, 0, false);
  if (hintBubble_ && frame && frame->GetNode()) {
    // Over the container's picture, which stands one layer above the screen.
    hintBubble_->SetLayer(GetLayer() + 2, true);
    hintBubble_->SetPosition(Vector3f(-50.0f, kExchangeHintY, 0.0f), true);
    frame->GetNode()->AddChild(hintBubble_);
  }
}

void ChangeStuffScreen::DropContainerPicture() { ReleaseItemNode(containerPicture_); }

void ChangeStuffScreen::RebuildBoth() {
  BuildGrids(0);
  BuildGrids(1);
}

// With an item, its icon is put under the cursor; with null, the icon goes away. It handles just
// the icon and the sounds, so the carry in model_ has to be ended separately. With no icon shown,
// null does nothing and makes no sound.
void ChangeStuffScreen::SetCursorItem(const IntrusivePtr<Stuff>& item) {
  if (item) {
    ReleaseItemNode(cursorNode_);
    cursorNode_ = item->CreateIconNode(nullptr, playerLevel_, 0);
    if (cursorNode_) {
      // One layer above the screen, so the carried item draws over the panels and grids.
      cursorNode_->SetLayer(GetLayer() + 1, true);
      cursorNode_->SetPosition(Vector3f(static_cast<float>(cursor_.x), static_cast<float>(cursor_.y), 0.0f),
                               true);
      // The icon is registered with the node graph by itself and isn't a child of the screen's
      // components.
      NodeGraphRegistry::Get().Register(cursorNode_.get(), true, true);
    }
    ExchangePlay(kExchangeGetSound);
    return;
  }
  if (!cursorNode_) return;
  ExchangePlay(kExchangePutSound);
  ReleaseItemNode(cursorNode_);
}

void ChangeStuffScreen::CancelCarry() {
  if (!model_.IsCarrying()) return;
  // Read before DropCarry, which ends the carry that holds it. One rebuild is enough, as the item
  // goes back to the side it came from.
  const int32_t side = model_.GetCarry().side;
  model_.DropCarry();
  BuildGrids(side);
  SetCursorItem(nullptr);
}

// Brings the screen in line with what the model did. A pick takes one cell out of the grid and
// shows the item at the cursor; a step that ends the carry drops the icon and rebuilds both sides.
// When the item is kept or nothing happened, the display is already right.
void ChangeStuffScreen::ApplyStep(ExchangeStep step, int32_t side, int32_t cell) {
  switch (step) {
    case ExchangeStep::kPicked:
      if (const IntrusivePtr<GUIGrid>& grid = grids_[static_cast<size_t>(side)]) grid->RemoveItem(cell);
      SetCursorItem(model_.GetCarry().item);
      break;
    case ExchangeStep::kMoved:
    case ExchangeStep::kSwapped:
    case ExchangeStep::kLost:
      SetCursorItem(nullptr);
      RebuildBoth();
      break;
    case ExchangeStep::kKept:
    case ExchangeStep::kNothing:
      break;
  }
}

// The same call picks an item up or puts the carried one down; the model chooses by whether
// something is being carried.
void ChangeStuffScreen::OnCellPressed(int32_t side, int32_t cell) {
  ApplyStep(model_.Press(side, cell), side, cell);
}

void ChangeStuffScreen::QuickMove(int32_t side, int32_t cell) {
  // A refused move makes no sound and rebuilds nothing.
  if (!model_.QuickMove(side, cell)) return;
  ExchangePlay(kExchangePutSound);
  RebuildBoth();
}

void ChangeStuffScreen::MoveAll(int32_t side) {
  // The button may be pressed while an item is carried, so its icon is removed before the grids
  // are drawn again.
  SetCursorItem(nullptr);
  model_.MoveAll(side);
  RebuildBoth();
}

void ChangeStuffScreen::SortSide(int32_t side) {
  SetCursorItem(nullptr);
  model_.Sort(side);
  RebuildBoth();
}

void ChangeStuffScreen::PackSide(int32_t side) {
  // The carried item may come from the other side: both are rebuilt so that its cell returns.
  SetCursorItem(nullptr);
  model_.Pack(side);
  RebuildBoth();
}

void ChangeStuffScreen::ProcessInput() {
  GUIScreen::ProcessInput();
  if (!IsLoaded()) return;
  ExchangeState& state = Exchange();
  const PointerSample& sample = Sample();
  cursor_ = Vector2i(sample.mouseX, sample.mouseY);
  // Compares with the previous pass, so a carry is cancelled when the right button is released and
  // not while it is held.
  if (!sample.right && state.lastRight && model_.IsCarrying()) CancelCarry();
  state.lastRight = sample.right;
  // The icon is moved just when the cursor has moved.
  if (cursorNode_ && (cursor_.x != state.lastCursor.x || cursor_.y != state.lastCursor.y))
    cursorNode_->SetPosition(Vector3f(static_cast<float>(cursor_.x), static_cast<float>(cursor_.y), 0.0f),
                             true);
  state.lastCursor = cursor_;
}

// Records the cell before acting on it, so that the release can tell a click from a drag.
void ChangeStuffScreen::OnExchangeGridPressed(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  ChangeStuffScreen* screen = grid ? ScreenOf(grid->GetScreen()) : nullptr;
  if (screen == nullptr) return;
  const int32_t side = SideOf(grid->GetTag());
  Exchange().pressedSide = side;
  Exchange().pressedCell = index;
  screen->OnCellPressed(side, index);
}

void ChangeStuffScreen::OnExchangeGridReleased(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  ChangeStuffScreen* screen = grid ? ScreenOf(grid->GetScreen()) : nullptr;
  if (screen == nullptr) return;
  const int32_t side = SideOf(grid->GetTag());
  ExchangeState& state = Exchange();
  // A release on the pressed cell leaves the item at the cursor, to be put down with a second
  // click. A release elsewhere counts as that second press: pressed on side 0, cell 3 and released
  // on side 1, cell 0, the item is put into cell 0 of side 1.
  if (side != state.pressedSide || index != state.pressedCell) screen->OnCellPressed(side, index);
  // Forgotten after each release, so an old press isn't matched with a later one.
  state.pressedSide = -1;
  state.pressedCell = -1;
}

void ChangeStuffScreen::OnExchangeGridRightClick(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  ChangeStuffScreen* screen = grid ? ScreenOf(grid->GetScreen()) : nullptr;
  if (screen == nullptr) return;
  screen->QuickMove(SideOf(grid->GetTag()), index);
  // The quick move may have rebuilt the grids, and the remembered cell could then hold a different
  // item.
  Exchange().pressedSide = -1;
  Exchange().pressedCell = -1;
}

void ChangeStuffScreen::OnExchangeMoveAllButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (ChangeStuffScreen* screen = sender ? ScreenOf(sender->GetScreen()) : nullptr)
    screen->MoveAll(SideOf(sender->GetTag()));
}

void ChangeStuffScreen::OnExchangeSortButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (ChangeStuffScreen* screen = sender ? ScreenOf(sender->GetScreen()) : nullptr)
    screen->SortSide(SideOf(sender->GetTag()));
}

void ChangeStuffScreen::OnExchangePackButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (ChangeStuffScreen* screen = sender ? ScreenOf(sender->GetScreen()) : nullptr)
    screen->PackSide(SideOf(sender->GetTag()));
}

void ChangeStuffScreen::OnExchangeUnitIconClick(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

}  // namespace qlx
