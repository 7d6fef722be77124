/*
 * Checks how PackReport turns a dump path into a zip beside the dump, holding the dump and the
 * registered extra files. SetUp writes the dump, log.txt and config.xml and registers three extra
 * names, but leaves game.txt unwritten, so that a test chooses whether that file exists. The tests
 * then compare the returned path, the zip's entries and the log, and look at whether the dump is
 * still there: it goes once it is archived and stays when no archive came about.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/crash/CrashReporter.h"
#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/ZipContents.h"

namespace qlx {
namespace {

namespace fs = std::filesystem;

// A storage folder holding a dump and the extra files, with the reporter set up as start-up sets it.
class PackReport : public testing::Test {
 protected:
  void SetUp() override {
    storage_ = fs::path(platform::GetEnv("TMPDIR").value_or("/tmp")) / "storage";
    fs::create_directories(storage_);
    dump_ = storage_ / "crash-marlek-20200618-105648.dmp";
    PutFile(dump_, "dump bytes");
    PutFile(storage_ / "log.txt", "log lines");
    PutFile(storage_ / "config.xml", "<config/>");
    CrashReporter& reporter = CrashReporter::Instance();
    for (const char16_t* file : {u"log.txt", u"game.txt", u"config.xml"}) reporter.SetExtraFile(file, u"");
  }
  static void PutFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::vector<std::string> Names(const std::vector<test::ZipEntryRead>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    return names;
  }

  fs::path storage_;
  fs::path dump_;
};

TEST_F(PackReport, EmptyDumpPathGivesEmptyReport) {
  EXPECT_EQ(CrashReporter::Instance().PackReport(u""), u"");
}

TEST_F(PackReport, ZipsDumpAndExtrasThenDeletesTheDump) {
  // With game.txt written, all three registered extras exist, so a full report has four entries:
  // three extras and the dump.
  PutFile(storage_ / "game.txt", "battle");
  const std::u16string report = CrashReporter::Instance().PackReport(Utf8ToWide(dump_.string()));
  EXPECT_EQ(report, Utf8ToWide((storage_ / "crash-marlek-20200618-105648.zip").string()));
  const auto entries = test::ReadZipEntries(WideToUtf8(report));
  // The extras were registered as log, game, config, so this order shows that entries are sorted
  // and not kept as added.
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"config.xml", "crash-marlek-20200618-105648.dmp",
                                                      "game.txt", "log.txt"}));
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[1].bytes, "dump bytes");
  EXPECT_FALSE(fs::exists(dump_));
}

TEST_F(PackReport, AMissingGameLogLeavesThreeEntriesAndOneLine) {
  // The recorder has to be attached before PackReport runs. Comparing the whole list of texts also
  // proves that nothing else was logged.
  auto log = AttachRecordingLog();
  const std::u16string report = CrashReporter::Instance().PackReport(Utf8ToWide(dump_.string()));
  EXPECT_EQ(Names(test::ReadZipEntries(WideToUtf8(report))),
            (std::vector<std::string>{"config.xml", "crash-marlek-20200618-105648.dmp", "log.txt"}));
  EXPECT_EQ(log->Texts(), std::vector<std::string>{"ZipArchive::ZipIt: fopen failed for: " +
                                                   (storage_ / "game.txt").string()});
}

TEST_F(PackReport, KeepsTheDumpWhenNoArchiveIsWritten) {
  // A folder already standing at the zip's path keeps the archive from being created there. The
  // dump must then survive, since no other copy of the crash data exists.
  fs::create_directories(storage_ / "crash-marlek-20200618-105648.zip");
  EXPECT_EQ(CrashReporter::Instance().PackReport(Utf8ToWide(dump_.string())), u"");
  EXPECT_TRUE(fs::exists(dump_));
}

}  // namespace
}  // namespace qlx
