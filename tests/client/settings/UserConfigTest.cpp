/*
 * Drives UserConfig against real files: the fixture points Core's storage folder into the test's
 * HOME, a test puts XML there, and Load, Save or destruction moves it between disk and settings.
 * The golden fixtures show what came back, and the recording log shows what was reported. Load
 * keeps the file name even when no such file exists, so a later Save has a target. A UserConfig
 * that goes out of scope saves itself under that name, which one test relies on and others must
 * allow for. The last test lets a separate process do the saving and stops it midway.
 */
#include "client/settings/UserConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/base/Singleton.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "platform/ChildProcess.h"
#include "platform/Environment.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ReadFileText.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/ScopedWorkingFolder.h"
#include "tests/usercfgsaver/SaverContents.h"

namespace qlx {
namespace {

namespace fs = std::filesystem;

// 2026-12-14 12:00:00, the time the shop favourites of tester.cfg are dated against.
constexpr uint64_t kNow = 134417232000000000;
// Relative, so it is resolved against the working folder: the tests must start in the folder that
// holds tests/, and a test that switches the working folder cannot read fixtures while it does.
constexpr const char* kFixtures = "tests/client/settings/fixtures";

// A storage folder in the test's HOME, a recording log and "now" fixed at kNow (local offset 0).
class UserConfigTest : public testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::path(*platform::GetEnv("HOME"));
    folder_ = home_ / "storage";
    fs::create_directories(folder_);
    // The storage folder is handed over with its trailing slash; the "saved to" message checked
    // below joins folder and name with exactly one.
    Core::Instance().SetStorageFolder(Utf8ToWide(folder_.string() + "/"));
    clock_->SetFileTime(kNow, 0);
    log_->lines.clear();
  }

  void WriteStored(const std::string& name, const std::string& text) const {
    // The temporary stream is closed at the end of the statement, so a Load right after it sees
    // the whole text. Binary mode keeps line ends and NUL bytes as given.
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  std::string ReadStored(const std::string& name) const { return test::ReadFileText(folder_ / name); }
  static std::string Fixture(const std::string& name) {
    return test::ReadFileText(fs::path(kFixtures) / name);
  }
  // Problems (warnings and errors) the log recorded.
  std::vector<std::string> Problems() const {
    std::vector<std::string> found;
    for (const auto& line : log_->lines) {
      // The expected log lines below use 2 for an empty file or a refused save and 3 for a wrong
      // root tag or an invalid name, so both count as problems, while the "saved to" line does
      // not.
      if (line.level >= 2) found.push_back(line.text);
    }
    return found;
  }

  fs::path home_;
  fs::path folder_;
  std::shared_ptr<RecordingLogTarget> log_ = AttachRecordingLog();
  std::shared_ptr<FakeClock> clock_ = InstallFakeClock();
};

using UserConfigFile = UserConfigTest;

TEST_F(UserConfigFile, SavingTheDefaultsWritesTheGoldenFile) {
  UserConfig& config = UserConfig::Instance();
  // There is no file yet, so Load answers false and logs nothing, but it remembers the name that
  // Save needs two lines further down.
  EXPECT_FALSE(config.Load("Tester.cfg"));
  EXPECT_TRUE(log_->lines.empty());
  config.Save();
  EXPECT_EQ(ReadStored("Tester.cfg"), Fixture("userconfig_default.cfg"));
  // The mask drops bits such as set-user-id, leaving the plain rwx bits to compare: the saved file
  // must be 0600, readable and writable by its owner alone.
  EXPECT_EQ(fs::status(folder_ / "Tester.cfg").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(log_->HasLine("* UserConfig saved to " + folder_.string() + "/Tester.cfg"));
  EXPECT_TRUE(Problems().empty());
}

TEST_F(UserConfigFile, TesterLoadsAndSavesBackByteIdentically) {
  const std::string tester = Fixture("tester.cfg");
  // An empty fixture is stopped here, where the cause is plain, rather than at Load, which refuses
  // an empty file.
  ASSERT_FALSE(tester.empty());
  WriteStored("Tester.cfg", tester);
  UserConfig& config = UserConfig::Instance();
  ASSERT_TRUE(config.Load("Tester.cfg"));
  const UserConfigSettings& settings = config.GetSettings();
  EXPECT_EQ(settings.gameTitle, "Rock & Roll only 10+");
  EXPECT_EQ(settings.gameType, 3);
  EXPECT_EQ(settings.timeout, 45);
  EXPECT_EQ(settings.levelMin, 5);
  EXPECT_EQ(settings.levelMax, 12);
  EXPECT_FALSE(settings.fastUnitMovement);
  EXPECT_TRUE(settings.notifyNewGame);
  EXPECT_FALSE(settings.showMarkFlag);
  EXPECT_EQ(settings.ignoreFlags, (std::array<bool, 7>{true, false, true, true, true, false, true}));
  EXPECT_EQ(settings.friendNotifications, (std::array<bool, 4>{true, true, true, false}));
  EXPECT_EQ(settings.screenDescriptions,
            (std::array<bool, 10>{false, true, false, false, false, false, false, false, false, true}));
  EXPECT_EQ(config.GetShopFavourites().RecentIds(), (std::vector<uint16_t>{20001, 50001}));
  EXPECT_EQ(config.GetEquipFavourites().GetPreset(0, 0)->entries.size(), 3u);
  EXPECT_EQ(config.GetEquipFavourites().GetPreset(2, 1)->slots, (std::array<int32_t, 3>{0, 50002, 59001}));
  // With the stored copy gone, the text compared below can only come from Save, not from the
  // earlier WriteStored.
  fs::remove(folder_ / "Tester.cfg");
  config.Save();
  EXPECT_EQ(ReadStored("Tester.cfg"), tester);
}

using UserConfigLoad = UserConfigTest;

TEST_F(UserConfigLoad, ValuesAreClampedAndReadAsBooleans) {
  using Settings = UserConfigSettings;
  // The timeout is held within 40 to 120 and the levels within 1 to 50. Limits that cross, such as
  // 30 and 10, are both dropped for 1 and 50, while equal ones (7 and 7) stand. The game type is
  // not clamped, so -3 survives. "yes", "on", "1" and "true" read as true, with "TRUE" and "Yes"
  // showing that case does not matter; "y", "2" and an empty element read as false.
  const struct {
    const char* body;
    // Booleans come back through int32_t as 0 or 1, so one table serves numbers and flags alike.
    std::function<int32_t(const Settings&)> field;
    int32_t expected;
  } cases[] = {
      {"<timeout>20</timeout>", [](const Settings& s) { return s.timeout; }, 40},
      {"<timeout>500</timeout>", [](const Settings& s) { return s.timeout; }, 120},
      {"<timeout>40000</timeout>", [](const Settings& s) { return s.timeout; }, 120},
      {"<timeout>-5</timeout>", [](const Settings& s) { return s.timeout; }, 40},
      {"<timeout>77</timeout>", [](const Settings& s) { return s.timeout; }, 77},
      {"<level_min>0</level_min>", [](const Settings& s) { return s.levelMin; }, 1},
      {"<level_max>99</level_max>", [](const Settings& s) { return s.levelMax; }, 50},
      {"<level_min>200</level_min>", [](const Settings& s) { return s.levelMin; }, 50},
      {"<level_max>300</level_max>", [](const Settings& s) { return s.levelMax; }, 50},
      {"<level_min>30</level_min><level_max>10</level_max>", [](const Settings& s) { return s.levelMin; }, 1},
      {"<level_min>30</level_min><level_max>10</level_max>", [](const Settings& s) { return s.levelMax; },
       50},
      {"<level_min>7</level_min><level_max>7</level_max>", [](const Settings& s) { return s.levelMin; }, 7},
      {"<gametype>-3</gametype>", [](const Settings& s) { return s.gameType; }, -3},
      {"<fastunitmovement>yes</fastunitmovement>", [](const Settings& s) { return s.fastUnitMovement; }, 1},
      {"<fastunitmovement>on</fastunitmovement>", [](const Settings& s) { return s.fastUnitMovement; }, 1},
      {"<fastunitmovement>1</fastunitmovement>", [](const Settings& s) { return s.fastUnitMovement; }, 1},
      {"<fastunitmovement>TRUE</fastunitmovement>", [](const Settings& s) { return s.fastUnitMovement; }, 1},
      {"<fastunitmovement>y</fastunitmovement>", [](const Settings& s) { return s.fastUnitMovement; }, 0},
      {"<fastunitmovement>2</fastunitmovement>", [](const Settings& s) { return s.fastUnitMovement; }, 0},
      {"<fastunitmovement></fastunitmovement>", [](const Settings& s) { return s.fastUnitMovement; }, 0},
      {"<screen_description_lp_rank>Yes</screen_description_lp_rank>",
       [](const Settings& s) { return s.screenDescriptions[8]; }, 1},
      {"<notify_friend_combatstatus>0</notify_friend_combatstatus>",
       [](const Settings& s) { return s.friendNotifications[2]; }, 0},
      {"<ignore_playerlist>no</ignore_playerlist>", [](const Settings& s) { return s.ignoreFlags[6]; }, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.body);
    WriteStored("Tester.cfg", std::string("<userconfig>") + test.body + "</userconfig>");
    UserConfig config;
    // Starts the flag at the opposite of what a boolean case expects, so a Load that left it
    // untouched would fail. For "y", expected 0, it starts true and has to be overwritten with
    // false.
    config.GetSettings().fastUnitMovement = test.expected == 0;
    ASSERT_TRUE(config.Load("Tester.cfg"));
    EXPECT_EQ(test.field(config.GetSettings()), test.expected);
  }
  EXPECT_TRUE(Problems().empty());
}

TEST_F(UserConfigLoad, UnreadableFilesChangeNothing) {
  const struct {
    // Holds a std::string because one case contains NUL bytes: it is built with an explicit length
    // of 18, where a plain literal would end at the first NUL.
    std::string text;
    int32_t level;
    const char* line;
  } cases[] = {
      {"<config><timeout>50</timeout><gametype>3</gametype></config>", 3,
       "Configuration file is corrupt: root tag must be <userconfig>"},
      {"", 2, "Game configuration file is empty: default settings loaded"},
      {std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\xFF\xFE", 18), 2,
       "Game configuration file is empty: default settings loaded"},
      {"<userconfig><timeout>50</timeout><gametype>3</gametype>", 2,
       "Game configuration file is empty: default settings loaded"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.line);
    WriteStored("Tester.cfg", test.text);
    // The previous round's config saved itself when it was destroyed and logged that, so the log
    // is emptied before the next Load.
    log_->lines.clear();
    UserConfig config;
    EXPECT_FALSE(config.Load("Tester.cfg"));
    // Before the answer, at most the XML layer's own report of the parse error.
    ASSERT_FALSE(log_->lines.empty());
    EXPECT_EQ(log_->lines.back(), (RecordingLogTarget::Line{test.level, test.line}));
    // Written as i + 1 < size to leave out the last line, which was compared just above, without
    // subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < log_->lines.size(); ++i)
      EXPECT_TRUE(log_->lines[i].text.starts_with("Failed parsing \""));
    // The rejected texts carry a timeout of 50 and a game type of 3; output equal to the default
    // file proves that neither slipped in before the file was refused.
    EXPECT_EQ(config.ToXml(), Fixture("userconfig_default.cfg"));
  }
}

TEST_F(UserConfigLoad, MissingElementsKeepTheirValuesAndUnknownOnesAreSilent) {
  WriteStored("Tester.cfg", "<userconfig><gametype>2</gametype><colour>red</colour><x/></userconfig>");
  UserConfig config;
  // Set by hand before loading. The file has no element for it, so a Load that first went back to
  // defaults or cleared the flags could not pass as keeping values.
  config.GetSettings().ignoreFlags[5] = false;
  ASSERT_TRUE(config.Load("Tester.cfg"));
  EXPECT_FALSE(config.GetSettings().ignoreFlags[5]);
  EXPECT_EQ(config.GetSettings().gameType, 2);
  EXPECT_TRUE(log_->lines.empty());
}

TEST_F(UserConfigLoad, ASecondNicknameKeepsWhatItsFileDoesNotMention) {
  WriteStored("First.cfg", "<userconfig><timeout>50</timeout><gametitle>mine</gametitle></userconfig>");
  WriteStored("Second.cfg", "<userconfig><gametype>2</gametype></userconfig>");
  UserConfig config;
  ASSERT_TRUE(config.Load("First.cfg"));
  // Load lays a file over the current settings without resetting them: 50 and "mine" stay from the
  // first file, the game type comes from the second, and the file name becomes the second one.
  ASSERT_TRUE(config.Load("Second.cfg"));
  EXPECT_EQ(config.GetSettings().timeout, 50);
  EXPECT_EQ(config.GetSettings().gameTitle, "mine");
  EXPECT_EQ(config.GetSettings().gameType, 2);
  EXPECT_EQ(config.GetFileName(), u"Second.cfg");
}

TEST_F(UserConfigLoad, MissingEverywhereIsSilentAndTheWorkingFolderIsTheFallback) {
  // Moves the process to another working folder, so that the fallback lookup finds just what this
  // test puts there.
  test::ScopedWorkingFolder working;
  UserConfig config;
  EXPECT_FALSE(config.Load("Nobody.cfg"));
  EXPECT_TRUE(log_->lines.empty());
  EXPECT_EQ(config.GetFileName(), u"Nobody.cfg");

  std::ofstream(working.Path() / "Bare.cfg", std::ios::binary)
      << "<userconfig><timeout>60</timeout></userconfig>";
  // The storage folder has no Bare.cfg, so the copy in the working folder is read. Saving does not
  // follow that fallback: the result is looked for in the storage folder.
  ASSERT_TRUE(config.Load("Bare.cfg"));
  EXPECT_EQ(config.GetSettings().timeout, 60);
  config.Save();  // into the storage folder
  EXPECT_NE(ReadStored("Bare.cfg").find("<timeout>60</timeout>"), std::string::npos);
}

using UserConfigSave = UserConfigTest;

TEST_F(UserConfigSave, BeforeAnyLoadNothingIsWritten) {
  // Needs an instance on which no Load has set a file name; Save then logs one warning and creates
  // no file.
  UserConfig::Instance().Save();
  EXPECT_EQ(
      log_->lines,
      (std::vector<RecordingLogTarget::Line>{{2, "UserConfig: unable to save data: invalid filename."}}));
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(UserConfigSave, TitlesReadBackAsEscaped) {
  // A control character such as \x01 is dropped, and each byte that is not valid UTF-8 becomes one
  // replacement character, so \xC0\xE9 turns into two. The carriage return must be written in
  // escaped form, since an XML parser turns a bare one into a line feed.
  const struct {
    std::string title;
    std::string read;
  } cases[] = {
      {"a<b&c>d", "a<b&c>d"},
      {"]]>", "]]>"},
      {"tab\there\nline\rend", "tab\there\nline\rend"},
      {"bell\x01", "bell"},
      {"bad \xC0\xE9 bytes", "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes"},
      {"\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x8F", "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x8F"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.read);
    {
      UserConfig config;
      // In the first round there is no file and the call merely sets the name; later rounds load
      // the previous title, which the next line replaces. There is no Save here: leaving the block
      // destroys config, and that writes the file.
      config.Load("Tester.cfg");
      config.GetSettings().gameTitle = test.title;
    }
    UserConfig loaded;
    ASSERT_TRUE(loaded.Load("Tester.cfg"));
    EXPECT_EQ(loaded.GetSettings().gameTitle, test.read);
  }
  EXPECT_TRUE(Problems().empty());
}

TEST_F(UserConfigSave, ALongTextIsWrittenWholeWithAWarning) {
  UserConfig& config = UserConfig::Instance();
  config.Load("Tester.cfg");
  EquipPresetEntry rifle;
  rifle.prototypeId = 50001;
  // 776 entries bring the text to 70170 bytes, 6170 over the 64000 named in the warning. The limit
  // only warns: the file must still be complete, down to its closing tag, and give back the 776
  // entries.
  config.GetEquipFavourites().GetPreset(1, 1)->entries.assign(776, rifle);
  config.Save();
  EXPECT_EQ(Problems(), std::vector<std::string>{"UserConfig: settings text exceeds 64000 bytes: 70170"});
  const std::string written = ReadStored("Tester.cfg");
  EXPECT_EQ(written.size(), 70170u);
  EXPECT_TRUE(written.ends_with("    </equipfavourite>\n\n</userconfig>\n"));
  UserConfig loaded;
  ASSERT_TRUE(loaded.Load("Tester.cfg"));
  EXPECT_EQ(loaded.GetEquipFavourites().GetPreset(1, 1)->entries.size(), 776u);
}

TEST_F(UserConfigSave, ResettingTheSingletonSaves) {
  UserConfig::Instance().Load("Tester.cfg");
  UserConfig::Instance().GetSettings().gameType = 2;
  // Destroys the singleton, whose destruction has to write the changed game type; no Save is
  // called.
  ResetSingletonsForTest();
  EXPECT_NE(ReadStored("Tester.cfg").find("    <gametype>2</gametype> <timeout>120</timeout>"),
            std::string::npos);
}

using UserConfigName = UserConfigTest;

TEST_F(UserConfigName, NamesBecomeFilesInsideTheStorageFolder) {
  // Letters, digits, dot, underscore and hyphen stay; the other bytes used here become a percent
  // sign and two hex digits. "../../x.cfg" turns into the single name "..%2F..%2Fx.cfg", which has
  // no separator left to climb with. The percent sign is encoded too, so "100% sure" cannot be
  // confused with a name that was already encoded.
  const struct {
    std::string name;
    std::string file;
  } cases[] = {
      {"Tester.cfg", "Tester.cfg"},
      {"a_b-c.1.cfg", "a_b-c.1.cfg"},
      {"../../x.cfg", "..%2F..%2Fx.cfg"},
      {"a\\b.cfg", "a%5Cb.cfg"},
      {"C:x.cfg", "C%3Ax.cfg"},
      {"n\nick.cfg", "n%0Aick.cfg"},
      {"\xC0\xE9.cfg", "%C0%E9.cfg"},
      {"100% sure.cfg", "100%25%20sure.cfg"},
      {"...", "..."},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.file);
    EXPECT_EQ(UserConfig::FileNameOf(test.name), test.file);
    UserConfig config;
    EXPECT_FALSE(config.Load(test.name));
    EXPECT_EQ(config.GetFileName(), Utf8ToWide(test.file));
    config.Save();
    EXPECT_TRUE(fs::is_regular_file(folder_ / test.file));
  }
  // Walks HOME as a whole, so a file that landed beside the storage folder or in a subfolder of it
  // is found as well.
  for (const auto& entry : fs::recursive_directory_iterator(home_)) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(entry.path().parent_path(), folder_) << entry.path();
    }
  }
}

TEST_F(UserConfigName, EmptyAndDotNamesAreRefused) {
  UserConfig config;
  // Gives the config a valid name first, to show that a refused one does not replace it. "..." is
  // an ordinary file name and is accepted in the test above.
  config.Load("Tester.cfg");
  for (const std::string name : {"", ".", ".."}) {
    SCOPED_TRACE(name);
    log_->lines.clear();
    EXPECT_FALSE(config.Load(name));
    EXPECT_EQ(log_->lines,
              (std::vector<RecordingLogTarget::Line>{{3, "UserConfig::Load: invalid file name"}}));
    EXPECT_EQ(config.GetFileName(), u"Tester.cfg");
  }
}

using UserConfigKill = UserConfigTest;

// The saver writes two different contents alternately; killed at any moment, it leaves one of them whole.
TEST_F(UserConfigKill, AKilledSaveLeavesOneWholeVersion) {
  std::string versions[2];
  {
    // Lives in its own block: its destruction saves the second version once more, and that must be
    // over before the saver process starts to write the same file.
    UserConfig config;
    config.Load("Killed.cfg");
    for (int32_t variant = 0; variant < 2; ++variant) {
      test::FillSaverContents(config, variant);
      config.Save();
      versions[variant] = ReadStored("Killed.cfg");
    }
  }
  ASSERT_NE(versions[0], versions[1]);
  // A text this long makes a save take longer, giving the kill a better chance to land inside one.
  ASSERT_GT(versions[0].size(), 55000u);
  const fs::path output = home_ / "saver.out";
  for (uint32_t round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    platform::ChildProcess saver = platform::ChildProcess::Spawn(
        {QLX_USERCFG_SAVER, folder_.string() + "/", "Killed.cfg"}, {}, output.string());
    ASSERT_TRUE(saver.Started());
    // Until it saves (bounded), then a short while of saving before the kill.
    for (int32_t wait = 0; wait < 20000 && test::ReadFileText(output).empty(); ++wait) {
      // Sleeps 1 ms up to 20000 times, so a saver that prints nothing holds the test for some
      // twenty seconds and then fails the check below.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(test::ReadFileText(output), "saving\n");
    // The deadline grows from 1 ms in round 0 to 34 ms in round 11, so the kill falls at different
    // points of the saver's loop. TimedOut confirms that the saver was still running and had not
    // ended by itself.
    const platform::ProcessExit exit = saver.Wait(1 + round * 3);
    EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::TimedOut);
    const std::string text = ReadStored("Killed.cfg");
    EXPECT_TRUE(text == versions[0] || text == versions[1]) << text.size();
    UserConfig check;
    EXPECT_TRUE(check.Load("Killed.cfg"));
    // Loading and writing out again must give the same bytes. The destructor of check then stores
    // that same text, so the next round starts from a whole version.
    EXPECT_EQ(check.ToXml(), text);
  }
}

}  // namespace
}  // namespace qlx
