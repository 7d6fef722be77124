#pragma once

#include <cstdint>
#include <memory>

namespace qlx {

// What the GUI reads of the user's input: the engine's input state by default, a fake in tests.
class InputSource {
 public:
  virtual ~InputSource() = default;

  // The mouse position in window pixels.
  virtual void GetMousePosition(float& x, float& y) = 0;
  // The vertical wheel movement of this frame.
  virtual int32_t GetMouseWheel() = 0;
  virtual bool IsLeftButtonDown() = 0;
  virtual bool IsRightButtonDown() = 0;
  virtual bool IsMiddleButtonDown() = 0;
  // True while a finger is tracked; the position keeps its last value when none is.
  virtual bool GetTouchPoint(int32_t& x, int32_t& y) = 0;
  // The engine key code of the oldest queued key-down, not removed; 0 when none.
  virtual int32_t GetPressedKey() = 0;
  // Removes the oldest queued key-down and answers its key code; 0 when none.
  virtual int32_t PopPressedKey() = 0;
  // Removes and answers the oldest typed UTF-16 unit; 0 when none.
  virtual char16_t GetTypedChar() = 0;
  virtual bool IsKeyDown(int32_t keyCode) = 0;
};

// Reads the engine's input state; answers nothing while there is no engine.
class EngineInputSource : public InputSource {
 public:
  void GetMousePosition(float& x, float& y) override;
  int32_t GetMouseWheel() override;
  bool IsLeftButtonDown() override;
  bool IsRightButtonDown() override;
  bool IsMiddleButtonDown() override;
  bool GetTouchPoint(int32_t& x, int32_t& y) override;
  int32_t GetPressedKey() override;
  int32_t PopPressedKey() override;
  char16_t GetTypedChar() override;
  bool IsKeyDown(int32_t keyCode) override;
};

// The registered input source: the engine's until another is set. Reset with the singletons.
class InputSourceRegistry {
 public:
  // Registers the source; null goes back to the engine's.
  static void Set(std::shared_ptr<InputSource> source);
  // The registered source, or the engine's; never creates the registry, so it is safe at exit.
  static InputSource& Get();

 private:
  std::shared_ptr<InputSource> source_;
};

}  // namespace qlx
