/*
 * Checks how settings travel between a Config object and config.xml: defaults, parsing, escaping,
 * saving and damaged files. Constructing a Config reads the file from the storage folder held by
 * Core, so that folder and the file must be in place first. Tests then compare fields, the bytes
 * Save leaves on disk, or the lines captured by the recording log. Some use the shared instance,
 * others build their own objects to force a fresh read.
 */
#include "engine/core/system/Config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/base/Singleton.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"
#include "tests/support/RecordingLogTarget.h"

namespace {

namespace fs = std::filesystem;

// Compared byte for byte with the output, including tabs, element order, the six decimals of the
// volumes and the blank before the closing tag. A changed default or a new setting has to be
// entered here as well.
const char kDefaultsText[] =
    "<config>\n"
    "\t\t<language>English</language>\n"
    "\t\t<theme></theme>\n"
    "\t\t<soundvolume>0.400000</soundvolume>\n"
    "\t\t<musicvolume>0.400000</musicvolume>\n"
    "\t\t<maxfps>100</maxfps>\n"
    "\t\t<fullscreen>1</fullscreen>\n"
    "\t\t<windowwidth>1024</windowwidth>\n"
    "\t\t<windowheight>768</windowheight>\n"
    "\t\t<systemcursor>0</systemcursor>\n"
    "\t\t<languagedetected>0</languagedetected>\n"
    "\t\t<resolutiondetected>0</resolutiondetected>\n"
    "\t\t<debuginfo>0</debuginfo>\n"
    "\t\t<homelink>https://example.invalid/</homelink>\n"
    " </config>\n";

// A storage folder in the test's HOME and a recording log.
class ConfigTest : public testing::Test {
 protected:
  // The folder is created and given to Core before a test builds its Config, because loading
  // happens in the constructor. The log is attached here so that it catches the lines written
  // during that load.
  void SetUp() override {
    folder_ = fs::path(*qlx::platform::GetEnv("HOME")) / "storage";
    fs::create_directories(folder_);
    qlx::Core::Instance().SetStorageFolder(qlx::Utf8ToWide(folder_.string() + "/"));
    log_ = qlx::test::AttachRecordingLog();
  }
  // The stream is a temporary that closes with the statement, so the text is fully written before
  // a Config reads it.
  void WriteConfig(const std::string& text) { std::ofstream(Path(), std::ios::binary) << text; }
  std::string ReadConfig() const {
    std::ifstream stream(Path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }
  // Built from folder_ on each call, so a test that replaces folder_ moves both reading and
  // writing.
  fs::path Path() const { return folder_ / "config.xml"; }
  // The value is inserted as it stands. Callers must escape markup themselves, as the homelink row
  // with &amp; does.
  static std::string Element(const std::string& key, const std::string& value) {
    return "<config><" + key + ">" + value + "</" + key + "></config>";
  }

  fs::path folder_;
  std::shared_ptr<qlx::test::RecordingLogTarget> log_;
};

TEST_F(ConfigTest, MissingFileKeepsDefaultsAndSaveWritesGoldenText) {
  qlx::Config& config = qlx::Config::Instance();
  EXPECT_TRUE(log_->HasLine("Configuration file is not found: default settings used"));
  EXPECT_EQ(config.ToXml(), kDefaultsText);
  ASSERT_TRUE(config.Save());
  EXPECT_EQ(ReadConfig(), kDefaultsText);
  // The saved file must be readable and writable by its owner and closed to group and others.
  EXPECT_EQ(fs::status(Path()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// Each value set here differs from its default, so a key lost while saving or loading shows up as
// the default in the second object.
TEST_F(ConfigTest, EveryKeyRoundTrips) {
  {
    qlx::Config& config = qlx::Config::Instance();
    config.fullscreen = false;
    config.windowwidth = 1600;
    config.windowheight = 900;
    config.systemcursor = true;
    config.languagedetected = true;
    config.resolutiondetected = true;
    config.debuginfo = 2;
    config.language = "Deutsch <&> \"x\"";
    config.theme = "dark & <bold>";
    config.maxfps = 60;
    config.soundvolume = 0.25f;
    config.musicvolume = 1.0f;
    config.homelink = "https://example.invalid/?a=1&b=2";
    ASSERT_TRUE(config.Save());
  }
  // Looks at the raw file, since a round trip alone would also pass if both directions left out
  // the escaping.
  EXPECT_NE(ReadConfig().find("<homelink>https://example.invalid/?a=1&amp;b=2</homelink>"),
            std::string::npos);
  EXPECT_NE(ReadConfig().find("<theme>dark &amp; &lt;bold&gt;</theme>"), std::string::npos);
  qlx::Config loaded;
  EXPECT_FALSE(loaded.fullscreen);
  EXPECT_EQ(loaded.windowwidth, 1600);
  EXPECT_EQ(loaded.windowheight, 900);
  EXPECT_TRUE(loaded.systemcursor);
  EXPECT_TRUE(loaded.languagedetected);
  EXPECT_TRUE(loaded.resolutiondetected);
  EXPECT_EQ(loaded.debuginfo, 2);
  EXPECT_EQ(loaded.language, "Deutsch <&> \"x\"");
  EXPECT_EQ(loaded.theme, "dark & <bold>");
  EXPECT_EQ(loaded.maxfps, 60);
  EXPECT_EQ(loaded.soundvolume, 0.25f);
  EXPECT_EQ(loaded.musicvolume, 1.0f);
  EXPECT_EQ(loaded.homelink, "https://example.invalid/?a=1&b=2");
  EXPECT_TRUE(log_->HasLine("Loading config done."));
}

// Numbers are read from the front: "  -12x" skips the blanks and stops at x, giving -12, and
// 99999999999 is held at INT32_MAX. Text without a number gives 0 and not the default, so "abc"
// turns maxfps from 100 into 0. For switches, words such as "on" count as true in either case, but
// "2" is false.
TEST_F(ConfigTest, ValueTable) {
  const struct {
    const char* key;
    const char* text;
    std::function<bool(const qlx::Config&)> check;
  } cases[] = {
      {"maxfps", "abc", [](const qlx::Config& c) { return c.maxfps == 0; }},
      {"maxfps", "  -12x", [](const qlx::Config& c) { return c.maxfps == -12; }},
      {"maxfps", "99999999999", [](const qlx::Config& c) { return c.maxfps == INT32_MAX; }},
      {"fullscreen", "Yes", [](const qlx::Config& c) { return c.fullscreen; }},
      {"fullscreen", "2", [](const qlx::Config& c) { return !c.fullscreen; }},
      {"systemcursor", "TRUE", [](const qlx::Config& c) { return c.systemcursor; }},
      {"systemcursor", "on", [](const qlx::Config& c) { return c.systemcursor; }},
      {"soundvolume", "0.75", [](const qlx::Config& c) { return c.soundvolume == 0.75f; }},
      {"soundvolume", "loud", [](const qlx::Config& c) { return c.soundvolume == 0.0f; }},
      {"homelink", "http://a/?x=1&amp;y=2",
       [](const qlx::Config& c) { return c.homelink == "http://a/?x=1&y=2"; }},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::string(test.key) + "=" + test.text);
    WriteConfig(Element(test.key, test.text));
    qlx::Config config;
    EXPECT_TRUE(test.check(config));
  }
}

// A file that fails to parse must leave nothing behind: the unclosed config holds maxfps 5, yet
// 100 is expected. Files in which no element can be found are reported as empty, the others as
// corrupt.
TEST_F(ConfigTest, BrokenFilesKeepDefaults) {
  const struct {
    std::string text;
    const char* line;
  } cases[] = {
      {"<settings><maxfps>5</maxfps></settings>", "Configuration file is corrupt: root tag must be <config>"},
      {"", "Configuration file is empty: default settings used"},
      {"<?xml version=\"1.0\"?><!-- none -->", "Configuration file is empty: default settings used"},
      {"<config><maxfps>5</maxfps>", "Configuration file is corrupt: root tag must be <config>"},
      {std::string(100000, '<'), "Configuration file is empty: default settings used"},  // no element at all
  };
  for (const auto& test : cases) {
    // Cut to 40 characters so the case with 100000 brackets does not flood the output.
    SCOPED_TRACE(test.text.substr(0, 40));
    WriteConfig(test.text);
    // Cases share messages, so a line left from an earlier one could satisfy the check by mistake.
    log_->lines.clear();
    qlx::Config config;
    EXPECT_EQ(config.maxfps, 100);
    EXPECT_TRUE(log_->HasLine(test.line));
  }
}

TEST_F(ConfigTest, UnknownTagsAreLoggedAndLaterElementWins) {
  WriteConfig("<config><x>1</x><maxfps>30</maxfps><maxfps>40</maxfps></config>");
  qlx::Config config;
  EXPECT_EQ(config.maxfps, 40);
  EXPECT_TRUE(log_->HasLine("Unknown tag in config: <x>"));
}

TEST_F(ConfigTest, LongThemeIsSavedWhole) {
  qlx::Config config;
  config.theme = std::string(30000, 't');
  ASSERT_TRUE(config.Save());
  qlx::Config loaded;
  EXPECT_EQ(loaded.theme.size(), 30000u);
}

TEST_F(ConfigTest, FailedSaveKeepsTheOldFile) {
  // A folder so deep that "config.xml" still fits the path limit but no temporary beside it does.
  fs::path deep = folder_;
  while (deep.string().size() + 1 + 200 + 11 < 4090) deep /= std::string(200, 'd');
  // The 11 stands for a slash and "config.xml". If the loop ends at length 3900, this adds a slash
  // and 178 letters, giving 4079, and the file name brings it to 4090. Linux allows 4095
  // characters, so a temporary name more than five characters longer cannot be created.
  deep /= std::string(4090 - deep.string().size() - 1 - 11, 'e');
  fs::create_directories(deep);
  ASSERT_EQ((deep / "config.xml").string().size(), 4090u);
  folder_ = deep;
  // Core still holds the folder from SetUp, so it has to be told about the deep one.
  qlx::Core::Instance().SetStorageFolder(qlx::Utf8ToWide(folder_.string() + "/"));
  WriteConfig(Element("maxfps", "55"));
  {
    // The block destroys the object before the file is read, so the old text must survive that as
    // well.
    qlx::Config config;
    config.maxfps = 10;
    EXPECT_FALSE(config.Save());
  }
  EXPECT_EQ(ReadConfig(), Element("maxfps", "55"));
}

// No Save is called here; the write must come from tearing down the shared instance.
TEST_F(ConfigTest, ResettingTheSingletonSaves) {
  qlx::Config::Instance().maxfps = 42;
  qlx::ResetSingletonsForTest();
  EXPECT_NE(ReadConfig().find("<maxfps>42</maxfps>"), std::string::npos);
}

}  // namespace
