#include "engine/core/system/ProcessHelpers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/text/TextConversion.h"
#include "platform/ChildProcess.h"
#include "platform/Environment.h"

namespace {

namespace fs = std::filesystem;

std::string ToUpper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string OwnExecutable() { return fs::read_symlink("/proc/self/exe").string(); }

fs::path LoaderStub() {
  return fs::path(qlx::platform::GetEnv("QLX_BINARY_DIR").value_or("build")) / "tests" / "loaderstub";
}

TEST(ProcessHelpers, FindsAndKillsARunningCopyByItsName) {
  // A private copy under a name no other test runs, so the process found (and
  // killed) is ours alone while other tests start the stub beside this one.
  const std::string name = "findme" + fs::read_symlink("/proc/self").string();
  const fs::path copy = fs::path(*qlx::platform::GetEnv("TMPDIR")) / "games" / name;
  fs::create_directories(copy.parent_path());
  ASSERT_TRUE(fs::copy_file(LoaderStub(), copy)) << LoaderStub();
  qlx::platform::ChildProcess child = qlx::platform::ChildProcess::Spawn({copy.string()});
  ASSERT_TRUE(child.Started()) << child.StartError();

  // The copy's /proc entry points at the stub only once it has been executed:
  // wait for that.
  int32_t id = 0;
  for (int attempt = 0; attempt < 500 && id == 0; ++attempt) {
    id = qlx::FindProcessByExeName(qlx::Utf8ToWide("C:\\Games\\" + ToUpper(name)));
    if (id == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(id, 0);
  EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(id) + "/exe"), copy);
  EXPECT_EQ(qlx::FindProcessByExeName(qlx::Utf8ToWide(copy.string())), id);
  EXPECT_EQ(qlx::FindProcessByExeName(qlx::Utf8ToWide(name.substr(0, name.size() - 1))), 0);

  EXPECT_TRUE(qlx::KillProcess(id));
  const qlx::platform::ProcessExit exit = child.Wait(10000);
  EXPECT_EQ(exit.kind, qlx::platform::ProcessExit::Kind::Signalled);
  EXPECT_EQ(exit.code, SIGKILL);
}

TEST(ProcessHelpers, NeverAnswersTheCallingProcess) {
  const int32_t own_id = std::stoi(fs::read_symlink("/proc/self").string());
  const int32_t found = qlx::FindProcessByExeName(qlx::Utf8ToWide(OwnExecutable()));
  EXPECT_NE(found, own_id);
  // Other copies of this test program may run beside this one; none of them is
  // this process. A copy found may have ended before its link is read.
  if (found != 0) {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/" + std::to_string(found) + "/exe", error);
    if (!error) {
      EXPECT_EQ(exe.filename(), fs::path(OwnExecutable()).filename());
    }
  }
}

TEST(ProcessHelpers, KillProcessOfZeroOrNothingIsFalse) {
  EXPECT_FALSE(qlx::KillProcess(0));
  EXPECT_FALSE(qlx::KillProcess(-1));
  EXPECT_EQ(qlx::FindProcessByExeName(u""), 0);
  EXPECT_EQ(qlx::FindProcessByExeName(u"C:\\Games\\"), 0);
}

}  // namespace
