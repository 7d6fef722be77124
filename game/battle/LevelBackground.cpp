/*
 * Reads a map's background description and, once per map, builds the ground node with its
 * scattered decorations. The constructor fills the paths and counts through static key tables;
 * Generate then draws a cell for each copy, hangs the decoration on the ground node and hands that
 * node to the battle view. The random draws don't depend on whether a view exists or a node loads,
 * so whatever uses the same generator afterwards sees the same sequence.
 */
#include "game/battle/LevelBackground.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/MapDataText.h"
#include "game/battle/SeededRandom.h"

namespace qlx {

namespace {

const XMLKeyTable<LevelBackground::GroundElement>& GroundElementKeys() {
  using GroundElement = LevelBackground::GroundElement;
  static const XMLKeyTable<GroundElement> keys = {
      {"node", XMLField(&GroundElement::nodePath)},
      {"maxcount",
       [](GroundElement& g, const XMLKeyValue& v) {
         g.count = TextToCount(v.text, "LevelBackground::LevelBackground");
       }},
  };
  return keys;
}

void AddGroundElement(LevelBackground& background, const XMLElement& element) {
  LevelBackground::GroundElement ground;
  GroundElementKeys().Read(ground, element);
  if (ground.nodePath.empty()) {
    LogLine(LogLevel::Warning) << "Empty ground element found";
    return;
  }
  background.groundElements.push_back(std::move(ground));
}

const XMLKeyTable<LevelBackground>& LevelBackgroundKeys() {
  static const XMLKeyTable<LevelBackground> keys = {
      {"ground", XMLField(&LevelBackground::groundNodePath)},
      {"groundelement", [](LevelBackground& b, const XMLKeyValue& v) { AddGroundElement(b, *v.element); }},
  };
  return keys;
}

}  // namespace

LevelBackground::LevelBackground(const XMLElement& element) { LevelBackgroundKeys().Read(*this, element); }

LevelBackground::~LevelBackground() = default;

void LevelBackground::Generate(SeededRandom& random, const Matrix<int>& ground) const {
  const auto width = static_cast<int16_t>(ground.GetWidth());
  const auto height = static_cast<int16_t>(ground.GetHeight());
  BattleViewPort& port = BattleViewRegistry::Get();
  if (groundNodePath.empty()) {
    LogLine(LogLevel::Error) << "Level background node is not specified";
    // The view still learns the size, or it would convert cells with the last map's.
    port.InitView(width, height, nullptr);
    return;
  }
  // The size goes in before the loop because CellToScreen below converts cells with it; InitView
  // comes only at the end.
  port.SetViewSize(width, height);
  const bool withNodes = BattleViewRegistry::HasView();
  IntrusivePtr<SceneNode> groundNode;
  if (withNodes) {
    groundNode = SceneRepository::Instance().CreateNode(groundNodePath, 0);
    if (groundNode == nullptr)
      LogLine(LogLevel::Warning) << "LevelBackground::Generate: cannot load node: " << groundNodePath;
  }
  float depth = kFirstDepth;
  for (const GroundElement& element : groundElements) {
    bool missing = false;
    for (int32_t copy = 0; copy < element.count; ++copy) {
      // Both draws come before the skip below, so a missing node or view still uses up two numbers
      // per copy. The first gives y, the second x: with a 40 × 30 map, a = 65 and b = 83 give cell
      // (3, 5).
      const uint32_t a = random.Next();
      const uint32_t b = random.Next();
      if (groundNode == nullptr || missing || width <= 0 || height <= 0) continue;
      const CellPoint cell(static_cast<int16_t>(b % static_cast<uint32_t>(width)),
                           static_cast<int16_t>(a % static_cast<uint32_t>(height)));
      IntrusivePtr<SceneNode> decoration = SceneRepository::Instance().CreateNode(element.nodePath, 0);
      if (decoration == nullptr) {
        LogLine(LogLevel::Warning) << "LevelBackground::Generate: cannot load node: " << element.nodePath;
        // Later copies of this element skip the load and the warning but still draw.
        missing = true;
        continue;
      }
      const Vector2f screen = port.CellToScreen(cell);
      decoration->SetPositionXYZ(screen.x, screen.y, depth);
      groundNode->AddChild(decoration);
    }
    // One step per element, not per copy: the copies of the third element all lie at -1.02.
    depth -= kDepthStep;
  }
  port.InitView(width, height, groundNode);
}

}  // namespace qlx
