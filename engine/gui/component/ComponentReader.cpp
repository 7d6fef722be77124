/*
 * Turns one layout element into a live GUIComponent by running it against a static key table whose
 * small functions write straight into the component. Child components and includes read their own
 * elements through GUIComponent::Load, so the same table is used again at each depth. Event
 * elements pass through a second table into a temporary EventParse and become EventData once a
 * name and a node are there. Child elements outside the component table are offered to the widget
 * factory. The host passes from parent to child, and a nested component gets it before its element
 * is read.
 */
#include "engine/gui/component/ComponentReader.h"

#include <cmath>
#include <string>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/gui/component/AlignFromName.h"
#include "engine/gui/component/ComponentHost.h"
#include "engine/gui/component/ComponentTypeFromName.h"
#include "engine/gui/component/EventData.h"
#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/WidgetFactory.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/SaturatingInt.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/ColorNumber.h"
#include "engine/scene/repository/ParseSize.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

using Value = XMLKeyValue;
constexpr XMLKeyPlace kEither = XMLKeyPlace::kChildOrAttribute;

int32_t WidthOf(const std::string& text) { return TruncToInt32(ParseSize(text, ReferenceSize::Width())); }
int32_t HeightOf(const std::string& text) { return TruncToInt32(ParseSize(text, ReferenceSize::Height())); }

// The text in the current language; source keeps the text it came from when localising changed it.
std::u16string LocalizedText(const std::string& text, std::u16string& source) {
  const std::u16string given = Utf8ToWide(text);
  std::u16string shown = Localize(given);
  source = shown != given ? given : std::u16string();
  return shown;
}

// What an "event" element sets.
struct EventParse {
  std::string path;
  std::string name;
  std::string sound;
  IntrusivePtr<KeyframeNode> node;
};

// Wraps a built panel or compound so that the event has a keyframe node to clone. A null build
// still yields an empty holder, so such an event passes the node check in ParseEvent.
IntrusivePtr<KeyframeNode> Holding(const IntrusivePtr<SceneNode>& built) {
  auto holder = MakeIntrusive<SceneNode>();
  if (built) holder->AddChild(built);
  return holder;
}

const XMLKeyTable<EventParse>& EventKeys() {
  static const XMLKeyTable<EventParse> keys = {
      {"name", [](EventParse& e, const Value& v) { e.name = v.text; }},
      {"sound", [](EventParse& e, const Value& v) { e.sound = v.text; }},
      {"node",
       [](EventParse& e, const Value& v) {
         IntrusivePtr<SceneNode> node = SceneRepository::Instance().LoadNode(v.element, nullptr, e.path);
         // A failed load keeps whatever node was set before, unlike panel and compound, which
         // overwrite it.
         if (node) e.node = node;
       }},
      {"panel", [](EventParse& e,
                   const Value& v) { e.node = Holding(SceneRepository::Instance().ParsePanel(v.element)); }},
      {"compound",
       [](EventParse& e, const Value& v) {
         e.node = Holding(SceneRepository::Instance().ParseCompound(v.element));
       }},
  };
  return keys;
}

}  // namespace

const XMLKeyTable<GUIComponent>& ComponentReader::Keys() {
  static const XMLKeyTable<GUIComponent> keys = [] {
    // kEither marks keys that may be an attribute or a child element. An unknown "type" becomes
    // -1, which is not the button type, so HandleEvent then plays none of the default button
    // sounds.
    XMLKeyTable<GUIComponent> table = {
        {"name", [](GUIComponent& c, const Value& v) { c.SetName(v.text); }, kEither},
        {"component", &ComponentReader::ReadChild},
        {"include", &ComponentReader::ReadInclude},
        {"event",
         [](GUIComponent& c, const Value& v) {
           if (v.element) ComponentReader::ParseEvent(c, *v.element);
         }},
        {"script",
         [](GUIComponent& c, const Value& v) {
           if (!v.element) return;
           // The attribute name picks the event and its text is the script, so onshow="x" stores x
           // for kEventOnShow. Names that match no event are skipped silently.
           for (const auto& [name, text] : v.element->GetAttributes()) {
             const int32_t event = EventTypeFromName(name);
             if (event != kEventNone) c.SetScript(event, std::string(text));
           }
         }},
        {"parameters",
         [](GUIComponent& c, const Value& v) {
           if (!v.element) return;
           for (const auto& [name, text] : v.element->GetAttributes())
             c.parameters_[std::string(name)] = text;
         }},
        {"layer", [](GUIComponent& c, const Value& v) { c.SetLayer(ToInt(v.text)); }, kEither},
        {"type", [](GUIComponent& c, const Value& v) { c.type_ = ComponentTypeFromName(v.text); }, kEither},
        {"autohitarea", [](GUIComponent& c, const Value&) { c.autoHitArea_ = true; }, kEither},
        {"xcenter", [](GUIComponent& c, const Value& v) { c.centerX_ = WidthOf(v.text); }, kEither},
        {"ycenter", [](GUIComponent& c, const Value& v) { c.centerY_ = HeightOf(v.text); }, kEither},
        {"width", [](GUIComponent& c, const Value& v) { c.width_ = WidthOf(v.text); }, kEither},
        {"height", [](GUIComponent& c, const Value& v) { c.height_ = HeightOf(v.text); }, kEither},
        {"hint", [](GUIComponent& c, const Value& v) { c.hint_ = LocalizedText(v.text, c.hintSource_); },
         kEither},
        {"forcehint", [](GUIComponent& c, const Value&) { c.forceHint_ = true; }, kEither},
        {"caption",
         [](GUIComponent& c, const Value& v) {
           // The text may come from an attribute or an element, but only an element can carry
           // style. That style lands in the same captionStyle_ as the align, colour and font keys,
           // so whichever is read later wins.
           c.caption_ = LocalizedText(v.text, c.captionSource_);
           if (v.element) CaptionStyle::Parse(c.captionStyle_, v.element);
         },
         kEither},
        {"align",
         [](GUIComponent& c, const Value& v) { c.captionStyle_.horizontalAlign = AlignFromName(v.text); },
         kEither},
        {"horizontalalign",
         [](GUIComponent& c, const Value& v) { c.captionStyle_.horizontalAlign = AlignFromName(v.text); },
         kEither},
        {"verticalalign",
         [](GUIComponent& c, const Value& v) { c.captionStyle_.verticalAlign = AlignFromName(v.text); },
         kEither},
        {"captioncolor",
         [](GUIComponent& c, const Value& v) { c.captionStyle_.color = ParseColorNumber(v.text); }, kEither},
        {"captioncolor1",
         [](GUIComponent& c, const Value& v) { c.captionStyle_.colors[0] = ParseColorNumber(v.text); },
         kEither},
        {"captioncolor2",
         [](GUIComponent& c, const Value& v) { c.captionStyle_.colors[1] = ParseColorNumber(v.text); },
         kEither},
        {"captioncolor3",
         [](GUIComponent& c, const Value& v) { c.captionStyle_.colors[2] = ParseColorNumber(v.text); },
         kEither},
        {"captioncolor4",
         [](GUIComponent& c, const Value& v) { c.captionStyle_.colors[3] = ParseColorNumber(v.text); },
         kEither},
        {"captionshadowcolor",
         [](GUIComponent& c, const Value& v) {
           CaptionStyle& style = c.captionStyle_;
           style.shadowColor = ColorManager::Instance().GetColor(v.text, 0);
           // A shadow colour that is not fully transparent turns the shadow on unless a type is
           // already set. 0x80000000 has 0x80 in the top byte, so type 0 is chosen; 0x00FFFFFF has
           // 0 there and changes nothing.
           if (style.shadowType == CaptionStyle::kNoShadow && (style.shadowColor >> 24) != 0)
             style.shadowType = 0;
         },
         kEither},
        {"captionshadowtype",
         [](GUIComponent& c, const Value& v) { c.captionStyle_.shadowType = ToInt(v.text); }, kEither},
        {"captionscale",
         [](GUIComponent& c, const Value& v) {
           const double scale = ToDouble(v.text);
           // The scale is checked as a double and again as a float: 1e300 is a finite double but
           // becomes infinite as a float. Either failure gives 1.
           const float value = std::isfinite(scale) ? static_cast<float>(scale) : 1.0f;
           c.captionStyle_.scaleX = c.captionStyle_.scaleY = std::isfinite(value) ? value : 1.0f;
         },
         kEither},
        {"tag", [](GUIComponent& c, const Value& v) { c.tag_ = ToInt64(v.text); }, kEither},
        {"font", [](GUIComponent& c, const Value& v) { c.captionStyle_.fontSlot = ToInt(v.text); }, kEither},
        {"enabled", [](GUIComponent& c, const Value& v) { c.enabled_ = ToInt(v.text) != 0; }, kEither},
        {"visible", [](GUIComponent& c, const Value& v) { c.visible_ = ToInt(v.text) != 0; }, kEither},
        {"hotkey", [](GUIComponent& c, const Value& v) { c.hotkey_ = KeyCodeFromName(v.text); }, kEither},
        {"cursor", [](GUIComponent& c, const Value& v) { c.SetCursor(ToInt(v.text)); }, kEither},
    };
    // Widget elements build the widget their widget registered.
    table.SetUnknownChild([](GUIComponent& c, const Value& v) {
      // An element name the factory does not know is dropped here without a message.
      if (v.element && WidgetFactory::Instance().Knows(v.name))
        WidgetFactory::Instance().Build(v.name, c, v.element);
    });
    return table;
  }();
  return keys;
}

void ComponentReader::ReadChild(GUIComponent& parent, const Value& value) {
  if (!value.element || parent.GetHost() == nullptr) return;
  ComponentHost& host = *parent.GetHost();
  if (!host.EnterComponent()) {
    LogLine(LogLevel::Warning) << "GUIComponent::Load: components nested too deep in "
                               << host.GetLayoutPath();
    return;
  }
  auto child = MakeIntrusive<GUIComponent>();
  child->parent_ = &parent;
  // The host must be set before Load, because HandleEvent does nothing without one and the create
  // event would give the child no node. The parent's own node does not exist yet: its create event
  // runs after its children are read and then hangs their nodes below it.
  child->SetHostOf(&host);
  if (child->Load(value.element)) parent.children_.push_back(child);
  host.LeaveComponent();
}

void ComponentReader::ReadInclude(GUIComponent& parent, const Value& value) {
  if (!value.element) return;
  const XMLElement& element = *value.element;
  const std::string file = element.GetAttribute("file");
  if (file.empty()) return;
  // This constructor loads the file and puts the child into the parent's list itself.
  auto child = MakeIntrusive<GUIComponent>(&parent, file);
  // Only a load that went through sets the parent, so null means a cyclic or unreadable file and
  // the child is dropped.
  if (child->GetParent() == nullptr) return;
  // Attributes of the include override what the file set; empty ones leave it alone. The caption
  // has no effect when the child has no node, because ShowCaption stops there.
  if (const std::string name = element.GetAttribute("name"); !name.empty()) child->SetName(name);
  if (const std::string caption = element.GetAttribute("caption"); !caption.empty())
    child->SetCaption(Utf8ToWide(caption));
  if (const std::string tag = element.GetAttribute("tag"); !tag.empty()) child->SetTag(ToInt64(tag));
  for (const auto& entry : element.GetChildren()) {
    if (entry.name != "position") continue;
    Vector3f position = child->GetPosition();
    SceneRepository::Instance().ParsePosition(entry.element, position);
    child->SetPositionV(position);
  }
}

void ComponentReader::Read(GUIComponent& component, const XMLElement& element) {
  Keys().Read(component, element);
}

void ComponentReader::ParseEvent(GUIComponent& component, const XMLElement& element) {
  EventParse parse;
  if (component.GetHost() != nullptr) parse.path = component.GetHost()->GetLayoutPath();
  EventKeys().Read(parse, element);
  if (parse.name.empty() || !parse.node) return;
  auto data = MakeIntrusive<EventData>(parse.sound, parse.node);
  component.SetEventDataByName(parse.name, data);
  const std::string onShow(GUIEventNames[kEventOnShow]);
  // This runs while the component is still being read, so an "onshow" element that comes later
  // replaces the derived entry.
  if (parse.name == GUIEventNames[kEventCreate] && component.eventData_.count(onShow) == 0) {
    // The copy constructor clones the node, so zeroing the position below leaves the create node
    // where it is.
    auto shown = MakeIntrusive<EventData>(*data);
    // ApplyEventData treats a position near zero as not given and keeps the old node's position. A
    // component moved to (120, 40) since its creation therefore stays there when shown again.
    if (shown->GetNode()) shown->GetNode()->SetPosition(Vector3f(), true);
    component.SetEventDataByName(onShow, shown);
  }
}

}  // namespace qlx
