/*
 * Runs the engine_smoke program as a child process and judges it by its exit code and, in two
 * tests, by the log.txt in its storage folder. SmokeBinary and ChildEnvironment prepare the start,
 * StorageFolder gives it a place to write, and ReadLines and Find search the log. The log is read
 * only after Wait, when the child has finished writing. Two tests use SDL's dummy video driver,
 * and the drawing test needs a display.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/Environment.h"
#include "tests/support/Display.h"

namespace qlx {
namespace {

namespace fs = std::filesystem;

// The program of this build (cmake/Testing.cmake sets QLX_BINARY_DIR); empty when unknown.
std::string SmokeBinary() {
  const auto binary_dir = platform::GetEnv("QLX_BINARY_DIR");
  // Without the variable the path is empty, no such file exists, and each test stops at its first
  // assertion instead of starting something else.
  return binary_dir ? *binary_dir + "/tools/engine_smoke/engine_smoke" : std::string();
}

// The program's environment: blocks that system libraries and Mesa leave at exit are not ours to
// report (our code's leaks are checked in-process by the unit tests).
std::vector<std::string> ChildEnvironment(std::vector<std::string> extra = {}) {
  // Besides turning the leak check off, this caps the freed memory that AddressSanitizer holds
  // back at 64 MB.
  extra.push_back("ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=64");
  return extra;
}

// A fresh storage folder below this test's TMPDIR.
fs::path StorageFolder() {
  // Falls back to /tmp when TMPDIR isn't set.
  const fs::path folder = fs::path(platform::GetEnv("TMPDIR").value_or("/tmp")) / "smoke";
  fs::create_directories(folder);
  return folder;
}

// A file that can't be opened gives an empty list, so each later search for a line fails.
std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Index of the first line at or after `from` that contains `needle`, or lines.size().
size_t Find(const std::vector<std::string>& lines, size_t from, const std::string& needle) {
  while (from < lines.size() && lines[from].find(needle) == std::string::npos) ++from;
  return from;
}

// With the dummy driver the window can't be created, and the program must end with an error code
// of its own.
TEST(EngineSmoke, NoDisplay) {
  ASSERT_TRUE(fs::exists(SmokeBinary())) << SmokeBinary();
  const fs::path storage = StorageFolder();
  platform::ChildProcess child =
      platform::ChildProcess::Spawn({SmokeBinary(), "--frames", "5", "--storage", storage.string()},
                                    ChildEnvironment({"SDL_VIDEODRIVER=dummy", "DISPLAY="}));
  ASSERT_TRUE(child.Started()) << child.StartError();
  const platform::ProcessExit exit = child.Wait(60000);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 255);
  const auto lines = ReadLines(storage / "log.txt");
  // Find returns the number of lines when nothing matches, so a smaller result means the text is
  // there.
  EXPECT_LT(Find(lines, 0, "QlxEngine::Start: SDL_CreateWindow failed. SDL_Error: "), lines.size());
  // The closing line shows that the log was still shut down in order after the failed start.
  EXPECT_LT(Find(lines, 0, "Log target closed"), lines.size());
}

TEST(EngineSmoke, BadArgumentsAreRefused) {
  ASSERT_TRUE(fs::exists(SmokeBinary())) << SmokeBinary();
  // Covers a missing value, text, a negative number, digits followed by letters, and an unknown
  // option. Each must end with code 2.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--frames"}, {"--frames", "x"}, {"--frames", "-1"}, {"--frames", "12abc"}, {"--unknown", "1"}}) {
    std::vector<std::string> argv = {SmokeBinary()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    platform::ChildProcess child =
        platform::ChildProcess::Spawn(argv, ChildEnvironment({"SDL_VIDEODRIVER=dummy"}));
    EXPECT_EQ(child.Wait(60000).code, 2) << testing::PrintToString(arguments);
  }
}

TEST(EngineSmokeGl, DrawsTheFramesAndShutsDown) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(fs::exists(SmokeBinary())) << SmokeBinary();
  const fs::path storage = StorageFolder();
  // No video driver is forced here, so SDL chooses one for the real display.
  platform::ChildProcess child = platform::ChildProcess::Spawn(
      {SmokeBinary(), "--frames", "120", "--storage", storage.string()}, ChildEnvironment());
  ASSERT_TRUE(child.Started()) << child.StartError();
  // Allows twice the wait of the other tests, as 120 frames have to be drawn.
  const platform::ProcessExit exit = child.Wait(120000);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0);

  const auto lines = ReadLines(storage / "log.txt");
  // 120 passes of the colour cycle end on red.
  const std::vector<std::string> expected = {std::string(68, '-'),
                                             "Framework compiled at",
                                             std::string(68, '-'),
                                             "[ Main ]",
                                             ": Core::Core",
                                             ": QlxEngine::Start",
                                             ": GL_VERSION: OpenGL ES",
                                             ": engine_smoke: pixel 255 0 0 255",
                                             ": * Core shutdown",
                                             ": Core::~Core",
                                             "Log target closed"};
  // Position from which the next text is searched. It only moves forward, so the expected texts
  // must appear in this order, with other lines allowed between them.
  size_t at = 0;
  for (const std::string& needle : expected) {
    at = Find(lines, at, needle);
    // Stops at the first text not found, because searching on from the end of the log would fail
    // for all the others too.
    ASSERT_LT(at, lines.size()) << "missing in order: " << needle << "\n" << testing::PrintToString(lines);
    // Steps past the matching line. Otherwise the second ruler of dashes could match within the
    // same line as an earlier text.
    ++at;
  }
  // Finding the expected lines isn't enough: no line may report an error either.
  for (const std::string& line : lines) EXPECT_EQ(line.find("Error: "), std::string::npos) << line;
}

}  // namespace
}  // namespace qlx
