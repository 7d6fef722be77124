/*
 * Keeps the registered relaunch in a singleton and falls back to a function-local logging one, so
 * callers of Get need no null check.
 */
#include "client/app/LoaderRelaunchPort.h"

#include <utility>

#include "engine/core/base/Singleton.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

void LoggingLoaderRelaunch::ExitToLoader() {
  LogLine(LogLevel::Warning) << "LoggingLoaderRelaunch::ExitToLoader: no game client to return to the loader";
}

void LoaderRelaunchRegistry::Set(std::shared_ptr<LoaderRelaunchPort> port) {
  Singleton<LoaderRelaunchRegistry>::Instance().port_ = std::move(port);
}

LoaderRelaunchPort& LoaderRelaunchRegistry::Get() {
  static LoggingLoaderRelaunch loggingRelaunch;
  LoaderRelaunchRegistry* registry = Singleton<LoaderRelaunchRegistry>::Peek();
  // Both cases count as unregistered: no registry yet, or a null port passed to Set.
  if (registry == nullptr || registry->port_ == nullptr) return loggingRelaunch;
  return *registry->port_;
}

}  // namespace qlx
