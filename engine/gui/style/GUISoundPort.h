#pragma once

#include <memory>
#include <string>

namespace qlx {

// Where the style repository's sounds go: the sound manager by default, a recorder in tests.
class GUISoundPort {
 public:
  virtual ~GUISoundPort() = default;
  // Plays a sound resource; answers whether it plays.
  virtual bool Play(const std::string& sound) = 0;
};

// Plays through the sound manager while it lives; after its destruction nothing plays.
class SoundManagerPort : public GUISoundPort {
 public:
  bool Play(const std::string& sound) override;
};

// The registered port: the sound manager's until another is set. Reset with the singletons.
class GUISoundRegistry {
 public:
  // Registers the port; null goes back to the sound manager's.
  static void Set(std::shared_ptr<GUISoundPort> port);
  // The registered port; never creates the registry, so it is safe at exit.
  static GUISoundPort& Get();

 private:
  std::shared_ptr<GUISoundPort> port_;
};

}  // namespace qlx
