/*
 * Gives readers of user input a single place to ask: the registry hands out the source that was
 * set, or a built-in one that forwards each call to the engine. The built-in source looks the
 * engine up anew on every call and does not create it. It can therefore be asked before the engine
 * exists or after it was released, and then answers zero or false.
 */
#include "engine/core/window/InputSource.h"

#include <utility>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/window/QlxEngine.h"

namespace qlx {

void EngineInputSource::GetMousePosition(float& x, float& y) {
  int32_t ix = 0;
  int32_t iy = 0;
  if (IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(false)) engine->GetMousePos(ix, iy);
  x = static_cast<float>(ix);
  y = static_cast<float>(iy);
}

int32_t EngineInputSource::GetMouseWheel() {
  IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(false);
  return engine ? engine->GetWheel() : 0;
}

bool EngineInputSource::IsLeftButtonDown() {
  IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(false);
  return engine && engine->IsLeftButtonDown();
}

bool EngineInputSource::IsRightButtonDown() {
  IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(false);
  return engine && engine->IsRightButtonDown();
}

bool EngineInputSource::IsMiddleButtonDown() {
  IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(false);
  return engine && engine->IsMiddleButtonDown();
}

// Without an engine x and y stay untouched, unlike in GetMousePosition, which writes zeros.
bool EngineInputSource::GetTouchPoint(int32_t& x, int32_t& y) {
  IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(false);
  return engine && engine->GetTouchPoint(x, y);
}

int32_t EngineInputSource::GetPressedKey() {
  IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(false);
  return engine ? engine->GetPressedKey() : 0;
}

int32_t EngineInputSource::PopPressedKey() {
  IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(false);
  return engine ? engine->PopPressedKey() : 0;
}

char16_t EngineInputSource::GetTypedChar() {
  IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(false);
  return engine ? engine->GetTypedChar() : 0;
}

bool EngineInputSource::IsKeyDown(int32_t keyCode) {
  IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(false);
  return engine && engine->IsKeyDown(keyCode);
}

// The registry gives up its share of the previous source here, so a reference obtained from Get
// earlier must not be kept across this call.
void InputSourceRegistry::Set(std::shared_ptr<InputSource> source) {
  Singleton<InputSourceRegistry>::Instance().source_ = std::move(source);
}

InputSource& InputSourceRegistry::Get() {
  // Has no state of its own, so one shared object serves every caller.
  static EngineInputSource engineSource;
  InputSourceRegistry* registry = Singleton<InputSourceRegistry>::Peek();
  if (registry == nullptr || registry->source_ == nullptr) return engineSource;
  return *registry->source_;
}

}  // namespace qlx
