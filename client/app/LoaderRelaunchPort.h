#pragma once

#include <memory>

namespace qlx {

// Sends the user back to the loader: disconnects, quits the application and starts the loader.
class LoaderRelaunchPort {
 public:
  virtual ~LoaderRelaunchPort() = default;
  virtual void ExitToLoader() = 0;
};

// Until the game client registers its exit, a relaunch is only logged.
class LoggingLoaderRelaunch : public LoaderRelaunchPort {
 public:
  void ExitToLoader() override;
};

// The registered relaunch: the logging one until another is set. Reset with the singletons.
class LoaderRelaunchRegistry {
 public:
  // Registers the relaunch; null goes back to the logging one.
  static void Set(std::shared_ptr<LoaderRelaunchPort> port);
  // Never creates the registry, so it is safe at exit.
  static LoaderRelaunchPort& Get();

 private:
  std::shared_ptr<LoaderRelaunchPort> port_;
};

}  // namespace qlx
