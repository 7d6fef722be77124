/*
 * Turns the "panel" and "compound" elements of a node file into positioned scene nodes. For each
 * element a short-lived placing struct is filled by a key table, its corners are folded into one
 * size and centre, the style or compound is looked up by name, and the node it builds is moved
 * into place. The tables are static and hold no element data, so everything read from an element
 * lives in its placing struct. The repository serves twice, to read positions during the table
 * pass and to find the registered object after it.
 */
#include "engine/scene/repository/PanelElementReader.h"

#include <set>
#include <string>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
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

// Size and place shared by "panel" and "compound".
struct PlacedBox {
  // Raw values while the element is being read; they are final only after ApplyCorners.
  float width = 0.0f;
  float height = 0.0f;
  Vector3f position;
  Vector3f topLeft;
  Vector3f bottomRight;
  // The flags tell a corner given as zero from one that was not given, which the vectors alone
  // cannot show.
  bool hasTopLeft = false;
  bool hasBottomRight = false;

  // A corner given without the other spans the size from it; either puts the box between the two.
  void ApplyCorners() {
    // With topLeft (10, 20), width 100 and height 40, bottomRight becomes (110, 60), and the
    // centre below is (60, 40). The missing corner takes the z of the given one, so the average
    // keeps that z.
    if (hasTopLeft && !hasBottomRight) {
      bottomRight = Vector3f(topLeft.x + width, topLeft.y + height, topLeft.z);
    } else if (hasBottomRight && !hasTopLeft) {
      topLeft = Vector3f(bottomRight.x - width, bottomRight.y - height, bottomRight.z);
    }
    // Without corners the position and size stay as read. With both corners, the width, height and
    // position from the other keys are overwritten below.
    if (!hasTopLeft && !hasBottomRight) return;
    position = (topLeft + bottomRight) * 0.5f;
    width = bottomRight.x - topLeft.x;
    height = bottomRight.y - topLeft.y;
  }
};

using V = const XMLKeyValue&;
constexpr XMLKeyPlace kAttribute = XMLKeyPlace::kAttribute;

// White for the empty text.
uint32_t ColorOf(const std::string& text) { return text.empty() ? kWhite : ParseColorNumber(text); }

// The box's keys, for a target with `repository` and `box`: attributes (absent ones read as the empty text),
// a "position" child and the two corners.
template <typename Target>
void AddBoxKeys(XMLKeyTable<Target>& table) {
  // The empty default means the setter also runs for a missing attribute, and ParseSize then
  // yields 0. A percent text is a share of the reference width here and of the reference height
  // for "height" and "y": "%0.5" of 800 is 400.
  table.Add({"width", [](Target& t, V v) { t.box.width = ParseSize(v.text, ReferenceSize::Width()); },
             kAttribute, ""});
  table.Add({"height", [](Target& t, V v) { t.box.height = ParseSize(v.text, ReferenceSize::Height()); },
             kAttribute, ""});
  table.Add({"x", [](Target& t, V v) { t.box.position.x = ParseSize(v.text, ReferenceSize::Width()); },
             kAttribute, ""});
  table.Add({"y", [](Target& t, V v) { t.box.position.y = ParseSize(v.text, ReferenceSize::Height()); },
             kAttribute, ""});
  // Depth has no reference size, so it is read as a plain number without the percent form.
  table.Add(
      {"z", [](Target& t, V v) { t.box.position.z = static_cast<float>(ToDouble(v.text)); }, kAttribute, ""});
  // Writes to the same vector as the x, y and z attributes.
  table.Add({"position", [](Target& t, V v) { t.repository.ParsePosition(v.element, t.box.position); }});
  // The presence of the child sets the flag, whatever its content, so ApplyCorners then uses this
  // corner.
  const auto topLeft = [](Target& t, V v) {
    t.repository.ParsePosition(v.element, t.box.topLeft);
    t.box.hasTopLeft = true;
  };
  const auto bottomRight = [](Target& t, V v) {
    t.repository.ParsePosition(v.element, t.box.bottomRight);
    t.box.hasBottomRight = true;
  };
  // Both spellings of a corner fill the same field and flag.
  table.Add({"lefttop", topLeft});
  table.Add({"topleft", topLeft});
  table.Add({"rightbottom", bottomRight});
  table.Add({"bottomright", bottomRight});
}

// A "panel" element of a node file.
struct PanelPlacing {
  // Has to stay the first member, because ParsePanel brace-initialises the struct with the
  // repository alone and leaves the rest to the defaults.
  SceneRepository& repository;
  PlacedBox box{};
  std::string name{};
  uint32_t bgColor = kWhite;
  uint32_t frameColor = kWhite;
  Vector2f bgOffsetLt{};
  Vector2f bgOffsetRb{};
  // A set, so hiding the same part twice has no further effect.
  std::set<int32_t> hidden{};
};

const XMLKeyTable<PanelPlacing>& PanelKeys() {
  using P = PanelPlacing&;
  // Built on the first call and shared by later ones; the language makes this initialisation
  // happen once even with several threads.
  static const XMLKeyTable<PanelPlacing> keys = [] {
    XMLKeyTable<PanelPlacing> table = {
        {"name", XMLField(&PanelPlacing::name), kAttribute, ""},
        {"bgcolor", [](P p, V v) { p.bgColor = ColorOf(v.text); }, kAttribute, ""},
        {"framecolor", [](P p, V v) { p.frameColor = ColorOf(v.text); }, kAttribute, ""},
        {"bg_offset_lt", [](P p, V v) { p.repository.ParseRelativePosition(v.element, p.bgOffsetLt); }},
        {"bg_offset_rb", [](P p, V v) { p.repository.ParseRelativePosition(v.element, p.bgOffsetRb); }},
        {"hidepart",
         [](P p, V v) {
           // A name that gives a negative index is skipped without a message.
           const int32_t part = GUIPanel::GetPartIndex(v.text);
           if (part >= 0) p.hidden.insert(part);
         }},
    };
    AddBoxKeys(table);
    return table;
  }();
  return keys;
}

// A "compound" element of a node file.
struct CompoundPlacing {
  SceneRepository& repository;
  PlacedBox box{};
  std::string name{};
  std::string state{};
  uint32_t color = kWhite;
};

const XMLKeyTable<CompoundPlacing>& CompoundKeys() {
  // Same scheme as PanelKeys; AddBoxKeys gives compounds the same size, place and corner rules as
  // panels.
  static const XMLKeyTable<CompoundPlacing> keys = [] {
    XMLKeyTable<CompoundPlacing> table = {
        {"name", XMLField(&CompoundPlacing::name), kAttribute, ""},
        {"state", XMLField(&CompoundPlacing::state), kAttribute, ""},
        {"color", [](CompoundPlacing& c, V v) { c.color = ColorOf(v.text); }, kAttribute, ""},
    };
    AddBoxKeys(table);
    return table;
  }();
  return keys;
}

}  // namespace

IntrusivePtr<SceneNode> PanelElementReader::ParsePanel(const IntrusivePtr<XMLElement>& element) {
  PanelPlacing placing{repository_};
  PanelKeys().Read(placing, *element);
  PlacedBox& box = placing.box;
  // Has to follow Read, since keys may come in any order, and precede CreateNode, which takes the
  // final width and height.
  box.ApplyCorners();
  IntrusivePtr<GUIPanel> panel = repository_.FindPanel(placing.name);
  if (!panel) {
    LogLine(LogLevel::Warning) << "SceneRepository::ParsePanel"
                               << ": invalid panel: " << placing.name;
    return nullptr;
  }
  IntrusivePtr<SceneNode> node = panel->CreateNode(box.width, box.height, placing.bgColor, placing.frameColor,
                                                   placing.hidden, placing.bgOffsetLt, placing.bgOffsetRb);
  // The centre of the rectangle if a corner was given, otherwise the position as read.
  node->SetPosition(box.position, true);
  return node;
}

IntrusivePtr<SceneNode> PanelElementReader::ParseCompound(const IntrusivePtr<XMLElement>& element) {
  CompoundPlacing placing{repository_};
  CompoundKeys().Read(placing, *element);
  PlacedBox& box = placing.box;
  box.ApplyCorners();
  IntrusivePtr<NodeCompound> compound = repository_.FindCompound(placing.name);
  // Silent, unlike the unknown style in ParsePanel; only a state that builds nothing is logged
  // below.
  if (!compound) return nullptr;
  IntrusivePtr<SceneNode> node = compound->CreateNode(box.width, box.height, placing.state, placing.color);
  if (!node) {
    LogLine(LogLevel::Warning) << "SceneRepository::ParseCompound"
                               << ": invalid compound: " << placing.name << ", state: " << placing.state;
    return nullptr;
  }
  node->SetPosition(box.position, true);
  return node;
}

}  // namespace qlx
