#pragma once

namespace qlx::test {

// The resets that put each library's test seams back after a test. A library's test support registers
// its own at start-up (`const bool registered = TestSeamRegistry::Add(...)`); the test main runs them all
// after each test.
class TestSeamRegistry {
 public:
  enum class Stage {
    kBeforeSingletons,  // while the singletons still exist (stops that may still log)
    kAfterSingletons,   // once they are destroyed (seams their destructors may still read)
  };
  using Reset = void (*)();

  // Adds a reset to its stage, after the ones already there; always true.
  static bool Add(Stage stage, Reset reset);
  // The resets before the singletons, the singletons' destruction, then the resets after them.
  static void ResetAll();
};

}  // namespace qlx::test
