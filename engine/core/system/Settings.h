#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/system/builtin_settings.h"

namespace qlx {

// Process-wide integer settings: a stored value, else the built-in default of the key (0 when unknown).
class Settings {
 public:
  static Settings& Instance();

  int64_t GetInt(std::string_view key) const;
  void SetInt(std::string_view key, int64_t value);

 private:
  std::map<std::string, int64_t, std::less<>> values_;
};

}  // namespace qlx
