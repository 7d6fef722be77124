/*
 * Turns fixture text into bytes by appending tokens in reading order to one shared vector, with
 * includes expanded recursively in place. Problems are reported as test failures without stopping
 * the read, so one run can show several.
 */
#include "tests/support/HexFixture.h"

#include <gtest/gtest.h>

#include <charconv>
#include <sstream>

#include "tests/support/ReadFileText.h"

namespace qlx::test {

namespace {

void AppendFixture(const std::string& folder, const std::string& name, std::vector<uint8_t>& bytes,
                   int depth) {
  // The top file has depth 0, so eight nested levels pass and the ninth fails. This also ends a
  // file that includes itself.
  if (depth > 8) {
    ADD_FAILURE() << name << ": includes nest too deep";
    return;
  }
  const std::string text = ReadFileText(folder + name);
  if (text.empty()) ADD_FAILURE() << name << ": missing or empty";
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // Cut before the tokens are split, so a "#" inside quotes starts a comment too.
    line = line.substr(0, line.find('#'));
    std::istringstream tokens(line);
    std::string token;
    while (tokens >> token) {
      if (token.size() >= 2 && token.front() == '"' && token.back() == '"') {
        bytes.insert(bytes.end(), token.begin() + 1, token.end() - 1);
      } else if (token.front() == '@') {
        AppendFixture(folder, token.substr(1), bytes, depth + 1);
      } else {
        uint8_t value = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value, 16);
        // Each check catches a different slip: "5" has the wrong size, "zz" gives an error, and
        // "0g" stops before its end.
        if (token.size() != 2 || error != std::errc() || end != token.data() + token.size())
          ADD_FAILURE() << name << ":" << number << ": not a byte: " << token;
        bytes.push_back(value);
      }
    }
  }
}

}  // namespace

std::vector<uint8_t> ReadHexFile(const std::string& folder, const std::string& name) {
  std::vector<uint8_t> bytes;
  AppendFixture(folder, name, bytes, 0);
  return bytes;
}

}  // namespace qlx::test
