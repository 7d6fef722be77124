/*
 * Runs a crash child program once per table row and checks what its fault leaves behind: the
 * ending signal, the dump or zip in the storage folder and the Fatal lines of log.txt. RunChild
 * must come first, since it takes the two time stamps that ExpectStampInRun compares with the one
 * in the file name. The address in the first Fatal line is then handed to ExpectDump, which ties
 * the log to the dump's contents. The row's mode decides whether that dump is looked for as a
 * loose file or as a zip entry.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/crash/CompactStamp.h"
#include "engine/core/crash/CrashDump.h"
#include "engine/core/system/StorageFolder.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/TextConversion.h"
#include "platform/ChildProcess.h"
#include "tests/support/ReadFileText.h"
#include "tests/support/ZipContents.h"

namespace qlx {
namespace {

namespace fs = std::filesystem;

// Must turn up neither in a dump, nor in a zip entry, nor in the zip's raw bytes.
constexpr char kMarker[] = "QLX-SECRET-MARKER-5e2c91";
constexpr uint32_t kChildTimeoutMs = 40000;

// Mode 0 expects a loose dump, modes 1 and 2 a zip, and mode -1 nothing. With reported false
// neither files nor Fatal lines may appear, whatever the mode.
struct FaultRow {
  const char* fault;
  int32_t mode;
  int32_t signal;  // the signal that ends the child
  bool reported;
};

// Empty text fails, so a missing piece of a name or line can't pass as valid digits.
bool OnlyOf(const std::string& text, const char* characters) {
  return !text.empty() && text.find_first_not_of(characters) == std::string::npos;
}

// GoogleTest finds this by argument-dependent lookup and names the row in failure messages instead
// of dumping its bytes.
void PrintTo(const FaultRow& row, std::ostream* out) { *out << row.fault << " in mode " << row.mode; }

// The child's storage folder, its log's Fatal lines and its files after one faulting run.
class CrashFault : public testing::TestWithParam<FaultRow> {
 protected:
  // The child isn't told this folder in its arguments, so it must resolve the same one by itself.
  void SetUp() override { storage_ = fs::path(WideToUtf8(StoragePath("Pelwin", "Marlek"))); }

  platform::ProcessExit RunChild(const std::vector<std::string>& extra_arguments, const std::string& answer) {
    const FaultRow& row = GetParam();
    std::vector<std::string> argv = {QLX_CRASH_CHILD, row.fault, std::to_string(row.mode)};
    argv.insert(argv.end(), extra_arguments.begin(), extra_arguments.end());
    // Taken before the spawn, and after_ only once the wait has ended, so the two stamps enclose
    // the moment the child names its files.
    before_ = FormatCompactStamp(GetFileTimeNow(false), "-");
    platform::ChildProcess child =
        platform::ChildProcess::Spawn(argv, {"NO_PROXY=127.0.0.1,localhost", "QLX_MESSAGEBOX=" + answer});
    EXPECT_TRUE(child.Started());
    const platform::ProcessExit exit = child.Wait(kChildTimeoutMs);
    after_ = FormatCompactStamp(GetFileTimeNow(false), "-");
    return exit;
  }

  // The texts after "Fatal: " of the log's fatal lines, in order.
  std::vector<std::string> FatalLines() const {
    std::vector<std::string> lines;
    std::istringstream log(test::ReadFileText(storage_ / "log.txt"));
    for (std::string line; std::getline(log, line);) {
      const size_t at = line.find(": Fatal: ");
      // ": Fatal: " is 9 characters long, so "x: Fatal: Dump File: y" yields "Dump File: y".
      if (at != std::string::npos) lines.push_back(line.substr(at + 9));
    }
    return lines;
  }

  std::vector<std::string> FilesWith(const std::string& extension) const {
    std::vector<std::string> names;
    // Directory order is unspecified, so callers check the count before they use the first name.
    for (const auto& entry : fs::directory_iterator(storage_))
      if (entry.path().extension() == extension) names.push_back(entry.path().filename().string());
    return names;
  }

  // Checks the name's time stamp lies within the run.
  void ExpectStampInRun(const std::string& name, const std::string& extension) const {
    const std::string prefix = "crash-marlek-";
    // 15 is eight digits, a dash and six digits. The length is asserted first because substr
    // throws when its start lies past the end of a shorter name.
    ASSERT_EQ(name.size(), prefix.size() + 15 + extension.size()) << name;
    ASSERT_EQ(name.substr(0, prefix.size()), prefix);
    ASSERT_EQ(name.substr(prefix.size() + 15), extension);
    const std::string stamp = name.substr(prefix.size(), 15);
    EXPECT_TRUE(OnlyOf(stamp.substr(0, 8), "0123456789") && stamp[8] == '-' &&
                OnlyOf(stamp.substr(9), "0123456789"))
        << name;
    // Fixed-width digits make text order equal time order: "095959" sorts before "100000". The
    // bounds are inclusive, as a quick run may start and end on the same stamp.
    EXPECT_GE(stamp, before_);
    EXPECT_LE(stamp, after_);
  }

  // The dump's signal, code, instruction address and frames, checked against the crash text.
  void ExpectDump(const std::string& bytes, const std::string& crash_text) const {
    const FaultRow& row = GetParam();
    CrashDump dump;
    ASSERT_TRUE(ReadCrashDump(bytes, dump));
    EXPECT_EQ(dump.signal, row.signal);
    if (row.signal == SIGFPE) {
      EXPECT_EQ(dump.code, 1);  // FPE_INTDIV
    }
    char text[32];
    // Zero-padded to 16 digits, so the text has the same 18 characters as the piece cut from the
    // first Fatal line.
    std::snprintf(text, sizeof(text), "0x%016llx", static_cast<unsigned long long>(dump.instructionAddress));
    EXPECT_EQ(crash_text, text);
    ASSERT_FALSE(dump.maps.empty());
    EXPECT_FALSE(dump.registers.empty());
    // A return address inside the child's own executable mapping.
    bool inside = false;
    std::istringstream maps(dump.maps);
    for (std::string line; std::getline(maps, line);) {
      // "/crash_child" has 12 characters. The size test comes first because a shorter line would
      // wrap the unsigned start position and make compare throw.
      if (line.size() < 12 || line.compare(line.size() - 12, 12, "/crash_child") != 0) continue;
      // A maps line starts with "start-end" in hex, and stoull stops at the first character that
      // is no hex digit. For "1000-2000 ..." a frame at 0x1fff is inside and one at 0x2000 is not.
      const uint64_t start = std::stoull(line.substr(0, line.find('-')), nullptr, 16);
      const uint64_t end = std::stoull(line.substr(line.find('-') + 1), nullptr, 16);
      // One matching frame is enough, since others may lie in system libraries.
      for (uint64_t frame : dump.frames) inside = inside || (frame >= start && frame < end);
    }
    EXPECT_TRUE(inside);
    EXPECT_EQ(bytes.find(kMarker), std::string::npos);
  }

  fs::path storage_;
  std::string before_;
  std::string after_;
};

TEST_P(CrashFault, LeavesTheFilesAndLinesOfItsMode) {
  const FaultRow& row = GetParam();
  // These two files should come back as zip entries in modes 1 and 2; the battle log's bytes are
  // compared as well.
  std::ofstream(storage_ / "config.xml") << "<config/>";
  std::ofstream(storage_ / "game.txt") << "battle log";
  const platform::ProcessExit exit = RunChild({}, "no");
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Signalled);
  // The child must still die of its original signal, even after a report was written.
  EXPECT_EQ(exit.code, row.signal);
  EXPECT_FALSE(fs::exists("core"));
  const std::vector<std::string> dumps = FilesWith(".dmp");
  const std::vector<std::string> zips = FilesWith(".zip");
  const std::vector<std::string> fatal = FatalLines();
  // Breakpoint rows end here in modes 0 and 1 alike, as does a null fault in mode -1.
  if (!row.reported) {
    EXPECT_TRUE(dumps.empty());
    EXPECT_TRUE(zips.empty());
    EXPECT_TRUE(fatal.empty());
    return;
  }
  ASSERT_GE(fatal.size(), 2u);
  // The 32 characters are 15 of prefix, 16 hex digits and the closing bracket. The size is tested
  // first, so the later substr calls stay in range.
  EXPECT_TRUE(fatal[0].size() == 32 && fatal[0].substr(0, 15) == "##ExeCrashAt[0x" &&
              OnlyOf(fatal[0].substr(15, 16), "0123456789abcdef") && fatal[0].back() == ']')
      << fatal[0];
  // Starts right after the bracket and takes "0x" plus the 16 digits, the form ExpectDump builds.
  const std::string crash_text = fatal[0].substr(13, 18);
  if (row.mode == 0) {
    EXPECT_TRUE(zips.empty());
    ASSERT_EQ(dumps.size(), 1u);
    ExpectStampInRun(dumps[0], ".dmp");
    ASSERT_EQ(fatal.size(), 2u);
    EXPECT_EQ(fatal[1], "Dump File: " + (storage_ / dumps[0]).string());
    ExpectDump(test::ReadFileText(storage_ / dumps[0]), crash_text);
    // Only the owner may read or write the dump; the mask drops bits outside the permission set.
    EXPECT_EQ(fs::status(storage_ / dumps[0]).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    return;
  }
  EXPECT_TRUE(dumps.empty());
  ASSERT_EQ(zips.size(), 1u);
  ExpectStampInRun(zips[0], ".zip");
  const fs::path zip = storage_ / zips[0];
  // Swaps the four characters of ".zip" for ".dmp". The log still names the dump's path in the
  // folder, though the dump is now found only inside the zip.
  const std::string dump_name = zips[0].substr(0, zips[0].size() - 4) + ".dmp";
  ASSERT_EQ(fatal.size(), 3u);
  EXPECT_EQ(fatal[1], "Dump File: " + (storage_ / dump_name).string());
  EXPECT_EQ(fatal[2], "Report File: " + zip.string());
  const auto entries = test::ReadZipEntries(zip);
  ASSERT_EQ(entries.size(), 4u);
  // Entries are checked by position, so their order matters as well as their names.
  EXPECT_EQ(entries[0].name, "config.xml");
  EXPECT_EQ(entries[1].name, dump_name);
  EXPECT_EQ(entries[2].name, "game.txt");
  EXPECT_EQ(entries[3].name, "log.txt");
  EXPECT_EQ(entries[2].bytes, "battle log");
  ExpectDump(entries[1].bytes, crash_text);
  for (const auto& entry : entries) EXPECT_EQ(entry.bytes.find(kMarker), std::string::npos) << entry.name;
  EXPECT_EQ(test::ReadFileText(zip).find(kMarker), std::string::npos);
  const std::string log = test::ReadFileText(storage_ / "log.txt");
  EXPECT_NE(
      log.find("Error: MessageBox: Error: Game has encountered a critical error and needs to be closed...\n\n"
               "Crash Report generated and saved to:\n" +
               zip.string() + "\n\nYou can greatly help us"),
      std::string::npos);
  const std::string box =
      "Error: MessageBox: Error: An critical error in the game occured...\nCrash Report generated "
      "and saved to:\n" +
      zip.string() + "\n";
  // Compares two truths, so the second box must be present in mode 2 and absent in mode 1.
  EXPECT_EQ(log.find(box) != std::string::npos, row.mode == 2);
  // The question was answered "no", so no sending may be logged.
  EXPECT_EQ(log.find("SendReport"), std::string::npos);
  // The report program continues the log: one channel line, one header.
  EXPECT_EQ(log.find("[ Main ]"), log.rfind("[ Main ]"));
  EXPECT_EQ(log.find("[ Log target closed ]"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CrashFault,
    testing::Values(FaultRow{"null", 0, SIGSEGV, true}, FaultRow{"divide", 0, SIGFPE, true},
                    FaultRow{"recurse", 0, SIGSEGV, true}, FaultRow{"trap", 0, SIGILL, true},
                    FaultRow{"abort", 0, SIGABRT, true}, FaultRow{"breakpoint", 0, SIGTRAP, false},
                    FaultRow{"null", -1, SIGSEGV, false}, FaultRow{"null", 1, SIGSEGV, true},
                    FaultRow{"divide", 1, SIGFPE, true}, FaultRow{"recurse", 1, SIGSEGV, true},
                    FaultRow{"trap", 1, SIGILL, true}, FaultRow{"abort", 1, SIGABRT, true},
                    FaultRow{"breakpoint", 1, SIGTRAP, false}, FaultRow{"null", 2, SIGSEGV, true}),
    [](const testing::TestParamInfo<FaultRow>& info) {
      // Test names can't hold a minus sign, so mode -1 becomes "nullOff1", while mode 0 gives
      // "nullMode0".
      return std::string(info.param.fault) + (info.param.mode < 0 ? "Off" : "Mode") +
             std::to_string(info.param.mode < 0 ? 1 : info.param.mode);
    });

}  // namespace
}  // namespace qlx
