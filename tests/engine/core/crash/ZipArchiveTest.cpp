/*
 * Tests ZipArchive in its two steps: AddFile collects sources, each with an optional entry name,
 * and ZipIt writes them all and answers whether an archive was written and which sources went in.
 * The fixture creates the sources below a scratch folder, and the finished zip is read back by
 * separate test code, so names, bytes, flags and times are checked from the archive itself. The
 * later tests cover a source that is missing, an archive without entries and an output path that
 * cannot be created.
 */
#include "engine/core/crash/ZipArchive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"
#include "platform/LocalTime.h"
#include "tests/support/ReadFileText.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/ZipContents.h"

namespace qlx {
namespace {

namespace fs = std::filesystem;

// A scratch folder with files to zip.
class ZipFolder : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(platform::GetEnv("TMPDIR").value_or("/tmp")) / "zip";
    fs::create_directories(folder_);
  }
  // Creates the folders in between as well, so "sub/c.txt" needs no preparation, and returns the
  // full path for use as a source.
  fs::path Write(const std::string& relative, const std::string& bytes) {
    const fs::path path = folder_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::u16string Wide(const fs::path& path) { return Utf8ToWide(path.string()); }

  fs::path folder_;
};

TEST_F(ZipFolder, AddFileRefusesEmptyAndCaseEqualSources) {
  ZipArchive archive(Wide(folder_ / "out.zip"));
  EXPECT_FALSE(archive.AddFile(u"", u""));
  // None of these sources is created here: AddFile judges the path text alone, and a missing file
  // only matters in ZipIt.
  EXPECT_TRUE(archive.AddFile(u"a/log.txt", u""));
  // Differs from the accepted source in case only, so it counts as a duplicate.
  EXPECT_FALSE(archive.AddFile(u"A/Log.TXT", u""));
  EXPECT_TRUE(archive.AddFile(u"a/log2.txt", u""));
}

TEST_F(ZipFolder, StoresBareNamesInLowerCasedPathOrderDeflatedAtMaximum) {
  const fs::path b = Write("b.txt", "bee");
  const fs::path a = Write("A.txt", "ay");
  const fs::path c = Write("sub/c.txt", "see");
  const fs::path big = Write("big.bin", [] {
    std::string bytes(300000, '\0');
    // The pattern makes a lost, repeated or misplaced piece show in the comparison. For i = 1 it
    // gives 7919 >> 3 = 989, which is stored as its low byte 0xDD.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
    return bytes;
  }());
  const fs::path out = folder_ / "out.zip";
  ZipArchive archive(Wide(out));
  ASSERT_TRUE(archive.AddFile(Wide(b), u""));
  // A given name loses its folder part with either slash: this becomes "named.txt", and
  // "other/big.dat" below becomes "big.dat".
  ASSERT_TRUE(archive.AddFile(Wide(c), u"dir\\named.txt"));
  ASSERT_TRUE(archive.AddFile(Wide(a), u""));
  ASSERT_TRUE(archive.AddFile(Wide(big), u"other/big.dat"));
  const ZipArchive::Outcome outcome = archive.ZipIt();
  EXPECT_TRUE(outcome.written);
  // The sources went in as b, c, A, big and come out by lower-cased path. "b.txt" precedes
  // "big.bin" because '.' sorts before 'i'.
  EXPECT_EQ(outcome.stored, (std::vector<std::u16string>{Wide(a), Wide(b), Wide(big), Wide(c)}));

  const auto entries = test::ReadZipEntries(out);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, "A.txt");
  EXPECT_EQ(entries[0].bytes, "ay");
  EXPECT_EQ(entries[1].name, "b.txt");
  EXPECT_EQ(entries[2].name, "big.dat");
  EXPECT_EQ(entries[2].bytes.size(), 300000u);
  EXPECT_EQ(entries[2].bytes, test::ReadFileText(big));
  EXPECT_EQ(entries[3].name, "named.txt");
  EXPECT_EQ(entries[3].bytes, "see");
  for (const auto& entry : entries) {
    EXPECT_EQ(entry.method, 8) << entry.name;     // deflate
    // The mask keeps bits 1 and 2, which hold the deflate level; the other flag bits may be
    // anything.
    EXPECT_EQ(entry.flags & 6, 2) << entry.name;  // maximum compression
  }
  // Compares all permission bits, so any access for group or others fails the test.
  EXPECT_EQ(fs::status(out).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // The stored time is the file's modification time as local time.
  const auto modified = std::chrono::file_clock::to_sys(fs::last_write_time(a));
  const int64_t seconds =
      std::chrono::duration_cast<std::chrono::seconds>(modified.time_since_epoch()).count();
  std::tm expected = platform::LocalTimeOf(seconds);
  std::tm stored = entries[0].date;
  // The entry's date carries the full year while std::tm counts from 1900, so 2020 has to become
  // 120 before mktime.
  stored.tm_year -= 1900;
  // A zip time has no daylight saving mark. Taking it from the expected time keeps mktime from
  // reading the two an hour apart.
  stored.tm_isdst = expected.tm_isdst;
  // Zip times count in steps of two seconds, so the stored time may be off by that much.
  EXPECT_LE(std::abs(std::mktime(&stored) - std::mktime(&expected)), 2);
}

TEST_F(ZipFolder, AMissingSourceIsLoggedAndTheRestWritten) {
  const fs::path present = Write("present.txt", "here");
  const fs::path missing = folder_ / "missing.txt";
  const fs::path out = folder_ / "out.zip";
  auto log = AttachRecordingLog();
  ZipArchive archive(Wide(out));
  archive.AddFile(Wide(present), u"");
  archive.AddFile(Wide(missing), u"");
  const ZipArchive::Outcome outcome = archive.ZipIt();
  // One unreadable source does not fail the archive. The stored list is what tells a caller which
  // files really went in.
  EXPECT_TRUE(outcome.written);
  EXPECT_EQ(outcome.stored, std::vector<std::u16string>{Wide(present)});
  EXPECT_EQ(log->Texts(),
            std::vector<std::string>{"ZipArchive::ZipIt: fopen failed for: " + missing.string()});
  const auto entries = test::ReadZipEntries(out);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "present.txt");
}

TEST_F(ZipFolder, WritesNothingWithoutEntriesOrBelowARegularFile) {
  auto log = AttachRecordingLog();
  const fs::path empty_out = folder_ / "empty.zip";
  // An archive without entries is refused before any file appears at the output path.
  EXPECT_FALSE(ZipArchive(Wide(empty_out)).ZipIt().written);
  EXPECT_FALSE(fs::exists(empty_out));

  const fs::path blocker = Write("blocker", "a file, not a folder");
  // The output's parent is a regular file, so the zip cannot be created. The source itself is
  // readable, which leaves the output path as the only cause.
  ZipArchive below(Wide(blocker / "out.zip"));
  below.AddFile(Wide(blocker), u"");
  EXPECT_FALSE(below.ZipIt().written);
  // Both failures are reported through the outcome alone, without a log line.
  EXPECT_TRUE(log->Texts().empty());
}

}  // namespace
}  // namespace qlx
