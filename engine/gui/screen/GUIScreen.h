#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/gui/component/ComponentHost.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/Screen.h"
#include "engine/gui/signal/has_slots.h"

namespace qlx {

class EditBoxFocus;
class GUIBaseObject;
class SceneNode;
class XMLElement;

// A screen built from a layout file: the component tree under its root component, the widgets, the hit
// areas, and the cursor and hint requests.
class GUIScreen : public Screen, public sigslot::has_slots, public ComponentHost {
 public:
  using ClosedCallback = void (*)(const IntrusivePtr<GUIScreen>& screen);
  // The screen hint text that means no screen hint: this one character.
  static constexpr char16_t kNoScreenHint = u'\\';

  // One rectangle of the screen's reach, by two corners in any order.
  struct HitArea {
    Vector2f a;
    Vector2f b;
  };

  GUIScreen();
  ~GUIScreen() override;

  // Reads the screen layout: name, hit areas, layer and root component. False when the document does not
  // load or has no readable root component.
  bool Load(const std::string& path);
  // The same over a document already read; the path names it in messages.
  bool LoadDocument(const std::string& path, const IntrusivePtr<XMLElement>& document);

  // Anywhere in the tree; null, with a warning, when missing.
  IntrusivePtr<GUIComponent> GetComponent(const std::string& name) const;
  // The first widget of that name, else the first whose owner component has that name; with an ancestor,
  // only widgets whose root is the ancestor or lies below it. Null when none.
  IntrusivePtr<GUIBaseObject> FindBaseObject(const std::string& name, const GUIComponent* ancestor) const;
  // As FindBaseObject, with a warning when none.
  IntrusivePtr<GUIBaseObject> GetBaseObject(const std::string& name,
                                            const GUIComponent* ancestor = nullptr) const;
  bool IsAnyWidgetActive() const;
  // The first edit box whose root is built and hangs under a parent; null when none.
  IntrusivePtr<GUIBaseObject> FindEditBox() const;
  // The first such edit box that holds the keyboard focus; null when none.
  IntrusivePtr<GUIBaseObject> FindFocusedEditBox() const;
  // Gives the focus to the next (or previous) edit box that takes it, cyclically, and selects its text
  // when asked. Nothing with fewer than two boxes or once the screen's task has ended.
  void MoveEditFocus(bool selectAll, bool forward) override;
  // Takes the focus from every attached edit box and gives it to the given one when it takes focus (null:
  // to none). False, with nothing changed, once the screen's task has ended.
  bool SetEditFocus(const GUIBaseObject* box) override;
  // Whether a component under the point is visible in the tree.
  bool IsPointOverComponent(const Vector2i& point) const;

  void AddHitArea(const Vector2f& a, const Vector2f& b);
  // True with no hit areas or inside one of them (edges included).
  bool IsInsideHitArea(const Vector2f& point) const;
  const std::vector<HitArea>& GetHitAreas() const { return hitAreas_; }

  // Fires "destroy" down the tree so that closing animations start, and keeps the callback. A root whose
  // "destroy" gives its node no end (or a root without a node) leaves the stack at the next update.
  void Close(ClosedCallback callback);
  // Sets the handler of the component of that name anywhere in the tree; false, with a warning, when missing.
  bool SetHandler(const std::string& name, int32_t event, GUIComponent::Handler handler);
  // The cursor the next input pass applies.
  void SetCursor(int32_t cursor) override {
    requestedCursor_ = cursor;
    askedCursor_ = cursor;
  }
  // Shows the cursor now and makes this screen the cursor owner.
  void ApplyCursor(int32_t cursor);
  // A hint of the screen's own that overrides the component hints; empty text shows none.
  void SetScreenHint(const std::u16string& text, int32_t delay);
  void SetScreenHintNode(const IntrusivePtr<SceneNode>& node);
  // For the next input pass only: the pointer (screen-centred pixels) and the buttons, in place of the
  // sampled mouse.
  void InjectPointerState(int32_t x, int32_t y, bool left, bool right);
  // A suspended screen samples nothing and never has the input focus.
  void SetInputSuspended(bool on) { inputSuspended_ = on; }
  bool IsInputSuspended() const { return inputSuspended_; }
  // The stack is not empty and its top has this screen's serial.
  bool IsTopBySerial() const;

  // The stack's per-frame run, then: the first run after loading shows the screen; a screen whose root
  // node has died leaves the stack and its on-closed callback runs once.
  void Update() override;
  bool IsGuiScreen() const override;
  // One pass per distinct system-timer millisecond: samples the devices, moves the edit focus on Tab,
  // runs the pointer passes and the widget updates, then the cursor and hint while the screen has the
  // input focus.
  void ProcessInput() override;
  // Disarms the hotkeys of the tree, so that the key that opened the screen does not press a button.
  void OnActivate() override;

  GUIScreen* AsScreen() override { return this; }
  int32_t GetScreenLayer() const override { return GetLayer(); }
  void OnScript(const std::string& script) override;

  const IntrusivePtr<GUIComponent>& GetRoot() const { return root_; }
  bool IsLoaded() const { return loaded_; }
  int32_t GetKey() const { return Sample().key; }
  int32_t GetRequestedCursor() const { return requestedCursor_; }
  // The cursor the screen asked for last, kept after the input pass applied it; -1 before any.
  int32_t GetAskedCursor() const { return askedCursor_; }
  int32_t GetSavedCursor() const { return savedCursor_; }
  const std::u16string& GetScreenHint() const { return screenHint_; }
  const IntrusivePtr<SceneNode>& GetScreenHintNode() const { return screenHintNode_; }
  int32_t GetScreenHintDelay() const { return screenHintDelay_; }
  ClosedCallback GetClosedCallback() const { return closed_; }
  uint64_t GetLastUpdateTime() const { return lastUpdateTime_; }

 private:
  friend class ScreenReader;

  struct InjectedPointer {
    int32_t x = 0;
    int32_t y = 0;
    bool left = false;
    bool right = false;
  };

  // The attached edit boxes with their focus interface, in widget-list order.
  struct FocusBox {
    IntrusivePtr<GUIBaseObject> widget;
    EditBoxFocus* focus = nullptr;
  };
  std::vector<FocusBox> AttachedEditBoxes() const;
  bool ComputeInputFocus() const;
  // The top screen, or the topmost modal one, unless suspended.
  bool ComputeKeyboard() const;
  static void DiscardTypedCharacters();
  void SampleDevices(const Vector2i& pointer, const std::optional<InjectedPointer>& injected);
  void UpdateCursorAndHint();

  bool inputSuspended_ = false;
  // Closed without a closing animation that ends.
  bool closing_ = false;
  std::optional<InjectedPointer> injected_;
  // System-timer milliseconds of the last input pass; -1 before the first.
  int64_t lastInputTime_ = -1;
  uint64_t lastUpdateTime_ = 0;
  std::vector<HitArea> hitAreas_;
  bool loaded_ = false;
  int32_t requestedCursor_ = -1;
  int32_t askedCursor_ = -1;
  int32_t savedCursor_ = 0;
  std::u16string screenHint_ = std::u16string(1, kNoScreenHint);
  IntrusivePtr<SceneNode> screenHintNode_;
  int32_t screenHintDelay_ = 0;
  IntrusivePtr<GUIComponent> root_;
  ClosedCallback closed_ = nullptr;
};

}  // namespace qlx
