#pragma once

#include <string>

#include "tools/testpeer/FrameBuilder.h"

namespace qlx::test {

// Reads a hand-written byte fixture from tests/tools/testpeer/fixtures/: tokens separated by blanks, "#"
// comments to the end of the line. A token is a byte in two hex digits, a quoted text without blanks
// ("Alpha1": its bytes) or @<file> (that fixture's bytes). A token that does not read fails the test.
testpeer::Bytes ReadHexFixture(const std::string& name);

}  // namespace qlx::test
