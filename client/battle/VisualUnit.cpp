/*
 * Draws one unit on the battle map as a small tree of nodes under root_, animated by keyframes on
 * the game timer. The constructor builds the figure transparent and off the map; MoveTo then
 * fades, walks or teleports it, and SetDirection redraws the pose through face_. The setters for
 * health, highlight, selection and status icons replace the child nodes they own, while
 * PlayNodeEffect animates short-lived clones of the figure. The task added at the end of
 * construction keeps redrawing the figure until the destructor removes it.
 */
#include "client/battle/VisualUnit.h"

#include <array>
#include <string>
#include <utility>

#include "client/battle/BattleBubble.h"
#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/BattleTextLayers.h"
#include "client/battle/CreateHealthBar.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/TaskManager.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/UnitBattleState.h"
#include "game/model/UnitOutfit.h"

namespace qlx {

namespace {

constexpr int32_t kVisualRootLayer = 4;
constexpr int32_t kVisualSelectorLayer = 2;
constexpr int32_t kVisualHighlightLayer = 3;
constexpr float kVisualBarLength = 24.0f;
constexpr float kVisualBarThickness = 2.0f;
constexpr uint32_t kVisualFadedOut = 0x00FFFFFFu;
constexpr uint32_t kVisualShown = 0xFFFFFFFFu;
constexpr uint32_t kVisualGhostStart = 0x55FFFFFFu;
constexpr int32_t kVisualGhostMaterial = 1;
constexpr int64_t kVisualHitMs = 200;
constexpr int64_t kVisualTeleportMs = 2000;
constexpr int64_t kVisualEchoTravelMs = 500;
constexpr int64_t kVisualEchoLifeMs = 300;
// Negative y is up, so the lift is negated to put the bubble over the figure.
constexpr float kVisualHintHeight = -kMapBubbleLift;
constexpr float kVisualHintDepth = -20.0f;
constexpr const char* kVisualEliminatedSound = "/sound/unit_eliminated.ogg";

IntrusivePtr<SceneNode> VisualFromFile(const char* path) {
  // Once the repository is gone no node is made; callers take null as having no picture.
  if (Singleton<SceneRepository>::IsDestroyed()) return nullptr;
  return SceneRepository::Instance().CreateNode(path, 0);
}

// One line of rich text (font slot 0) in a new node; null without the font.
IntrusivePtr<SceneNode> VisualTextLine(const std::u16string& text) {
  const IntrusivePtr<Font> font = Font::GetByIndex(0);
  if (!font) return nullptr;
  auto node = MakeIntrusive<SceneNode>();
  font->BuildTextLine(text, node, static_cast<uint32_t>(-1), -1, 0xFF000000u, true);
  return node;
}

void VisualExpire(const IntrusivePtr<SceneNode>& node) {
  if (node) node->Expire(true);
}

}  // namespace

VisualUnit::FaceUpdateTask::FaceUpdateTask(IntrusivePtr<UnitFaceManager> face)
    : Task("FaceUpdateTask"), face_(std::move(face)) {}

void VisualUnit::FaceUpdateTask::Execute() {
  if (face_) face_->Update(true);
}

VisualUnit::VisualUnit(const UnitOutfit& outfit, const UnitEquipmentSummary& equipment, bool male)
    : equipment_(equipment), male_(male) {
  root_ = MakeIntrusive<SceneNode>();
  face_ = MakeIntrusive<UnitFaceManager>(outfit, male);
  faceNode_ = MakeIntrusive<SceneNode>();
  // Set before SetEquipment below, whose Update call already draws the figure.
  face_->SetOutputNode(faceNode_);
  // The reference count lives in the node itself, so a second pointer made from the raw one shares
  // ownership with faceNode_.
  root_->AddChild(IntrusivePtr<HierarchyNode>(faceNode_.get()));
  SetEquipment(equipment);
  effectsHolder_ = NewHolder(0.0f, 0.0f, -100.0f);
  teamColorNode_ = VisualFromFile("/-object/status/teamcolor.xml");
  if (teamColorNode_) root_->AddChild(IntrusivePtr<HierarchyNode>(teamColorNode_.get()));
  healthHolder_ = NewHolder(0.0f, -76.0f, -10.0f);
  statusHolder_ = NewHolder(0.0f, -93.0f, -1000.0f);
  root_->SetLayer(kVisualRootLayer, true);
  root_->SetTimer(Core::Instance().GetGameTimer(), true, true);
  const IntrusivePtr<SceneNode>& mapRoot = BattleMapView::Instance().GetRoot();
  if (mapRoot) mapRoot->AddChild(IntrusivePtr<HierarchyNode>(root_.get()));
  // cell_ is already (-1, -1), so this takes the same-cell branch of MoveTo: it sets direction 7
  // and draws the figure, without a fade and without touching lastMove_.
  MoveTo(CellPoint(-1, -1), -1);
  root_->SetAlpha(0);
  faceTask_ = MakeIntrusive<FaceUpdateTask>(face_);
  // The task holds its own reference to face_, so it would go on redrawing after the unit is gone
  // if the destructor did not remove it.
  Core::Instance().GetTaskManager().AddTask(faceTask_, kFaceUpdateMs);
}

VisualUnit::~VisualUnit() {
  // Figures released while the process ends must not bring the core back.
  if (Core* core = Core::Peek()) core->GetTaskManager().RemoveTask(faceTask_);
  VisualExpire(teamColorNode_);
  // Through the registry: once the sound manager is gone nothing plays.
  SoundPlayerRegistry::Get().play(kVisualEliminatedSound);
  VisualExpire(selectorNode_);
  VisualExpire(highlightNode_);
  VisualExpire(healthHolder_);
  VisualExpire(statusHolder_);
  VisualExpire(effectsHolder_);
  VisualExpire(faceNode_);
  // The map root's reference keeps the node in the scene after root_ is released with this object.
  if (root_) root_->SetLifetime(kBodyKeptMs);
}

IntrusivePtr<SceneNode> VisualUnit::NewHolder(float x, float y, float z) {
  auto holder = MakeIntrusive<SceneNode>();
  holder->SetPositionXYZ(x, y, z);
  root_->AddChild(IntrusivePtr<HierarchyNode>(holder.get()));
  return holder;
}

// A change of cell has three outcomes: leaving the map fades the figure out where it stands, a
// step from a map cell walks, and a first placement or a pending teleport jumps and fades in. The
// old cell_ and the pending flag make that choice, so both are updated only at the end.
void VisualUnit::MoveTo(CellPoint cell, int32_t direction) {
  const int32_t d = direction == -1 ? 7 : direction;
  if (cell == cell_) {
    // The current state is kept, so a figure can turn without changing between walking and
    // standing. A pending teleport stays pending, because this branch returns before the flag is
    // cleared.
    SetDirection(FacePose{d, face_->GetDirection().state});
    return;
  }
  const int64_t now = root_->Now();
  const bool placed = HasCell();
  if (cell.x < 0) {
    if (placed) Fade(true);
  } else {
    const Vector2f p = BattleMapView::Instance().CellToScreen(cell, false);
    // Depth is the negated screen y, so (100, 240) becomes (100, 240, -240) and depth follows the
    // height on the screen.
    const Vector3f target(p.x, p.y, -p.y);
    if (placed && !IsTeleportPending()) {
      SetDirection(FacePose{d, 1});
      // Only the walk is replaced: a fade-in still running goes on to full colour.
      root_->ClearChannel(KeyframeNode::kPosition);
      // A step taken at 1000 arrives at 1290.
      auto step = MakeIntrusive<Keyframe>(now + kWalkMs);
      step->SetPosition(target);
      root_->AddKeyframe(step);
    } else {
      const bool teleport = IsTeleportPending();
      root_->SetPosition(target, true);
      Fade(false);
      // The pose is redrawn before PlayNodeEffect clones faceNode_, so the ghosts show the figure
      // as it arrives. A teleport faces 7 whatever direction was asked for.
      SetDirection(FacePose{teleport ? 7 : d, 0});
      if (teleport) PlayNodeEffect(1);
    }
  }
  lastMove_ = now;
  cell_ = cell;
  // Used up by any change of cell, even one that takes the figure off the map.
  SetTeleportPending(false);
  // Going from (5, 6) to (-1, -1) leaves (5, 6) here, while cell_ becomes (-1, -1).
  if (cell.x >= 0 && cell.y >= 0) lastValidCell_ = cell;
}

void VisualUnit::SetDirection(FacePose pose) {
  // Other states leave walkStart_ as it is; putting it back to 0 is left to SetWalkStart.
  if (pose.state == 1) walkStart_ = root_->Now();
  face_->SetDirection(pose);
  face_->Update(true);
}

void VisualUnit::SetEquipment(const UnitEquipmentSummary& equipment) {
  equipment_ = equipment;
  face_->SetFace(equipment);
  face_->Update(true);
}

void VisualUnit::SetHealth(float fraction) {
  healthHolder_->RemoveAllChildren();
  IntrusivePtr<SceneNode> bar = CreateHealthBar(true, kVisualBarLength, kVisualBarThickness, fraction);
  if (bar) healthHolder_->AddChild(IntrusivePtr<HierarchyNode>(bar.get()));
  // Applied again because the bar is a new node, attached after the constructor set the layers.
  healthHolder_->SetLayer(healthHolder_->GetLayer(), true);
}

void VisualUnit::SetHighlight(int32_t kind) {
  if (highlightNode_) {
    highlightNode_->Expire(true);
    root_->RemoveChild(IntrusivePtr<HierarchyNode>(highlightNode_.get()), true);
    highlightNode_.reset();
  }
  // The old mark is already gone, so a kind other than 0 or 1 just clears it, and repeating a kind
  // builds a new node.
  if (kind == 0) highlightNode_ = VisualFromFile("/-object/status/highlight_unit.xml");
  if (kind == 1) highlightNode_ = VisualFromFile("/-object/damagedcell.xml");
  if (!highlightNode_) return;
  highlightNode_->SetLayer(kVisualHighlightLayer, true);
  root_->AddChild(IntrusivePtr<HierarchyNode>(highlightNode_.get()));
}

void VisualUnit::ShowHintBubble(const IntrusivePtr<SceneNode>& bubble) {
  // Without this return, showing the current bubble again would expire the very node that is to be
  // shown.
  if (bubble == hintBubble_) return;
  VisualExpire(hintBubble_);
  hintBubble_ = bubble;
  if (!bubble) return;
  bubble->SetPosition(Vector3f(0.0f, kVisualHintHeight, kVisualHintDepth), true);
  bubble->SetLayer(kMapTextLayer, true);
  root_->AddChild(IntrusivePtr<HierarchyNode>(bubble.get()));
}

void VisualUnit::SetSelected(bool selected) {
  if (selectorNode_) {
    selectorNode_->Expire(true);
    root_->RemoveChild(IntrusivePtr<HierarchyNode>(selectorNode_.get()), true);
    selectorNode_.reset();
  }
  if (!selected) return;
  selectorNode_ = VisualFromFile("/-object/status/selector.xml");
  if (!selectorNode_) return;
  selectorNode_->SetLayer(kVisualSelectorLayer, true);
  root_->AddChild(IntrusivePtr<HierarchyNode>(selectorNode_.get()));
  const BattleSession* session = BattleSession::Peek();
  // Read once per selection: a later change of the bonus shows only after SetSelected(true) runs
  // again. Without a session the -1 matches no icon.
  const int32_t bonus = session != nullptr ? session->pendingClanBonus : -1;
  const char16_t* icon = bonus == 7    ? u"#{b_concentration_s}"
                         : bonus == 12 ? u"#{b_retaliation_s}"
                         : bonus == 16 ? u"#{b_marauder_s}"
                                       : nullptr;
  if (icon == nullptr) return;
  IntrusivePtr<SceneNode> line = VisualTextLine(icon);
  if (!line) return;
  selectorNode_->AddChild(IntrusivePtr<HierarchyNode>(line.get()));
  line->SetLayer(kVisualRootLayer, true);
  line->SetAlignedPosition(Vector2f(0.0f, -85.0f), 0, 4, false);
}

void VisualUnit::SetShadowColor(uint32_t color) { face_->SetShadowColor(color); }

void VisualUnit::SetTeamColor(uint32_t color) {
  if (!teamColorNode_) return;
  // Widened to 64 bits, so opaque white is stored as 4294967295 and stays distinct from the
  // initial -1. Without a marker node the colour is not recorded.
  teamColor_ = color;
  teamColorNode_->SetColor(color);
}

void VisualUnit::SetStatusIcons(const UnitBattleState& state, bool overloaded) {
  statusHolder_->RemoveAllChildren();
  std::u16string text;
  // Tags are joined in a fixed order: an overloaded unit with poison 2 and shock 0.0005 gets the
  // overload and poison icons only, as the shock is under its threshold.
  if (overloaded) text += u"#{overload_small}";
  if (state.poison > 0) text += u"#{poison_small}";
  if (state.blind > 0.001f) text += u"#{blind_small}";
  if (state.shock > 0.001f) text += u"#{shock_small}";
  if (text.empty()) return;
  IntrusivePtr<SceneNode> line = VisualTextLine(text);
  if (!line) return;
  statusHolder_->AddChild(IntrusivePtr<HierarchyNode>(line.get()));
  line->SetAlignedPosition(Vector2f(0.0f, 0.0f), 0, -1, false);
  statusHolder_->SetLayer(kVisualRootLayer, true);
}

void VisualUnit::Fade(bool out) {
  // Only the colour channel is cleared, so a new fade replaces the old one while a walk in
  // progress goes on.
  root_->ClearChannel(KeyframeNode::kColor);
  auto fade = MakeIntrusive<Keyframe>(root_->Now() + kFadeMs);
  fade->SetColor(out ? kVisualFadedOut : kVisualShown);
  root_->AddKeyframe(fade);
}

IntrusivePtr<SceneNode> VisualUnit::NewGhost(int64_t& now) {
  IntrusivePtr<HierarchyNode> copy = faceNode_->CloneTree(false);
  auto* node = static_cast<SceneNode*>(copy.get());
  // The ghost takes its own reference here, before the one held by copy ends with the function.
  IntrusivePtr<SceneNode> ghost(node);
  ghost->SetMaterial(kVisualGhostMaterial, true);
  // Hands the ghost's clock to the caller, whose keyframe times must be counted from it.
  now = ghost->Now();
  return ghost;
}

void VisualUnit::PlayNodeEffect(int32_t kind) {
  if (kind != 0 && kind != 1) return;
  int64_t now = 0;
  IntrusivePtr<SceneNode> ghost = NewGhost(now);
  if (kind == 0) {
    // The hit flash is a clone that fades to transparent and expires at the same moment, 200 ms
    // on.
    auto gone = MakeIntrusive<Keyframe>(now + kVisualHitMs);
    gone->SetColor(kVisualFadedOut);
    ghost->AddKeyframe(gone);
    ghost->SetLifetime(kVisualHitMs);
    effectsHolder_->AddChild(IntrusivePtr<HierarchyNode>(ghost.get()));
    return;
  }
  // The arrival ghost starts a tenth larger than the figure and shrinks to its size while fading
  // out.
  ghost->SetUniformScale(1.1f);
  auto settled = MakeIntrusive<Keyframe>(now + kVisualTeleportMs);
  settled->SetColor(kVisualFadedOut);
  settled->SetUniformScale(1.0f);
  ghost->AddKeyframe(settled);
  ghost->SetLifetime(kVisualTeleportMs);
  effectsHolder_->AddChild(IntrusivePtr<HierarchyNode>(ghost.get()));
  const Vector3f home = *ghost->GetPosition();
  static constexpr std::array<Vector3f, 3> kOffsets = {
      Vector3f(-70.0f, 0.0f, 0.0f), Vector3f(70.0f, 0.0f, 0.0f), Vector3f(0.0f, -90.0f, 0.0f)};
  for (const Vector3f& offset : kOffsets) {
    int64_t echoNow = 0;
    IntrusivePtr<SceneNode> echo = NewGhost(echoNow);
    echo->SetColor(kVisualGhostStart);
    // With home at (0, 0, 0) the echoes start at x -70, x 70 and y -90, faint at first, and head
    // for home while gaining full colour.
    echo->SetPosition(home + offset, true);
    auto arrive = MakeIntrusive<Keyframe>(now + kVisualEchoTravelMs);
    arrive->SetColor(kVisualShown);
    arrive->SetPosition(home);
    echo->AddKeyframe(arrive);
    echo->SetLifetime(kVisualEchoLifeMs);
    effectsHolder_->AddChild(IntrusivePtr<HierarchyNode>(echo.get()));
  }
}

}  // namespace qlx
