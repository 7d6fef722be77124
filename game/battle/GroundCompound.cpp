/*
 * Reads a ground compound from XML through a key table and stamps it onto a map. Placing it runs
 * in three stages: the groups draw from the shared random sequence and yield map items, the ground
 * matrix is repainted along the chosen directions, and a copy of the picture goes to the battle
 * view if there is one. Only the first stage draws random numbers, so a map generated without a
 * view comes out the same.
 */
#include "game/battle/GroundCompound.h"

#include <algorithm>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/GenerationRules.h"
#include "game/battle/GroundKind.h"
#include "game/battle/MapElementGroup.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/SeededRandom.h"

namespace qlx {

namespace {

// The fill directions: towards y - 1, y + 1, x - 1, x + 1.
constexpr std::array<CellPoint, GroundCompound::kDirectionCount> kFillSteps = {
    CellPoint(0, -1), CellPoint(0, 1), CellPoint(-1, 0), CellPoint(1, 0)};

// Writes the kind into the square of half-side `half` around (cx, cy), clipped to the matrix first.
void PaintSquare(Matrix<int>& ground, int32_t cx, int32_t cy, int32_t half, int32_t kind) {
  // Clipping first keeps both loops inside the matrix: centre 1 with half-side 3 in a width of 10
  // covers 0 to 4. A negative half-side leaves the range empty and paints nothing.
  const int32_t x0 = std::max(cx - half, 0);
  const int32_t x1 = std::min(cx + half, ground.GetWidth() - 1);
  const int32_t y0 = std::max(cy - half, 0);
  const int32_t y1 = std::min(cy + half, ground.GetHeight() - 1);
  for (int32_t x = x0; x <= x1; ++x) {
    for (int32_t y = y0; y <= y1; ++y) ground.At(x, y) = kind;
  }
}

void ReadThickness(GroundCompound& compound, const std::string& text) {
  compound.thickness = ToInt(text);
  // Only the upper end is capped; a negative thickness is kept and later paints nothing.
  if (compound.thickness > GroundCompound::kMaxThickness) {
    LogLine(LogLevel::Warning) << "GroundCompound::GroundCompound: fill_thickness too large: "
                               << compound.thickness;
    compound.thickness = GroundCompound::kMaxThickness;
  }
}

void AddDirection(GroundCompound& compound, const std::string& text) {
  const int32_t direction = ToInt(text);
  if (direction < 0 || direction >= GroundCompound::kDirectionCount) {
    LogLine(LogLevel::Warning) << "GroundCompound::GroundCompound: invalid fill_direction: " << direction;
    return;
  }
  // The number indexes kFillSteps as well, so the two arrays must keep the same order. Naming a
  // direction twice has no further effect.
  compound.directions[size_t(direction)] = 1;
}

const XMLKeyTable<GroundCompound>& GroundCompoundKeys() {
  using V = const XMLKeyValue&;
  static const XMLKeyTable<GroundCompound> keys = {
      {"visual",
       [](GroundCompound& c, V v) {
         c.visual = SceneRepository::Instance().LoadNode(v.element, nullptr, "mapgroundcompound");
       }},
      {"group",
       [](GroundCompound& c, V v) {
         auto group = MakeIntrusive<MapElementGroup>(*v.element);
         // Place takes a remainder by the candidate count, so a group kept here must have at least
         // one candidate.
         if (group->IsUsable()) c.groups.push_back(group);
       }},
      {"replaceground", [](GroundCompound& c, V v) { c.replacementKind = GroundKindFromName(v.text); }},
      {"fill_thickness", [](GroundCompound& c, V v) { ReadThickness(c, v.text); }},
      {"fill_length", XMLField(&GroundCompound::length, ToInt)},
      {"fill_direction", [](GroundCompound& c, V v) { AddDirection(c, v.text); }},
  };
  return keys;
}

}  // namespace

GroundCompound::GroundCompound() = default;

GroundCompound::GroundCompound(const XMLElement* document) {
  // On a document of another kind the compound keeps its default fields; the caller gets an object
  // either way, and only the log tells.
  if (document == nullptr || document->GetChildren().empty() ||
      document->GetChildren().front().name != "mapgroundcompound") {
    LogLine(LogLevel::Warning) << "Invalid map ground compound found";
    return;
  }
  const XMLElement& root = *document->GetChildren().front().element;
  GroundCompoundKeys().Read(*this, root);
}

GroundCompound::~GroundCompound() = default;

void GroundCompound::Place(CellPoint pos, SeededRandom& random, Matrix<int>& ground,
                           std::vector<IntrusivePtr<MapItem>>& out) const {
  out.clear();
  for (const auto& group : groups) {
    // The chance is drawn for every group, even one that then fails, and a second number is drawn
    // only for a group that passes. Changing the order or number of draws shifts the sequence for
    // everything generated afterwards from the same source.
    const float f = random.NextFloat();
    if (!FixedChancePasses(group->chance, f)) continue;
    const IntrusivePtr<MapObjectProto>& prototype =
        group->candidates[random.Next() % group->candidates.size()];
    out.push_back(MakeIntrusive<MapItem>(pos + group->offset, prototype));
  }
  if (replacementKind != -1) {
    // A square wider than the matrix covers it: no larger half-side changes the result.
    const int32_t half = std::min(thickness, std::max(ground.GetWidth(), ground.GetHeight()));
    for (size_t d = 0; d < kFillSteps.size(); ++d) {
      if (directions[d] == 0) continue;
      int32_t x = pos.x;
      int32_t y = pos.y;
      // The start cell counts as step 0, so length 3 paints up to four squares: from (5, 5)
      // towards x + 1 with thickness 1 they cover x 4 to 9 and y 4 to 6. The walk ends once the
      // centre leaves the matrix, even if its square would still overlap it.
      for (int32_t step = 0; ground.IsInside(x, y) && step <= length; ++step) {
        PaintSquare(ground, x, y, half, replacementKind);
        x += kFillSteps[d].x;
        y += kFillSteps[d].y;
      }
    }
  }
  // Items and ground are complete by now, so leaving here only omits the picture.
  if (visual == nullptr || !BattleViewRegistry::HasView()) return;
  BattleViewPort& port = BattleViewRegistry::Get();
  // The loaded picture serves as a template: each placement needs a node of its own, since
  // position and layer are set on it.
  auto copy = StaticPointerCast<SceneNode>(visual->CloneTree(true));
  if (copy == nullptr) return;
  const Vector2f screen = port.CellToScreen(pos);
  copy->SetPositionXYZ(screen.x, screen.y, kVisualDepth);
  copy->SetLayer(kVisualLayer, true);
  port.AddToGroundLayer(copy);
}

}  // namespace qlx
