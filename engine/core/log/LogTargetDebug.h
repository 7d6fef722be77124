#pragma once

#include <memory>

#include "engine/core/log/LogTargetPlain.h"

namespace qlx {

// Mirrors each line to the debugger's output (standard error here).
class LogTargetDebug : public LogTargetPlain {
 public:
  LogTargetDebug();  // writes the header block
  ~LogTargetDebug() override;

  void Put(int32_t level, int32_t indent, const std::string& channel, const std::string& tag,
           const std::string& text) override;
};

std::shared_ptr<LogTargetDebug> MakeSharedLogTargetDebug();

}  // namespace qlx
