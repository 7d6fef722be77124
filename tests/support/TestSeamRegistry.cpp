/*
 * Keeps two lists of reset functions and runs them around the destruction of the singletons, in
 * the order they were added.
 */
#include "tests/support/TestSeamRegistry.h"

#include <vector>

#include "engine/core/base/Singleton.h"

namespace qlx::test {

namespace {

std::vector<TestSeamRegistry::Reset>& Resets(TestSeamRegistry::Stage stage) {
  // Built on first use, because registrations run during static initialisation, whose order across
  // source files is not fixed.
  static std::vector<TestSeamRegistry::Reset> before;
  static std::vector<TestSeamRegistry::Reset> after;
  return stage == TestSeamRegistry::Stage::kBeforeSingletons ? before : after;
}

}  // namespace

bool TestSeamRegistry::Add(Stage stage, Reset reset) {
  Resets(stage).push_back(reset);
  return true;
}

void TestSeamRegistry::ResetAll() {
  for (Reset reset : Resets(Stage::kBeforeSingletons)) reset();
  ResetSingletonsForTest();
  for (Reset reset : Resets(Stage::kAfterSingletons)) reset();
}

}  // namespace qlx::test
