#pragma once

#include <string>

namespace qlx {

// A file to store: its source path and the name it gets in the zip (empty: the source's own file name).
struct ZipArchiveEntry {
  std::u16string source;
  std::u16string name;
};

}  // namespace qlx
