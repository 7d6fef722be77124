/*
 * Polls the platform's activation signal and, when one is taken, asks an existing engine to draw
 * attention to its window and logs the event; without an engine it only logs.
 */
#include "client/app/ActivationTask.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/window/QlxEngine.h"
#include "platform/Activation.h"

namespace qlx {

ActivationTask::ActivationTask() : Task("ActivationTask") {}

void ActivationTask::Update() {
  if (!platform::TakeActivationSignal()) return;
  if (IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(false)) engine->AttentionWindow(true);
  LogLine(LogLevel::Info) << "InstanceLock: activated by another copy";
}

}  // namespace qlx
