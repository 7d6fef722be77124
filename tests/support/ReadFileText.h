#pragma once

#include <filesystem>
#include <string>

namespace qlx::test {

// The whole content of the file as bytes; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);

}  // namespace qlx::test
