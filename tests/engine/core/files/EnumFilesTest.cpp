/*
 * Checks enum_files, which appends the full paths of the files in a folder whose names end in a
 * given suffix, and goes into subfolders if asked. SetUp builds a small tree with near misses for
 * the suffix test: another case, a longer ending, and a folder with a matching name. The tests
 * compare whole lists, so order counts as well as contents. The last ones cover links that lead
 * back into the tree and a folder that does not exist.
 */
#include "engine/core/files/EnumFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/files/Paths.h"
#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"
#include "tests/support/RecordingLogTarget.h"

namespace {

namespace fs = std::filesystem;
using qlx::JoinPath;
using qlx::Utf8ToWide;

// A small tree below TMPDIR: root/{b.xml, a.xml, a.XML, a.xml.bak, sub/{c.xml,
// deeper/d.xml}}.
class EnumFiles : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(*qlx::platform::GetEnv("TMPDIR")) / "tree";
    fs::create_directories(root_ / "sub" / "deeper");
    fs::create_directories(root_ / "empty.xml");  // a folder whose name matches is never listed
    for (const char* name : {"b.xml", "a.xml", "a.XML", "a.xml.bak", "sub/c.xml", "sub/deeper/d.xml"}) {
      std::ofstream(root_ / name) << "x";
    }
  }

  std::u16string Root() const { return Utf8ToWide(root_.string()); }
  // Joins with JoinPath, so the expected paths use the same separators as that helper.
  std::u16string Under(std::initializer_list<const char16_t*> parts) const {
    std::u16string path = Root();
    for (const char16_t* part : parts) path = JoinPath(path, part);
    return path;
  }

  fs::path root_;
};

TEST_F(EnumFiles, SuffixIsExactAndCaseSensitive) {
  std::vector<std::u16string> list;
  qlx::enum_files(Root(), u".xml", list, false);
  // Of the five names in the root with ".xml" in some form, a.XML fails on case, a.xml.bak on its
  // ending and empty.xml for being a folder.
  EXPECT_EQ(list, (std::vector<std::u16string>{Under({u"a.xml"}), Under({u"b.xml"})}));
}

TEST_F(EnumFiles, RecursiveListsFilesOfEveryFolderSortedAndAppends) {
  // The earlier entry must survive in first place. Sorting the whole list would move it, as 'k'
  // comes after the slash the paths begin with.
  std::vector<std::u16string> list{u"kept"};
  qlx::enum_files(Root(), u".xml", list, true);
  EXPECT_EQ(list,
            (std::vector<std::u16string>{u"kept", Under({u"a.xml"}), Under({u"b.xml"}),
                                         Under({u"sub", u"c.xml"}), Under({u"sub", u"deeper", u"d.xml"})}));
}

TEST_F(EnumFiles, EmptySuffixListsEveryFileButNoFolder) {
  std::vector<std::u16string> list;
  qlx::enum_files(Root(), u"", list, false);
  // The order is by character code: capitals come before small letters, and a name comes before a
  // longer one that starts with it.
  EXPECT_EQ(list, (std::vector<std::u16string>{Under({u"a.XML"}), Under({u"a.xml"}), Under({u"a.xml.bak"}),
                                               Under({u"b.xml"})}));
}

TEST_F(EnumFiles, LinkedFoldersAreNeverEnteredSoALoopEnds) {
  // This link leads back to the root, so following it would list the same tree again below
  // sub/loop without end.
  fs::create_directory_symlink(root_, root_ / "sub" / "loop");
  // A link to a file is listed, under its own path and not under that of its target.
  fs::create_symlink(root_ / "b.xml", root_ / "sub" / "link.xml");
  std::vector<std::u16string> list;
  qlx::enum_files(Root(), u".xml", list, true);
  EXPECT_EQ(list, (std::vector<std::u16string>{
                      Under({u"a.xml"}), Under({u"b.xml"}), Under({u"sub", u"c.xml"}),
                      Under({u"sub", u"deeper", u"d.xml"}), Under({u"sub", u"link.xml"})}));
}

TEST_F(EnumFiles, MissingFolderLogsAndListsNothing) {
  auto log = AttachRecordingLog();
  const std::u16string folder = Utf8ToWide(*qlx::platform::GetEnv("TMPDIR") + "/missing");
  std::vector<std::u16string> list;
  qlx::enum_files(folder, u"", list, true);
  EXPECT_TRUE(list.empty());
  ASSERT_EQ(log->lines.size(), 1u);
  EXPECT_EQ(log->lines[0].level, 3);
  // Only the start of the line is compared here. The system's error text follows the line break
  // and is looked for separately.
  EXPECT_EQ(log->lines[0].text.rfind("enum_files: " + qlx::WideToUtf8(folder) + "\n", 0), 0u)
      << log->lines[0].text;
  EXPECT_NE(log->lines[0].text.find("No such file or directory"), std::string::npos) << log->lines[0].text;
}

}  // namespace
