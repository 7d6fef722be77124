#pragma once

#include <memory>
#include <string>

#include "engine/core/log/LogTargetPlain.h"

namespace qlx {

// Appends each line to a file, opening and closing it per line so the file is complete after every
// line. A line that cannot be written is dropped without a word: the failure would come back here.
class LogTargetFile : public LogTargetPlain {
 public:
  // Empties the file first when truncate is set; then writes the header block unless `continuation` is
  // set: a continuing target (another process adding to the same log) writes no header and no closing block.
  LogTargetFile(std::u16string path, bool truncate, bool continuation = false);
  ~LogTargetFile() override;

  void Put(int32_t level, int32_t indent, const std::string& channel, const std::string& tag,
           const std::string& text) override;

  const std::u16string& GetPath() const { return path_; }

 private:
  std::u16string path_;
  std::string nativePath_;
  bool continuation_;
};

std::shared_ptr<LogTargetFile> MakeSharedLogTargetFile(std::u16string path, bool truncate);

}  // namespace qlx
