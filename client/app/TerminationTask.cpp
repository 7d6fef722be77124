#include "client/app/TerminationTask.h"

#include "client/app/OnApplicationQuit.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/gui/screen/GUIManager.h"
#include "platform/StopSignal.h"

namespace qlx {

TerminationTask::TerminationTask() : Task("TerminationTask") {}

void TerminationTask::Update() {
  if (!platform::StopRequested()) return;
  LogLine(LogLevel::Info) << "TerminationTask: termination signal, quitting";
  Core& core = Core::Instance();
  // A battle's quit handler would ask whether to leave; nobody is there to answer.
  core.SetQuitHandler(nullptr);
  OnApplicationQuit();
  if (GUIManager* gui = GUIManager::Peek()) gui->PopAllScreens();
  core.Shutdown(0);
}

}  // namespace qlx
