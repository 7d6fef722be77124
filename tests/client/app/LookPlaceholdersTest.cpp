/*
 * Checks how LookPlaceholders reads data/texture/placeholders.xml and answers lookups by name, by
 * print and by colour. The fixture cases write a list first and build the LookPlaceholders after
 * it, since the constructor is given neither path nor text. A lookup answers with the normalised
 * name from the list, or with an empty string when nothing matches.
 */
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

// Backslashes become slashes, runs of slashes shrink to one and letters turn to lower case; an
// empty name still gets its leading slash and becomes "/".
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
  // Attached before the test body builds its list, so that the line logged for a missing file is
  // recorded.
  void SetUp() override { log = AttachRecordingLog(); }
  static void Write(const std::string& text) {
    std::filesystem::create_directories("data/texture");
    // The stream is a temporary that closes at the end of this statement, so the whole text is
    // written before a list is built.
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
  // An empty name normalises to "/", as the empty file element would; neither spelling may find an
  // entry.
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

// A marked picture's print (its size and CRC-32) and the pure test colours, as the script writes them; a
// print or colour that does not read is left out.
TEST_F(LookPlaceholdersList, KnowsAMarkedPictureByItsPrintAndThePureTestColours) {
  Write(
      "<?xml version=\"1.0\"?>\n<placeholders>"
      "<file mark=\"red mark\" width=\"16\" height=\"16\" "
      "crc=\"0x9e966b1a\">/texture/sample/corner.png</file>"
      "<file mark=\"bad\" width=\"8\" height=\"x\" crc=\"0x1\">/texture/sample/bad.png</file>"
      "<flat mark=\"pure\"> 0xff0000 0x00ff00\n0xff00ff 0x1000000 red </flat></placeholders>");
  const LookPlaceholders list;
  EXPECT_EQ(list.FindPrint(16, 16, 0x9e966b1au), "/texture/sample/corner.png");
  // Width, height and checksum must all agree: this probe changes the height alone, the next one
  // the last digit of the checksum.
  EXPECT_EQ(list.FindPrint(16, 8, 0x9e966b1au), "");
  EXPECT_EQ(list.FindPrint(16, 16, 0x9e966b1bu), "");
  // Had the unreadable height "x" been taken as 0, this probe would match the bad entry. The entry
  // loses its print only; its name is still found below.
  EXPECT_EQ(list.FindPrint(8, 0, 1u), "");
  EXPECT_EQ(list.Find("/texture/sample/bad.png"), "/texture/sample/bad.png");
  // Black is probed because 0x1000000 cut to 24 bits, or the word "red" read as a number, could
  // come out as 0.
  const std::vector<std::pair<uint32_t, bool>> colours = {{0xFF0000u, true},  {0x00FF00u, true},
                                                          {0xFF00FFu, true},  {0x0000FFu, false},
                                                          {0xFFFFFFu, false}, {0u, false}};
  for (const auto& [colour, test] : colours) EXPECT_EQ(list.IsTestColour(colour), test) << colour;
}

TEST_F(LookPlaceholdersList, AMissingListListsNothing) {
  const LookPlaceholders list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Find("/texture/gui/tab.png"), "");
  EXPECT_EQ(log->CountLines("Unable to load resource list from file: /texture/placeholders.xml"), 1u);
}

}  // namespace
}  // namespace qlx::test::look_placeholders_test
