#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"
#include "tests/client/app/e2e/PrivateDisplay.h"
#include "tests/support/ReadFileText.h"

namespace qlx::test::private_display_gl_test {
namespace {

// A hung tool is only guarded against.
constexpr uint32_t kToolGuardMs = 120000;

// Runs xprop on the display, as a client of its own that leaves when done; its output goes to the file.
platform::ProcessExit RunXprop(const std::string& display, const std::vector<std::string>& arguments,
                               const std::string& output) {
  std::vector<std::string> argv = {"xprop", "-root"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  platform::ChildProcess tool = platform::ChildProcess::Spawn(argv, {"DISPLAY=" + display}, output);
  if (!tool.Started()) return {};
  return tool.Wait(kToolGuardMs);
}

// The program leaves the display and comes back at its start (the desktop size is read before the window
// opens): the server must not reset when its last client leaves, or a connection made meanwhile is closed
// under the program. A reset also clears what was set on the root window.
TEST(PrivateDisplayGl, KeepsItsStateWhenItsLastClientLeaves) {
  const std::string folder = std::string(QLX_E2E_ARTIFACTS) + "/PrivateDisplayGl";
  std::filesystem::create_directories(folder);
  const PrivateDisplay display(folder, 640, 480);
  if (display.Name().empty()) GTEST_SKIP() << "no Xvfb";
  const std::string output = folder + "/xprop.txt";
  const platform::ProcessExit set =
      RunXprop(display.Name(), {"-f", "_QLX_MARK", "8s", "-set", "_QLX_MARK", "kept"}, output);
  if (set.kind == platform::ProcessExit::Kind::NotStarted) GTEST_SKIP() << "no xprop";
  ASSERT_EQ(set.kind, platform::ProcessExit::Kind::Exited);
  ASSERT_EQ(set.code, 0);
  const platform::ProcessExit read = RunXprop(display.Name(), {"_QLX_MARK"}, output);
  ASSERT_EQ(read.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(ReadFileText(output), "_QLX_MARK(STRING) = \"kept\"\n");
}

}  // namespace
}  // namespace qlx::test::private_display_gl_test
