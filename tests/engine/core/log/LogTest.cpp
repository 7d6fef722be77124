/*
 * Covers the path of a log line from streamed parts to its targets, along with the holder, the
 * error texts and the debug target. Parts gather in a Log until LogEnd, which hands the finished
 * line to the targets in the order they were added. LogLine does the same for the log in LogHolder
 * and ends its line when it is destroyed. Small targets defined here keep formatted lines or a
 * list of events, so order, prefixes and closing can be compared exactly.
 */
#include "engine/core/log/Log.h"

#include <SDL_error.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log/LogHolder.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/log/LogMachineTexts.h"
#include "engine/core/log/LogTargetDebug.h"
#include "engine/core/log/LogTargetPlain.h"
#include "engine/core/log/Win32Error.h"
#include "tests/support/FixedLogMachine.h"
#include "tests/support/RecordingLogTarget.h"

namespace {

using qlx::Log;
using qlx::LogEnd;
using qlx::LogLevel;

const std::string kStamp = "20/06/18 10:56:48: ";

// Keeps the formatted lines; writes no header.
class FormattingTarget : public qlx::LogTargetPlain {
 public:
  void Put(int32_t level, int32_t indent, const std::string& channel, const std::string& tag,
           const std::string& text) override {
    std::string line;
    Format(line, level, indent, channel, tag, text);
    lines.push_back(line);
  }
  std::vector<std::string> lines;
};

// Each test gets a new Log, so its first line is preceded by "[ Main ]"; the tests either count
// that entry or look at lines.back().
class LogFixture : public testing::Test {
 protected:
  void SetUp() override {
    qlx::test::InstallFixedLogMachine();
    log.AddTarget(target);
  }
  std::shared_ptr<FormattingTarget> target = std::make_shared<FormattingTarget>();
  Log log;
};

using LogLines = LogFixture;

TEST_F(LogLines, FirstLineFollowsTheChannelLine) {
  log << LogLevel::Error << "x" << LogEnd;
  log << LogLevel::Info << "y" << LogEnd;
  EXPECT_EQ(target->lines,
            (std::vector<std::string>{kStamp + "[ Main ]\n", kStamp + "Error: x\n", kStamp + "y\n"}));
}

TEST(Log, ChannelLineIsUsedUpWithoutTargets) {
  qlx::test::InstallFixedLogMachine();
  Log log;
  // The channel line is spent on this line although nobody receives it, so the target added later
  // gets just its own line.
  log << LogLevel::Info << "dropped" << LogEnd;
  auto target = std::make_shared<FormattingTarget>();
  log.AddTarget(target);
  log << LogLevel::Warning << "kept" << LogEnd;
  EXPECT_EQ(target->lines, std::vector<std::string>{kStamp + "Warning: kept\n"});
}

TEST_F(LogLines, LevelPrefixes) {
  const struct {
    int32_t level;
    // Only 2, 3 and 4 have a prefix; levels outside the known range print the bare text.
    std::string expected;
  } cases[] = {{0, "t"}, {1, "t"}, {2, "Warning: t"}, {3, "Error: t"}, {4, "Fatal: t"}, {5, "t"}, {-7, "t"}};
  for (const auto& c : cases) {
    log << LogLevel(c.level) << "t" << LogEnd;
    EXPECT_EQ(target->lines.back(), kStamp + c.expected + "\n") << c.level;
  }
}

TEST_F(LogLines, PartsWithoutEndStartTheNextLine) {
  // Without LogEnd the parts stay in the buffer. The level that holds at the end counts for the
  // whole line, so "carried 1" comes out as a warning.
  log << LogLevel::Info << "carried " << 1;
  EXPECT_TRUE(target->lines.empty());
  log << LogLevel::Warning << " over" << LogEnd;
  EXPECT_EQ(target->lines.back(), kStamp + "Warning: carried 1 over\n");
}

TEST_F(LogLines, LastLevelWinsAndStaysAfterTheEnd) {
  log << LogLevel::Warning << LogLevel::Fatal << "a" << LogEnd;
  log << "b" << LogEnd;
  // The channel line is at index 0, followed by "a" and "b".
  ASSERT_EQ(target->lines.size(), 3u);
  EXPECT_EQ(target->lines[1], kStamp + "Fatal: a\n");
  EXPECT_EQ(target->lines[2], kStamp + "Fatal: b\n");
  EXPECT_EQ(log.GetLevel(), 4);
}

TEST_F(LogLines, PartsPrintAsSpecified) {
  const std::string wide_text = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC";
  // Floating-point parts print six decimals, a lone surrogate becomes U+FFFD (EF BF BD), a null C
  // string adds nothing, and a line break inside a part is kept.
  const struct {
    std::function<void(Log&)> stream;
    std::string expected;
  } cases[] = {
      {[](Log& l) { l << 1.5f; }, "1.500000"},
      {[](Log& l) { l << -0.25; }, "-0.250000"},
      {[](Log& l) { l << true << false; }, "truefalse"},
      {[](Log& l) { l << int64_t{-1}; }, "-1"},
      {[](Log& l) { l << int16_t{-32768}; }, "-32768"},
      {[](Log& l) { l << INT32_MIN; }, "-2147483648"},
      {[](Log& l) { l << INT64_MIN; }, "-9223372036854775808"},
      {[](Log& l) { l << UINT64_MAX; }, "18446744073709551615"},
      {[](Log& l) { l << uint32_t{4000000000u}; }, "4000000000"},
      {[](Log& l) { l << std::u16string(u"\u00E9t\u00E9 \u20AC"); }, wide_text},
      {[](Log& l) { l << u"\xD800!"; }, "\xEF\xBF\xBD!"},
      {[](Log& l) { l << std::string("a\nb") << static_cast<const char*>(nullptr); }, "a\nb"},
      {[](Log& l) { l << qlx::Win32Error(ENOENT); }, "{WinAPI: No such file or directory}"},
  };
  for (const auto& c : cases) {
    // The case leaves its line open for the LogEnd below. Info set here has no prefix and still
    // holds after a Win32Error is streamed, although that object carries the level Error.
    c.stream(log << LogLevel::Info);
    log << LogEnd;
    EXPECT_EQ(target->lines.back(), kStamp + c.expected + "\n");
  }
}

TEST(Win32Error, TextHasNoLineBreaks) {
  EXPECT_EQ(qlx::Win32Error::ComposeText("Access is denied.\r\n"), "WinAPI: Access is denied.");
  // Line breaks are removed and not turned into blanks, so the two words join.
  EXPECT_EQ(qlx::Win32Error::ComposeText("two\r\nlines\n"), "WinAPI: twolines");
  EXPECT_EQ(qlx::Win32Error::ComposeText(""), "WinAPI: ");
  EXPECT_EQ(qlx::Win32Error(ENOENT).GetLevel().Value(), LogLevel::Error.Value());
  // The wording for an unknown code depends on the system, so just the prefix and the absence of
  // line breaks are checked.
  const std::string unknown = qlx::Win32Error(999999).GetText();
  EXPECT_EQ(unknown.rfind("WinAPI: ", 0), 0u);
  EXPECT_EQ(unknown.find_first_of("\r\n"), std::string::npos);
}

TEST(LogTargetPlain, FormatsIndentTagAndLevel) {
  qlx::test::InstallFixedLogMachine();
  FormattingTarget target;
  std::string line;
  // Each indent step is two blanks, and the tag comes before the level prefix. Format replaces the
  // content of line, which is why one string serves all three calls.
  target.Format(line, 2, 2, "Main", "Net", "late");
  EXPECT_EQ(line, kStamp + "    Net: Warning: late\n");
  // Level -1 makes a channel line: it shows the channel, keeps the indent and ignores tag and
  // text.
  target.Format(line, -1, 1, "Battle", "tag", "ignored");
  EXPECT_EQ(line, kStamp + "  [ Battle ]\n");
  target.Format(line, 3, 0, "Main", "", "a\nb");
  EXPECT_EQ(line, kStamp + "Error: a\nb\n");
}

// Records the order in which targets see lines and are closed.
class OrderTarget : public qlx::LogTarget {
 public:
  OrderTarget(std::string name, std::vector<std::string>* events) : name_(std::move(name)), events_(events) {}
  // The destructor writes to the events list, so that list must outlive the target.
  ~OrderTarget() override { events_->push_back(name_ + " closed"); }
  void Put(int32_t level, int32_t, const std::string&, const std::string&, const std::string& text) override {
    // Channel lines arrive with level -1 and are left out, so the events hold just the streamed
    // text.
    if (level != -1) events_->push_back(name_ + " " + text);
  }

 private:
  std::string name_;
  std::vector<std::string>* events_;
};

TEST(Log, TargetsGetLinesInOrderAndCloseWhenCleared) {
  // Declared before the log, so it is still there when the log's destruction closes targets.
  std::vector<std::string> events;
  Log log;
  log.AddTarget(std::make_shared<OrderTarget>("a", &events));
  // This second reference keeps "b" open through ClearTargets; it closes at the reset below, while
  // "a" closes at once.
  auto kept = std::make_shared<OrderTarget>("b", &events);
  log.AddTarget(kept);
  log << LogLevel::Info << "x" << LogEnd;
  log.ClearTargets();
  log << LogLevel::Info << "y" << LogEnd;
  EXPECT_EQ(events, (std::vector<std::string>{"a x", "b x", "a closed"}));
  kept.reset();
  EXPECT_EQ(events.back(), "b closed");
}

TEST(Log, DestroyingTheLogClosesItsTargets) {
  std::vector<std::string> events;
  {
    Log log;
    log.AddTarget(std::make_shared<OrderTarget>("a", &events));
  }
  EXPECT_EQ(events, std::vector<std::string>{"a closed"});
}

TEST(LogLine, WritesOneLineToTheHoldersLog) {
  auto recording = qlx::test::AttachRecordingLog();
  // The temporary lives until the end of the full statement, so all its parts form one line,
  // written at the semicolon.
  qlx::LogLine(LogLevel::Warning) << "Unnamed "
                                  << "task " << 7;
  qlx::LogLine(LogLevel::Error) << "QlxEngine::Start"
                                << ": failed. SDL_Error: " << qlx::GetSDLError();
  ASSERT_EQ(recording->lines.size(), 2u);
  EXPECT_EQ(recording->lines[0].level, 2);
  EXPECT_EQ(recording->lines[0].text, "Unnamed task 7");
  EXPECT_EQ(recording->lines[1].level, 3);
  // Nothing may stay in the buffer, or it would start the next line.
  EXPECT_TRUE(qlx::LogHolder::Instance().GetLog()->GetBuffer().empty());
}

TEST(LogHolder, LogCanBeSwapped) {
  // Must come before the first use of the holder below, since Peek answers null just while there
  // is none.
  EXPECT_EQ(qlx::LogHolder::Peek(), nullptr);
  auto first = qlx::test::AttachRecordingLog();
  auto replacement = std::make_shared<Log>();
  // The true makes this target record channel lines too, which is why two entries are expected.
  auto second = std::make_shared<qlx::test::RecordingLogTarget>(true);
  replacement->AddTarget(second);
  qlx::LogHolder::Instance().SetLog(replacement);
  qlx::LogLine(LogLevel::Info) << "to the new log";
  EXPECT_TRUE(first->lines.empty());
  ASSERT_EQ(second->lines.size(), 2u);
  EXPECT_EQ(second->lines[0], (qlx::test::RecordingLogTarget::Line{-1, "Main"}));
  EXPECT_EQ(second->lines[1].text, "to the new log");

  qlx::ResetLogHolderForTest();
  EXPECT_NE(qlx::LogHolder::Instance().GetLog(), replacement);
}

TEST(LogHolder, SwapWaitsForTheLineBeingWritten) {
  auto first = qlx::test::AttachRecordingLog();
  auto replacement = std::make_shared<Log>();
  std::atomic<bool> swapped{false};
  // Declared outside the block so that it can be joined after the line has ended.
  std::thread swapper;
  {
    // While this object lives, SetLog on another thread has to wait.
    qlx::LogLine line(LogLevel::Info);
    line << "begun before the swap";
    swapper = std::thread([&] {
      qlx::LogHolder::Instance().SetLog(replacement);
      swapped = true;
    });
    // Gives the other thread about 20 ms to get ahead, and stops early if it does.
    for (int i = 0; i < 20 && !swapped; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(swapped);
    line << ", ended before it";
  }
  // Joining inside the block would hang: the swapper waits for the line, and the line would wait
  // for the join.
  swapper.join();
  EXPECT_TRUE(swapped);
  EXPECT_EQ(qlx::LogHolder::Instance().GetLog(), replacement);
  ASSERT_EQ(first->lines.size(), 1u);
  // Both parts are in the old log, so the swap did not split the line.
  EXPECT_EQ(first->lines[0].text, "begun before the swap, ended before it");
}

TEST(LogLine, WithoutALogNothingIsWritten) {
  // A null log is allowed: the parts go nowhere, and GetLog still answers null without making a
  // new log.
  qlx::LogHolder::Instance().SetLog(nullptr);
  qlx::LogLine(LogLevel::Error) << "nowhere" << 1;
  EXPECT_EQ(qlx::LogHolder::Instance().GetLog(), nullptr);
}

TEST(GetSDLError, GivesSdlsLastError) {
  SDL_SetError("boom %d", 7);
  EXPECT_EQ(qlx::GetSDLError(), "boom 7");
  SDL_ClearError();
  EXPECT_EQ(qlx::GetSDLError(), "");
}

TEST(LogTargetDebug, WritesHeaderLinesAndClosingToStandardError) {
  qlx::test::InstallFixedLogMachine();
  // Capture starts before the target exists and ends after the log is destroyed, so both the
  // header and the closing block are caught.
  testing::internal::CaptureStderr();
  {
    Log log;
    log.AddTarget(qlx::MakeSharedLogTargetDebug());
    log << LogLevel::Error << "x" << LogEnd;
  }
  const std::string output = testing::internal::GetCapturedStderr();
  std::string expected;
  for (const auto& line : qlx::test::FixedLogHeader()) expected += line;
  const std::string rule(68, '-');
  expected += kStamp + "[ Main ]\n" + kStamp + "Error: x\n" + kStamp + "[ " + rule + " ]\n" + kStamp +
              "[ Log target closed ]\n" + kStamp + "[ " + rule + " ]\n";
  EXPECT_EQ(output, expected);
}

}  // namespace
