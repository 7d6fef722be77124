/*
 * Fills scene structures from the XML elements of a node description. Each kind of element has a
 * table that links key names to small readers; the table is built on first use and shared by later
 * calls. The public methods run such a table over an element, and values whose keys are absent
 * mostly keep what the target held before. Positions and sizes go through common helpers that work
 * relative to the reference size. Frames differ in that their values are gathered first and then
 * handed to the repository.
 */
#include "engine/scene/repository/NodeElementReader.h"

#include <string>
#include <string_view>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/NodePrototype.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/ColorNumber.h"
#include "engine/scene/repository/NodeDimension.h"
#include "engine/scene/repository/ParseSize.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

float Number(std::string_view text) { return static_cast<float>(ToDouble(text)); }

using V = const XMLKeyValue&;

// A position element: "x", "y", "z" and the shifts "hrel" and "vrel" by half the reference size.
struct PositionReading {
  // Refers to the caller's vector, so the coordinate keys write straight into it and an absent
  // coordinate keeps its earlier value.
  Vector3f& position;
  float hrel = 0.0f;
  float vrel = 0.0f;
};

const XMLKeyTable<PositionReading>& PositionKeys() {
  static const XMLKeyTable<PositionReading> keys = {
      {"x", [](PositionReading& r, V v) { r.position.x = ParseSize(v.text, ReferenceSize::Width()); }},
      {"y", [](PositionReading& r, V v) { r.position.y = ParseSize(v.text, ReferenceSize::Height()); }},
      {"z", [](PositionReading& r, V v) { r.position.z = Number(v.text); }},
      {"hrel", XMLField(&PositionReading::hrel, ToDouble)},
      {"vrel", XMLField(&PositionReading::vrel, ToDouble)},
  };
  return keys;
}

void ReadPosition(const XMLElement& element, Vector3f& position) {
  PositionReading reading{position};
  PositionKeys().Read(reading, element);
  // The shifts are added once all keys are read, since "x" and "y" assign and would wipe out an
  // earlier shift. With a reference width of 800, x = 10 and hrel = 1 give 410, and hrel = -1
  // gives -390.
  position.x += ReferenceSize::Width() * reading.hrel * 0.5f;
  position.y += ReferenceSize::Height() * reading.vrel * 0.5f;
}

const XMLKeyTable<Vector2f>& ScaleKeys() {
  static const XMLKeyTable<Vector2f> keys = {
      {"x", XMLField(&Vector2f::x, ToDouble)},
      {"y", XMLField(&Vector2f::y, ToDouble)},
  };
  return keys;
}

void ReadScale(const XMLElement& element, Vector2f& scale) {
  // Without "x" and "y" children the element's own text is one scale for both axes. With just one
  // of them, the other axis keeps the value the caller passed in.
  if (!element.FindChild("x") && !element.FindChild("y")) {
    scale.x = scale.y = Number(element.GetText());
    return;
  }
  ScaleKeys().Read(scale, element);
}

// White is handed over as the default colour for the lookup.
uint32_t MeshColor(const std::string& text) { return ColorManager::Instance().GetColor(text, kWhite); }

// The mesh keys, as child elements or attributes; attributes apply in this order and only when not empty,
// children in document order.
const XMLKeyTable<VisualProperties>& MeshKeys() {
  using P = VisualProperties&;
  static const XMLKeyTable<VisualProperties> keys = [] {
    constexpr XMLKeyPlace kBoth = XMLKeyPlace::kChildOrAttribute;
    // An empty attribute counts as absent.
    const auto key = [](const char* name, auto read) {
      return XMLKeyTable<VisualProperties>::Key{name,
                                                [read](P p, V v) {
                                                  // The test covers attributes alone: a child element
                                                  // with empty text still reaches its reader.
                                                  if (!(v.attribute && v.text.empty())) read(p, v.text);
                                                },
                                                kBoth};
    };
    // Makes a key for a boolean property; the member pointer tells the shared reader which one to
    // set.
    const auto flag = [key](const char* name, bool VisualProperties::*member) {
      return key(name, [member](P p, const std::string& text) { p.*member = ParseBool(text); });
    };
    XMLKeyTable<VisualProperties> table = {
        key("width",
            [](P p, const std::string& t) {
              // A width also resets the bound width and puts the pivot in the middle: 40 gives a
              // bound width of 40 and an anchor of 20. A child element "width" that follows
              // "boundwidth" or "anchorx" therefore overrides them.
              p.width = p.boundwidth = ParseSize(t, ReferenceSize::Width());
              p.anchorx = p.width / 2.0f;
            }),
        key("height",
            [](P p, const std::string& t) {
              // Works like the width and likewise resets the bound height and the vertical pivot.
              p.height = p.boundheight = ParseSize(t, ReferenceSize::Height());
              p.anchory = p.height / 2.0f;
            }),
        key("boundwidth",
            [](P p, const std::string& t) {
              // "proportional" derives the bound width from the shape of the mesh and the bound
              // height as it stands at this moment: width 200, height 100 and bound height 50 give
              // 100. A bound height read later does not update it.
              if (t != "proportional") {
                p.boundwidth = ParseSize(t, ReferenceSize::Width());
              } else if (p.height >= NodeDimension::kMinSize) {
                p.boundwidth = p.width / p.height * p.boundheight;
              }
            }),
        key("boundheight",
            [](P p, const std::string& t) {
              // The counterpart for the bound height, which depends on the bound width read so
              // far.
              if (t != "proportional") {
                p.boundheight = ParseSize(t, ReferenceSize::Height());
              } else if (p.width >= NodeDimension::kMinSize) {
                p.boundheight = p.height / p.width * p.boundwidth;
              }
            }),
        flag("colorappliestochild", &VisualProperties::colorappliestochild),
        key("textureoffsetx", [](P p, const std::string& t) { p.textureoffsetx = Number(t); }),
        key("textureoffsety", [](P p, const std::string& t) { p.textureoffsety = Number(t); }),
        // After the size, so that an "anchorx" attribute next to a "width" attribute sets the pivot.
        key("anchorx", [](P p, const std::string& t) { p.anchorx = ParseSize(t, ReferenceSize::Width()); }),
        key("anchory", [](P p, const std::string& t) { p.anchory = ParseSize(t, ReferenceSize::Height()); }),
        flag("ignore_scale_x", &VisualProperties::ignore_scale_x),
        flag("ignore_scale_y", &VisualProperties::ignore_scale_y),
        flag("ignore_rotation", &VisualProperties::ignore_rotation),
        flag("ignore_parentcolor", &VisualProperties::ignore_parentcolor),
        flag("fliphorizontal", &VisualProperties::fliphorizontal),
        flag("flipvertical", &VisualProperties::flipvertical),
        flag("stretch", &VisualProperties::stretch),
        key("color", [](P p, const std::string& t) { p.SetColor(MeshColor(t)); }),
        key("color1", [](P p, const std::string& t) { p.color[0] = MeshColor(t); }),
        key("color2", [](P p, const std::string& t) { p.color[1] = MeshColor(t); }),
        key("color3", [](P p, const std::string& t) { p.color[2] = MeshColor(t); }),
        key("color4", [](P p, const std::string& t) { p.color[3] = MeshColor(t); }),
    };
    // The keys "vertex1" to "vertex4" fill the array slots 0 to 3.
    for (size_t vertex = 0; vertex < 4; ++vertex) {
      table.Add({"vertex" + std::to_string(vertex + 1), [vertex](P p, V v) {
                   // Starts at zero for each vertex, so an absent coordinate becomes 0 instead of
                   // keeping the old corner. The z value is read but dropped.
                   Vector3f point;
                   ReadPosition(*v.element, point);
                   p.vertex[vertex] = Vector2f(point.x, point.y);
                 }});
    }
    return table;
  }();
  return keys;
}

// These keys assign single fields, so an element that names a few of them leaves the rest of the
// animation unchanged.
const XMLKeyTable<FrameAnimation>& AnimationKeys() {
  static const XMLKeyTable<FrameAnimation> keys = {
      {"enabled", XMLField(&FrameAnimation::enabled, ParseBool)},
      {"framebegin", XMLField(&FrameAnimation::framebegin, ToInt)},
      {"frameend", XMLField(&FrameAnimation::frameend, ToInt)},
      {"currentframe", XMLField(&FrameAnimation::currentframe, ToInt)},
      {"fps", XMLField(&FrameAnimation::fps, ToInt)},
      {"isplaying", XMLField(&FrameAnimation::isplaying, ParseBool)},
      {"islooped", XMLField(&FrameAnimation::islooped, ParseBool)},
      {"isforward", XMLField(&FrameAnimation::isforward, ParseBool)},
      {"swapdirection", XMLField(&FrameAnimation::swapdirection, ParseBool)},
  };
  return keys;
}

// "time" comes first and makes the keyframe the later keys fill.
const XMLKeyTable<IntrusivePtr<Keyframe>>& KeyframeKeys() {
  using K = IntrusivePtr<Keyframe>&;
  // The readers after "time" use the keyframe without a null check, which is why ParseKeyframe
  // insists that "time" is the first child.
  static const XMLKeyTable<IntrusivePtr<Keyframe>> keys = {
      {"time", [](K k, V v) { k = MakeIntrusive<Keyframe>(static_cast<int64_t>(ToInt(v.text))); }},
      {"position",
       [](K k, V v) {
         Vector3f position;
         ReadPosition(*v.element, position);
         k->SetPosition(position);
       }},
      {"rotation", [](K k, V v) { k->SetRotation(Number(v.text)); }},
      {"scale",
       [](K k, V v) {
         // Starts from 1 so that a scale naming one axis leaves the other unscaled.
         Vector2f scale(1.0f, 1.0f);
         ReadScale(*v.element, scale);
         k->SetScale(scale);
       }},
      {"color", [](K k, V v) { k->SetColor(ParseColorNumber(v.text)); }},
  };
  return keys;
}

const XMLKeyTable<NodePrototype>& PrototypeKeys() {
  using N = NodePrototype&;
  // For "optional", "attached" and "randomrotation" the presence of the key is enough: its text is
  // ignored, so even a text of "0" switches them on. "sound" and "playlist" fill the same field,
  // and the one read last wins.
  static const XMLKeyTable<NodePrototype> keys = {
      {"count", XMLField(&NodePrototype::count, ToInt)},
      {"optional", [](N p, V) { p.optional = true; }},
      {"attached", [](N p, V) { p.attached = true; }},
      {"spawnrate", XMLField(&NodePrototype::spawnrate, ToInt)},
      {"spawnwidth", XMLField(&NodePrototype::spawnwidth, ToInt)},
      {"spawnheight", XMLField(&NodePrototype::spawnheight, ToInt)},
      {"randomrotation", [](N p, V) { p.randomrotation = true; }},
      {"randomvelocity",
       [](N p, V v) {
         // The key's presence switches the random velocity on, while its text gives the extra
         // amount.
         p.randomvelocity = true;
         p.velocityExtra = ToInt(v.text);
       }},
      {"randomacceleration",
       [](N p, V v) {
         p.randomacceleration = true;
         p.accelerationExtra = ToInt(v.text);
       }},
      {"sound", XMLField(&NodePrototype::sound)},
      {"playlist", XMLField(&NodePrototype::sound)},
  };
  return keys;
}

// Absent attributes read as the empty text.
const XMLKeyTable<NodeDimension>& DimensionKeys() {
  using D = NodeDimension&;
  // The movement flags count as true when their text is empty, so a node is moved unless the
  // description turns that off. The size modes are the numbers that NodeDimension::Apply tells
  // apart.
  static const XMLKeyTable<NodeDimension> keys = [] {
    constexpr XMLKeyPlace kAttribute = XMLKeyPlace::kAttribute;
    // One reader serves both spellings of a corner. It changes the coordinates that are given, and
    // the shifts are added to whatever the corner then holds.
    const auto topLeft = [](D d, V v) { ReadPosition(*v.element, d.topLeft); };
    const auto bottomRight = [](D d, V v) { ReadPosition(*v.element, d.bottomRight); };
    return XMLKeyTable<NodeDimension>{
        {"vsize", XMLField(&NodeDimension::vsize, ToInt), kAttribute, ""},
        {"hsize", XMLField(&NodeDimension::hsize, ToInt), kAttribute, ""},
        {"vmove", [](D d, V v) { d.vmove = v.text.empty() || ParseBool(v.text); }, kAttribute, ""},
        {"hmove", [](D d, V v) { d.hmove = v.text.empty() || ParseBool(v.text); }, kAttribute, ""},
        {"color",
         [](D d, V v) {
           // Leaves hasColor false, so that Apply keeps the node's own colours.
           if (v.text.empty()) return;
           d.color = ColorManager::Instance().GetColor(v.text, kWhite);
           d.hasColor = true;
         },
         kAttribute, ""},
        {"width",
         [](D d, V v) {
           // A plain width describes a rectangle centred on the origin: 100 gives -50 and 50. With
           // the pivot in the middle the node then ends up at x = 0.
           const float w = ParseSize(v.text, ReferenceSize::Width());
           d.topLeft.x = -w / 2.0f;
           d.bottomRight.x = w / 2.0f;
           d.topLeft.z = d.bottomRight.z = 0.0f;
         },
         kAttribute, ""},
        {"height",
         [](D d, V v) {
           const float h = ParseSize(v.text, ReferenceSize::Height());
           d.topLeft.y = -h / 2.0f;
           d.bottomRight.y = h / 2.0f;
         },
         kAttribute, ""},
        {"lefttop", topLeft},
        {"topleft", topLeft},
        {"rightbottom", bottomRight},
        {"bottomright", bottomRight},
    };
  }();
  return keys;
}

// A "frame" element: the sample node and the frame's corners and background.
struct FrameReading {
  // Needed while the keys are read, because the "sample" key creates its node through the
  // repository at once.
  SceneRepository& repository;
  IntrusivePtr<SceneNode> sample{};
  // Records that the key was present, apart from whether a node came out of it.
  bool hasSample = false;
  Vector3f topLeft{};
  Vector3f bottomRight{};
  uint32_t bgColor = 0;
  float bgWidthAdd = 0.0f;
  float bgHeightAdd = 0.0f;
};

const XMLKeyTable<FrameReading>& FrameKeys() {
  using F = FrameReading&;
  static const XMLKeyTable<FrameReading> keys = {
      {"sample",
       [](F f, V v) {
         f.hasSample = true;
         f.sample = f.repository.CreateNode(v.text, 0);
       }},
      {"topleft", [](F f, V v) { ReadPosition(*v.element, f.topLeft); }},
      {"bottomright", [](F f, V v) { ReadPosition(*v.element, f.bottomRight); }},
      {"bgcolor", [](F f, V v) { f.bgColor = ParseColorNumber(v.text); }},
      {"bgofsw", XMLField(&FrameReading::bgWidthAdd, ToDouble)},
      {"bgofsh", XMLField(&FrameReading::bgHeightAdd, ToDouble)},
  };
  return keys;
}

}  // namespace

void NodeElementReader::ParsePosition(const IntrusivePtr<XMLElement>& element, Vector3f& position) {
  ReadPosition(*element, position);
}

void NodeElementReader::ParseRelativePosition(const IntrusivePtr<XMLElement>& element, Vector2f& point) {
  // Starts from the point's present values, so coordinates missing from the element survive the
  // detour through three dimensions; z is discarded.
  Vector3f position(point.x, point.y, 0.0f);
  ParsePosition(element, position);
  point = Vector2f(position.x, position.y);
}

void NodeElementReader::ParseScale(const IntrusivePtr<XMLElement>& element, Vector2f& scale) {
  ReadScale(*element, scale);
}

// Runs the same readers as ParseMesh for a single key given as text, so both ways follow the same
// rules for sizes, pivots and colours.
void NodeElementReader::ApplyMeshKey(const std::string& key, const std::string& value, VisualProperties& p) {
  MeshKeys().Apply(p, key, value);
}

void NodeElementReader::ParseMesh(const IntrusivePtr<XMLElement>& element, VisualProperties& properties) {
  MeshKeys().Read(properties, *element);
}

void NodeElementReader::ParseAnimation(const IntrusivePtr<XMLElement>& element, FrameAnimation& animation) {
  AnimationKeys().Read(animation, *element);
}

IntrusivePtr<Keyframe> NodeElementReader::ParseKeyframe(const IntrusivePtr<XMLElement>& element) {
  const auto& children = element->GetChildren();
  // Rejects an element whose first child is not "time" before the table is run; otherwise a later
  // key would work on a null keyframe.
  if (children.empty() || children.front().name != "time") return nullptr;
  IntrusivePtr<Keyframe> keyframe;
  KeyframeKeys().Read(keyframe, *element);
  return keyframe;
}

IntrusivePtr<NodePrototype> NodeElementReader::ParsePrototype(const IntrusivePtr<XMLElement>& element) {
  // A fresh prototype is returned even when the element holds none of the known keys; its fields
  // then keep their defaults.
  auto prototype = MakeIntrusive<NodePrototype>();
  PrototypeKeys().Read(*prototype, *element);
  return prototype;
}

void NodeElementReader::ParseDimension(const IntrusivePtr<XMLElement>& element, NodeDimension& dimension) {
  DimensionKeys().Read(dimension, *element);
}

void NodeElementReader::ParseFrame(const IntrusivePtr<XMLElement>& element,
                                   const IntrusivePtr<SceneNode>& parent) {
  FrameReading frame{repository_};
  FrameKeys().Read(frame, *element);
  // Without a usable sample there is nothing to cut the frame from, so the parent is left
  // unchanged.
  if (!frame.hasSample || !frame.sample) return;
  // Passed on after the whole element is read, so the order of the corner, colour and sample keys
  // does not matter. The corners' z values are not used.
  repository_.CreateFrame(frame.sample, frame.bgColor, frame.bgWidthAdd, frame.bgHeightAdd, parent,
                          frame.topLeft.x, frame.topLeft.y, frame.bottomRight.x, frame.bottomRight.y);
}

}  // namespace qlx
