#pragma once

#include <cstdint>

#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

// One picture of the intro: left after 3500 ms, or after 1000 ms on a click or Return, Escape or Space.
class IntroScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "IntroScreen";
  static constexpr int64_t kInputAfterMs = 1000;
  static constexpr int64_t kShownMs = 3500;

  // The picture of the n-th entry of the intro list.
  explicit IntroScreen(int32_t index);
  ~IntroScreen() override;

  // The screen's input pass, then HandleInput.
  void ProcessInput() override;
  // Asks once for the next picture when its time has come.
  void HandleInput();

  // Set when the intro chain has ended; intro screens then ignore input. Process-wide.
  static bool IsIntroFinished();
  static void SetIntroFinished(bool finished);

  int32_t GetIndex() const { return index_; }
  bool IsDone() const { return done_; }

 private:
  int64_t startTime_ = 0;
  int32_t index_ = 0;
  bool done_ = false;
};

}  // namespace qlx
