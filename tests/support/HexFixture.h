#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qlx::test {

// Reads a hand-written byte fixture from the folder (relative to the source root, ending in "/"): tokens
// separated by blanks, "#" comments to the end of the line. A token is a byte in two hex digits, a quoted
// text without blanks ("Alpha1": its bytes) or @<file> (that fixture's bytes, from the same folder). A token
// that does not read fails the test.
std::vector<uint8_t> ReadHexFile(const std::string& folder, const std::string& name);

}  // namespace qlx::test
