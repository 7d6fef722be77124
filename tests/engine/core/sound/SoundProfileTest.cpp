/*
 * Loads sound profile XML into the manager supplied by the fixture and checks which sounds and
 * playlists come out. A test usually writes or assembles XML, passes it to the manager, then finds
 * entries by their source path and compares fields. Lines(2) and Lines(3) give back logged
 * messages, and the recording mixer lists the audio calls made, so a test can also show that
 * something was not done. Profiles pile up in the manager within a test, which is why generated
 * sources need distinct names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/window/QlxEngine.h"
#include "tests/engine/core/sound/SoundFixture.h"
#include "tests/support/ScopedWorkingFolder.h"
#include "tools/mkpaq/PackWriter.h"

namespace {

using namespace qlx;
using namespace qlx::test;

using SoundProfileTest = SoundFixture;

// The size check and the lookup for each row together pin the whole set: an extra sound in the XML
// breaks the count, a missing or renamed one breaks its lookup. Adding a sound or a playlist to
// the preload file therefore means changing this test too.
TEST_F(SoundProfileTest, SamplePreloadRegistersEverySoundAndPlaylist) {
  Manager().load_profiles("/sound/preload.xml");

  // Holds the fields that can differ between rows. Volume is left out because it is expected to be
  // 1 for each sound, and the loop checks that directly.
  struct Expected {
    const char* name;
    bool stream;
    int32_t group, stack, holddelay;
    float duration;
  };
  // Among the plain sounds only mouseover departs from the zeros, with stack 1 and holddelay 200.
  // The three music rows are streams in group 1 with a duration of 4 seconds.
  const std::vector<Expected> expected = {
      {"/sound/mouseclick.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/mouseover.ogg", false, 0, 1, 200, 0.0f},
      {"/sound/door_open_1.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/door_open_2.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/door_open_3.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/player_enter_game.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/message_system.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/message_private.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/counter.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/exchange_complete.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/exchange_failed.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/tabsheet_changed.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/counter2.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/game_win.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/game_lose.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/enter_combat.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/stuffget.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/stuffput.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/stuffdropped.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/step_1.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/step_2.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/unit_eliminated.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/invite.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/beep.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/combatstarted.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/startround.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/lookedenemy.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/lookedcontainer.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/open_inventory.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/bonus3.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/ambient/wind.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/ambient/birds.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/bird_parrot.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/bird_raven.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/bird_gull.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/bird_eagle.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/bird_cricket.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/bird_owl.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/leave.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/arfa.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/switchweapon.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/usearmor.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/useweapon.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/upgradestuff.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/bonus2.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/bonus4.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/damage_poison.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/damage_critical.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/damage_shock.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/damage_blind.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/trap_placed.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/medikit_1.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/weaponbroken.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/bonus1.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/sm/slotmachine-start.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/sm/slotmachine-spin.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/sm/slotmachine-stop.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/sm/slotmachine-lost.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/sm/slotmachine-draw.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/sm/slotmachine-win.ogg", false, 0, 0, 0, 0.0f},
      {"/sound/music/menu_1.ogg", true, 1, 0, 0, 4.0f},
      {"/sound/music/menu_2.ogg", true, 1, 0, 0, 4.0f},
      {"/sound/music/combat_1.ogg", true, 1, 0, 0, 4.0f},
  };
  // This does not stop the test on a mismatch, so the loop still runs and its trace names the
  // sound that is missing.
  EXPECT_EQ(Manager().sounds().size(), expected.size());
  for (const Expected& sound : expected) {
    SCOPED_TRACE(sound.name);
    const SoundProfile* profile = Manager().find_sound(sound.name);
    // A null profile has to end the test here, because the following lines dereference it.
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->stream, sound.stream);
    EXPECT_EQ(profile->group, sound.group);
    EXPECT_EQ(profile->stack, sound.stack);
    EXPECT_EQ(profile->holddelay, sound.holddelay);
    EXPECT_FLOAT_EQ(profile->duration, sound.duration);
    EXPECT_FLOAT_EQ(profile->volume, 1.0f);
    EXPECT_EQ(profile->music, nullptr);  // no audio data is read while loading
    EXPECT_EQ(profile->chunk, nullptr);
  }

  // Five of the twelve playlists are opened below. They cover ordered play, random play, play
  // once, and both group 1 and group 0.
  ASSERT_EQ(Manager().playlists().size(), 12u);
  const auto menu = Manager().find_playlist("/sound/menumusic.xml");
  ASSERT_TRUE(menu);
  EXPECT_FALSE(menu->random());
  EXPECT_EQ(menu->group(), 1);
  // The size is asserted before the entries are indexed. The middle entry names no sound and
  // carries only a length of 2 seconds, so a playlist entry can be either a sound or a timed gap.
  ASSERT_EQ(menu->entries().size(), 3u);
  EXPECT_EQ(menu->entries()[0].sound, "/sound/music/menu_1.ogg");
  EXPECT_EQ(menu->entries()[1].sound, "");
  EXPECT_FLOAT_EQ(menu->entries()[1].seconds, 2.0f);
  EXPECT_EQ(menu->entries()[2].sound, "/sound/music/menu_2.ogg");

  const auto combat = Manager().find_playlist("/sound/combatmusic.xml");
  ASSERT_TRUE(combat);
  EXPECT_TRUE(combat->random());
  EXPECT_EQ(combat->group(), 1);
  EXPECT_EQ(combat->entries().size(), 2u);

  const auto doors = Manager().find_playlist("/sound/group_door_open.xml");
  ASSERT_TRUE(doors);
  EXPECT_TRUE(doors->playonce());
  EXPECT_EQ(doors->group(), 0);
  EXPECT_EQ(doors->entries().size(), 3u);

  const auto closing = Manager().find_playlist("/sound/group_door_close.xml");
  ASSERT_TRUE(closing);
  EXPECT_TRUE(closing->playonce());
  EXPECT_EQ(closing->entries().size(), 2u);

  const auto steps = Manager().find_playlist("/sound/group_step.xml");
  ASSERT_TRUE(steps);
  EXPECT_TRUE(steps->playonce());
  EXPECT_EQ(steps->entries().size(), 2u);

  // The sample data must load without a message on either level, and no mixer call beginning with
  // Load may have been made. Audio is thus left for later than registration.
  EXPECT_TRUE(Lines(2).empty());
  EXPECT_TRUE(Lines(3).empty());
  EXPECT_TRUE(mixer->CallsStartingWith("Load").empty());
}

// Puts one text into four fields at once to show that integers and durations are read by different
// rules. A duration may be minutes and seconds: "3:25" is 3 * 60 + 25 = 205 seconds, while "45"
// without a colon is plain seconds. Text that is no number gives 0.
TEST_F(SoundProfileTest, NumbersAndDurationsFromText) {
  struct Case {
    const char* text;
    int32_t integer;  // as group, stack and holddelay
    float duration;   // seconds
  };
  const int32_t max = std::numeric_limits<int32_t>::max();
  const int32_t min = std::numeric_limits<int32_t>::min();
  // 99999999999 does not fit 32 bits and is held at the limit instead of wrapping round. In the
  // last row the minutes are held at that limit first and only then multiplied by 60, with the 99
  // seconds added. The expected value is worked out in double because the product would overflow
  // an int32_t.
  const std::vector<Case> cases = {
      {"3:25", 3, 205.0f},
      {"45", 45, 45.0f},
      {"0:04", 0, 4.0f},
      {"abc", 0, 0.0f},
      {"-5", -5, -5.0f},
      {"99999999999", max, static_cast<float>(max)},
      {"-99999999999", min, static_cast<float>(min)},
      {"99999999999:99", max, static_cast<float>(99.0 + 60.0 * max)},
  };
  std::string body;
  // The index makes each source unique, /s0, /s1 and so on. With a repeated source the later
  // elements would be refused as already preloaded and their values never seen.
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string value = cases[i].text;
    body += "<stream><source>/s" + std::to_string(i) + "</source><group>" + value + "</group><stack>" +
            value + "</stack><holddelay>" + value + "</holddelay><duration>" + value + "</duration></stream>";
  }
  LoadProfiles(body);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].text);
    const SoundProfile* profile = Manager().find_sound("/s" + std::to_string(i));
    ASSERT_NE(profile, nullptr);
    // Texts with a colon are compared as durations only.
    if (std::string(cases[i].text).find(':') == std::string::npos) {
      EXPECT_EQ(profile->group, cases[i].integer);
      EXPECT_EQ(profile->stack, cases[i].integer);
      EXPECT_EQ(profile->holddelay, cases[i].integer);
    }
    EXPECT_FLOAT_EQ(profile->duration, cases[i].duration);
  }
}

// The parsed volume is observed where it takes effect, in the number handed to the mixer, whose
// scale runs from 0 to 128. So 0.5 becomes 0.5 * 128 = 64, 7 is cut to 128 and -5 is raised to 0.
// 1e999 is too large for a double and ends at the top, while "nan" and "abc" end at 0.
TEST_F(SoundProfileTest, VolumeFromText) {
  struct Case {
    const char* text;
    int32_t mixer_volume;  // at group volume 1
  };
  const std::vector<Case> cases = {
      {"0.5", 64}, {"abc", 0}, {"-5", 0}, {"1e999", 128}, {"nan", 0}, {"7", 128},
  };
  std::string body;
  for (size_t i = 0; i < cases.size(); ++i) {
    body +=
        "<sound><source>/v" + std::to_string(i) + "</source><volume>" + cases[i].text + "</volume></sound>";
  }
  LoadProfiles(body);
  // With the group volume at 1, the number reaching the mixer depends on the sound's own volume
  // alone.
  Manager().set_group_volume(1.0f, 0);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].text);
    SoundProfile* profile = Manager().find_sound("/v" + std::to_string(i));
    ASSERT_NE(profile, nullptr);
    // Calls from the previous case must go, since the comparison below expects a list with exactly
    // one entry.
    mixer->ClearCalls();
    // A sound whose volume came out as 0 must still start, so the result may not be negative for
    // those rows either.
    EXPECT_GE(Manager().play_instance(profile, 0), 0);
    // Comparing the whole list also proves that the volume is set just once per play. The source
    // /v0 appears as data/v0 because sources are resolved below the data folder.
    EXPECT_EQ(mixer->CallsStartingWith("VolumeChunk"),
              std::vector<std::string>{"VolumeChunk data/v" + std::to_string(i) + " " +
                                       std::to_string(cases[i].mixer_volume)});
  }
}

// Shows that one bad element does not end the load. An element without a source and a second
// /a.ogg are dropped, the stream without a duration is reported yet still registered, and the
// unknown tag x is passed over. The last element, /b.ogg, proves that parsing got to the end,
// which leaves three sounds: a, s and b.
TEST_F(SoundProfileTest, FaultyElementsAreReportedAndSkipped) {
  const std::string path = LoadProfiles(
      "<sound><stack>1</stack></sound>"
      "<sound>/a.ogg</sound>"
      "<sound><source>/a.ogg</source><stack>2</stack></sound>"
      "<stream>/s.ogg</stream>"
      "<x/>"
      "<sound>/b.ogg</sound>");

  // Messages are expected in document order, and the unknown tag is absent here because it is
  // logged on the other level.
  EXPECT_EQ(Lines(2), (std::vector<std::string>{
                          "SoundManager::ParseSound: Sound path is not specified.",
                          "SoundManager::ParseSound: Sound already preloaded: /a.ogg",
                          "SoundManager::ParseSound: stream duration missed: /s.ogg",
                      }));
  EXPECT_EQ(Lines(3), std::vector<std::string>{"SoundManager::load_profiles: Invalid tag: x in " + path});
  ASSERT_NE(Manager().find_sound("/a.ogg"), nullptr);
  EXPECT_EQ(Manager().find_sound("/a.ogg")->stack, 0);  // the first registration stays
  ASSERT_NE(Manager().find_sound("/s.ogg"), nullptr);
  EXPECT_TRUE(Manager().find_sound("/s.ogg")->stream);
  EXPECT_NE(Manager().find_sound("/b.ogg"), nullptr);
  EXPECT_EQ(Manager().sounds().size(), 3u);
}

// Two file names are used so that the second load reads a separate file and adds to the first
// instead of replacing it.
TEST_F(SoundProfileTest, ProfilesAccumulateOverFiles) {
  LoadProfiles("<sound>/a.ogg</sound>", "one.xml");
  LoadProfiles("<sound>/b.ogg</sound>", "two.xml");
  EXPECT_EQ(Manager().sounds().size(), 2u);
}

TEST_F(SoundProfileTest, UnreadableFilesLoadNothing) {
  // In broken.xml the root is never closed, so even its well-formed sound must not be registered.
  // The garbage text starts with a zero byte and needs the explicit length 7, as a plain C string
  // would end at once and give an empty file.
  const std::vector<std::string> files = {
      WriteFile("broken.xml", "<sounds><sound>/a.ogg</sound>"),
      WriteFile("garbage.xml", std::string("\0\xff\xfe<<>>", 7)),
      WriteFile("empty.xml", ""),
      platform::GetEnv("HOME").value_or("/tmp") + "/missing.xml",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    Manager().load_profiles(file);
    EXPECT_TRUE(Manager().sounds().empty());
    EXPECT_TRUE(Manager().playlists().empty());
  }
}

// Only the child elements matter to the loader, not the name of the element around them.
TEST_F(SoundProfileTest, AnyRootNameIsAccepted) {
  WriteFile("other.xml", "<whatever><sound>/a.ogg</sound></whatever>");
  Manager().load_profiles(platform::GetEnv("HOME").value_or("/tmp") + "/other.xml");
  EXPECT_NE(Manager().find_sound("/a.ogg"), nullptr);
}

TEST_F(SoundProfileTest, ProfilesAndPlaylistsComeThroughTheResourceLookup) {
  ScopedWorkingFolder folder;
  std::filesystem::create_directories("data/package");
  // Names inside the pack carry the data/ prefix, while callers ask for /sound/preload.xml without
  // it. The playlist named in the preload must be found by the same lookup, so it is packed as
  // well.
  ASSERT_TRUE(
      tools::WritePack("data/package/sound.paq",
                       {{"data/sound/preload.xml",
                         "<sounds><sound>/sound/a.ogg</sound><playlist>/sound/list.xml</playlist></sounds>"},
                        {"data/sound/list.xml", "<playlist><sound>/sound/a.ogg</sound></playlist>"}}));
  // The pack has to be attached before the load below, or neither file would be found.
  ASSERT_TRUE(QlxEngine::Instance(true)->Resource_AttachPack("data/package/sound.paq", ""));

  // Only the pack holds these files.
  Manager().load_profiles("/sound/preload.xml");
  EXPECT_NE(Manager().find_sound("/sound/a.ogg"), nullptr);
  const IntrusivePtr<SoundPlaylist> playlist = Manager().find_playlist("/sound/list.xml");
  ASSERT_TRUE(playlist);
  ASSERT_EQ(playlist->entries().size(), 1u);
  EXPECT_EQ(playlist->entries()[0].sound, "/sound/a.ogg");

  // Resource names are looked up in lower case.
  std::filesystem::create_directories("data/sound");
  // Each temporary stream closes at the end of its statement, so both files are complete on disk
  // before they are loaded.
  std::ofstream("data/sound/mixed.xml") << "<sounds><sound>/sound/b.ogg</sound></sounds>";
  std::ofstream("data/sound/upper.xml") << "<playlist><sound>/sound/b.ogg</sound></playlist>";
  Manager().load_profiles("/Sound/Mixed.XML");
  EXPECT_NE(Manager().find_sound("/sound/b.ogg"), nullptr);
  EXPECT_TRUE(Manager().load_playlist("/SOUND/Upper.xml"));
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Lines(3).empty()) << Lines(3).front();
}

}  // namespace
