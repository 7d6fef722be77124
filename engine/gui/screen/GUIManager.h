#pragma once

#include <cstdint>
#include <list>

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

  // Creates the game mouse and adds it to the scheduler; registers the GUI's scene graph hooks.
  GUIManager();
  ~GUIManager();
  GUIManager(const GUIManager&) = delete;
  GUIManager& operator=(const GUIManager&) = delete;

  const IntrusivePtr<GameMouse>& GetGameMouse() const { return gameMouse_; }
  // The stack; pushing and popping change it.
  std::list<IntrusivePtr<Screen>>& GetScreenList() { return screens_; }
  const std::list<IntrusivePtr<Screen>>& GetScreenList() const { return screens_; }
  // One more than the highest layer on the stack; 0 for an empty stack.
  int32_t NextScreenLayer() const;

 private:
  IntrusivePtr<GameMouse> gameMouse_;
  std::list<IntrusivePtr<Screen>> screens_;
};

}  // namespace qlx
