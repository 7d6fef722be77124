/*
 * Checks what a file log target leaves on disk, byte for byte. The fixture fixes the clock and
 * machine texts, so the header and the stamps are predictable. A target writes its header when it
 * starts, lines as the Log passes them on, and a closing block when it is destroyed; inner scopes
 * therefore end its life before the file is read.
 */
#include "engine/core/log/LogTargetFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/core/log/LogHolder.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "tests/support/FixedLogMachine.h"
#include "tests/support/ReadFileText.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/ScopedWorkingFolder.h"

namespace {

namespace fs = std::filesystem;
using qlx::Log;
using qlx::LogEnd;
using qlx::LogLevel;

const std::string kStamp = "20/06/18 10:56:48: ";
const std::string kRule(68, '-');

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line;
  return text;
}

// The three lines a target adds on destruction, each with its own stamp.
std::string ClosingBlock() {
  return kStamp + "[ " + kRule + " ]\n" + kStamp + "[ Log target closed ]\n" + kStamp + "[ " + kRule + " ]\n";
}

class LogTargetFile : public testing::Test {
 protected:
  void SetUp() override { qlx::test::InstallFixedLogMachine(); }
  // The target takes its path as UTF-16, while the tests build paths as UTF-8 bytes.
  std::u16string PathOf(const fs::path& path) { return qlx::Utf8ToWide(path.string()); }

  qlx::test::ScopedWorkingFolder folder;
  // Initialised from folder, so it must stay declared after it.
  fs::path file = folder.Path() / "log.txt";
};

TEST_F(LogTargetFile, HeaderLinesAndClosingBlockExactly) {
  {
    Log log;
    // The false asks for appending; the file doesn't exist yet, so it is created.
    log.AddTarget(qlx::MakeSharedLogTargetFile(PathOf(file), false));
    log << LogLevel::Error << "x" << LogEnd;
    log << LogLevel::Info << "y" << LogEnd;
  }
  EXPECT_EQ(qlx::test::ReadFileText(file), Joined(qlx::test::FixedLogHeader()) + kStamp + "[ Main ]\n" +
                                               kStamp + "Error: x\n" + kStamp + "y\n" + ClosingBlock());
}

TEST_F(LogTargetFile, AContinuationAddsLinesWithoutHeaderOrClosingBlock) {
  std::ofstream(file) << "earlier run\n";
  {
    Log log;
    // The third argument marks a continuation, which drops the header and closing block. "[ Main
    // ]" still appears, because it belongs to the first line of a new Log and not to the file.
    log.AddTarget(std::make_shared<qlx::LogTargetFile>(PathOf(file), false, true));
    log << LogLevel::Fatal << "Report File: r.zip" << LogEnd;
  }
  EXPECT_EQ(qlx::test::ReadFileText(file),
            "earlier run\n" + kStamp + "[ Main ]\n" + kStamp + "Fatal: Report File: r.zip\n");
}

TEST_F(LogTargetFile, TruncateEmptiesAndAppendKeeps) {
  std::ofstream(file) << "old\n";
  { qlx::LogTargetFile keep(PathOf(file), false); }
  // Searching backwards from position 0 can match just there, so this tests for a prefix.
  EXPECT_EQ(qlx::test::ReadFileText(file).rfind("old\n", 0), 0u);
  { qlx::LogTargetFile fresh(PathOf(file), true); }
  // A single header and closing block remain, so truncation removed the text of the keep target as
  // well as "old".
  EXPECT_EQ(qlx::test::ReadFileText(file), Joined(qlx::test::FixedLogHeader()) + ClosingBlock());
}

TEST_F(LogTargetFile, BackslashesInThePathAreSeparators) {
  fs::create_directory(folder.Path() / "sub");
  { qlx::LogTargetFile target(PathOf(folder.Path()) + u"\\sub\\log.txt", true); }
  EXPECT_FALSE(qlx::test::ReadFileText(folder.Path() / "sub" / "log.txt").empty());
}

TEST_F(LogTargetFile, WidePathIsWrittenAsUtf8) {
  // The bytes C3 B6 and C3 B0 are the UTF-8 forms of U+00F6 and U+00F0, which the wide path below
  // uses.
  const fs::path folder_path = folder.Path() / "j\xC3\xB6r\xC3\xB0";
  fs::create_directory(folder_path);
  { qlx::LogTargetFile target(PathOf(folder.Path()) + u"/j\u00F6r\u00F0/log.txt", true); }
  EXPECT_EQ(qlx::test::ReadFileText(folder_path / "log.txt"),
            Joined(qlx::test::FixedLogHeader()) + ClosingBlock());
}

TEST_F(LogTargetFile, FileIsCompleteAfterEachLineAndSurvivesDeletion) {
  Log log;
  log.AddTarget(qlx::MakeSharedLogTargetFile(PathOf(file), true));
  log << LogLevel::Info << "first" << LogEnd;
  // The log and its target are still alive here, so the line has reached the file without waiting
  // for the close.
  EXPECT_EQ(qlx::test::ReadFileText(file),
            Joined(qlx::test::FixedLogHeader()) + kStamp + "[ Main ]\n" + kStamp + "first\n");
  // The next line has to create the file again, and it comes without a header because that was
  // written at the start.
  fs::remove(file);
  log << LogLevel::Warning << "second" << LogEnd;
  EXPECT_EQ(qlx::test::ReadFileText(file), kStamp + "Warning: second\n");
}

TEST_F(LogTargetFile, UnwritablePathDropsLinesWithoutRecursion) {
  // Below a regular file nothing can be created, even as root.
  std::ofstream(folder.Path() / "plain") << "x";
  const fs::path unwritable = folder.Path() / "plain" / "log.txt";
  // The recording shares the holder's log with the file target, so a complaint that the target
  // logged about its own failure would show up here as an extra line.
  auto recording = qlx::test::AttachRecordingLog();
  qlx::LogHolder::Instance().GetLog()->AddTarget(qlx::MakeSharedLogTargetFile(PathOf(unwritable), true));
  qlx::LogLine(LogLevel::Error) << "one";
  qlx::LogLine(LogLevel::Info) << "two";
  EXPECT_EQ(recording->Texts(), (std::vector<std::string>{"one", "two"}));
  EXPECT_FALSE(fs::exists(unwritable));
  // Releases the file target, whose closing block can't be written either; the recording, still
  // held by the test, must not grow.
  qlx::LogHolder::Instance().GetLog()->ClearTargets();
  EXPECT_EQ(recording->Texts().size(), 2u);
}

}  // namespace
