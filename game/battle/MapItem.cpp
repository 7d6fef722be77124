/*
 * Keeps a placed object's state, obstacle footprint and scene nodes in step. SetState is the
 * centre: it checks the state, drops the old nodes, rebuilds the footprint and then creates new
 * nodes. Nodes need both EnableVisuals and a battle view, while the footprint is built without
 * either. Hit points are stored at any time and drawn once a bar exists; that bar also decides
 * whether the item leaves with sound and effect.
 */
#include "game/battle/MapItem.h"

#include <algorithm>
#include <utility>

#include "engine/core/base/Singleton.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/BuildRichText.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/HintBarFill.h"
#include "game/battle/MapElementProto.h"
#include "game/battle/MapElementState.h"
#include "game/battle/MapObjectProto.h"

namespace qlx {

namespace {

constexpr uint32_t kOpaque = 0xFFFFFFFFu;
constexpr uint32_t kTransparent = 0x00FFFFFFu;
constexpr int32_t kBarLayer = 5;
constexpr int32_t kEffectLayer = 6;
constexpr int64_t kFadeOutMs = 200;
constexpr int32_t kFadeInMs = 100;

// Fade 0 starts the node now; a longer fade keeps it transparent for fade - 100 ms (at most) and then
// lets it appear by the end of the fade.
void StartNode(SceneNode& node, int32_t fade) {
  if (fade <= 0) {
    node.SetStartDelay(0, false);
    return;
  }
  const int64_t now = node.Now();
  // A fade of 300 holds the node transparent until now + 200 and shows it fully at now + 300. A
  // fade of 60 has no wait and appears from now to now + 60.
  const int64_t wait = fade > kFadeInMs ? fade - kFadeInMs : 0;
  node.SetColor(kTransparent);
  auto hidden = MakeIntrusive<Keyframe>(now + wait);
  hidden->SetColor(kTransparent);
  node.AddKeyframe(hidden);
  auto shown = MakeIntrusive<Keyframe>(now + fade);
  shown->SetColor(kOpaque);
  node.AddKeyframe(shown);
}

void EndNode(const IntrusivePtr<SceneNode>& node) {
  if (node != nullptr) node->Expire(true);
}

std::u16string L(std::u16string_view key) { return Localize(key); }

}  // namespace

MapItem::ItemData::ItemData(IntrusivePtr<SceneNode> elementNode) : node(std::move(elementNode)) {}

MapItem::ItemData::~ItemData() = default;

MapItem::MapItem(CellPoint cell, IntrusivePtr<MapObjectProto> prototype)
    : cell_(cell), prototype_(std::move(prototype)) {
  // Visuals are still off, so this builds only the footprint. Without a prototype the call is
  // rejected, the state stays 255 and the footprint null.
  SetState(0, 0);
}

MapItem::~MapItem() {
  // Only a type 5 item that had nodes in a state above 0 gets a bar. RemoveVisuals keeps the
  // pointer, so an item whose nodes have already ended still plays its exit.
  if (barNode_ == nullptr) return;
  BattleViewPort& port = BattleViewRegistry::Get();
  port.PlaySound("/sound/armorbroken.ogg");
  // The sound needs no view, but the effect does. An item may also outlive the scene repository at
  // shutdown, when no node can be created.
  if (!BattleViewRegistry::HasView() || Singleton<SceneRepository>::IsDestroyed()) return;
  IntrusivePtr<SceneNode> effect =
      SceneRepository::Instance().CreateNode("/-object/effect/manikin-die.xml", 0);
  if (effect != nullptr) port.PlaceOnCell(effect, cell_, kEffectLayer);
}

int16_t MapItem::GetWidth() const { return prototype_ != nullptr ? prototype_->width : int16_t{0}; }

int16_t MapItem::GetHeight() const { return prototype_ != nullptr ? prototype_->height : int16_t{0}; }

int32_t MapItem::GetType() const { return prototype_ != nullptr ? prototype_->type : -1; }

// With two records, state 3 and fallback 1 give record 1. The pointer refers into the vector and
// is valid only while that is unchanged.
const MapElementState* MapItem::StateRecord(const std::vector<MapElementState>& states, int32_t state,
                                            int32_t fallback) {
  if (state >= 0 && static_cast<size_t>(state) < states.size()) return &states[state];
  if (fallback >= 0 && static_cast<size_t>(fallback) < states.size()) return &states[fallback];
  return nullptr;
}

CellPoint MapItem::GetZoneOffset() const {
  if (prototype_ == nullptr || prototype_->elements.empty()) return CellPoint(0, 0);
  const auto& states = prototype_->elements.front()->states;
  // Also catches 255, the value before any valid state, for lists of ordinary size. Unlike
  // StateRecord, this has no fallback state.
  if (state_ >= states.size()) return CellPoint(0, 0);
  return states[state_].zoneOffset;
}

void MapItem::SetState(int32_t state, int32_t fade) {
  if (prototype_ == nullptr || state < 0 || state >= MapObjectProto::StateCount(prototype_->type)) {
    LogLine(LogLevel::Warning) << "Invalid MapItemState: " << state;
    return;
  }
  // The previous state is the fallback for elements with no record for the new one; before the
  // first state that is 0.
  const int32_t old = state_ == 255 ? 0 : state_;
  state_ = static_cast<uint8_t>(state);
  const bool withNodes = visuals_ && BattleViewRegistry::HasView();
  if (withNodes) {
    RemoveVisuals();
    // RemoveVisuals leaves this pointer set, and BuildNodes makes a new bar only when it is null.
    barNode_.reset();
    BattleViewPort& port = BattleViewRegistry::Get();
    const Vector2f screen = port.CellToScreen(cell_);
    coverNode_ = prototype_->CreateCoverNode();
    if (coverNode_ != nullptr) {
      const Vector3f& at = *coverNode_->GetPosition();
      // The prototype's position is an offset from the cell. At screen y 120 the cover moves by
      // 120 in y and its depth drops by 120.
      coverNode_->SetPositionXYZ(at.x + screen.x, at.y + screen.y, at.z - screen.y);
      port.AddToRoot(coverNode_);
    }
    groundNode_ = prototype_->CreateGroundNode();
    if (groundNode_ != nullptr) {
      const Vector3f& at = *groundNode_->GetPosition();
      // The depth shift is fixed here, so ground nodes lie 1000 deeper whatever their cell.
      groundNode_->SetPositionXYZ(at.x + screen.x, at.y + screen.y, at.z - 1000.0f);
      port.AddToRoot(groundNode_);
    }
  }
  BuildFootprint(state, old);
  if (withNodes) BuildNodes(state, old, fade);
}

void MapItem::BuildFootprint(int32_t state, int32_t old) {
  // Filled as a new matrix and stored only at the end, so the old footprint stays in place until
  // this one is complete.
  auto footprint = MakeIntrusive<Matrix<int>>(prototype_->width, prototype_->height);
  footprint->Fill(0);
  for (const auto& element : prototype_->elements) {
    const MapElementState* record = StateRecord(element->states, state, old);
    // Elements outside the prototype's width and height block nothing, though BuildNodes still
    // shows them.
    if (record == nullptr || !footprint->IsInside(element->x, element->y)) continue;
    int& cell = footprint->At(element->x, element->y);
    const int32_t obstacle = record->obstacleType;
    // The strongest obstacle on a cell wins, but -1 replaces whatever came before it. The order of
    // elements therefore matters: 2 then -1 gives -1, while -1 then 2 gives 2.
    if (cell < obstacle || obstacle == -1) cell = obstacle;
  }
  footprint_ = footprint;
}

void MapItem::BuildNodes(int32_t state, int32_t old, int32_t fade) {
  BattleViewPort& port = BattleViewRegistry::Get();
  int16_t made = 0;
  for (const auto& element : prototype_->elements) {
    const MapElementState* record = StateRecord(element->states, state, old);
    if (record == nullptr) continue;
    IntrusivePtr<SceneNode> node = record->CreateNode();
    if (node == nullptr) continue;
    // The element belongs to the prototype, so the first item to make its node sets the index for
    // all items sharing it. Elements without a node are not counted: if the second of three has
    // none, the others get 0 and 1.
    if (element->nodeIndex == -1) element->nodeIndex = made;
    ++made;
    const CellPoint at(static_cast<int16_t>(cell_.x + element->x),
                       static_cast<int16_t>(cell_.y + element->y));
    const Vector2f screen = port.CellToScreen(at);
    node->SetPositionXYZ(screen.x, screen.y, element->zofs - screen.y);
    StartNode(*node, fade);
    // The bar hangs on the first node made, and the null test keeps further elements from adding
    // their own.
    if (prototype_->type == 5 && state > 0 && barNode_ == nullptr) {
      barNode_ = MakeIntrusive<SceneNode>();
      barNode_->SetPositionXYZ(0.0f, -71.0f, -10.0f);
      node->AddChild(barNode_);
      // Draws the hit points stored before the bar existed; the initial -1 shows as an empty bar.
      SetHitPoints(hitPoints_);
    }
    stateNodes_.push_back(MakeIntrusive<ItemData>(node));
    port.AddToRoot(node);
  }
}

void MapItem::SetHitPoints(int16_t hp) {
  hitPoints_ = hp;
  if (barNode_ == nullptr || prototype_ == nullptr || prototype_->hp <= 0) return;
  // 30 of 120 gives 0.25. The clamp turns negative values into 0 and values above the maximum into
  // 1, while the stored number stays as given.
  const float fraction = std::clamp(static_cast<float>(hp) / static_cast<float>(prototype_->hp), 0.0f, 1.0f);
  barNode_->RemoveAllChildren();
  IntrusivePtr<SceneNode> bar = BattleViewRegistry::Get().CreateHealthBar(fraction);
  if (bar != nullptr) barNode_->AddChild(bar);
  // Set after the new bar is attached, so that the layer reaches it too.
  barNode_->SetLayer(kBarLayer, true);
}

int32_t MapItem::IsChest() const {
  if (prototype_ == nullptr) return 0;
  const std::string name = prototype_->GetName();
  return name == "container-chest" ? 1 : name == "container-chest2" ? 2 : 0;
}

bool MapItem::IsBag() const { return prototype_ != nullptr && prototype_->GetName() == "bag"; }

std::optional<MapItem::Hint> MapItem::BuildHint() const {
  if (prototype_ == nullptr) return std::nullopt;
  const int32_t type = prototype_->type;
  if (type != 1 && type != 2 && type != 5) return std::nullopt;
  // A door has a hint in every state, whereas containers and destructibles have none in state 0.
  if ((type == 2 || type == 5) && state_ == 0) return std::nullopt;
  Hint hint;
  if (!prototype_->title.empty()) hint.text += L(u"$hierarchy." + WidenString(prototype_->title)) + u"\n";
  if (!action_) hint.text += L(u"$hierarchy.hint.action_fail") + u"\n";
  if (type == 1) {
    hint.text += L(state_ == 1 ? u"$hierarchy.hint.door_opened" : u"$hierarchy.hint.door_closed");
  } else if (type == 2) {
    if (IsBag()) {
      hint.text += L(u"$hierarchy.hint.temp_container");
    } else if (IsChest() != 0) {
      hint.text += L(state_ == 2 ? u"$hierarchy.hint.chest_opened" : u"$hierarchy.hint.chest_closed");
    } else {
      hint.text += L(state_ == 2 ? u"$hierarchy.hint.container_opened" : u"$hierarchy.hint.container_closed");
    }
  } else {
    const int32_t maximum = prototype_->hp;
    // Limits the number shown as well as the bar, so unset hit points of -1 read as 0.
    const int32_t hp = std::max(0, std::min<int32_t>(hitPoints_, maximum));
    hint.text += L(u"$hierarchy.hint.destructable") + u"\n#[*0]#{hpbar}";
    hint.text += FormatText(L(u"$hierarchy.hint.unithinthp"), {hp, maximum});
    // 30 of 120 gives 122 * 30 / 120 = 30.5 pixels. A maximum of 0 would divide by zero, so it
    // gives an empty bar.
    hint.fill = maximum > 0 ? kHintBarWidth * static_cast<float>(hp) / static_cast<float>(maximum) : 0.0f;
  }
  return hint;
}

IntrusivePtr<SceneNode> MapItem::BuildHintNode() const {
  const std::optional<Hint> hint = BuildHint();
  if (!hint.has_value()) return nullptr;
  auto node = MakeIntrusive<SceneNode>();
  BuildRichText(hint->text, node, 0, kOpaque, -1, 0xFF000000u);
  if (GetType() == 5) AddHintBarFill(*node, hint->fill);
  return node;
}

void MapItem::RemoveVisuals() {
  EndNode(coverNode_);
  EndNode(groundNode_);
  // Ended but not reset: the destructor takes a remaining pointer as the sign that the item had a
  // bar.
  EndNode(barNode_);
  for (const auto& data : stateNodes_) EndNode(data->node);
  coverNode_.reset();
  groundNode_.reset();
  stateNodes_.clear();
}

// Does not end the state nodes themselves. It has to run before RemoveVisuals, which empties the
// list the copies are made from.
void MapItem::FadeOutStateNodes(bool immediate) {
  if (!immediate) LeaveFadingCopies(-1.0f);
}

void MapItem::PlayHitFlash() { LeaveFadingCopies(0.0f); }

// The copies are not recorded in the item, so RemoveVisuals does not reach them and they can
// outlast it.
void MapItem::LeaveFadingCopies(float depthShift) const {
  BattleViewPort& port = BattleViewRegistry::Get();
  for (const auto& data : stateNodes_) {
    if (data->node == nullptr) continue;
    IntrusivePtr<SceneNode> copy = StaticPointerCast<SceneNode>(data->node->CloneTree(false));
    const Vector3f& at = *copy->GetPosition();
    copy->SetPositionXYZ(at.x, at.y, at.z + depthShift);
    const int64_t now = copy->Now();
    // Each copy runs from opaque at now to transparent at now + 200. Its lifetime is the same 200
    // ms, so it ends by itself when the fade is done.
    auto start = MakeIntrusive<Keyframe>(now);
    start->SetColor(kOpaque);
    copy->AddKeyframe(start);
    auto end = MakeIntrusive<Keyframe>(now + kFadeOutMs);
    end->SetColor(kTransparent);
    copy->AddKeyframe(end);
    copy->SetLifetime(kFadeOutMs);
    port.AddToRoot(copy);
  }
}

}  // namespace qlx
