#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Named.h"
#include "engine/core/base/Vector3f.h"

namespace qlx {

class GUIComponent;
class GUIScreen;

// The base of every widget: a controller created inside an owner component that builds its own root
// component below the owner and registers itself in the screen's widget list.
class GUIBaseObject : public Counted, public Named {
 public:
  // The kinds the widgets answer.
  static constexpr int32_t kKindEditBox = 3;
  static constexpr int32_t kKindGrid = 4;
  static constexpr int32_t kKindList = 5;
  static constexpr int32_t kKindScrollBar = 6;
  static constexpr int32_t kKindProgressBar = 7;
  static constexpr int32_t kKindScrollArea = 8;
  static constexpr int32_t kKindTab = 9;

  GUIBaseObject();
  ~GUIBaseObject() override;

  // Widgets with a drag or selection state keep it here; the base keeps none.
  virtual void SetActive(bool active);
  virtual bool IsActive() const;
  virtual void SetHint(const std::u16string& hint);
  virtual std::u16string GetHint() const;
  virtual int32_t GetKind() const = 0;
  virtual void SetUserValue(int64_t value);
  virtual int64_t GetUserValue() const;
  // Leaves the owner's screen list and takes the root component out of its parent.
  virtual void Detach();
  // The per-frame work the screen's input pass calls.
  virtual void Update();

  GUIComponent* GetOwner() const { return owner_; }
  void SetOwner(GUIComponent* owner) { owner_ = owner; }
  // A widget-made scroll bar keeps its owner's screen here.
  GUIScreen* GetScreen() const { return screen_; }
  void SetScreen(GUIScreen* screen) { screen_ = screen; }
  IntrusivePtr<GUIComponent> GetRoot() const;
  void SetRoot(const IntrusivePtr<GUIComponent>& root);
  // The root hangs under a parent on a screen: false once the widget was detached or its owner torn down.
  bool IsAttached() const;

  // The root component's node position; zero without a root.
  Vector3f GetPosition() const;
  Vector3f GetRootNodePosition() const;
  void SetPosition(float x, float y, float z);
  void SetPositionRef(const Vector3f& position);
  void SetNodePosition(const Vector3f& position);
  // The root component's flags; false without a root.
  bool IsVisible() const;
  bool IsVisibleInTree() const;
  bool IsEnabledInTree() const;

 private:
  GUIComponent* owner_ = nullptr;
  GUIScreen* screen_ = nullptr;
  int64_t userValue_ = 0;
  IntrusivePtr<GUIComponent> root_;
  std::u16string hint_;
};

}  // namespace qlx
