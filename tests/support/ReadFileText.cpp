#include "tests/support/ReadFileText.h"

#include <fstream>
#include <sstream>

namespace qlx::test {

std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  // A stream error (a folder, a file that vanished) ends the copy instead of throwing.
  content << in.rdbuf();
  return content.str();
}

}  // namespace qlx::test
