#pragma once

#include <cstdint>

#include "engine/core/tasks/Task.h"

namespace qlx {

// The bare screen task: its input mode, whether it was the top of the stack, its serial and the draw
// layer of its components.
class Screen : public Task {
 public:
  // Input only while on top; also below the top while no modal screen exists; modal.
  static constexpr int32_t kInputTopOnly = 0;
  static constexpr int32_t kInputBelowTop = 1;
  static constexpr int32_t kInputModal = 2;

  Screen();
  ~Screen() override;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  bool OnAdd() override;
  // Tells the screen when it becomes or stops being the top, then runs its input pass while the
  // application is active and the stack lets it take input: on top, the topmost modal screen, or mode 1
  // while no modal screen exists.
  void Update() override;
  // Whether the stack lets the screen take input: on top, the topmost modal screen, or mode 1 while no
  // modal screen exists.
  bool IsInputAllowed() const;
  virtual bool IsGuiScreen() const;
  // Whether the screen is a popup (a message box), whatever name its layout gives it.
  virtual bool IsPopup() const { return false; }
  // The screen's input pass.
  virtual void ProcessInput();
  // Called once when the screen becomes the top, and once when it stops being the top.
  virtual void OnActivate();
  virtual void OnDeactivate();

  int32_t GetSerial() const { return serial_; }
  int32_t GetInputMode() const { return inputMode_; }
  void SetInputMode(int32_t mode) { inputMode_ = mode; }
  bool IsTop() const { return top_; }
  void SetTop(bool top) { top_ = top; }
  int32_t GetLayer() const { return layer_; }
  void SetLayer(int32_t layer) { layer_ = layer; }

  // Screens alive now.
  static int32_t LiveCount();

 private:
  int32_t inputMode_ = kInputTopOnly;
  bool top_ = false;
  int32_t serial_ = 0;
  int32_t layer_ = 0;
};

}  // namespace qlx
