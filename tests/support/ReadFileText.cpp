/*
 * Reads whole files and, for output written by something still running, polls by reading the file
 * again from the start until the wanted line shows up. Only lines already ended by a newline
 * count, so a line caught half written is not taken for the final one.
 */
#include "tests/support/ReadFileText.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace qlx::test {

std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  // A stream error (a folder, a file that vanished) ends the copy instead of throwing.
  content << in.rdbuf();
  return content.str();
}

std::optional<std::string> WaitForFileLine(const std::filesystem::path& path, const std::string& prefix,
                                           std::string& text, int64_t limitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  // With a limit of 0 or less the file is never read and text stays as the caller left it.
  while (std::chrono::steady_clock::now() < deadline) {
    text = ReadFileText(path);
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
      if (text.compare(start, prefix.size(), prefix) == 0)
        return text.substr(start + prefix.size(), end - start - prefix.size());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

bool WaitForLineWith(const std::filesystem::path& path, const std::string& fragment, std::string& text,
                     int64_t limitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    text = ReadFileText(path);
    const size_t found = text.find(fragment);
    if (found != std::string::npos && text.find('\n', found) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace qlx::test
