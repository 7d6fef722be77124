/*
 * Runs the manager on the real SDL_mixer with real sound files, to check what a fake cannot show:
 * ends reported from the mixer's own thread, music positions and reopening the device. Because
 * playback takes real time, the tests wait with SDL_Delay() or poll through RunUntil(), and
 * compare times with some slack. The polling also does work, since update() is what applies
 * reported ends and moves playlists on.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/Singleton.h"
#include "engine/core/sound/SoundManager.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "platform/Environment.h"
#include "tests/support/DummyAudio.h"
#include "tests/support/RecordingLogTarget.h"

namespace {

using namespace qlx;
using namespace qlx::test;

constexpr int32_t kMusic = SoundManager::music_channel();

// The real SDL_mixer on SDL's dummy driver, which plays in real time and calls the hooks on its own thread.
class SoundMixer : public testing::Test {
 protected:
  // The driver has to be chosen and the log attached before the first Manager() call, which builds
  // the manager and opens the device.
  void SetUp() override {
    UseDummyAudioDriver();
    log = AttachRecordingLog();
    Manager().load_profiles("/sound/preload.xml");
    Manager().set_group_volume(1.0f, 0);
    Manager().set_group_volume(1.0f, 1);
  }
  // Closes the device after each test, so the next one builds a manager of its own.
  void TearDown() override { SoundManager::Destroy(); }

  SoundManager& Manager() { return SoundManager::Instance(); }

  // Runs scheduler passes until done answers true or 5 s have passed; answers done's last answer.
  bool RunUntil(const std::function<bool()>& done) {
    const uint64_t end = SDL_GetTicks64() + 5000;
    while (SDL_GetTicks64() < end) {
      Manager().update();
      if (done()) return true;
      SDL_Delay(5);
    }
    // Asks once more, as the condition may have come true during the last delay.
    return done();
  }

  std::shared_ptr<RecordingLogTarget> log;
};

TEST_F(SoundMixer, AClickPlaysAndItsChannelIsFreedWhenItEnds) {
  SoundProfile* click = Manager().find_sound("/sound/mouseclick.ogg");
  const int32_t channel = Manager().play_instance(click, 0);
  ASSERT_GE(channel, 0) << SDL_GetError();
  EXPECT_EQ(click->channels.count(channel), 1u);
  // The end is reported on the mixer's thread, and the channel set changes only once a pass has
  // applied it. Waiting without update() would run into the timeout.
  EXPECT_TRUE(RunUntil([&] { return click->channels.empty(); }));
  EXPECT_FALSE(Manager().is_playing(channel));
}

TEST_F(SoundMixer, AStoppedStreamResumesWhereItStood) {
  SoundProfile* menu = Manager().find_sound("/sound/music/menu_1.ogg");
  ASSERT_EQ(Manager().play_instance(menu, 0), kMusic);
  ASSERT_TRUE(Manager().is_playing(kMusic));
  SDL_Delay(1000);
  Manager().stop(kMusic, 0);
  Manager().update();
  EXPECT_TRUE(menu->channels.empty());
  // About 1 s was played; the low bound leaves room for a slow start of the audio.
  EXPECT_GT(menu->position, 0.5f);
  // Copied, so the comparison does not depend on what the restart does to the field.
  const float stood = menu->position;

  ASSERT_EQ(Manager().play_instance(menu, 0), kMusic);
  // Seeking in an ogg stream may land slightly off, hence the 0.01 s.
  EXPECT_GE(Mix_GetMusicPosition(menu->music), stood - 0.01);
  EXPECT_TRUE(Manager().is_playing(kMusic));
}

TEST_F(SoundMixer, APlaylistPlaysItsEntriesInOrder) {
  const std::string path = platform::GetEnv("HOME").value_or("/tmp") + "/pair.xml";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(path) << "<playlist><random>0</random><sound>/sound/mouseclick.ogg</sound>"
                         "<silence>300</silence><sound>/sound/door_open_1.ogg</sound></playlist>";
  const IntrusivePtr<qlx::SoundPlaylist> playlist = Manager().load_playlist(path);
  ASSERT_TRUE(playlist);
  ASSERT_TRUE(Manager().play(path));

  std::vector<std::string> heard;
  int32_t last = -2;
  uint64_t silence_began = 0;
  uint64_t silence_ended = 0;
  // Notes an entry when the playlist's channel changes. Two sounds in a row on one channel would
  // look like one, but here the silence separates them.
  const auto note = [&] {
    const int32_t channel = playlist->channel();
    if (channel == last) return;
    if (last == qlx::SoundPlaylist::kSilenceChannel) silence_ended = SDL_GetTicks64();
    last = channel;
    if (channel == qlx::SoundPlaylist::kSilenceChannel) {
      heard.push_back("silence");
      silence_began = SDL_GetTicks64();
    } else if (const SoundProfile* owner = Manager().find_sound_by_channel(channel)) {
      heard.push_back(owner->name);
    }
  };
  // Catches the first entry before a pass can move the list on.
  note();
  RunUntil([&] {
    note();
    return heard.size() >= 3;
  });
  EXPECT_EQ(heard, (std::vector<std::string>{"/sound/mouseclick.ogg", "silence", "/sound/door_open_1.ogg"}));
  // The start of the silence is noticed up to a pass late, which makes the measured time a little
  // shorter than 300 ms.
  EXPECT_GE(silence_ended - silence_began, 290u);
}

TEST_F(SoundMixer, DestroyingWhileSoundsPlayIsCleanAndTheDeviceOpensAgain) {
  ASSERT_GE(Manager().play_instance(Manager().find_sound("/sound/mouseclick.ogg"), 0), 0);
  // The 200 ms fade-in is still running when the manager is destroyed.
  ASSERT_EQ(Manager().play_instance(Manager().find_sound("/sound/music/menu_1.ogg"), 200), kMusic);
  Manager().play("/sound/menumusic.xml");
  SoundManager::Destroy();

  ResetSingletonsForTest();
  log = AttachRecordingLog();
  Manager().load_profiles("/sound/preload.xml");
  for (const auto& line : log->lines) EXPECT_NE(line.level, 3) << line.text;
  // The manager carries on when the device fails to open, so a real channel is the proof that it
  // opened again.
  EXPECT_GE(Manager().play_instance(Manager().find_sound("/sound/mouseclick.ogg"), 0), 0);
}

TEST_F(SoundMixer, MissingOrBrokenSoundFilesFailWithALine) {
  const std::string home = platform::GetEnv("HOME").value_or("/tmp");
  std::ofstream(home + "/notogg.ogg") << "this is not a sound";
  const std::string profiles = home + "/bad.xml";
  std::ofstream(profiles) << "<s><sound>" << home << "/notogg.ogg</sound><stream>" << home
                          << "/notogg.ogg</stream><sound>" << home << "/missing.ogg</sound></s>";
  // Loading profiles does not open the sound files; the failures come with the first play.
  Manager().load_profiles(profiles);
  log->lines.clear();
  // True means that the name was found, not that the sound started.
  EXPECT_TRUE(Manager().play(home + "/notogg.ogg"));
  EXPECT_TRUE(Manager().play(home + "/missing.ogg"));
  std::vector<std::string> errors;
  for (const auto& line : log->lines) {
    if (line.level == 3) errors.push_back(line.text);
  }
  ASSERT_EQ(errors.size(), 2u);
  for (const std::string& error : errors) {
    // rfind() at position 0 tests the prefix. The rest of the line is the library's own error
    // text.
    EXPECT_EQ(error.rfind("SoundManager::play_instance: failed ", 0), 0u) << error;
  }
}

}  // namespace
