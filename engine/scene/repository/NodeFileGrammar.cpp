/*
 * Builds a scene node from an XML node description. LoadNode picks the starting node, walks the
 * child elements through the Handlers table and then runs the steps that need the whole element
 * read first: emitter template, texture size and dimension. The handlers share one NodeLoadState,
 * in which they change the current node or leave marks for those final steps. Nested descriptions
 * go through the repository, while the NodeLoadGuard limits their depth and carries a refusal
 * outwards. Elements take effect in document order, so a later one can override or build on an
 * earlier one.
 */
#include "engine/scene/repository/NodeFileGrammar.h"

#include <string>
#include <utility>

#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/NodePrototype.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/render/QlxSprite.h"
#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/repository/NodeAliasTable.h"
#include "engine/scene/repository/NodeDimension.h"
#include "engine/scene/repository/NodeLoadGuard.h"
#include "engine/scene/repository/ParseSize.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

// What one node description builds and the marks of its final steps.
struct NodeLoadState {
  SceneRepository& repository;
  // Const here, so a handler can test for a refusal but cannot set or clear one.
  const NodeLoadGuard& guard;
  // Refers to the caller's string, so the state must not outlive the LoadNode call.
  const std::string& file;
  // Replace can switch this to another node during the walk, so handlers reach the node through
  // the state each time.
  IntrusivePtr<SceneNode> current;
  // Read together with sizeGiven after the walk: a texture without a size makes the node take its
  // size from the texture.
  bool textureGiven = false;
  bool sizeGiven = false;
  bool dimensionGiven = false;
  NodeDimension dimension;
};

using ElementHandler = void (*)(NodeLoadState&, const IntrusivePtr<XMLElement>&);

float Number(const IntrusivePtr<XMLElement>& element) {
  return static_cast<float>(ToDouble(element->GetText()));
}

// "replace" and "node" by alias name: a shifted copy, or null for an unknown alias.
IntrusivePtr<SceneNode> AliasCopy(const std::string& name) {
  return NodeAliasTable::Instance().CreateAliasNode(name, 0);
}

// Makes the given node the current one; a null node keeps the former one. Whatever earlier
// elements set on the former node stays behind with it. The size mark is recomputed either way
// from the node that is now current, so a copy that brings its own visual properties is not
// resized to its texture later.
void Replace(NodeLoadState& state, const IntrusivePtr<SceneNode>& node) {
  if (node) state.current = node;
  state.sizeGiven = !state.current->GetVisualProperties()->IsEmpty();
}

// Hands over the current node as the one to fill, so the position of this element matters:
// siblings further down are applied on top of what the named description set.
void OnApply(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  state.repository.LoadNode(std::string(element->GetText()), state.current);
}

void OnReplace(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  const std::string alias = element->GetAttribute("nodename");
  // The alias attribute wins; the text is used as a node name only when the attribute is empty.
  Replace(state,
          !alias.empty() ? AliasCopy(alias) : state.repository.CloneNode(std::string(element->GetText())));
}

// Takes the child from the first source present: the alias attribute, then an inline description,
// then the text as the name of a node to clone. A source that yields null adds no child, and the
// walk goes on.
void OnNode(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  const std::string alias = element->GetAttribute("nodename");
  IntrusivePtr<SceneNode> child;
  if (!alias.empty()) {
    child = AliasCopy(alias);
  } else if (!element->GetChildren().empty()) {
    // No existing node is passed, so the inline description starts from a node of its own; the
    // file name goes along for its messages.
    child = state.repository.LoadNode(element, nullptr, state.file);
  } else {
    child = state.repository.CloneNode(std::string(element->GetText()));
  }
  if (child) state.current->AddChild(child);
}

// The parser gets the current node as parent, unlike the panel and compound parsers, whose results
// are attached here.
void OnFrame(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  state.repository.ParseFrame(element, state.current);
}

void OnPanel(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  IntrusivePtr<SceneNode> panel = state.repository.ParsePanel(element);
  if (panel) state.current->AddChild(panel);
}

void OnCompound(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  IntrusivePtr<SceneNode> compound = state.repository.ParseCompound(element);
  if (!compound) {
    LogLine(LogLevel::Warning) << "SceneRepository::LoadNode"
                               << ": Invalid compound found";
    return;
  }
  state.current->AddChild(compound);
}

// The comparison is exact, and a text other than these two leaves the node's timer as it was.
void OnTimer(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  const std::string text(element->GetText());
  if (text == "system") state.current->SetTimer(Core::Instance().GetSystemTimer(), true, true);
  if (text == "game") state.current->SetTimer(Core::Instance().GetGameTimer(), true, true);
}

void OnLifetime(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  state.current->SetDeathTime(static_cast<int64_t>(ToInt(element->GetText())));
}

void OnPosition(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  Vector3f position;
  state.repository.ParsePosition(element, position);
  state.current->SetPosition(position, true);
}

void OnRotation(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  state.current->SetRotation(Number(element), true);
}

// Horizontal edges are measured against the reference width and vertical edges against the
// reference height, so the two must not be swapped when the arguments are edited.
void OnClipRegion(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  const float w = ReferenceSize::Width();
  const float h = ReferenceSize::Height();
  state.current->SetClipRegion(
      ParseSize(element->GetAttribute("x1"), w), ParseSize(element->GetAttribute("y1"), h),
      ParseSize(element->GetAttribute("x2"), w), ParseSize(element->GetAttribute("y2"), h));
}

void OnScale(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  // Starts from 1 and not from the node's present scale, so an axis that ParseScale leaves alone
  // ends up unscaled.
  Vector2f scale(1.0f, 1.0f);
  state.repository.ParseScale(element, scale);
  state.current->SetScale(scale, true);
}

void OnLayer(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  state.current->SetLayer(ToInt(element->GetText()), false);
}

void OnVisible(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  state.current->SetVisible(ParseBool(element->GetText()), true, true);
}

void OnVivid(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  state.current->SetVivid(ParseBool(element->GetText()));
}

void OnTexture(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  state.current->SetTextureByName(Utf8ToWide(element->GetText()));
  // Only a mark, because a mesh further down may still give the size; the decision waits until the
  // walk is over.
  state.textureGiven = true;
}

void OnMaterial(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  state.current->SetMaterial(ToInt(element->GetText()), false);
}

void OnSmooth(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  state.current->SetSmooth(ParseBool(element->GetText()));
}

// SetRoaming takes type and value together, so this handler and OnRoamValue each pass the other
// half back unchanged. That lets the two elements come in either order.
void OnRoamType(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  state.current->SetRoaming(ToInt(element->GetText()), state.current->GetRoamValue());
}

void OnRoamValue(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  state.current->SetRoaming(state.current->GetRoamType(), Number(element));
}

// Edits a copy of the present properties and sets it back whole, so values the element does not
// mention are kept. The size mark then stops the texture from overriding the mesh.
void OnMesh(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  VisualProperties properties = *state.current->GetVisualProperties();
  state.repository.ParseMesh(element, properties);
  state.current->SetVisualProperties(properties);
  state.sizeGiven = true;
}

void OnDimension(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  state.repository.ParseDimension(element, state.dimension);
  state.dimensionGiven = true;
}

// Works on a copy of the node's animation, so several such elements add up instead of starting
// afresh.
void OnAnimation(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  FrameAnimation animation = *state.current->GetAnimation();
  state.repository.ParseAnimation(element, animation);
  // Set after the parsing, so the animation ends up enabled whatever the element itself put into
  // this field.
  animation.enabled = true;
  state.current->SetAnimation(animation);
}

void OnKeyframe(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  IntrusivePtr<Keyframe> keyframe = state.repository.ParseKeyframe(element);
  // A bad keyframe costs only itself: it is logged with the file name and the remaining elements
  // are still read.
  if (!keyframe) {
    LogLine(LogLevel::Error) << "Error loading file \"" << state.file
                             << "\" - keyframe parameters are invalid";
    return;
  }
  state.current->AddKeyframe(keyframe);
}

// "velocity" and "acceleration": a position element, or the text as x.
Vector3f ReadMotion(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  Vector3f value;
  // With the plain text 5 only x becomes 5, and y and z keep their default; child elements select
  // the full position syntax.
  if (!element->GetChildren().empty()) {
    state.repository.ParsePosition(element, value);
  } else {
    value.x = Number(element);
  }
  return value;
}

void OnVelocity(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  state.current->SetVelocity(ReadMotion(state, element));
}

void OnAcceleration(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  state.current->SetAcceleration(ReadMotion(state, element));
}

void OnRotateToDirection(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  const std::string text(element->GetText());
  // An element without text counts as true, so its mere presence switches the behaviour on.
  state.current->SetRotateToDirection(text.empty() || ParseBool(text));
}

// Makes the node an emitter during the walk; its template is made only in LoadNode, once the
// remaining elements have been applied too.
void OnPrototype(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  state.current->SetEmitter(state.repository.ParsePrototype(element));
}

// The children of a "noise" element.
struct NoiseReading {
  // The key table is static and shared by all loads, so its functions capture nothing and find the
  // repository in the object being filled.
  SceneRepository& repository;
  int64_t start = 0;
  int64_t end = 0;
  int64_t period = 0;
  Vector3f position{};
  Vector2f scale{};
};

const XMLKeyTable<NoiseReading>& NoiseKeys() {
  using V = const XMLKeyValue&;
  static const XMLKeyTable<NoiseReading> keys = {
      {"timebegin", XMLField(&NoiseReading::start, ToInt)},
      {"timeend", XMLField(&NoiseReading::end, ToInt)},
      {"frequency", XMLField(&NoiseReading::period, ToInt)},
      {"position", [](NoiseReading& n, V v) { n.repository.ParsePosition(v.element, n.position); }},
      {"scale", [](NoiseReading& n, V v) { n.repository.ParseScale(v.element, n.scale); }},
  };
  return keys;
}

// An element without children switches noise off and resets its values. Otherwise the children are
// collected first and passed on in a single call, with zero for a time or frequency that is
// missing.
void OnNoise(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  if (element->GetChildren().empty()) {
    state.current->SetNoise(false, 0, 0, 0, Vector3f(), Vector2f());
    return;
  }
  NoiseReading noise{state.repository};
  NoiseKeys().Read(noise, *element);
  state.current->SetNoise(true, noise.start, noise.end, noise.period, noise.position, noise.scale);
}

// The children of a "trail" element.
struct TrailReading {
  // The whole state is kept, since the node key needs both the repository and the file name.
  NodeLoadState& state;
  IntrusivePtr<SceneNode> node{};
  // Used when there is no length child; OnTrail passes the same number when it clears the trail.
  float length = 400.0f;
};

const XMLKeyTable<TrailReading>& TrailKeys() {
  using V = const XMLKeyValue&;
  static const XMLKeyTable<TrailReading> keys = {
      {"node",
       [](TrailReading& t, V v) {
         t.node = !v.element->GetChildren().empty()
                      ? t.state.repository.LoadNode(v.element, nullptr, t.state.file)
                      : t.state.repository.CloneNode(v.text);
       }},
      {"length", [](TrailReading& t, V v) { t.length = Number(v.element); }},
  };
  return keys;
}

// An element without children removes the trail by passing a null node.
void OnTrail(NodeLoadState& state, const IntrusivePtr<XMLElement>& element) {
  TrailReading trail{state};
  TrailKeys().Read(trail, *element);
  if (element->GetChildren().empty()) {
    state.current->SetTrail(nullptr, Vector3f(), 400.0f);
    return;
  }
  // The world position is taken at the moment this element is reached, so position elements
  // further down have not been applied yet.
  state.current->SetTrail(trail.node, *state.current->GetWorldPosition(), trail.length);
}

// The child elements of a node, applied in document order; a refused nested load ends the walk.
const XMLKeyTable<NodeLoadState>& Handlers() {
  // Built once, on the first call, by the lambda that is invoked in place; later loads share the
  // table, so handlers must keep their data in the state.
  static const XMLKeyTable<NodeLoadState> handlers = [] {
    const std::pair<const char*, ElementHandler> list[] = {
        {"apply", &OnApply},
        {"replace", &OnReplace},
        {"node", &OnNode},
        {"frame", &OnFrame},
        {"panel", &OnPanel},
        {"compound", &OnCompound},
        {"timer", &OnTimer},
        {"lifetime", &OnLifetime},
        {"position", &OnPosition},
        {"rotation", &OnRotation},
        {"clipregion", &OnClipRegion},
        {"scale", &OnScale},
        {"layer", &OnLayer},
        {"visible", &OnVisible},
        {"vivid", &OnVivid},
        {"texture", &OnTexture},
        {"material", &OnMaterial},
        {"smooth", &OnSmooth},
        {"roamtype", &OnRoamType},
        {"roamvalue", &OnRoamValue},
        {"mesh", &OnMesh},
        {"dimension", &OnDimension},
        {"animation", &OnAnimation},
        {"keyframe", &OnKeyframe},
        {"velocity", &OnVelocity},
        {"acceleration", &OnAcceleration},
        {"rotatetodirection", &OnRotateToDirection},
        {"prototype", &OnPrototype},
        {"noise", &OnNoise},
        {"trail", &OnTrail},
    };
    XMLKeyTable<NodeLoadState> table = {};
    for (const auto& [name, handler] : list) {
      // The init capture copies the function pointer out of the structured binding, which older
      // language standards do not let a lambda capture by name. Returning false is what stops the
      // walk, and the guard is asked after each handler because a nested load may just have been
      // refused.
      table.Add({name, [handler = handler](NodeLoadState& state, const XMLKeyValue& value) {
                   handler(state, value.element);
                   return !state.guard.IsRefused();
                 }});
    }
    return table;
  }();
  return handlers;
}

// A node that names only a texture takes the texture's size, pivot in the middle.
void ApplyTextureSize(SceneNode& node) {
  // Sets a 1 by 1 size first, which remains when there is no sprite or texture or when the texture
  // reports no positive size. A 256 by 128 texture replaces it with 256 by 128.
  node.SetVisualProperties(VisualProperties(1.0f, 1.0f, -1.0f, -1.0f));
  const IntrusivePtr<QlxTexture>& texture = node.GetTexture();
  if (!node.GetSprite() || !texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) return;
  node.SetVisualProperties(VisualProperties(static_cast<float>(texture->GetWidth()),
                                            static_cast<float>(texture->GetHeight()), -1.0f, -1.0f));
}

}  // namespace

IntrusivePtr<SceneNode> NodeFileGrammar::LoadNode(const IntrusivePtr<XMLElement>& element,
                                                  const IntrusivePtr<SceneNode>& existing,
                                                  const std::string& file) {
  // Checked before EnterNode, so this early return must not call LeaveNode. With a limit of 256
  // the outermost description sees depth 0 and the 256th sees 255; the next one sees 256 and is
  // refused. The mark stays set for the enclosing loads to see.
  if (guard_.NodesTooDeep()) {
    LogLine(LogLevel::Error) << "SceneRepository::LoadNode: nesting too deep: " << file;
    guard_.Refuse();
    return nullptr;
  }
  guard_.EnterNode();
  // The initialisers follow the member order of NodeLoadState, so a new member has to be added in
  // both places.
  NodeLoadState state{repository_, guard_, file,  existing ? existing : MakeIntrusive<SceneNode>(),
                      false,       false,  false, {}};
  const std::string alias = element->GetAttribute("nodename");
  // The alias counts only for a new node; an existing one is filled as it is. An unknown alias
  // leaves the fresh empty node in place.
  if (!existing && !alias.empty()) Replace(state, AliasCopy(alias));
  const int64_t tag = StringToInt64(element->GetAttribute("tag"));
  // Zero is treated as no tag, so it never overwrites a tag that an existing or copied node
  // already has.
  if (tag != 0) state.current->SetTag(tag);
  // From here on there is no early return: even a refused load must reach LeaveNode, or the depth
  // would stay too high for later loads.
  if (!guard_.IsRefused()) Handlers().Read(state, *element);
  if (state.current->IsEmitter()) state.current->MakeTemplate();
  if (state.textureGiven && !state.sizeGiven) ApplyTextureSize(*state.current);
  // Applied last, so it works on the node with its mesh or texture size in place, wherever the
  // element stood in the document.
  if (state.dimensionGiven) state.dimension.Apply(*state.current);
  // Must come before Finish, which clears the refusal only once the depth is back at 0.
  guard_.LeaveNode();
  return guard_.Finish(state.current);
}

}  // namespace qlx
