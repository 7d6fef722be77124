/*
 * Checks that message boxes can be answered without a user, by writing them to the log. The
 * QLX_MESSAGEBOX variable selects the answer, and with no display available the box is logged as
 * well. It is process-wide and outlasts a test, so each test sets or unsets it before showing a
 * box. A recording log attached afterwards catches the text and level of what was written.
 */
#include "engine/core/window/MessageBoxes.h"

#include <gtest/gtest.h>

#include "platform/Environment.h"
#include "tests/support/RecordingLogTarget.h"

namespace {

using qlx::platform::MessageBoxAnswer;
using qlx::platform::MessageBoxButtons;
using qlx::platform::MessageBoxIcon;

// The default answer counts only if the box has that button; otherwise the first button is the
// answer. An Ok box with default No answers Ok, and a YesNo box with default Ok answers Yes. The
// icon sets the log level: 3 for errors, 2 for warnings, 1 for information. A line break in the
// text stays within one log entry.
TEST(MessageBoxes, LogModeLogsTheTextsAndAnswersTheDefaultButton) {
  qlx::platform::SetEnv("QLX_MESSAGEBOX", "log");
  const struct {
    MessageBoxIcon icon;
    MessageBoxButtons buttons;
    MessageBoxAnswer default_answer, answer;
    int32_t level;
  } cases[] = {
      {MessageBoxIcon::Error, MessageBoxButtons::Ok, MessageBoxAnswer::Ok, MessageBoxAnswer::Ok, 3},
      {MessageBoxIcon::Error, MessageBoxButtons::Ok, MessageBoxAnswer::No, MessageBoxAnswer::Ok, 3},
      {MessageBoxIcon::Warning, MessageBoxButtons::YesNo, MessageBoxAnswer::No, MessageBoxAnswer::No, 2},
      {MessageBoxIcon::Information, MessageBoxButtons::YesNo, MessageBoxAnswer::Ok, MessageBoxAnswer::Yes, 1},
  };
  for (const auto& c : cases) {
    // A new recorder per case keeps the count of one line exact.
    auto log = AttachRecordingLog();
    EXPECT_EQ(qlx::ShowMessageBox("Loader self-update error", "Cannot replace file \"x\"\nline two", c.icon,
                                  c.buttons, c.default_answer),
              c.answer);
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0].text,
              "MessageBox: Loader self-update error: Cannot replace file \"x\"\nline two");
    EXPECT_EQ(log->lines[0].level, c.level);
  }
}

// The mode overrides the default answer: "yes" gives Yes although No is passed as the default. A
// box with only an Ok button answers Ok in both modes. The variable is changed between cases, so
// it has to be read on every call.
TEST(MessageBoxes, YesAndNoModesLogAndAnswerThatButton) {
  const struct {
    const char* mode;
    MessageBoxButtons buttons;
    MessageBoxAnswer answer;
  } cases[] = {
      {"yes", MessageBoxButtons::YesNo, MessageBoxAnswer::Yes},
      {"no", MessageBoxButtons::YesNo, MessageBoxAnswer::No},
      {"yes", MessageBoxButtons::Ok, MessageBoxAnswer::Ok},
      {"no", MessageBoxButtons::Ok, MessageBoxAnswer::Ok},
  };
  for (const auto& c : cases) {
    qlx::platform::SetEnv("QLX_MESSAGEBOX", c.mode);
    auto log = AttachRecordingLog();
    EXPECT_EQ(
        qlx::ShowMessageBox("Error", "Send it?", MessageBoxIcon::Error, c.buttons, MessageBoxAnswer::No),
        c.answer)
        << c.mode;
    EXPECT_EQ(log->Texts(), std::vector<std::string>{"MessageBox: Error: Send it?"}) << c.mode;
  }
}

TEST(MessageBoxes, WithoutADisplayTheBoxIsLoggedInstead) {
  // The mode has to go too, or it would decide the answer before the missing display matters.
  for (const char* name : {"QLX_MESSAGEBOX", "DISPLAY", "WAYLAND_DISPLAY"}) qlx::platform::UnsetEnv(name);
  auto log = AttachRecordingLog();
  EXPECT_EQ(qlx::ShowMessageBox("Storage path error", "Unable to find suitable folder to save data",
                                MessageBoxIcon::Error, MessageBoxButtons::Ok),
            MessageBoxAnswer::Ok);
  EXPECT_EQ(log->Texts(), std::vector<std::string>{
                              "MessageBox: Storage path error: Unable to find suitable folder to save data"});
}

}  // namespace
