/*
 * Gives callers a usable port in every case: the registered one, or a shared null port when the
 * registry is absent or empty.
 */
#include "client/net/ScreenPort.h"

#include <utility>

#include "engine/core/base/Singleton.h"
#include "engine/core/window/QlxEngine.h"

namespace qlx {

void NullScreenPort::FlashWindow() {
  if (IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(false)) engine->AttentionWindow(false);
}

void ScreenPortRegistry::Set(std::shared_ptr<ScreenPort> port) {
  Singleton<ScreenPortRegistry>::Instance().port_ = std::move(port);
}

ScreenPort& ScreenPortRegistry::Get() {
  // Never destroyed: singletons read it from their destructors at exit.
  static NullScreenPort* const nullPort = new NullScreenPort();
  ScreenPortRegistry* registry = Singleton<ScreenPortRegistry>::Peek();
  if (registry == nullptr || registry->port_ == nullptr) return *nullPort;
  // The registry's shared_ptr may be the only owner, so the reference must not be kept across a
  // call to Set.
  return *registry->port_;
}

}  // namespace qlx
