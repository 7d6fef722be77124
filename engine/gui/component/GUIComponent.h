#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Named.h"
#include "engine/core/base/Vector3f.h"
#include "engine/gui/component/ComponentInputState.h"
#include "engine/gui/component/ComponentTypeFromName.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/style/CaptionStyle.h"

namespace qlx {

class ComponentHost;
class EventData;
class GUIBaseObject;
class GUIScreen;
class HierarchyNode;
class KeyframeNode;
class SceneNode;
class XMLElement;

// One node of a screen's component tree: a scene node that draws it, a caption, a hit rectangle, flags,
// children, and three ways to react to the GUI events: declarative event data, one handler per event
// number and one script per event number handed to the screen.
class GUIComponent : public Counted, public Named {
 public:
  using Handler = void (*)(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  // The point of every event fired from code.
  static constexpr int32_t kNoPoint = -10000;

  // An empty, unattached component.
  GUIComponent();
  // Read from a layout element, or from the root element of a layout file; unattached when the parent has
  // no screen, when the file does not load or when the element does not read.
  GUIComponent(GUIComponent* parent, const IntrusivePtr<XMLElement>& element);
  GUIComponent(GUIComponent* parent, const std::string& path);
  // Built from code on a clone of the node (a fresh pixel-snapped node when null), sized by it.
  GUIComponent(GUIComponent* parent, const IntrusivePtr<KeyframeNode>& node, int32_t type);
  ~GUIComponent() override;
  GUIComponent(const GUIComponent&) = delete;
  GUIComponent& operator=(const GUIComponent&) = delete;

  // Every field back to its default; the name emptied, the nodes and handlers dropped.
  void Reset();
  // Reads one component element (its properties, widgets, events, scripts and children), fires "create"
  // and builds the caption. Always true.
  bool Load(const IntrusivePtr<XMLElement>& element);

  // Strictly inside the hit rectangle around the node and inside the node's clip rectangle.
  virtual bool HitTest(int32_t x, int32_t y) const;

  // The whole reaction to one event; nothing without a screen.
  void HandleEvent(int32_t event, int32_t x, int32_t y);
  // Click (left) or right click at the no-point.
  void FireClick(bool left);
  // Copies the stored data of that name (the node shared); false, out untouched, when there is none.
  bool GetEventData(const std::string& name, EventData& out) const;
  // Stores the data under the event's name; an event number outside 0..25 is refused with a warning.
  void SetEventData(int32_t event, const IntrusivePtr<EventData>& data);
  void SetEventDataByName(const std::string& name, const IntrusivePtr<EventData>& data);
  // Applies the data of that name and remembers the name; false when there is none.
  bool RunEvent(const std::string& name);
  // Puts a clone of the data's node in place of the node, plays the sound, rebuilds the caption and
  // re-applies visibility; nothing without a screen.
  void ApplyEventData(const EventData& data);
  // The hit rectangle from the bounds of the node and its children, shrunk by 1 pixel on every side.
  void FitToNode();
  // An event number outside 0..25 is refused with a warning.
  void SetHandler(int32_t event, Handler handler);
  Handler GetHandler(int32_t event) const;
  void SetScript(int32_t event, const std::string& script);
  const std::string& GetScript(int32_t event) const;

  // Depth first below this component (itself not compared); null when nothing matches.
  IntrusivePtr<GUIComponent> FindComponent(const std::string& name, bool recursive) const;
  // The components below the given one (itself not tested) whose hit test takes the point, in pre-order.
  static std::vector<IntrusivePtr<GUIComponent>> GetComponentsAt(const GUIComponent& component, int32_t x,
                                                                 int32_t y);
  // Removes the children, detaches the widgets it owns, expires its nodes and leaves its screen.
  void TearDown();
  // Hangs the node under the given node instead of the parent's node (null goes back to the parent's).
  void SetParentNode(const IntrusivePtr<SceneNode>& node);
  // The input passes over the subtree (ComponentPointer): mark what lies under the pointer, then fire the
  // events of this frame.
  void UpdatePointerOver();
  void ProcessPointer();
  // Forgets the mouse and finger presses and the drags of the subtree once the screen has started.
  void ClearPressed();
  // Disarms the subtree's hotkeys and forgets its presses.
  void Refresh();
  void AddChild(const IntrusivePtr<GUIComponent>& child);
  // Takes the child out without tearing it down; false when it is not a child.
  bool RemoveChild(const IntrusivePtr<GUIComponent>& child);
  void RemoveAllChildren();

  // Captions; without a node nothing happens. SetCaption localises the text: for layouts and language keys
  // only. Names of players, clans, games, rooms and tournaments, chat and every other outside text go
  // through SetCaptionText, which shows the text as given.
  void SetCaption(const std::u16string& text);
  void SetCaptionText(const std::u16string& text);
  void SetCaptionColor(uint32_t color, bool rebuild);
  void SetCaptionColors(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, bool rebuild);
  void SetCaptionShadow(int32_t type, uint32_t color, bool rebuild);
  void SetCaptionFont(int32_t slot);
  void SetCaptionStyle(const CaptionStyle& style);

  void SetVisible(bool visible);
  // The node visibility of the subtree from the visible flags, once the screen has started.
  void UpdateVisibility(bool parentVisible);
  void SetEnabled(bool enabled);
  bool IsVisibleInTree() const;
  bool IsEnabledInTree() const;
  // A component is not its own descendant.
  bool IsDescendantOf(const GUIComponent* ancestor) const;
  // Drawn above the other: a higher layer, or the same layer and a nearer node.
  bool IsAbove(const GUIComponent& other) const;

  void SetPosition(float x, float y, float z);
  void SetPositionV(const Vector3f& position);
  void SetWidth(int32_t width) { width_ = width; }
  void SetHeight(int32_t height) { height_ = height; }
  void SetCenter(int32_t x, int32_t y);
  // The prepared hint node is dropped. SetHint localises the text, SetHintText shows it as given (outside
  // text).
  void SetHint(const std::u16string& hint);
  void SetHintText(const std::u16string& hint);
  void SetHintNode(const IntrusivePtr<SceneNode>& node);
  void SetHintDelay(int32_t ms) { hintDelay_ = ms; }
  void SetCursor(int32_t cursor);
  void SetTag(int64_t tag) { tag_ = tag; }
  void SetWidget(GUIBaseObject* widget) { widget_ = widget; }
  void SetType(int32_t type) { type_ = type; }
  void SetHotkey(int32_t key) { hotkey_ = key; }
  void SetAutoHitArea(bool on) { autoHitArea_ = on; }
  void SetForceHint(bool on) { forceHint_ = on; }
  void SetLayer(int32_t layer);
  // The layer of the nearest component with its own layer, else the screen's (0 without a screen).
  int32_t GetLayer() const;
  // Gives the node tree the layers of the components.
  void ApplyLayer();

  const IntrusivePtr<KeyframeNode>& GetNode() const { return node_; }
  const IntrusivePtr<SceneNode>& GetCaptionNode() const { return captionNode_; }
  GUIComponent* GetParent() const { return parent_; }
  ComponentHost* GetHost() const { return host_; }
  // Makes the component a screen's root: its screen is the host.
  void SetHost(ComponentHost* host) { SetHostOf(host); }
  GUIScreen* GetScreen() const;
  GUIBaseObject* GetWidget() const { return widget_; }
  const std::vector<IntrusivePtr<GUIComponent>>& GetChildren() const { return children_; }
  int64_t GetTag() const { return tag_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetCenterX() const { return centerX_; }
  int32_t GetCenterY() const { return centerY_; }
  int32_t GetType() const { return type_; }
  int32_t GetCursor() const { return cursor_; }
  bool TakesMouseInput() const { return cursor_ != 0; }
  int32_t GetHotkey() const { return hotkey_; }
  bool IsEnabled() const { return enabled_; }
  bool IsVisible() const { return visible_; }
  bool HasOwnLayer() const { return ownLayer_; }
  bool IsAutoHitArea() const { return autoHitArea_; }
  bool IsForceHint() const { return forceHint_; }
  bool IsHovered() const { return hover_; }
  bool IsAnimationLocked() const { return animationLock_; }
  void SetAnimationLocked(bool on) { animationLock_ = on; }
  const std::u16string& GetCaption() const { return caption_; }
  // The text the caption and the hint were localised from (by SetCaption, SetHint or the layout), kept while
  // localising changed it; empty for a text shown as given.
  const std::u16string& GetCaptionSource() const { return captionSource_; }
  const std::u16string& GetHintSource() const { return hintSource_; }
  const CaptionStyle& GetCaptionStyle() const { return captionStyle_; }
  const std::u16string& GetHint() const { return hint_; }
  const IntrusivePtr<SceneNode>& GetHintNode() const { return hintNode_; }
  int32_t GetHintDelay() const { return hintDelay_; }
  const std::map<std::string, IntrusivePtr<EventData>>& GetEventDataMap() const { return eventData_; }
  const std::map<std::string, std::string>& GetParameters() const { return parameters_; }
  const std::string& GetLastRunEvent() const { return lastRunEvent_; }
  ComponentInputState& Input() { return input_; }
  const ComponentInputState& Input() const { return input_; }
  // The node's local and world positions; zero without a node.
  Vector3f GetPosition() const;
  Vector3f GetWorldPosition() const;
  bool IsNodeAlive() const;
  bool IsAnimating() const;

 private:
  friend class ComponentHost;
  friend class ComponentPointer;
  friend class ComponentReader;

  // Enrolls the component with its new host and withdraws it from the old one.
  void SetHostOf(ComponentHost* host);
  // The host is going away.
  void LeaveHost() { host_ = nullptr; }

  // Takes parent and screen from the parent and reads the element; appends itself on success.
  void Attach(GUIComponent* parent, const IntrusivePtr<XMLElement>& element);
  // Where the node hangs: the override, else the parent's node; null for the scene graph.
  HierarchyNode* NodeHolder() const;
  void BuildCaption();
  // Shows the caption or the hint with the text it was localised from (empty for none).
  void ShowCaption(const std::u16string& text, std::u16string source);
  // Shows the caption again (a new style, a new state), from the text it came from.
  void RebuildCaption() { ShowCaption(caption_, captionSource_); }
  void ShowHint(const std::u16string& hint, std::u16string source);
  // A reference for the length of a call; none while the component is still being constructed.
  IntrusivePtr<GUIComponent> Hold();

  GUIComponent* parent_ = nullptr;
  ComponentHost* host_ = nullptr;
  CaptionStyle captionStyle_;
  ComponentInputState input_;
  bool hover_ = false;
  bool animationLock_ = false;
  // Inside the component's own "change": captions rebuild without firing it again.
  bool inChange_ = false;
  IntrusivePtr<SceneNode> parentNode_;
  GUIBaseObject* widget_ = nullptr;
  int32_t type_ = kComponentTypeButton;
  int32_t cursor_ = 1;
  int32_t hotkey_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int64_t tag_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
  std::u16string hint_;
  std::u16string hintSource_;
  int32_t hintDelay_ = 0;
  IntrusivePtr<SceneNode> hintNode_;
  std::u16string caption_;
  std::u16string captionSource_;
  int32_t centerX_ = 0;
  int32_t centerY_ = 0;
  bool forceHint_ = false;
  bool ownLayer_ = false;
  int32_t layer_ = -1;
  bool autoHitArea_ = false;
  IntrusivePtr<KeyframeNode> node_;
  IntrusivePtr<SceneNode> captionNode_;
  std::vector<IntrusivePtr<GUIComponent>> children_;
  std::map<std::string, IntrusivePtr<EventData>> eventData_;
  std::map<std::string, std::string> parameters_;
  std::array<Handler, kGUIEventCount> handlers_{};
  std::array<std::string, kGUIEventCount> scripts_;
  std::string lastRunEvent_;
};

}  // namespace qlx
