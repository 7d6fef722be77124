#include "tests/support/ReadFileText.h"

#include <fstream>
#include <iterator>

namespace qlx::test {

std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace qlx::test
