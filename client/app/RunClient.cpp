/*
 * Takes the client from its command line to its exit code. RunClient wraps StartUpAndRun, which
 * passes a series of gates (launcher gone, single instance, storage folder, loader update, start
 * mode) and returns early at the first that stops it. Only then does it prepare the configuration,
 * attach the packs, install the quit and stop handling, prepare the login and show the loader
 * screen. The scene graph's loop runs last, and the shut-down supplies the result.
 */
#include "client/app/RunClient.h"

#include <exception>
#include <memory>

#include "client/app/ActivationTask.h"
#include "client/app/ClientArguments.h"
#include "client/app/InstallClientCrashReporting.h"
#include "client/app/InstallClientHooks.h"
#include "client/app/InstanceLock.h"
#include "client/app/LauncherProbe.h"
#include "client/app/LoaderSelfUpdate.h"
#include "client/app/OnApplicationQuit.h"
#include "client/app/StartMode.h"
#include "client/app/StartupSteps.h"
#include "client/app/TerminationTask.h"
#include "client/app/TestDriver.h"
#include "client/lobby/LoaderScreen.h"
#include "client/net/GameClient.h"
#include "client/net/LauncherLogin.h"
#include "engine/core/crash/CrashHandler.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/system/MachineId.h"
#include "engine/core/system/ProcessHelpers.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/GameSettings.h"
#include "platform/StopSignal.h"

namespace qlx {

namespace {

int32_t StartUpAndRun(int argc, char** argv) {
  // The password argument is readable by every local user until it is overwritten: first of all.
  const ClientArguments arguments(argc, argv);
  // Read from the arguments here, but not used until PrepareLogin, after the engine has started.
  LauncherLogin launcherLogin(arguments.Get(2), arguments.GetBytes(3));
  startup::SetProcessSettings();
  const StartMode mode = StartModeOf(arguments.Get(1));

  if (!LauncherProbe().WaitUntilGone()) return -1;

  InstanceLock lock(startup::kInstanceLockName);
  // A second copy goes on only in LauncherMultiple mode; in the others it brings the first one up
  // and ends.
  if (lock.AlreadyExisted() && mode != StartMode::LauncherMultiple) {
    lock.ActivateOtherInstance();
    return 0;
  }

  const std::u16string storage = startup::ChooseStorage();
  // Without a folder of its own the program would log and save into the working folder.
  if (storage.empty()) return -1;
  // The log is rotated before the first start lines are written, so they land in the new log.
  startup::RotateLog(storage);
  startup::LogStartLines(GetExePath(), storage);
  InstallClientHooks();

  GameClient& client = GameClient::Instance();
  client.SetLoaderPath(startup::LoaderPath());
  const LoaderSelfUpdate update(startup::LoaderName(client.GetLoaderPath()));
  const LoaderSelfUpdate::Outcome updated = update.Execute(update.Plan(GetExeFolder()));
  if (updated == LoaderSelfUpdate::Outcome::Failed) return 0;

  client.SetMachineId(static_cast<int64_t>(MachineId()));
  // An updated loader is started even when a launcher mode was asked for, and this process ends in
  // its favour.
  if (mode == StartMode::Plain || updated == LoaderSelfUpdate::Outcome::LoaderUpdated) {
    startup::LaunchLoader();
    return 0;
  }

  startup::PrepareConfig();
  SceneGraph& graph = SceneGraph::Instance();
  if (!graph.IsEngineStarted()) return -1;
  startup::AttachPacks(u"data/package");
  // The language's icon files load through the repository: it exists before the language does.
  SceneRepository::Instance();
  const std::string language = LocaleManager::GetLanguageName(LocaleManager::Instance().GetCurrentLanguage());
  LogLine(LogLevel::Info) << "Current language is: " << language;
  Core::Instance().SetQuitHandler(&OnApplicationQuit);
  // After the engine's start: these replace the handlers its library set, which end the loop unannounced.
  platform::InstallStopSignalHandlers();
  Core::Instance().GetTaskManager().AddTask(MakeIntrusive<TerminationTask>(), TerminationTask::kIntervalMs);
  if (IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(false)) lock.SetWindow(engine->GetNativeWindow());
  // A further copy in LauncherMultiple mode gets this far without being the lock's first holder,
  // so it runs no activation task.
  if (!lock.AlreadyExisted())
    Core::Instance().GetTaskManager().AddTask(MakeIntrusive<ActivationTask>(), ActivationTask::kIntervalMs);

  if (!startup::PrepareLogin(arguments, launcherLogin)) return -1;
  LogLine(LogLevel::Info) << "* Game parameters version: " << GameSettings::Instance().version;
  GUIStyleManager::Instance().Load(startup::kStyleRepository, false);

  // The first screen must be on the stack before Run, which returns only when the loop is over.
  GUIManager::Instance().PushScreen(MakeIntrusive<LoaderScreen>(), 0, true);
  TestDriver::StartFromArguments(arguments.GetTestOptions(), storage);

  graph.Run();
  return startup::ShutDown();
}

}  // namespace

int32_t RunClient(int argc, char** argv) {
  try {
    // Locals of StartUpAndRun, the instance lock among them, are destroyed before a handler below
    // runs.
    return StartUpAndRun(argc, argv);
  } catch (...) {
    // The exception is still current only inside this handler, so its text is taken here.
    ReportCrashText(CrashTextOf(std::current_exception()));
    return -1;
  }
}

}  // namespace qlx
