/*
 * Makes a real dump by crashing a child in mode 0, then runs dumpview on it and checks the exit
 * code and the printed text. Run sends the tool's output to a file in the temporary folder, which
 * the tests read once it returns.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/system/StorageFolder.h"
#include "engine/core/text/TextConversion.h"
#include "platform/ChildProcess.h"
#include "platform/Environment.h"
#include "tests/support/ReadFileText.h"

namespace qlx {
namespace {

namespace fs = std::filesystem;

// A dump left by the crash child's null dereference, and dumpview's output for it.
class DumpView : public testing::Test {
 protected:
  void SetUp() override {
    output_ = fs::path(platform::GetEnv("TMPDIR").value_or("/tmp")) / "dumpview.txt";
    const fs::path storage(WideToUtf8(StoragePath("Pelwin", "Marlek")));
    platform::ChildProcess child = platform::ChildProcess::Spawn({QLX_CRASH_CHILD, "null", "0"});
    // The dump is looked for only after the child has ended, so it is complete by then.
    ASSERT_EQ(child.Wait(40000).code, SIGSEGV);
    for (const auto& entry : fs::directory_iterator(storage))
      if (entry.path().extension() == ".dmp") dump_ = entry.path();
    ASSERT_FALSE(dump_.empty());
  }

  // dumpview's exit code; its output in output_.
  int32_t Run(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {QLX_DUMPVIEW};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    platform::ChildProcess child = platform::ChildProcess::Spawn(argv, {}, output_.string());
    const platform::ProcessExit exit = child.Wait(40000);
    // A dumpview that dies of a signal or times out fails here, so its code can't be mistaken for
    // an exit code.
    EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
    return exit.code;
  }

  fs::path dump_;
  fs::path output_;
};

TEST_F(DumpView, PrintsTheSignalAndFramesOfTheChild) {
  EXPECT_EQ(Run({dump_.string()}), 0);
  const std::string text = test::ReadFileText(output_);
  EXPECT_NE(text.find("signal 11 code 1\n"), std::string::npos) << text;  // SEGV_MAPERR
  EXPECT_NE(text.find("/crash_child + 0x"), std::string::npos) << text;
  // Without --symbolize a frame is shown as module plus offset, so the function's name must not
  // appear.
  EXPECT_EQ(text.find("FaultNullDereference"), std::string::npos);
}

TEST_F(DumpView, SymbolizeNamesTheFaultingFunction) {
  EXPECT_EQ(Run({dump_.string(), "--symbolize"}), 0);
  EXPECT_NE(test::ReadFileText(output_).find("FaultNullDereference"), std::string::npos);
}

// Unreadable input gives exit code 1 and exactly one line. The whole output is compared, so extra
// text fails too.
TEST_F(DumpView, GarbageExitsWithOneLine) {
  const fs::path garbage = output_.parent_path() / "garbage.dmp";
  std::ofstream(garbage) << "not a dump at all";
  EXPECT_EQ(Run({garbage.string()}), 1);
  EXPECT_EQ(test::ReadFileText(output_), "dumpview: not a readable crash dump: " + garbage.string() + "\n");
}

}  // namespace
}  // namespace qlx
