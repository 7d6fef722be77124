/*
 * Shows one player's mark as a pole on the battle map and a square on the mini map, and keeps both
 * on the same cell. SetCell places the nodes and then goes through SetVisible, which shows or
 * hides them, records the cell among the map's cell marks and has VisualMap fade whatever stands
 * in front. A mark is shown only while it is wanted visible and its cell is valid in the battle
 * view. View and session are looked up on each call, and their absence is tolerated.
 */
#include "client/battle/VisualMark.h"

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/VisualMap.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/Map.h"
#include "game/battle/TeamColors.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"

namespace qlx {

namespace {

constexpr const char* kMarkPoleFile = "/-object/status/mapmark-pale.xml";
constexpr const char* kMarkFlagFile = "/-object/status/mapmark-flag.xml";
constexpr const char* kMarkFlashFile = "/-object/status/highlight_button.xml";
constexpr float kMarkSquareSize = 3.0f;
constexpr float kMarkPoleLift = 20.0f;
constexpr float kMarkSquareDepth = -2.0f;
constexpr float kMarkKeyBase = -1000.0f;
constexpr float kFlashDepth = -1.0f;

BattleMapView* MarkMapView() { return Singleton<BattleMapView>::Peek(); }

Map* MarkBattleMap() {
  BattleSession* session = BattleSession::Peek();
  if (session == nullptr || !session->visualMap) return nullptr;
  return session->visualMap->GetMap().get();
}

}  // namespace

VisualMark::VisualMark(int8_t colorIndex, CellPoint cell, uint32_t colour, bool visible,
                       const IntrusivePtr<SceneNode>& miniMapParent)
    : colorIndex_(colorIndex), visible_(visible) {
  SceneRepository& repository = SceneRepository::Instance();
  poleNode_ = repository.CreateNode(kMarkPoleFile, 0);
  // An empty node stands in for a pole that cannot be created, so the other methods can use the
  // pointer without a check.
  if (!poleNode_) poleNode_ = MakeIntrusive<SceneNode>();
  if (IntrusivePtr<SceneNode> flag = repository.CreateNode(kMarkFlagFile, 0)) {
    flag->SetColor(colour);
    poleNode_->AddChild(flag);
  }
  poleNode_->SetLayer(kPoleLayer, true);
  if (BattleMapView* view = MarkMapView(); view != nullptr && view->GetRoot())
    view->GetRoot()->AddChild(poleNode_);

  miniMapNode_ = MakeIntrusive<SceneNode>();
  VisualProperties square(kMarkSquareSize, kMarkSquareSize, -1.0f, -1.0f);
  square.SetColor(colour);
  // The square keeps its 3 by 3 size however the mini map above it is scaled.
  square.ignore_scale_x = true;
  square.ignore_scale_y = true;
  miniMapNode_->SetVisualProperties(square);
  miniMapNode_->SetVivid(true);
  // Attached before SetCell, so that the flash made there already takes the mini map's layer.
  if (miniMapParent) AttachMiniMap(miniMapParent);

  // Comes last because it positions both nodes and applies the stored visibility.
  SetCell(cell);
}

VisualMark::~VisualMark() {
  // The scene trees hold the nodes too, so dropping the pointers alone would leave them in the
  // scene.
  if (poleNode_) poleNode_->Expire(true);
  if (miniMapNode_) miniMapNode_->Expire(true);
  poleNode_ = nullptr;
  miniMapNode_ = nullptr;
}

void VisualMark::AttachMiniMap(const IntrusivePtr<SceneNode>& miniMap) {
  if (!miniMap || !miniMapNode_) return;
  // Taken off its old parent first, so the square can be moved to another mini map by a second
  // call.
  if (const IntrusivePtr<HierarchyNode> parent = miniMapNode_->GetParent())
    parent->RemoveChild(miniMapNode_, false);
  miniMapNode_->SetLayer(miniMap->GetLayer(), true);
  miniMap->AddChild(miniMapNode_);
}

void VisualMark::SetCell(CellPoint cell) {
  cell_ = cell;
  if (BattleMapView* view = MarkMapView()) {
    const Vector2f p = view->CellToScreen(cell, false);
    // The depth follows the screen y, and the colour index separates marks on one cell: y 100 with
    // index 2 gives -122.
    poleNode_->SetPositionXYZ(p.x, p.y, -p.y - kMarkPoleLift - float(colorIndex_));
  }
  const Map* map = MarkBattleMap();
  const float width = map != nullptr ? float(map->GetWidth()) : 0.0f;
  const float height = map != nullptr ? float(map->GetHeight()) : 0.0f;
  // The mini map has its origin in the middle and one unit per cell: on a map 40 wide, cell x 10
  // lies at -10.
  miniMapNode_->SetPositionXYZ(float(cell.x) - width * 0.5f, float(cell.y) - height * 0.5f, kMarkSquareDepth);
  // Applied again because validity depends on the cell: a mark hidden on the old one may be shown
  // on the new one.
  SetVisible(visible_);
  if (!IsShown()) return;
  if (IntrusivePtr<SceneNode> flash = SceneRepository::Instance().CreateNode(kMarkFlashFile, 0)) {
    flash->SetLifetime(kFlashMs);
    flash->SetUniformScale(kFlashScale);
    // The mini map's own layer, so that a screen pushed over the battle covers the flash too.
    flash->SetPosition(Vector3f(0.0f, 0.0f, kFlashDepth), true);
    flash->SetLayer(miniMapNode_->GetLayer(), true);
    miniMapNode_->AddChild(flash);
  }
}

void VisualMark::SetVisible(bool visible) {
  // Stores the wish, not the result, so a mark wanted visible on an invalid cell appears once
  // SetCell moves it to a valid one.
  visible_ = visible;
  const bool shown = IsShown();
  poleNode_->SetVisible(shown, true, true);
  miniMapNode_->SetVisible(shown, true, true);
  BattleSession* session = BattleSession::Peek();
  if (session == nullptr || !session->visualMap || !session->visualMap->GetMap()) return;
  // The key comes from the colour index, -1003 for index 3; a hidden mark is put at (-1, -1), off
  // the map.
  session->visualMap->GetMap()->AddCellMark(shown ? cell_ : CellPoint(-1, -1),
                                            kMarkKeyBase - float(colorIndex_), 0);
  // Must follow the mark's change, or the fading would still go by the old cell.
  session->visualMap->UpdateOccluders();
}

bool VisualMark::IsShown() const { return visible_ && IsOnValidCell(); }

bool VisualMark::IsOnValidCell() const {
  const BattleMapView* view = MarkMapView();
  return view != nullptr && view->IsValidCell(cell_);
}

std::u16string VisualMark::GetHint() const {
  if (!IsShown()) return {};
  const BattleSession* session = BattleSession::Peek();
  if (session == nullptr || !session->turnManager) return {};
  // The colour index doubles as the slot by which the player is found.
  const IntrusivePtr<PlayerItem> player = session->turnManager->FindBySlot(colorIndex_);
  if (!player || !player->player) return {};
  // Stripped before formatting, so that markup in a nick does not reach the hint.
  const std::u16string nick = StripAllMarkup(Utf8ToWide(player->player->GetNick()));
  const uint32_t colour = TeamColors::Find(colorIndex_).value_or(0xFFFFFFFFu);
  return FormatText(Localize(u"$hierarchy.hint.flagofplayer"), {colour, nick}, kHintLimit);
}

}  // namespace qlx
