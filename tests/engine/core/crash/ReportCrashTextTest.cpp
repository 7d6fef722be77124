/*
 * Runs ReportCrashText from the crash text to the callback: the text is logged, a zip of the extra
 * files is made if the mode asks for one, and the callback gets the text and the zip's path. The
 * callback's result comes back as the function's own. SetUp points the Core and CrashReporter
 * singletons at a storage folder and installs a callback that fills calls_. Both singletons
 * outlive a test, so SetUp configures them again and each test sets the mode it needs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/crash/CrashHandler.h"
#include "engine/core/crash/CrashReporter.h"
#include "engine/core/log/LogLevel.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/ZipContents.h"

namespace qlx {
namespace {

namespace fs = std::filesystem;

// A storage folder with the three extra files and a callback that records its calls.
class ReportCrashText : public testing::Test {
 protected:
  struct Call {
    std::string text;
    std::u16string path;
  };

  void SetUp() override {
    storage_ = fs::path(platform::GetEnv("TMPDIR").value_or("/tmp")) / "storage";
    fs::create_directories(storage_);
    // Each extra file holds its own name as contents.
    for (const char* file : {"log.txt", "game.txt", "config.xml"}) std::ofstream(storage_ / file) << file;
    Core::Instance().SetStorageFolder(Utf8ToWide(storage_.string() + "/"));
    CrashReporter& reporter = CrashReporter::Instance();
    reporter.SetTag("crash-marlek");
    for (const char16_t* file : {u"log.txt", u"game.txt", u"config.xml"}) reporter.SetExtraFile(file, u"");
    // The callback captures the fixture, so it may only run while this test lives; the next SetUp
    // replaces it.
    reporter.SetCallback([this](const std::string& text, const std::u16string& path) {
      calls_.push_back({text, path});
      // A value the reporter would hardly return by itself, so a 7 from ReportCrashText shows that
      // the callback's answer was passed on.
      return 7;
    });
  }

  // The folder is walked in no fixed order, which does no harm as the tests expect one zip at
  // most.
  std::vector<fs::path> Zips() const {
    std::vector<fs::path> zips;
    for (const auto& entry : fs::directory_iterator(storage_))
      if (entry.path().extension() == ".zip") zips.push_back(entry.path());
    return zips;
  }

  fs::path storage_;
  std::vector<Call> calls_;
};

TEST_F(ReportCrashText, ModeZeroLogsTheTextAndCallsBackWithoutAReport) {
  CrashReporter::Instance().SetMode(0);
  auto log = AttachRecordingLog();
  EXPECT_EQ(qlx::ReportCrashText("boom"), 7);
  ASSERT_EQ(log->lines.size(), 1u);
  EXPECT_EQ(log->lines[0], (RecordingLogTarget::Line{4, "##ExeCrashAt[boom]"}));
  EXPECT_TRUE(Zips().empty());
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].text, "boom");
  // Without a report the callback still runs, with an empty path in place of the zip's name.
  EXPECT_EQ(calls_[0].path, u"");
}

TEST_F(ReportCrashText, ModesOneAndTwoPackTheExtrasAndNameTheReport) {
  for (int32_t mode : {1, 2}) {
    // Both passes share the storage folder, so the first pass's zip must go or the count of one
    // below would not hold. Zips() returns a finished list, so files can be removed while looping
    // over it.
    for (const fs::path& zip : Zips()) fs::remove(zip);
    calls_.clear();
    CrashReporter::Instance().SetMode(mode);
    auto log = AttachRecordingLog();
    EXPECT_EQ(qlx::ReportCrashText("boom"), 7);
    const std::vector<fs::path> zips = Zips();
    ASSERT_EQ(zips.size(), 1u);
    const std::string zip = zips[0].string();
    // Finding the tag at position 0 is a starts-with test; the rest of the name is left open.
    EXPECT_EQ(zips[0].filename().string().rfind("crash-marlek-", 0), 0u);
    const auto entries = test::ReadZipEntries(zips[0]);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "config.xml");
    EXPECT_EQ(entries[1].name, "game.txt");
    EXPECT_EQ(entries[2].name, "log.txt");
    EXPECT_EQ(log->lines.front(), (RecordingLogTarget::Line{4, "##ExeCrashAt[boom]"}));
    EXPECT_TRUE(log->HasLine("Report File: " + zip));
    // Only a text was reported, so there is no dump to name.
    EXPECT_EQ(log->CountLinesWith("Dump File: "), 0u);
    const std::string box =
        "MessageBox: Error: An critical error in the game occured...\nCrash Report generated and "
        "saved to:\n" +
        zip;
    // The message box line belongs to mode 2 alone, so for mode 1 this expects it to be absent.
    // The streamed mode tells which pass failed.
    EXPECT_EQ(log->HasLine(box), mode == 2) << mode;
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].text, "boom");
    EXPECT_EQ(calls_[0].path, Utf8ToWide(zip));
  }
}

}  // namespace
}  // namespace qlx
