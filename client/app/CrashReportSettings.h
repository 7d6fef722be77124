#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qlx {

// Where a crash report goes and what identifies its sender; defaults from builtin_settings.h.
struct CrashReportSettings {
  CrashReportSettings();

  std::string url;
  std::string email;
  uint64_t userId = 0;
  std::string caFile;  // empty: the system's certificate store
  int64_t connectTimeoutMs = 0;
  int64_t totalTimeoutMs = 0;

  // The settings that differ from the defaults as "--crash-…=" arguments of the report program.
  std::vector<std::string> ToArguments() const;
  // Takes the "--crash-…=" arguments it knows; others are ignored.
  void ApplyArguments(const std::vector<std::string>& arguments);
};

}  // namespace qlx
