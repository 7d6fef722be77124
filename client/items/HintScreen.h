#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector3f.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class SceneNode;

// The modal hint popup: one text with OK and Cancel, both of which just close it. While it exists it holds
// the game clock paused through the popup pause count. The creator pushes it. On destruction the pause is
// released first, then onClosed runs once, then the arrow goes; so a callback that opens the next hint
// pauses again at once.
class HintScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "HintScreen";
  static constexpr const char* kLayout = "/-gui/hintscreen.xml";
  static constexpr const char* kArrowFile = "/-object/status/arrow.xml";
  static constexpr int32_t kArrowLayer = 18;
  using ClosedAction = void (*)();

  // A layout that cannot be loaded gives one log line, no pause, and a popup that closes itself at once,
  // so it leaves the stack at the next frame and onClosed still runs.
  explicit HintScreen(const std::u16string& message, const std::string& layout = kLayout);
  ~HintScreen() override;

  // Font slot, shadow (type, opaque black) and text of "messagetext"; the text is shown as given.
  void SetMessage(const std::u16string& text, int32_t font, int32_t shadowType);
  // Moves the "form" panel, in the screen's own coordinates.
  void SetFormPosition(const Vector3f& position);
  // Replaces the pointing arrow: a top-level node at the view-space position on layer 18; a rotation of
  // 0 keeps the node file's rotation.
  void ShowArrow(const Vector3f& position, float rotation);

  // A popup without a layout leaves the stack at its first frame (the base keeps unloaded screens).
  void Update() override;

  const IntrusivePtr<SceneNode>& GetArrow() const { return arrowNode_; }
  bool HoldsPause() const { return pausing_; }

  // Called once when the popup is destroyed; null by default.
  ClosedAction onClosed = nullptr;

 private:
  void CloseAtOnce();

  IntrusivePtr<SceneNode> arrowNode_;
  IntrusivePtr<GUIComponent> messageText_;
  bool pausing_ = false;
};

}  // namespace qlx
