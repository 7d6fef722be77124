#pragma once

#include "engine/core/log/LogTarget.h"

namespace qlx {

// A target that writes each line as text: timestamp, indent, channel or tag, level prefix, text, "\n".
class LogTargetPlain : public LogTarget {
 public:
  void Put(int32_t level, int32_t indent, const std::string& channel, const std::string& tag,
           const std::string& text) override = 0;
  virtual void Format(std::string& line, int32_t level, int32_t indent, const std::string& channel,
                      const std::string& tag, const std::string& text);

 protected:
  // The block that opens a target: the OS, computer, language, processor, memory and build date.
  void WriteHeader();
  // "Log target closed" between two rules; a concrete target calls it from its destructor.
  void WriteClosing();

 private:
  void PutChannelLine(const std::string& text);
};

}  // namespace qlx
