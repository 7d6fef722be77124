/*
 * Checks how a resource name is turned into bytes: a plain file under data comes first, then the
 * attached packs in the order they were attached. Tests build zip packs with WritePack, attach
 * them and compare what Load returns. Since a failed Load gives just an empty optional, the
 * recorded log lines tell the reasons apart: not found, outside the data folder, or damaged. Some
 * tests alter the bytes of a finished pack before attaching it, to see whether the fault is
 * noticed on attaching or on loading.
 */
#include "engine/core/files/ResourcePackTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/ReadFileText.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/ScopedWorkingFolder.h"
#include "tools/mkpaq/PackWriter.h"

namespace {

namespace fs = std::filesystem;
using qlx::tools::PackFile;

// The marker keeps a failed load distinct from a resource that loaded with no bytes.
std::string Text(const std::optional<std::vector<uint8_t>>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A working folder with data/ and data/package/ and a recording log.
class ResourcePack : public testing::Test {
 protected:
  void SetUp() override { log_ = qlx::test::AttachRecordingLog(); }

  void Pack(const std::string& name, const std::vector<PackFile>& files) {
    fs::create_directories("data/package");
    ASSERT_TRUE(qlx::tools::WritePack("data/package/" + name, files));
  }

  bool Logged(const std::string& text) const { return log_->HasLine(text); }

  // Members are destroyed in reverse order, so the pack table goes first, while the working folder
  // object still exists.
  qlx::test::ScopedWorkingFolder folder_;
  std::shared_ptr<qlx::test::RecordingLogTarget> log_;
  qlx::ResourcePackTable packs_;
};

TEST_F(ResourcePack, PathSpellingsNameOneResource) {
  WriteAll("data/sound/a.ogg", "plain");
  for (const char* path : {"/Sound/A.ogg", "data\\sound\\a.ogg", "DATA/SOUND/A.OGG", "\\sound\\a.ogg"}) {
    EXPECT_EQ(Text(packs_.Load(path)), "plain") << path;
  }
}

TEST_F(ResourcePack, PathsLeavingTheirRootAreRefused) {
  std::ofstream("secret.txt", std::ios::binary) << "outside the data folder";
  WriteAll("data/sound/a.ogg", "inside");
  // The pack holds an entry with the bare name secret.txt, so a path climbing out of data must not
  // be answered from a pack either.
  Pack("x.paq", {{"secret.txt", "packed outside"}});
  ASSERT_TRUE(packs_.AttachPack("/package/x.paq", ""));
  struct Case {
    const char* path;
    const char* text;
  };
  // What counts is whether the path climbs above data at some point, not where it ends.
  // "/sound/../../data/sound/a.ogg" goes down one level and up two, so it is refused though it
  // comes back; "/sound/./../sound/a.ogg" gets no higher than data itself.
  for (const Case& c :
       {Case{"../../../../etc/hostname", "<none>"}, Case{"/../secret.txt", "<none>"},
        Case{"\\sound\\..\\..\\secret.txt", "<none>"}, Case{"data/../secret.txt", "<none>"},
        Case{"/sound/../../data/sound/a.ogg", "<none>"}, Case{"/sound/./../sound/a.ogg", "inside"}}) {
    EXPECT_EQ(Text(packs_.Load(c.path)), c.text) << c.path;
  }
  EXPECT_TRUE(Logged("QlxEngine::Resource_Load: outside the data folder: ..\\..\\..\\..\\etc\\hostname"));
  EXPECT_TRUE(Logged("QlxEngine::Resource_Load: outside the data folder: data\\..\\secret.txt"));
  const std::string native = (fs::current_path() / "data" / ".." / ".." / "elsewhere.txt").string();
  EXPECT_EQ(Text(packs_.Load(native)), "<none>");
  // An absolute native path is not bound to the data folder: this one resolves to the file beside
  // data and is served from disk.
  EXPECT_EQ(Text(packs_.Load((fs::current_path() / "data" / ".." / "secret.txt").string())),
            "outside the data folder");
}

TEST_F(ResourcePack, EntryNamesTooLongToKeepAreSkipped) {
  // 5 + 507 = 512 characters is the longest name that is kept. The other entry adds 14 for 526 and
  // is left out whole; cut to 512 it would have become the same key as this one.
  const std::string stem = "data/" + std::string(507, 'n');
  ASSERT_EQ(stem.size(), 512u);
  Pack("long.paq", {{stem + "-long-tail.xml", "cut"}, {stem, "whole"}});
  ASSERT_TRUE(packs_.AttachPack("/package/long.paq", ""));
  EXPECT_TRUE(Logged("QlxEngine::Resource_AttachPack: data\\package\\long.paq, files: 1"));
  EXPECT_TRUE(
      Logged("QlxEngine::Resource_AttachPack: entry name longer than 512 characters skipped in "
             "data\\package\\long.paq"));
  EXPECT_EQ(Text(packs_.Load(stem)), "whole");
}

TEST_F(ResourcePack, AttachLogsDistinctNamesAndLaterDuplicateWins) {
  // The third name differs from the first in case alone, so both become one key: three entries
  // count as 2 files, and the later content is the one served.
  Pack("x.paq", {{"data/x.xml", "first"}, {"data/y.xml", "y"}, {"DATA/X.XML", "second"}});
  ASSERT_TRUE(packs_.AttachPack("/package/x.paq", ""));
  EXPECT_TRUE(Logged("QlxEngine::Resource_AttachPack: data\\package\\x.paq, files: 2"));
  EXPECT_EQ(Text(packs_.Load("/x.xml")), "second");
}

TEST_F(ResourcePack, PlainFileShadowsPackAndPacksAnswerInAttachOrder) {
  Pack("a.paq", {{"data/shared.xml", "from a"}, {"data/only.xml", "only a"}});
  Pack("b.paq", {{"data/shared.xml", "from b"}, {"data/plain.xml", "packed"}});
  // b is attached before a, so it answers for the shared name although a sorts first.
  ASSERT_TRUE(packs_.AttachPack("data/package/b.paq", ""));
  ASSERT_TRUE(packs_.AttachPack("data/package/a.paq", ""));
  // The plain file appears after the packs were attached and still wins, so the disk is consulted
  // at load time.
  WriteAll("data/plain.xml", "plain");
  EXPECT_EQ(Text(packs_.Load("/shared.xml")), "from b");
  EXPECT_EQ(Text(packs_.Load("/only.xml")), "only a");
  EXPECT_EQ(Text(packs_.Load("/plain.xml")), "plain");
}

TEST_F(ResourcePack, ReattachReplacesInPlace) {
  Pack("a.paq", {{"data/v.xml", "one"}});
  Pack("b.paq", {{"data/v.xml", "b"}});
  ASSERT_TRUE(packs_.AttachPack("data/package/a.paq", ""));
  ASSERT_TRUE(packs_.AttachPack("data/package/b.paq", ""));
  fs::remove("data/package/a.paq");
  Pack("a.paq", {{"data/v.xml", "two"}});
  // Another spelling of the same path finds the existing entry and renews it in its old slot. Had
  // it been appended, b would now come first and answer "b".
  ASSERT_TRUE(packs_.AttachPack("DATA/PACKAGE/A.PAQ", ""));
  ASSERT_EQ(packs_.Entries().size(), 2u);
  EXPECT_EQ(packs_.Entries()[0].path, "data\\package\\a.paq");
  EXPECT_EQ(Text(packs_.Load("/v.xml")), "two");
}

TEST_F(ResourcePack, FailuresAndTheirLines) {
  EXPECT_FALSE(packs_.AttachPack("data/package/missing.paq", ""));
  EXPECT_TRUE(Logged("QlxEngine::Resource_AttachPack: failed: data\\package\\missing.paq"));

  WriteAll("data/empty.xml", "");
  Pack("e.paq", {{"data/empty.xml", "packed"}});
  ASSERT_TRUE(packs_.AttachPack("data/package/e.paq", ""));
  EXPECT_FALSE(packs_.Load("/empty.xml"));  // a 0-byte plain file fails without trying the packs
  EXPECT_TRUE(Logged("QlxEngine::Resource_Load: failed: data\\empty.xml"));

  // A name found nowhere is logged as "not found", while the empty plain file above was found and
  // is logged as "failed".
  EXPECT_FALSE(packs_.Load("/nothing.xml"));
  EXPECT_TRUE(Logged("QlxEngine::Resource_Load: not found: data\\nothing.xml"));
}

TEST_F(ResourcePack, AbsoluteAndNativePathsAreNotSearched) {
  const fs::path native = folder_.Path() / "native.xml";
  std::string native_entry = native.string();
  // Both entries carry absolute names that match the requests exactly, so a search in the packs
  // would find them.
  Pack("n.paq", {{"c:\\game\\data\\x.xml", "drive"}, {native_entry, "native"}});
  ASSERT_TRUE(packs_.AttachPack("data/package/n.paq", ""));
  EXPECT_FALSE(packs_.Load("c:\\game\\data\\x.xml"));
  EXPECT_TRUE(Logged("QlxEngine::Resource_Load: not found: c:\\game\\data\\x.xml"));
  EXPECT_FALSE(packs_.Load(native_entry));
  // The same request succeeds once the file is on disk, which shows that native paths are looked
  // up there.
  WriteAll(native, "on disk");
  EXPECT_EQ(Text(packs_.Load(native_entry)), "on disk");
}

TEST_F(ResourcePack, DamagedEntryFailsWithoutTryingTheNextPack) {
  const std::string body(4000, 'q');
  Pack("bad.paq", {{"data/d.xml", body}});
  Pack("good.paq", {{"data/d.xml", "intact"}});
  // Flip one byte of the compressed data (right after the local header and its name).
  std::string bytes = qlx::test::ReadFileText("data/package/bad.paq");
  // A zip local header has 30 fixed bytes followed by the name, here 10 characters, so the data
  // starts at 40 and the byte at 42 is changed. The index at the end stays intact, which is why
  // attaching still succeeds.
  const size_t data_start = 30 + std::string("data/d.xml").size();
  bytes[data_start + 2] = char(bytes[data_start + 2] ^ 0x55);
  WriteAll("data/package/bad.paq", bytes);
  ASSERT_TRUE(packs_.AttachPack("data/package/bad.paq", ""));
  ASSERT_TRUE(packs_.AttachPack("data/package/good.paq", ""));
  // The first pack that lists the name decides: its damaged entry ends the search even though the
  // next pack has an intact one.
  EXPECT_FALSE(packs_.Load("/d.xml"));
  EXPECT_TRUE(Logged("QlxEngine::Resource_Load: unzip failed: data\\d.xml"));
}

TEST_F(ResourcePack, TruncatedArchiveIsNotAttached) {
  Pack("t.paq", {{"data/t.xml", std::string(2000, 't')}});
  const std::string bytes = qlx::test::ReadFileText("data/package/t.paq");
  // A zip is read from the end record at its tail, 22 bytes when it has no comment, so removing 30
  // bytes leaves no index to attach.
  WriteAll("data/package/t.paq", bytes.substr(0, bytes.size() - 30));
  EXPECT_FALSE(packs_.AttachPack("data/package/t.paq", ""));
  EXPECT_TRUE(packs_.Entries().empty());
}

TEST_F(ResourcePack, EntryClaimingFourGigabytesIsRefused) {
  Pack("h.paq", {{"data/h.xml", "small"}});
  std::string bytes = qlx::test::ReadFileText("data/package/h.paq");
  const size_t central = bytes.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  // Offset 24 of a central directory header holds the uncompressed size, lowest byte first. The
  // bytes 00 00 00 F0 claim 4026531840 bytes for an entry of five; attaching accepts this, and
  // loading refuses it.
  for (int i = 0; i < 4; ++i) bytes[central + 24 + size_t(i)] = char(i == 3 ? 0xF0 : 0x00);
  WriteAll("data/package/h.paq", bytes);
  ASSERT_TRUE(packs_.AttachPack("data/package/h.paq", ""));
  EXPECT_FALSE(packs_.Load("/h.xml"));
  EXPECT_TRUE(Logged("QlxEngine::Resource_Load: unzip failed: data\\h.xml"));
}

TEST_F(ResourcePack, HostileArchivesAnswerSafely) {
  Pack("long.paq", {{"data/" + std::string(600, 'n') + ".xml", "long"}, {"data/../../escape.xml", "dots"}});
  ASSERT_TRUE(packs_.AttachPack("data/package/long.paq", ""));
  // A name is only a key, nothing is opened; one that climbs out of the data folder is never looked up.
  EXPECT_EQ(Text(packs_.Load("data/../../escape.xml")), "<none>");
  EXPECT_FALSE(fs::exists(folder_.Path().parent_path().parent_path() / "escape.xml"));
  // A hundred equal letters contain no zip signature, so there is nothing to attach.
  WriteAll("data/package/garbage.paq", std::string(100, 'P'));
  EXPECT_FALSE(packs_.AttachPack("data/package/garbage.paq", ""));
}

// This test has no fixture and so no working folder of its own: the relative path needs the
// process to start where data/package/sample.paq exists.
TEST(SamplePack, ServesItsPackOnlyFile) {
  auto log = qlx::test::AttachRecordingLog();
  qlx::ResourcePackTable packs;
  ASSERT_TRUE(packs.AttachPack("data/package/sample.paq", ""));
  EXPECT_NE(Text(packs.Load("/-gui/pack_only.xml")).find("<test>"), std::string::npos);
}

}  // namespace
