#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GUIComponent;

// The wait sign of a clan information request sent from a screen that closes at once (the player card):
// a small modal "Please wait..." that goes when the clan screen opens, when the wait times out, or on its
// Close button. The sender pushes it on top before it closes.
class ClanInfoWaitScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "ClanInfoWaitScreen";
  static constexpr const char* kLayout = "/-gui/claninfowaitscreen.xml";

  // A layout that cannot be loaded gives one log line and a screen that leaves the stack at its first frame.
  explicit ClanInfoWaitScreen(const std::string& layout = kLayout);
  ~ClanInfoWaitScreen() override;

  void Update() override;

 private:
  static void OnCloseButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  void CloseOnce();

  int64_t openedAt_ = 0;
  bool closeStarted_ = false;
};

}  // namespace qlx
