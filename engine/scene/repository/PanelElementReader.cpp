#include "engine/scene/repository/PanelElementReader.h"

#include <set>
#include <string>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/panel/GUIPanel.h"
#include "engine/scene/panel/NodeCompound.h"
#include "engine/scene/registry/ColorNumber.h"
#include "engine/scene/repository/ParseSize.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Size and place shared by "panel" and "compound": attributes, a "position" child and the two corners.
struct PlacedBox {
  float width = 0.0f;
  float height = 0.0f;
  Vector3f position;
  Vector3f topLeft;
  Vector3f bottomRight;
  bool hasTopLeft = false;
  bool hasBottomRight = false;

  void ReadAttributes(const XMLElement& element) {
    width = ParseSize(element.GetAttribute("width"), ReferenceSize::Width());
    height = ParseSize(element.GetAttribute("height"), ReferenceSize::Height());
    position = Vector3f(ParseSize(element.GetAttribute("x"), ReferenceSize::Width()),
                        ParseSize(element.GetAttribute("y"), ReferenceSize::Height()),
                        static_cast<float>(ToDouble(element.GetAttribute("z"))));
  }

  // True when the child is one of the box's own elements.
  bool ReadChild(SceneRepository& repository, const XMLElement::Child& child) {
    if (child.name == "position") {
      repository.ParsePosition(child.element, position);
    } else if (child.name == "lefttop" || child.name == "topleft") {
      repository.ParsePosition(child.element, topLeft);
      hasTopLeft = true;
    } else if (child.name == "rightbottom" || child.name == "bottomright") {
      repository.ParsePosition(child.element, bottomRight);
      hasBottomRight = true;
    } else {
      return false;
    }
    return true;
  }

  // A corner given without the other spans the size from it; either puts the box between the two.
  void ApplyCorners() {
    if (hasTopLeft && !hasBottomRight) {
      bottomRight = Vector3f(topLeft.x + width, topLeft.y + height, topLeft.z);
    } else if (hasBottomRight && !hasTopLeft) {
      topLeft = Vector3f(bottomRight.x - width, bottomRight.y - height, bottomRight.z);
    }
    if (!hasTopLeft && !hasBottomRight) return;
    position = (topLeft + bottomRight) * 0.5f;
    width = bottomRight.x - topLeft.x;
    height = bottomRight.y - topLeft.y;
  }
};

uint32_t ColorAttribute(const XMLElement& element, const char* name) {
  const std::string text = element.GetAttribute(name);
  return text.empty() ? kWhite : ParseColorNumber(text);
}

}  // namespace

IntrusivePtr<SceneNode> PanelElementReader::ParsePanel(const IntrusivePtr<XMLElement>& element) {
  const std::string name = element->GetAttribute("name");
  PlacedBox box;
  box.ReadAttributes(*element);
  const uint32_t bgColor = ColorAttribute(*element, "bgcolor");
  const uint32_t frameColor = ColorAttribute(*element, "framecolor");
  Vector2f bgOffsetLt;
  Vector2f bgOffsetRb;
  std::set<int32_t> hidden;
  for (const auto& child : element->GetChildren()) {
    if (box.ReadChild(repository_, child)) continue;
    if (child.name == "bg_offset_lt") {
      repository_.ParseRelativePosition(child.element, bgOffsetLt);
    } else if (child.name == "bg_offset_rb") {
      repository_.ParseRelativePosition(child.element, bgOffsetRb);
    } else if (child.name == "hidepart") {
      const int32_t part = GUIPanel::GetPartIndex(child.element->GetText());
      if (part >= 0) hidden.insert(part);
    }
  }
  box.ApplyCorners();
  IntrusivePtr<GUIPanel> panel = repository_.FindPanel(name);
  if (!panel) {
    LogLine(LogLevel::Warning) << "SceneRepository::ParsePanel"
                               << ": invalid panel: " << name;
    return nullptr;
  }
  IntrusivePtr<SceneNode> node =
      panel->CreateNode(box.width, box.height, bgColor, frameColor, hidden, bgOffsetLt, bgOffsetRb);
  node->SetPosition(box.position, true);
  return node;
}

IntrusivePtr<SceneNode> PanelElementReader::ParseCompound(const IntrusivePtr<XMLElement>& element) {
  const std::string name = element->GetAttribute("name");
  const std::string state = element->GetAttribute("state");
  PlacedBox box;
  box.ReadAttributes(*element);
  const uint32_t color = ColorAttribute(*element, "color");
  for (const auto& child : element->GetChildren()) box.ReadChild(repository_, child);
  box.ApplyCorners();
  IntrusivePtr<NodeCompound> compound = repository_.FindCompound(name);
  if (!compound) return nullptr;
  IntrusivePtr<SceneNode> node = compound->CreateNode(box.width, box.height, state, color);
  if (!node) {
    LogLine(LogLevel::Warning) << "SceneRepository::ParseCompound"
                               << ": invalid compound: " << name << ", state: " << state;
    return nullptr;
  }
  node->SetPosition(box.position, true);
  return node;
}

}  // namespace qlx
