#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"

namespace qlx {

class GameMouse;
class Screen;

// The screen stack (the last screen is the top) and the game mouse.
class GUIManager {
 public:
  static GUIManager& Instance() { return Singleton<GUIManager>::Instance(); }
  static GUIManager* Peek() { return Singleton<GUIManager>::Peek(); }

  // Creates the game mouse and adds it to the scheduler; lets layouts declare edit boxes.
  GUIManager();
  ~GUIManager();
  GUIManager(const GUIManager&) = delete;
  GUIManager& operator=(const GUIManager&) = delete;

  const IntrusivePtr<GameMouse>& GetGameMouse() const { return gameMouse_; }

  // Puts the screen on top (on top false: below all others) and adds it to the scheduler with the
  // interval; a null screen is ignored.
  void PushScreen(const IntrusivePtr<Screen>& screen, uint64_t interval, bool onTop);
  // Takes the screen (null: the top one) off the stack and ends its task; false on an empty stack. The
  // scheduler's entry keeps the screen alive until its next visit drops it.
  bool PopScreen(const IntrusivePtr<Screen>& screen);
  // Pops the top screen until the stack is empty.
  void PopAllScreens();
  // Null on an empty stack.
  IntrusivePtr<Screen> GetTopScreen() const;
  bool IsTopScreen(const Screen* screen) const;
  // From the top down; null when no screen has the mode.
  IntrusivePtr<Screen> FindTopScreenByMode(int32_t mode) const;
  // The topmost popup (Screen::IsPopup); null when none is open.
  IntrusivePtr<Screen> FindTopPopup() const;
  // Whether the top screen is a popup.
  bool IsPopupOnTop() const;
  // From the bottom up; null when none matches. Names compare exactly.
  IntrusivePtr<Screen> FindScreenBySerial(int32_t serial) const;
  IntrusivePtr<Screen> FindScreen(const std::string& name) const;
  // Bottom first.
  const std::list<IntrusivePtr<Screen>>& GetScreenList() const { return screens_; }
  // One more than the highest layer on the stack; 0 for an empty stack.
  int32_t NextScreenLayer() const;

 private:
  IntrusivePtr<GameMouse> gameMouse_;
  std::list<IntrusivePtr<Screen>> screens_;
};

}  // namespace qlx
