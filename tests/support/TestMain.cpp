#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/core/TestSeams.h"
#include "platform/Environment.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh HOME with its XDG folders and TMPDIR, removed when the test passed.
class FreshHomeListener : public testing::EmptyTestEventListener {
 public:
  FreshHomeListener() {
    base_ = qlx::platform::GetEnv("TMPDIR").value_or("/tmp");
    if (base_.empty()) base_ = "/tmp";
  }

  void OnTestStart(const testing::TestInfo&) override {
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
    qlx::ResetSeamsForTest();
    std::error_code error;
    fs::current_path(qlx::platform::GetEnv("QLX_SOURCE_DIR").value_or(fs::current_path(error).string()),
                     error);
    if (info.result() == nullptr || !info.result()->Failed()) fs::remove_all(root_, error);
    qlx::platform::SetEnv("TMPDIR", base_);
  }

 private:
  std::string base_;
  fs::path root_;
};

// The program exits with 0 on a use after destruction; in a test that would read as success.
void FailOnUseAfterDestruction() {
  std::fputs("a singleton was used after its destruction\n", stderr);
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  qlx::SetUseAfterDestructionHandlerForTest(&FailOnUseAfterDestruction);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeListener);
  return RUN_ALL_TESTS();
}
