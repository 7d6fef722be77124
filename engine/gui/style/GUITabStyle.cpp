#include "engine/gui/style/GUITabStyle.h"

#include <cmath>
#include <string_view>

#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/style/StyleNode.h"
#include "engine/gui/style/StyleSize.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

// What the reader collects besides the style itself.
struct TabReading {
  GUITabStyle& style;
  bool activeNormalGiven = false;
  bool activeSelectedGiven = false;
};

using ReadTabStyleChild = void (*)(TabReading&, const IntrusivePtr<XMLElement>&);

struct TabStyleChildKey {
  std::string_view name;
  ReadTabStyleChild read;
};

// The node at the origin; answers where its description put it.
Vector3f NodeAtOrigin(const IntrusivePtr<SceneNode>& node) {
  if (!node) return Vector3f();
  const Vector3f position = *node->GetPosition();
  node->SetPosition(Vector3f(), true);
  return position;
}

void ReadCloseNormal(GUITabStyle::CloseButton& button, const IntrusivePtr<XMLElement>& child) {
  button.normal = StyleNode(child);
  button.width = StyleSize(child->GetAttribute("width"));
  button.height = StyleSize(child->GetAttribute("height"));
  button.offset = NodeAtOrigin(button.normal);
}

void ReadCloseHover(GUITabStyle::CloseButton& button, const IntrusivePtr<XMLElement>& child) {
  button.hover = StyleNode(child);
  NodeAtOrigin(button.hover);
}

float FiniteOrZero(double value) { return std::isfinite(value) ? static_cast<float>(value) : 0.0f; }

constexpr TabStyleChildKey kTabStyleChildKeys[] = {
    {"tab_normal",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) {
       r.style.tabs[GUITabStyle::kNormal] = TabParts();
       TabParts::Parse(r.style.tabs[GUITabStyle::kNormal], c);
     }},
    {"tab_highlighted",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) {
       r.style.tabs[GUITabStyle::kHighlighted] = TabParts();
       TabParts::Parse(r.style.tabs[GUITabStyle::kHighlighted], c);
     }},
    {"tab_selected",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) {
       r.style.tabs[GUITabStyle::kSelected] = TabParts();
       TabParts::Parse(r.style.tabs[GUITabStyle::kSelected], c);
     }},
    {"line",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) {
       r.style.line = StyleNode(c);
       const std::string fill = c->GetAttribute("filltype");
       if (!fill.empty()) r.style.lineFillType = ToInt(fill);
     }},
    {"highlight", [](TabReading& r, const IntrusivePtr<XMLElement>& c) { r.style.highlight = StyleNode(c); }},
    {"closebtn_normal",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) { ReadCloseNormal(r.style.closeButtons[0], c); }},
    {"closebtn_active_normal",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) {
       ReadCloseNormal(r.style.closeButtons[1], c);
       r.activeNormalGiven = true;
     }},
    {"closebtn_selected",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) { ReadCloseHover(r.style.closeButtons[0], c); }},
    {"closebtn_active_selected",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) {
       ReadCloseHover(r.style.closeButtons[1], c);
       r.activeSelectedGiven = true;
     }},
    {"scrollbtn_offset",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) {
       SceneRepository::Instance().ParsePosition(c, r.style.scrollOffset);
     }},
    {"scrollbtn_normal",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) { r.style.scrollNormal = StyleNode(c); }},
    {"scrollbtn_selected",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) { r.style.scrollSelected = StyleNode(c); }},
    {"scrollbtn_highlight",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) { r.style.scrollHighlight = StyleNode(c); }},
    {"framebound",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) {
       r.style.frameBound = FiniteOrZero(ToDouble(c->GetText()));
     }},
    {"captionbound",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) {
       r.style.captionBound = FiniteOrZero(ToDouble(c->GetText()));
     }},
    {"captionstyle_active",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) {
       r.style.captionActive = Utf8ToWide(c->GetText());
     }},
    {"captionstyle_normal",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) {
       r.style.captionNormal = Utf8ToWide(c->GetText());
     }},
    {"captionstyle_static",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) {
       r.style.captionStatic = Utf8ToWide(c->GetText());
     }},
    {"sound",
     [](TabReading& r, const IntrusivePtr<XMLElement>& c) {
       r.style.buttonClickSound = c->GetAttribute("btn_click");
       r.style.buttonMouseInSound = c->GetAttribute("btn_mousein");
       r.style.tabSwitchSound = c->GetAttribute("tab_switch");
       r.style.tabMouseInSound = c->GetAttribute("tab_mousein");
     }},
};

}  // namespace

GUITabStyle::GUITabStyle(const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  SetName(element->GetAttribute("name"));
  extraHitArea = ToInt(element->GetAttribute("extra_hitarea"));
  TabReading reading{*this};
  for (const auto& child : element->GetChildren()) {
    for (const TabStyleChildKey& key : kTabStyleChildKeys) {
      if (key.name == child.name) key.read(reading, child.element);
    }
  }
  FinishCloseButtons(reading.activeNormalGiven, reading.activeSelectedGiven);
}

void GUITabStyle::FinishCloseButtons(bool activeNormalGiven, bool activeSelectedGiven) {
  CloseButton& active = closeButtons[1];
  if (!activeNormalGiven || !active.normal) {
    active.normal = closeButtons[0].normal;
    active.width = closeButtons[0].width;
    active.height = closeButtons[0].height;
    active.offset = closeButtons[0].offset;
  }
  if (!activeSelectedGiven || !active.hover) active.hover = closeButtons[0].hover;
  for (CloseButton& button : closeButtons) {
    if (!button.normal) continue;
    const VisualProperties& looks = *button.normal->GetVisualProperties();
    if (button.width < 2.0f) button.width = StyleSize(looks.boundwidth);
    if (button.height < 2.0f) button.height = StyleSize(looks.boundheight);
  }
}

}  // namespace qlx
