#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/base/Singleton.h"
#include "platform/Environment.h"
#include "tests/support/TestSeamRegistry.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QLX_TEST_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QLX_TEST_ADDRESS_SANITIZER 1
#endif

#if defined(QLX_TEST_ADDRESS_SANITIZER)
// Freed memory waits in a quarantine of 64 MB instead of 256: a test process rarely frees that much, so
// with the default every allocation touched fresh pages, and page faults were most of the tests' system
// time. A use after free within the last 64 MB of frees is still caught. ASAN_OPTIONS overrides it.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "quarantine_size_mb=64";
}
#endif

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh HOME with its XDG folders and TMPDIR, removed when the test passed.
class FreshHomeListener : public testing::EmptyTestEventListener {
 public:
  FreshHomeListener() {
    base_ = qlx::platform::GetEnv("TMPDIR").value_or("/tmp");
    if (base_.empty()) base_ = "/tmp";
  }

  void OnTestStart(const testing::TestInfo& info) override {
    SetDriverEnvironment(info.test_suite_name());
    std::random_device device;
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
      root_ = fs::path(base_) / ("qlx-test-" + std::to_string(device()));
      if (fs::create_directory(root_, error)) break;
    }
    const fs::path home = root_ / "home";
    const struct {
      const char* variable;
      fs::path path;
    } folders[] = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home / ".config"},
        {"XDG_DATA_HOME", home / ".local" / "share"},
        {"XDG_CACHE_HOME", home / ".cache"},
        {"XDG_RUNTIME_DIR", root_ / "runtime"},
        {"TMPDIR", root_ / "tmp"},
    };
    for (const auto& folder : folders) {
      fs::create_directories(folder.path, error);
      fs::permissions(folder.path, fs::perms::owner_all, fs::perm_options::replace, error);
      qlx::platform::SetEnv(folder.variable, folder.path.string());
    }
  }

  void OnTestEnd(const testing::TestInfo& info) override {
    qlx::test::TestSeamRegistry::ResetAll();
    std::error_code error;
    fs::current_path(qlx::platform::GetEnv("QLX_SOURCE_DIR").value_or(fs::current_path(error).string()),
                     error);
    if (info.result() == nullptr || !info.result()->Failed()) fs::remove_all(root_, error);
    qlx::platform::SetEnv("TMPDIR", base_);
  }

 private:
  // Suites named ...Gl run on the caller's display with Mesa; all others headless.
  static void SetDriverEnvironment(const std::string& suite) {
    const bool gl = suite.size() >= 2 && suite.compare(suite.size() - 2, 2, "Gl") == 0;
    if (gl) {
      qlx::platform::UnsetEnv("SDL_VIDEODRIVER");
      qlx::platform::SetEnv("LIBGL_ALWAYS_SOFTWARE", "1");
      // Mesa's software renderer draws on the calling thread: the tests run in parallel already, and its
      // helper threads (one per core) only cost hand-overs.
      qlx::platform::SetEnv("LP_NUM_THREADS", "0");
    } else {
      qlx::platform::SetEnv("SDL_VIDEODRIVER", "dummy");
    }
    qlx::platform::SetEnv("SDL_AUDIODRIVER", "dummy");
    qlx::platform::SetEnv("QLX_MESSAGEBOX", "log");
  }

  std::string base_;
  fs::path root_;
};

// The program exits with 0 on a use after destruction; in a test that would read as success.
void FailOnUseAfterDestruction() {
  std::fputs("a singleton was used after its destruction\n", stderr);
  std::abort();
}

}  // namespace

// Leak reports from system libraries are not ours to fix.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2\nleak:libdbus\nleak:libX11\nleak:libfontconfig\nleak:libasound\nleak:libpulse\n";
}

int main(int argc, char** argv) {
  qlx::platform::SetEnv("QLX_SOURCE_DIR", QLX_SOURCE_DIR);
  qlx::platform::SetEnv("QLX_BINARY_DIR", QLX_BINARY_DIR);
  testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  qlx::SetUseAfterDestructionHandlerForTest(&FailOnUseAfterDestruction);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeListener);
  const int result = RUN_ALL_TESTS();
  // Mesa's unloaded driver leaves blocks the leak check cannot attribute: gl runs end without the
  // exit-time leak check (our own code's leaks are checked by the headless runs).
  if (GTEST_FLAG_GET(filter).find("Gl.") != std::string::npos) {
    std::fflush(nullptr);
    std::_Exit(result);
  }
  return result;
}
