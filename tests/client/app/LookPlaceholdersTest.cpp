#include "client/app/LookPlaceholders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/RecordingLogTarget.h"
#include "tests/support/ScopedWorkingFolder.h"

namespace qlx::test::look_placeholders_test {
namespace {

TEST(LookPlaceholders, NamesCompareInLowerCaseWithOneLeadingSlash) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/texture/gui/tab.png", "/texture/gui/tab.png"},
      {"texture/gui/tab.png", "/texture/gui/tab.png"},
      {"\\Texture\\GUI\\Tab.PNG", "/texture/gui/tab.png"},
      {"//texture//gui/tab.png", "/texture/gui/tab.png"},
      {"", "/"},
  };
  for (const auto& [name, normal] : cases) EXPECT_EQ(LookPlaceholders::Normal(name), normal) << name;
}

class LookPlaceholdersList : public testing::Test {
 protected:
  void SetUp() override { log = AttachRecordingLog(); }
  static void Write(const std::string& text) {
    std::filesystem::create_directories("data/texture");
    std::ofstream("data/texture/placeholders.xml", std::ios::binary) << text;
  }
  ScopedWorkingFolder folder;
  std::shared_ptr<RecordingLogTarget> log;
};

TEST_F(LookPlaceholdersList, FindsEachListedPictureByTheListsName) {
  Write(
      "<?xml version=\"1.0\"?>\n<!-- marked -->\n<placeholders><file mark=\"edge "
      "bars\">/texture/gui/tab.png</file>"
      "<file>Texture\\Faces\\Face_0.png</file><file></file></placeholders>");
  const LookPlaceholders list;
  EXPECT_EQ(list.Find("/texture/gui/tab.png"), "/texture/gui/tab.png");
  EXPECT_EQ(list.Find("TEXTURE/GUI/TAB.PNG"), "/texture/gui/tab.png");
  EXPECT_EQ(list.Find("/texture/faces/face_0.png"), "/texture/faces/face_0.png");
  EXPECT_EQ(list.Find("/texture/gui/button.png"), "");
  EXPECT_EQ(list.Find(""), "");
  EXPECT_EQ(list.Find("/"), "");
}

// A plain picture is listed apart: no marked picture, and a marked one no plain one.
TEST_F(LookPlaceholdersList, FindsThePlainPicturesApart) {
  Write(
      "<?xml version=\"1.0\"?>\n<placeholders><file mark=\"edge bars\">/texture/gui/tab.png</file>"
      "<plain mark=\"flat white\">/Texture/Sample/White.png</plain><plain></plain></placeholders>");
  const LookPlaceholders list;
  EXPECT_EQ(list.FindPlain("texture/sample/white.png"), "/texture/sample/white.png");
  EXPECT_EQ(list.Find("/texture/sample/white.png"), "");
  EXPECT_EQ(list.FindPlain("/texture/gui/tab.png"), "");
  EXPECT_EQ(list.FindPlain(""), "");
}

TEST_F(LookPlaceholdersList, AMissingListListsNothing) {
  const LookPlaceholders list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Find("/texture/gui/tab.png"), "");
  EXPECT_EQ(log->CountLines("Unable to load resource list from file: /texture/placeholders.xml"), 1u);
}

}  // namespace
}  // namespace qlx::test::look_placeholders_test
