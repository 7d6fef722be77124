/*
 * Paints the mini map once at construction; after that each UpdateOccluders call fades the map
 * items that stand in front of marked cells. The marks live in the shared Map, so a caller adds
 * its mark there first and then calls UpdateOccluders to see the effect. That pass compares the
 * occlusion flags of the last call with the new ones to start fades on single elements, while the
 * item's cover node follows the item's last occluded time. The remaining methods answer cell
 * queries from the held map.
 */
#include "client/battle/VisualMap.h"

#include <utility>

#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/render/DynamicTexture.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/Map.h"
#include "game/battle/MapElementProto.h"
#include "game/battle/MapElementState.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"

namespace qlx {

namespace {

// Colours are ARGB with alpha in the top byte: 0x33000000 is black at 20 percent, 0x7733FFFF a
// cyan at about 47 percent.
constexpr uint32_t kMiniGroundDark = 0x33000000u;
constexpr uint32_t kMiniGroundWater = 0x7733FFFFu;
constexpr uint32_t kMiniLowObstacle = 0xFF777755u;
constexpr uint32_t kMiniHighObstacle = 0xFFFFFF88u;
constexpr int32_t kHighObstacle = 3;
constexpr uint32_t kOccludedElement = 0x65FFFFFFu;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;

void AddColourKeyframe(SceneNode& node, int64_t time, uint32_t argb) {
  auto keyframe = MakeIntrusive<Keyframe>(time);
  keyframe->SetColor(argb);
  node.AddKeyframe(keyframe);
}

// The element's record for the state, else its first; null without records.
const MapElementState* OccluderRecord(const MapElementProto& element, int32_t state) {
  if (element.states.empty()) return nullptr;
  if (state >= 0 && size_t(state) < element.states.size()) return &element.states[size_t(state)];
  return &element.states.front();
}

// Null when the element's node index is negative or past the item's nodes; callers then leave the
// element alone.
MapItem::ItemData* ElementData(const MapItem& item, const MapElementProto& element) {
  const auto& data = item.GetStateNodes();
  if (element.nodeIndex < 0 || size_t(element.nodeIndex) >= data.size()) return nullptr;
  return data[size_t(element.nodeIndex)].get();
}

// A mark is hidden when it lies on the same diagonal (equal x + y) at a larger x, at most depth
// cells away. An element at (3, 6) with depth 2 hides marks at (4, 5) and (5, 4), but not at (6,
// 3) nor on its own cell.
bool HidesMarkedCell(CellPoint c, int32_t depth, const std::vector<CellMark>& marks) {
  for (const CellMark& mark : marks) {
    const CellPoint m = mark.cell;
    if (c.x + c.y == m.x + m.y && c.x < m.x && m.x - c.x <= depth) return true;
  }
  return false;
}

}  // namespace

VisualMap::VisualMap(IntrusivePtr<Map> map) : map_(std::move(map)) {
  if (!map_) return;
  // Both calls come before the painting, which builds its passability from the map as they leave
  // it.
  map_->SetReserveFlag(false);
  map_->SetDirty();
  const int32_t width = map_->GetWidth();
  const int32_t height = map_->GetHeight();
  miniMapNode_ = MakeIntrusive<SceneNode>();
  VisualProperties looks(float(width), float(height), -1.0f, -1.0f);
  miniMapNode_->SetVisualProperties(looks);
  if (width > 0 && height > 0) {
    const std::vector<uint32_t> texels = PaintMiniMap(*map_);
    auto texture = MakeIntrusive<DynamicTexture>(width, height);
    texture->BeginDraw();
    texture->FillRect(0, 0u, 0, 0, 0, 0);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t texel = texels[size_t(x) + size_t(y) * size_t(width)];
        if (texel != 0) texture->DrawPixel(0, x, y, texel);
      }
    texture->EndDraw();
    miniMapNode_->SetTexture(texture->GetTexture());
  }
  // The corners lie half a map to each side of the node's origin; VisualMark places its squares in
  // the same centred system.
  const float hw = float(width / 2);
  const float hh = float(height / 2);
  IntrusivePtr<SceneNode> outline =
      SceneRepository::Instance().CreateRectOutline(Vector2f(-hw, -hh), Vector2f(hw, hh), kOutlineColour);
  if (outline) {
    outline->SetPositionXYZ(0.0f, 0.0f, -1.0f);
    miniMapNode_->AddChild(outline);
  }
}

VisualMap::~VisualMap() {
  miniMapNode_ = nullptr;
  map_ = nullptr;
}

std::vector<uint32_t> VisualMap::PaintMiniMap(Map& map) {
  // A negative size counts as 0, since the cast to size_t would otherwise turn it into a huge
  // texel count.
  const int32_t width = map.GetWidth() > 0 ? map.GetWidth() : 0;
  const int32_t height = map.GetHeight() > 0 ? map.GetHeight() : 0;
  std::vector<uint32_t> texels(size_t(width) * size_t(height), 0u);
  const IntrusivePtr<Matrix<int>> passability = map.MakePassabilityMatrix(1);
  const Matrix<int>& ground = map.GetGround();
  // Cells under doors and containers, marked once, so the pass stays linear in the cells.
  std::vector<bool> covered(texels.size(), false);
  for (const IntrusivePtr<MapItem>& item : map.GetItems()) {
    // The item's whole box is marked, clipped to the map: at (4, 2) with width 2 and height 1 it
    // covers (4, 2) and (5, 2).
    if (!item || !item->HasPrototype() || (item->GetType() != 1 && item->GetType() != 2)) continue;
    const CellPoint at = item->GetCell();
    for (int32_t dx = 0; dx < item->GetWidth(); ++dx)
      for (int32_t dy = 0; dy < item->GetHeight(); ++dy) {
        const int32_t x = at.x + dx;
        const int32_t y = at.y + dy;
        if (x >= 0 && x < width && y >= 0 && y < height)
          covered[size_t(x) + size_t(y) * size_t(width)] = true;
      }
  }
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) {
      uint32_t& texel = texels[size_t(x) + size_t(y) * size_t(width)];
      // The ground gives the base colour; kinds other than 2 and 6, and cells outside the ground
      // matrix, leave the texel at 0.
      const int kind = ground.IsInside(x, y) ? ground.At(x, y) : 0;
      if (kind == 2) texel = kMiniGroundDark;
      if (kind == 6) texel = kMiniGroundWater;
      const int obstacle = passability && passability->IsInside(x, y) ? passability->At(x, y) : 0;
      if (obstacle == 0) continue;
      // A covered cell keeps its ground colour even when it blocks.
      if (covered[size_t(x) + size_t(y) * size_t(width)]) continue;
      // An obstacle replaces the ground colour: a value of 2 gives the low colour, 3 and above the
      // high one.
      texel = obstacle >= kHighObstacle ? kMiniHighObstacle : kMiniLowObstacle;
    }
  }
  return texels;
}

uint32_t VisualMap::GetCheckValue() const { return map_ ? map_->GetCheckValue() : 0; }

IntrusivePtr<SceneNode> VisualMap::GetMiniMapNode() const {
  if (!miniMapNode_) return {};
  return StaticPointerCast<SceneNode>(miniMapNode_->CloneTree(false));
}

IntrusivePtr<SceneNode> VisualMap::CreateParticleAt(CellPoint cell) const {
  if (!map_) return {};
  for (const IntrusivePtr<MapItem>& item : map_->GetItems()) {
    if (!item || !item->HasPrototype() || item->GetPrototype()->particle.empty()) continue;
    const CellPoint at = item->GetCell();
    // The item is asked about a cell relative to its own: cell (7, 5) against an item at (6, 3)
    // becomes (1, 2).
    if (!item->ContainsCell(CellPoint(int16_t(cell.x - at.x), int16_t(cell.y - at.y)))) continue;
    return SceneRepository::Instance().CreateNode(item->GetPrototype()->particle, 0);
  }
  return {};
}

bool VisualMap::IsObstacleAt(CellPoint cell) const {
  if (!map_) return true;
  return map_->GetObstacleAt(cell) >= 1;
}

void VisualMap::UpdateOccluders() {
  if (!map_) return;
  const std::vector<CellMark>& marks = map_->GetCellMarks();
  for (const IntrusivePtr<MapItem>& item : map_->GetItems()) {
    if (!item || !item->HasPrototype()) continue;
    const MapObjectProto& proto = *item->GetPrototype();
    const IntrusivePtr<SceneNode>& itemNode = item->GetCoverNode();
    // An item without a cover node stores time 0, which also means "not occluded", so the cover
    // part below skips it.
    const int64_t t = itemNode ? itemNode->Now() : 0;
    const int32_t state = item->GetStateByte();

    for (const auto& element : proto.elements) {
      if (MapItem::ItemData* data = ElementData(*item, *element)) {
        // The old result is saved before the reset, so that an element which stops hiding can be
        // told from one that never hid anything.
        data->occludingBefore = data->occludingNow;
        data->occludingNow = 0;
      }
    }

    bool hides = false;
    // Items of other types skip the test and keep their flags at 0.
    if (proto.type == 0) {
      for (const auto& element : proto.elements) {
        if (hides) break;
        if (ElementData(*item, *element) == nullptr) continue;
        const MapElementState* record = OccluderRecord(*element, state);
        const int32_t depth = record != nullptr ? record->height : 0;
        if (depth == 0) continue;
        const CellPoint c(int16_t(item->GetCell().x + element->x), int16_t(item->GetCell().y + element->y));
        hides = HidesMarkedCell(c, depth, marks);
      }
    }
    // One hiding element fades the whole item: each element with node data and a nonzero height is
    // flagged, whether or not it hides a mark itself.
    if (hides) {
      for (const auto& element : proto.elements) {
        MapItem::ItemData* data = ElementData(*item, *element);
        const MapElementState* record = OccluderRecord(*element, state);
        if (data != nullptr && record != nullptr && record->height != 0) data->occludingNow = 1;
      }
    }

    for (const auto& element : proto.elements) {
      MapItem::ItemData* data = ElementData(*item, *element);
      if (data == nullptr) continue;
      if (data->occludingNow != 0) {
        FadeOutElement(data->node, data->occludingNow);
        item->SetLastOccludedTime(t);
      } else if (data->occludingBefore != 0) {
        FadeInElement(data->node);
      }
    }

    if (!itemNode || item->GetLastOccludedTime() == 0) continue;
    // Equal times mean that this call has just found the item hiding a mark. The cover is
    // transparent after 200 ms, and the second keyframe holds it so until 5000 ms.
    if (item->GetLastOccludedTime() == t) {
      itemNode->ClearKeyframes();
      AddColourKeyframe(*itemNode, t + kFadeMs, kTransparentWhite);
      AddColourKeyframe(*itemNode, t + kReturnDelayMs, kTransparentWhite);
    } else if (item->GetLastOccludedTime() + kReturnDelayMs < t) {
      itemNode->ClearKeyframes();
      AddColourKeyframe(*itemNode, t + kReturnMs, kOpaqueWhite);
      item->SetLastOccludedTime(0);
    }
  }
}

void VisualMap::FadeOutElement(const IntrusivePtr<SceneNode>& node, int32_t mode) {
  if (!node) return;
  const int64_t t = node->Now();
  node->ClearKeyframes();
  // Works on a copy, so the node keeps its size and other looks when they are set back.
  VisualProperties looks = *node->GetVisualProperties();
  looks.ignore_parentcolor = true;
  if (mode == 1) AddColourKeyframe(*node, t + kFadeMs, kOccludedElement);
  if (mode == 2) looks.SetCornerColors(kOpaqueWhite, kOccludedElement, kOccludedElement, kOpaqueWhite);
  if (mode == 3) looks.SetCornerColors(kOccludedElement, kOpaqueWhite, kOpaqueWhite, kOccludedElement);
  node->SetVisualProperties(looks);
}

// Clearing first drops a fade-out that is still running; the return takes 400 ms, twice as long as
// the fade-out.
void VisualMap::FadeInElement(const IntrusivePtr<SceneNode>& node) {
  if (!node) return;
  const int64_t t = node->Now();
  node->ClearKeyframes();
  AddColourKeyframe(*node, t + kReturnMs, kOpaqueWhite);
}

}  // namespace qlx
