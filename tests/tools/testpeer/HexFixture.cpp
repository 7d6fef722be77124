/*
 * Binds the shared hex reader to the test peer's own fixture directory.
 */
#include "tests/tools/testpeer/HexFixture.h"

#include "tests/support/HexFixture.h"

namespace qlx::test {

testpeer::Bytes ReadHexFixture(const std::string& name) {
  return ReadHexFile("tests/tools/testpeer/fixtures/", name);
}

}  // namespace qlx::test
