/*
 * Checks an updater that puts files whose names end in "-" in place of the same names without the
 * dash. Plan scans the folder tree and returns steps of source, target and a loader flag; Execute
 * then works through them in order and reports whether the loader itself was replaced. The fixture
 * injects the file check and the sleep, so that foreign ownership can be faked and no test really
 * waits.
 */
#include "client/app/LoaderSelfUpdate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/text/TextConversion.h"
#include "platform/ChildProcess.h"
#include "platform/Environment.h"
#include "tests/support/ReadFileText.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx {
namespace {

namespace fs = std::filesystem;
using FileKind = LoaderSelfUpdate::FileKind;
using UpdateStep = LoaderSelfUpdate::Step;

class LoaderSelfUpdateTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(*platform::GetEnv("TMPDIR")) / "game";
    fs::create_directories(folder_ / "sub");
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }
  std::u16string Wide(const std::string& name) const { return Utf8ToWide((folder_ / name).string()); }
  // The system's checks, but "foreign-" and "foreign" belong to another user.
  LoaderSelfUpdate Update(std::vector<int32_t>* sleeps = nullptr) const {
    // The first argument is the loader's name, which decides which step gets the loader flag.
    return LoaderSelfUpdate(
        u"marlek",
        [](const std::u16string& path) {
          // The slash is part of the match, so only a file with exactly this name counts as
          // foreign.
          return path.ends_with(u"/foreign-") || path.ends_with(u"/foreign")
                     ? FileKind::Foreign
                     : LoaderSelfUpdate::InspectFile(path);
        },
        [sleeps](int32_t ms) {
          // Nothing sleeps here; the wait is recorded, or dropped when no list was given.
          if (sleeps) sleeps->push_back(ms);
        });
  }

  fs::path folder_;
};

// Left out are a name without the dash, a foreign file, a target that is a link, a source that is
// a link, a folder, and a bare "-" that leaves no target name.
TEST_F(LoaderSelfUpdateTest, ThePlanTakesOnlyOwnRegularFilesOverOwnOrMissingTargets) {
  Write("MARLEK-", "new loader");
  Write("marlek", "old loader");
  Write("sub/helper.dll-", "new helper");
  Write("readme.txt", "not an update");
  Write("foreign-", "someone else's");
  Write("guarded-", "over a link");
  Write("target", "x");
  fs::create_symlink(folder_ / "target", folder_ / "guarded");
  fs::create_symlink(folder_ / "target", folder_ / "linked-");
  fs::create_directory(folder_ / "marlek.d-");
  Write("-", "no name");
  Write("xmarlek-", "not the loader");
  // The trailing slash must not double up in the planned paths; the execution test passes the
  // folder without one.
  const std::vector<UpdateStep> plan = Update().Plan(Utf8ToWide(folder_.string() + "/"));
  // "MARLEK-" counts as the loader despite its case, while "xmarlek-" is updated as an ordinary
  // file because the whole name has to match. The order of the steps is compared too.
  const std::vector<UpdateStep> expected = {
      {Wide("MARLEK-"), Wide("MARLEK"), true},
      {Wide("sub/helper.dll-"), Wide("sub/helper.dll"), false},
      {Wide("xmarlek-"), Wide("xmarlek"), false},
  };
  EXPECT_EQ(plan, expected);
}

TEST_F(LoaderSelfUpdateTest, FileKindsOfTheSystem) {
  Write("file", "x");
  fs::create_symlink(folder_ / "file", folder_ / "link");
  // Reported as a link although its target is missing, so the check looks at the link itself and
  // doesn't follow it.
  fs::create_symlink(folder_ / "nowhere", folder_ / "dangling");
  const struct {
    std::string name;
    FileKind kind;
  } cases[] = {{"file", FileKind::OwnFile},
               {"link", FileKind::Link},
               {"dangling", FileKind::Link},
               {"sub", FileKind::Folder},
               {"none", FileKind::Missing}};
  for (const auto& row : cases)
    EXPECT_EQ(LoaderSelfUpdate::InspectFile(Wide(row.name)), row.kind) << row.name;
}

TEST_F(LoaderSelfUpdateTest, ExecutionReplacesEachFileAndReportsTheLoader) {
  auto log = AttachRecordingLog();
  Write("marlek-", "new loader");
  Write("marlek", "old loader");
  Write("sub/helper.dll-", "new helper");
  std::vector<int32_t> sleeps;
  const LoaderSelfUpdate update = Update(&sleeps);
  EXPECT_EQ(update.Execute(update.Plan(Utf8ToWide(folder_.string()))),
            LoaderSelfUpdate::Outcome::LoaderUpdated);
  // One wait of 3000 ms for the whole run, not one per file.
  EXPECT_EQ(sleeps, std::vector<int32_t>{3000});
  EXPECT_EQ(test::ReadFileText(folder_ / "marlek"), "new loader");
  EXPECT_EQ(test::ReadFileText(folder_ / "sub/helper.dll"), "new helper");
  EXPECT_FALSE(fs::exists(folder_ / "marlek-"));
  const std::string root = folder_.string();
  // helper.dll has no old copy, so its delete fails with error 2, no such file. That doesn't stop
  // the step: the rename still follows and succeeds.
  EXPECT_EQ(log->Texts(), (std::vector<std::string>{
                              "* Deleting: " + root + "/marlek, success: true err:0",
                              "* Renaming: " + root + "/marlek- => " + root + "/marlek, success: true err:0",
                              "* Loader updated: need restart.",
                              "* Deleting: " + root + "/sub/helper.dll, success: false err:2",
                              "* Renaming: " + root + "/sub/helper.dll- => " + root +
                                  "/sub/helper.dll, success: true err:0",
                          }));
  // An empty plan is no error and asks for no restart.
  EXPECT_EQ(update.Execute({}), LoaderSelfUpdate::Outcome::Done);
}

TEST_F(LoaderSelfUpdateTest, AFailedRenameShowsTheBoxAndStops) {
  auto log = AttachRecordingLog();
  // "gone-" is never written, so the first rename must fail.
  const std::vector<UpdateStep> plan = {{Wide("gone-"), Wide("gone"), false},
                                        {Wide("marlek-"), Wide("marlek"), true}};
  Write("marlek-", "new loader");
  EXPECT_EQ(Update().Execute(plan), LoaderSelfUpdate::Outcome::Failed);
  EXPECT_TRUE(log->HasLine("MessageBox: Loader self-update error: Cannot replace file \"" + folder_.string() +
                           "/gone\"\nPlease check that the program folder is writable.\nIf this problem "
                           "persists, please try reboot PC."));
  // The loader's update is still waiting, so the steps after a failure were not run.
  EXPECT_TRUE(fs::exists(folder_ / "marlek-"));
  EXPECT_FALSE(log->HasLine("* Loader updated: need restart."));
}

TEST_F(LoaderSelfUpdateTest, EndsOnlyTheProcessRunningTheReplacedFile) {
  const fs::path stub =
      fs::path(platform::GetEnv("QLX_BINARY_DIR").value_or("build")) / "tests" / "loaderstub";
  fs::create_directories(folder_ / "elsewhere");
  fs::copy_file(stub, folder_ / "marlek");
  // Same file name and contents in another folder, so only the full path tells the two processes
  // apart.
  fs::copy_file(stub, folder_ / "elsewhere" / "marlek");
  Write("marlek-", "new loader");
  platform::ChildProcess target = platform::ChildProcess::Spawn({(folder_ / "marlek").string()});
  platform::ChildProcess namesake =
      platform::ChildProcess::Spawn({(folder_ / "elsewhere" / "marlek").string()});
  ASSERT_TRUE(target.Started());
  ASSERT_TRUE(namesake.Started());
  const std::vector<UpdateStep> plan = {{Wide("marlek-"), Wide("marlek"), true}};
  EXPECT_EQ(Update().Execute(plan), LoaderSelfUpdate::Outcome::LoaderUpdated);
  const platform::ProcessExit ended = target.Wait(10000);
  EXPECT_EQ(ended.kind, platform::ProcessExit::Kind::Signalled);
  // Signal 9 is SIGKILL, which the process can't catch or ignore.
  EXPECT_EQ(ended.code, 9);
  // A wait of zero that times out shows the namesake is alive.
  EXPECT_EQ(namesake.Wait(0).kind, platform::ProcessExit::Kind::TimedOut);  // still running until now
}

}  // namespace
}  // namespace qlx
