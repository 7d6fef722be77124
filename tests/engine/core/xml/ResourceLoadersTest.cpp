/*
 * Writes small files below data/ and reads them back through the resource loaders, which are given
 * names without that folder: "/doc/plain.xml" is data/doc/plain.xml. Failures are checked twice,
 * by the empty result and by the line in the recording log that the fixture attaches before each
 * test.
 */
#include "engine/core/xml/ResourceLoaders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/files/MemoryFile.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/core/xml/XMLElement.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/ScopedWorkingFolder.h"
#include "tools/mkpaq/PackWriter.h"

namespace {

namespace fs = std::filesystem;

class ResourceLoaders : public testing::Test {
 protected:
  void SetUp() override {
    log_ = qlx::test::AttachRecordingLog();
    // The pack is written straight into this folder, not through Write(), which would have created
    // it.
    fs::create_directories("data/package");
  }
  // An output stream does not create folders, so the parent is made first. Binary mode keeps line
  // ends and raw bytes as given.
  static void Write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  qlx::test::ScopedWorkingFolder folder_;
  std::shared_ptr<qlx::test::RecordingLogTarget> log_;
};

TEST_F(ResourceLoaders, DocumentFromPlainFileAndFromPack) {
  Write("data/doc/plain.xml", "<root><a>plain</a></root>");
  ASSERT_TRUE(
      qlx::tools::WritePack("data/package/p.paq", {{"data/doc/packed.xml", "<root><a>packed</a></root>"}}));
  // The pack entry carries the full name "data/doc/packed.xml", yet it is loaded as
  // "/doc/packed.xml", just like the plain file.
  ASSERT_TRUE(qlx::QlxEngine::Instance(true)->Resource_AttachPack("data/package/p.paq", ""));
  for (const char* name : {"plain", "packed"}) {
    auto document = qlx::LoadXMLDocument(std::string("/doc/") + name + ".xml");
    ASSERT_TRUE(document) << name;
    auto a = document->FindChildByPath("root.a");
    ASSERT_TRUE(a);
    // Each document's text is its own name, so a mix-up of the two sources would show.
    EXPECT_EQ(a->GetText(), name);
  }
}

TEST_F(ResourceLoaders, MissingOrBrokenDocumentIsNull) {
  EXPECT_FALSE(qlx::LoadXMLDocument("/doc/none.xml"));
  EXPECT_TRUE(log_->HasLine("get_xml failed:/doc/none.xml"));
  Write("data/doc/broken.xml", "<root>\n<a></root>");
  EXPECT_FALSE(qlx::LoadXMLDocument("/doc/broken.xml"));
  EXPECT_TRUE(log_->HasLine("Failed parsing \"/doc/broken.xml\": mismatched tag at line 2"))
      << log_->lines.back().text;
}

TEST_F(ResourceLoaders, FileListInDocumentOrder) {
  Write("data/list.xml", "<list><file>b.xml</file><other>x</other><file>a.xml</file></list>");
  // Starting with an entry shows that the loader appends to the list and does not clear it.
  std::vector<std::string> names{"kept"};
  qlx::LoadFileList("/list.xml", names);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "b.xml", "a.xml"}));

  // A declaration and a comment without any element count as a failed load, the same as a missing
  // file: one log line each, and the three names stay.
  Write("data/empty.xml", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n");
  qlx::LoadFileList("/empty.xml", names);
  qlx::LoadFileList("/missing.xml", names);
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(log_->CountLines("Unable to load resource list from file: /empty.xml"), 1u);
  EXPECT_EQ(log_->CountLines("Unable to load resource list from file: /missing.xml"), 1u);
}

TEST_F(ResourceLoaders, ResourceFileIsPositionedAtZeroAndHoldsExactlyTheBytes) {
  // The length is given because the data begins with a zero byte, where a plain literal would end.
  const std::string bytes("\x00\x01binary\xff", 9);
  Write("data/bin/blob.dat", bytes);
  auto file = qlx::LoadResourceFile("/bin/blob.dat");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->GetPosition(), 0);
  ASSERT_EQ(file->GetSize(), 9);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->GetData()), 9), bytes);
  EXPECT_FALSE(qlx::LoadResourceFile("/bin/none.dat"));
  EXPECT_TRUE(log_->HasLine("Unable to load data from file /bin/none.dat"));
}

}  // namespace
