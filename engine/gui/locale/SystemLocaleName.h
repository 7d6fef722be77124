#pragma once

#include <optional>
#include <string>

namespace qlx {

// The system's locale name ("de_DE.UTF-8"), from which the first language is chosen. Tests set it;
// the setting is reset with the singletons.
class SystemLocaleName {
 public:
  // The name set for the test, else the locale of messages of the environment.
  static std::string Get();
  static void SetForTest(std::string name);

 private:
  std::optional<std::string> name_;
};

}  // namespace qlx
