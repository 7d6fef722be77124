/*
 * Checks the manager's rules for starting, refusing, resuming and stopping sounds by comparing the
 * calls that reach a fake mixer. The setup tests install the fake themselves and watch the manager
 * being built and destroyed, while the others share a fixture with loaded profiles and two audible
 * groups. Samples get a mixer channel each, and streams share one music slot, where a new stream
 * takes over at once or waits for a running fade-out. Many tests clear the recorded calls just
 * before the step they look at, so the order of ClearCalls() and that step matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/core/xml/XMLElement.h"
#include "tests/engine/core/sound/SoundFixture.h"

namespace {

using namespace qlx;
using namespace qlx::test;

constexpr int32_t kMusic = qlx::SoundManager::music_channel();

// The suite gets the name SoundManager through an alias after this class, which hides the real
// class in the tests below. They therefore write qlx::SoundManager when they mean the class.
class SoundManagerFixture : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    // over.ogg carries both limits, one instance at a time and 200 ms between starts. loose.ogg is
    // the stream without a duration, which decides whether it can resume.
    LoadProfiles(
        "<sound>/click.ogg</sound>"
        "<sound><source>/over.ogg</source><stack>1</stack><holddelay>200</holddelay></sound>"
        "<stream><source>/a.ogg</source><group>1</group><duration>3:20</duration></stream>"
        "<stream><source>/b.ogg</source><group>1</group><duration>3:20</duration></stream>"
        "<stream><source>/loose.ogg</source><group>1</group></stream>");
    // A group whose volume was never set plays at 0, so both groups are raised here.
    Manager().set_group_volume(1.0f, 0);
    Manager().set_group_volume(1.0f, 1);
    // Loading and setting volumes may leave lines and calls behind, and several tests compare the
    // complete lists.
    log->lines.clear();
    mixer->ClearCalls();
  }

  // Dereferences the lookup without a check, so the name must be one of the loaded profiles.
  SoundProfile& Sound(const std::string& name) { return *Manager().find_sound(name); }
  // Goes past play(), which answers just true or false, to get the channel: a mixer channel,
  // kMusic for a stream, or -1 when the start is refused.
  int32_t Play(const std::string& name, int32_t fade = 0) {
    return Manager().play_instance(&Sound(name), fade);
  }
};

using SoundManager = SoundManagerFixture;

TEST(SoundManagerSetup, OpensTheDeviceAndRegistersHooksAndTask) {
  auto mixer = InstallFakeMixer();
  auto log = AttachRecordingLog();
  const int32_t tasks = Core::Instance().GetTaskManager().GetTaskCount();
  // The first Instance() call builds the manager, so the fake mixer and the log have to be in
  // place before it.
  qlx::SoundManager::Instance();
  EXPECT_EQ(mixer->Calls(), (std::vector<std::string>{"OpenAudio 44100 32784 2 2048", "Init 16",
                                                      "AllocateChannels 16", "SetHooks"}));
  EXPECT_TRUE(log->HasLine("SoundManager::SoundManager"));
  EXPECT_EQ(Core::Instance().GetTaskManager().GetTaskCount(), tasks + 1);
}

TEST(SoundManagerSetup, TheManagerIsTheRegisteredPlayerUntilItIsDestroyed) {
  auto mixer = InstallFakeMixer();
  qlx::SoundManager& manager = qlx::SoundManager::Instance();
  EXPECT_EQ(&SoundPlayerRegistry::Get(), &manager);
  qlx::SoundManager::Destroy();
  // Drops the calls made by building and destroying, so the last check sees just what the player
  // below causes.
  mixer->ClearCalls();
  // The registry still answers a player after the manager is gone. That player refuses to play and
  // reaches no mixer.
  SoundPlayer& player = SoundPlayerRegistry::Get();
  EXPECT_FALSE(player.play("/click.ogg"));
  player.set_group_volume(1.0f, qlx::SoundManager::kSoundGroup);
  EXPECT_EQ(qlx::SoundManager::Peek(), nullptr) << "nothing made the manager again";
  EXPECT_TRUE(mixer->Calls().empty());
}

TEST(SoundManagerSetup, DeviceFailuresAreLoggedAndTheManagerCarriesOn) {
  auto mixer = InstallFakeMixer();
  mixer->SetOpenResult(-1);
  // Mix_Init answers the set of formats it could load, so 0 means that ogg support is absent.
  mixer->SetInitResult(0);
  auto log = AttachRecordingLog();
  qlx::SoundManager::Instance();
  EXPECT_TRUE(log->HasLine("Mix_OpenAudio Error: fake mixer error"));
  EXPECT_TRUE(log->HasLine("Mix_Init: Failed to init required ogg support: fake mixer error"));
  EXPECT_EQ(mixer->CallsStartingWith("SetHooks").size(), 1u);
}

TEST(SoundManagerSetup, DestructionStopsEverythingBeforeFreeingAndClosesTheDevice) {
  auto mixer = InstallFakeMixer();
  auto log = AttachRecordingLog();
  qlx::SoundManager& manager = qlx::SoundManager::Instance();
  manager.ParseSound(*MakeIntrusive<XMLElement>(), false);  // no path: ignored
  const std::string home = platform::GetEnv("HOME").value_or("/tmp");
  { std::ofstream(home + "/p.xml") << "<s><sound>/c.ogg</sound><stream>/m.ogg</stream></s>"; }
  manager.load_profiles(home + "/p.xml");
  // Playing loads the files, which gives the destructor one chunk and one music handle to free.
  manager.play("/c.ogg");
  manager.play("/m.ogg");
  mixer->ClearCalls();
  qlx::SoundManager::Destroy();
  std::vector<std::string> calls = mixer->Calls();
  // The size must be right before the sort, which reaches into the list by fixed offsets.
  ASSERT_EQ(calls.size(), 7u);
  std::sort(calls.begin() + 3, calls.begin() + 5);  // the profiles go in any order
  // The hooks go first, since halting makes the mixer report ends. Handles are freed after both
  // halts and before the device closes.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"ClearHooks", "HaltChannel -1", "HaltMusic", "FreeChunk data/c.ogg",
                                      "FreeMusic data/m.ogg", "Quit", "CloseAudio"}));
  EXPECT_EQ(log->lines.back().text, "SoundManager::~SoundManager");
  EXPECT_FALSE(mixer->HooksSet());
  EXPECT_EQ(mixer->LiveHandles(), 0);
}

TEST_F(SoundManager, TheTaskUpdatesTheManagerOnEveryPass) {
  Play("/a.ogg");
  // Started on the mixer itself, so that b finds a fading stream and has to wait. Only the pass
  // through the task manager can start it, as the test does not call update().
  mixer->FadeOutMusic(1000);
  Play("/b.ogg");
  EXPECT_TRUE(mixer->CallsStartingWith("PlayMusic data/b.ogg").empty());
  mixer->FinishMusic();
  Core::Instance().GetTaskManager().Run();
  EXPECT_EQ(mixer->CallsStartingWith("PlayMusic data/b.ogg").size(), 1u);
}

TEST_F(SoundManager, AGroupNeverSetPlaysAtVolumeZero) {
  LoadProfiles("<sound><source>/g7.ogg</source><group>7</group></sound>", "g7.xml");
  Manager().play("/g7.ogg");
  // The sample is still loaded and gets its level; it is silent, not refused.
  EXPECT_EQ(mixer->CallsStartingWith("VolumeChunk"), std::vector<std::string>{"VolumeChunk data/g7.ogg 0"});
  EXPECT_FLOAT_EQ(Manager().group_volume(7), 0.0f);
}

TEST_F(SoundManager, StackLimitsInstancesThatPlayAtOnce) {
  ASSERT_EQ(Play("/over.ogg"), 0);
  // Moves past the 200 ms hold delay, so the refusal that follows can come from the stack alone.
  Advance(1000);
  EXPECT_EQ(Play("/over.ogg"), -1);
  mixer->FinishChannel(0);
  EXPECT_EQ(Play("/over.ogg"), 0);
  // Without a stack every start gets its own channel.
  EXPECT_EQ(Play("/click.ogg"), 1);
  EXPECT_EQ(Play("/click.ogg"), 2);
  EXPECT_EQ(Sound("/click.ogg").channels, (std::set<int32_t>{1, 2}));
}

TEST_F(SoundManager, HoldDelayRefusesEarlyStarts) {
  ASSERT_EQ(Play("/over.ogg"), 0);
  // Frees the one stack place, so a refusal below can come from the hold delay alone.
  mixer->FinishChannel(0);
  struct Step {
    uint64_t advance;
    bool starts;
  };
  // 199 ms is too early and 199 + 1 = 200 ms is enough. The refused try in between does not start
  // the delay again.
  for (const Step& step : {Step{199, false}, Step{1, true}}) {
    Advance(step.advance);
    EXPECT_EQ(Play("/over.ogg") >= 0, step.starts) << "after " << step.advance;
  }
  EXPECT_TRUE(Lines(3).empty());  // a refused start is silent
}

TEST_F(SoundManager, PlayFindsSoundsFirstThenPlaylists) {
  // One name is registered both as a sound and as a playlist.
  const std::string both = WriteFile("both.xml", "<playlist><sound>/click.ogg</sound></playlist>");
  LoadProfiles("<sound>" + both + "</sound><playlist>" + both + "</playlist>", "both-profile.xml");
  ASSERT_TRUE(Manager().find_playlist(both));
  mixer->ClearCalls();

  EXPECT_TRUE(Manager().play(both));
  EXPECT_EQ(mixer->CallsStartingWith("LoadChunk").size(), 1u);
  // Playing the list would also have loaded one chunk, click.ogg, so the idle channel is what
  // tells the two routes apart.
  EXPECT_EQ(Manager().find_playlist(both)->channel(), -1);
}

TEST_F(SoundManager, PlayOfUnknownOrEmptyNames) {
  // An empty name fails without a line, while an unknown one is logged.
  EXPECT_FALSE(Manager().play(""));
  EXPECT_TRUE(log->lines.empty());
  EXPECT_FALSE(Manager().play("/nope.ogg"));
  EXPECT_EQ(Lines(3), std::vector<std::string>{"SoundManager::play: not found or not preloaded: /nope.ogg"});
  EXPECT_TRUE(Manager().play("/click.ogg"));
}

TEST_F(SoundManager, ANewStreamWaitsForTheFadingOneAndStartsWithItsOwnFade) {
  Play("/a.ogg");
  Manager().stop(kMusic, 1000);
  // The answer is kMusic although the stream is merely pending; nothing reaches the mixer until
  // the old fade has ended.
  EXPECT_EQ(Play("/b.ogg", 500), kMusic);
  EXPECT_EQ(Manager().pending_music(), &Sound("/b.ogg"));
  Manager().update();
  EXPECT_TRUE(mixer->CallsStartingWith("FadeInMusic").empty());

  mixer->FinishMusic();  // the fade ended
  Manager().update();
  EXPECT_EQ(mixer->CallsStartingWith("FadeInMusic"),
            std::vector<std::string>{"FadeInMusic data/b.ogg 500 at 0.000"});
  EXPECT_EQ(Manager().pending_music(), nullptr);
  EXPECT_EQ(Manager().find_sound_by_channel(kMusic), &Sound("/b.ogg"));
}

TEST_F(SoundManager, TheFadingStreamRequestedAgainRestartsAtOnceFromItsPosition) {
  Play("/a.ogg");
  Advance(10000);
  Manager().stop(kMusic, 1000);
  mixer->ClearCalls();
  // The stream does not wait for its own fade-out. No time passes after the stop, so it resumes at
  // exactly 10 s.
  EXPECT_EQ(Play("/a.ogg"), kMusic);
  EXPECT_EQ(mixer->CallsStartingWith("PlayMusic"),
            std::vector<std::string>{"PlayMusic data/a.ogg at 10.000"});
  EXPECT_EQ(Manager().pending_music(), nullptr);
}

TEST_F(SoundManager, InterruptedStreamsResumeUnlessNearTheirEnd) {
  struct Case {
    const char* sound;
    uint64_t played_ms;
    const char* resumes_at;
  };
  // a.ogg lasts 200 s: with 3 s left it resumes, with 1 s left it begins again. loose.ogg has no
  // duration and begins again too.
  const std::vector<Case> cases = {
      {"/a.ogg", 75000, "75.000"},
      {"/a.ogg", 197000, "197.000"},
      {"/a.ogg", 199000, "0.000"},
      {"/loose.ogg", 5000, "0.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sound) + " after " + std::to_string(c.played_ms));
    // The same stream serves several cases, and a kept position would add to the next one.
    Sound(c.sound).position = 0.0f;
    Play(c.sound);
    Advance(c.played_ms);
    Manager().stop(kMusic, 0);  // the mixer reports the halt through its hook
    Manager().update();
    // The position is recorded even where the next start ignores it; the choice is made at the
    // start.
    EXPECT_NEAR(Sound(c.sound).position, c.played_ms / 1000.0, 0.001);
    EXPECT_TRUE(Sound(c.sound).channels.empty());
    mixer->ClearCalls();
    Play(c.sound);
    EXPECT_EQ(mixer->CallsStartingWith("PlayMusic"),
              std::vector<std::string>{"PlayMusic data" + std::string(c.sound) + " at " + c.resumes_at});
    Manager().stop(kMusic, 0);
    Manager().update();
  }
}

TEST_F(SoundManager, ANewStreamTakesTheSlotAndRecordsWhereTheOldOneStood) {
  Play("/a.ogg");
  Advance(30000);
  Play("/b.ogg");
  // Recorded during the start of b, with neither stop() nor update() in between.
  EXPECT_NEAR(Sound("/a.ogg").position, 30.0, 0.001);
  EXPECT_TRUE(Sound("/a.ogg").channels.empty());
  EXPECT_EQ(Manager().find_sound_by_channel(kMusic), &Sound("/b.ogg"));
  Play("/a.ogg");
  EXPECT_EQ(mixer->CallsStartingWith("PlayMusic data/a.ogg").back(), "PlayMusic data/a.ogg at 30.000");
}

TEST_F(SoundManager, AllChannelsBusyRefusesAndQueuesNothing) {
  mixer->FillAllChannels();
  EXPECT_EQ(Play("/click.ogg"), -1);
  EXPECT_TRUE(Sound("/click.ogg").channels.empty());
  mixer->ClearCalls();
  // A refused sound must not turn up later, so two further passes run while the channels are still
  // taken.
  Manager().update();
  Manager().update();
  EXPECT_TRUE(mixer->CallsStartingWith("PlayChannel").empty());
  EXPECT_TRUE(Lines(3).empty());
}

TEST_F(SoundManager, AnUnloadableFileIsTriedAgainOnEveryPlay) {
  mixer->RefuseLoad("data/click.ogg");
  // A failed load is not remembered, so each try asks the mixer again and logs again. The line
  // shows the path with a backslash, although the mixer was asked for data/click.ogg.
  for (int attempt = 0; attempt < 2; ++attempt) EXPECT_EQ(Play("/click.ogg"), -1);
  EXPECT_EQ(mixer->CallsStartingWith("LoadChunk").size(), 2u);
  EXPECT_EQ(Lines(3), (std::vector<std::string>(
                          2, "SoundManager::play_instance: failed data\\click.ogg :fake mixer error")));
}

TEST_F(SoundManager, GroupVolumeReachesLoadedProfilesOfThatGroupOnly) {
  // m1.ogg is in group 1 but is never played, so it has no chunk and gets no volume call.
  LoadProfiles("<sound><source>/m1.ogg</source><group>1</group></sound>", "more.xml");
  Play("/click.ogg");
  Play("/a.ogg");
  mixer->ClearCalls();
  Manager().set_group_volume(0.5f, 1);
  // The mixer's full level is 128: 0.5 gives 64 here, and 0.25 gives 32 below.
  EXPECT_EQ(mixer->Calls(), std::vector<std::string>{"VolumeMusic 64"});
  Manager().set_group_volume(0.25f, 0);
  EXPECT_EQ(mixer->CallsStartingWith("Volume").back(), "VolumeChunk data/click.ogg 32");
}

TEST_F(SoundManager, VolumesOutsideTheRangeAreClamped) {
  struct Case {
    float volume;
    int32_t level;
  };
  // NaN counts as silence. 0.999 * 128 is 127.87, and the fraction is cut off, which gives 127.
  const std::vector<Case> cases = {
      {std::numeric_limits<float>::quiet_NaN(), 0},  {-1.0f, 0}, {5.0f, 128}, {0.999f, 127},
      {std::numeric_limits<float>::infinity(), 128},
  };
  // Volume calls go to loaded chunks, so the sample has to be played once first.
  Play("/click.ogg");
  for (const Case& c : cases) {
    mixer->ClearCalls();
    Manager().set_group_volume(c.volume, 0);
    EXPECT_EQ(mixer->Calls(),
              std::vector<std::string>{"VolumeChunk data/click.ogg " + std::to_string(c.level)})
        << c.volume;
  }
}

TEST_F(SoundManager, StopAndIsPlayingReachTheRightSlot) {
  const int32_t channel = Play("/click.ogg");
  Play("/a.ogg");
  EXPECT_TRUE(Manager().is_playing(channel));
  EXPECT_TRUE(Manager().is_playing(kMusic));
  EXPECT_FALSE(Manager().is_playing(-1));
  mixer->ClearCalls();
  Manager().stop(channel, 300);
  Manager().stop(kMusic, 300);
  // SDL_mixer takes -1 as all channels, so passing this on would silence everything.
  Manager().stop(-1, 0);  // never every channel
  Manager().stop(channel, 0);
  // Four stops make three calls. A fade time picks the fading call, and 0 halts at once, even on a
  // channel that is already fading.
  EXPECT_EQ(mixer->Calls(),
            (std::vector<std::string>{"FadeOutChannel 0 300", "FadeOutMusic 300", "HaltChannel 0"}));
  EXPECT_EQ(Manager().find_sound_by_channel(channel), nullptr);  // the hook took it
}

TEST_F(SoundManager, ResourcePathsAreNormalisedForLoading) {
  // The load path gets the data prefix, forward slashes and lower case, while play() is given the
  // name as the profile spells it.
  LoadProfiles("<sound>/Sound/Mixed\\Case.OGG</sound>", "case.xml");
  Manager().play("/Sound/Mixed\\Case.OGG");
  EXPECT_EQ(mixer->CallsStartingWith("LoadChunk"),
            std::vector<std::string>{"LoadChunk data/sound/mixed/case.ogg"});
}

}  // namespace
