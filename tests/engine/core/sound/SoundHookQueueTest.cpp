/*
 * Plays sounds through a fake mixer that reports ends at awkward moments, and checks how the
 * manager takes those reports in. An end that arrives through the mixer's hooks is queued, and the
 * main thread applies it later, in update() or in a lookup by channel. Until then the profile's
 * channel set still holds the channel. The music tests arm the fake so that an end lands in the
 * middle of a start, then check which stream owns the slot and which position was kept. Time moves
 * through Advance(), so positions can be compared with exact numbers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/core/sound/SoundFixture.h"

namespace {

using namespace qlx;
using namespace qlx::test;

constexpr int32_t kMusic = qlx::SoundManager::music_channel();

class SoundHookQueueTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    // Both streams last 3:20, which is 200 s, so the tests cut them off far from their end and the
    // kept position counts.
    LoadProfiles(
        "<sound>/a.ogg</sound><sound>/b.ogg</sound>"
        "<stream><source>/m1.ogg</source><duration>3:20</duration></stream>"
        "<stream><source>/m2.ogg</source><duration>3:20</duration></stream>");
  }
};

TEST_F(SoundHookQueueTest, EndsReportedFromAnotherThreadWhileTheMainThreadPlays) {
  std::atomic<bool> done{false};
  std::thread audio([&] {
    // The mixer's audio thread: channels and the music end at any moment.
    uint32_t step = 0;
    // Goes through the channel numbers in turn whether or not they play, so reports also hit idle
    // channels.
    while (!done.load()) {
      mixer->FinishChannel(static_cast<int32_t>(step % FakeMixer::kChannels));
      if (step % 7 == 0) mixer->FinishMusic();
      ++step;
      if (step % 64 == 0) std::this_thread::yield();
    }
  });
  for (int round = 0; round < 3000; ++round) {
    Manager().play(round % 2 == 0 ? "/a.ogg" : "/b.ogg");
    if (round % 50 == 0) Manager().play(round % 100 == 0 ? "/m1.ogg" : "/m2.ogg");
    // 13 and 16 share no factor, so the stops in rounds 0, 13 and 26 go to channels 0, 13 and 10
    // and in time reach all 16.
    if (round % 13 == 0) Manager().stop(round % 16, 0);
    Advance(1);
    Manager().update();
  }
  // The thread has to be joined before the final check, or another report could arrive after the
  // last update().
  done.store(true);
  audio.join();

  // Whatever still plays ends now; the sets then empty on the next pass.
  for (int32_t channel = 0; channel < FakeMixer::kChannels; ++channel) mixer->FinishChannel(channel);
  mixer->FinishMusic();
  Manager().update();
  for (const auto& [name, profile] : Manager().sounds()) EXPECT_TRUE(profile.channels.empty()) << name;
}

TEST_F(SoundHookQueueTest, AStaleMusicEndLeavesTheNewStreamAlone) {
  Manager().play("/m1.ogg");
  Advance(20000);
  // m1's end arrives while m2 takes the slot.
  mixer->EndMusicDuringNextStart();
  Manager().play("/m2.ogg");
  Advance(5000);
  Manager().update();
  const SoundProfile& m1 = *Manager().find_sound("/m1.ogg");
  const SoundProfile& m2 = *Manager().find_sound("/m2.ogg");
  EXPECT_EQ(Manager().find_sound_by_channel(kMusic), &m2);
  // m2 has played for 5 s, yet its position is still 0, because a running stream does not write
  // the field. The 20 s belong to m1.
  EXPECT_FLOAT_EQ(m2.position, 0.0f);
  EXPECT_NEAR(m1.position, 20.0, 0.001);
}

TEST_F(SoundHookQueueTest, TheEndOfAFadeReportedAroundARestartLeavesTheRestartedStreamAlone) {
  struct Case {
    const char* when;
    void (FakeMixer::*arm)();
  };
  const std::vector<Case> cases = {
      {"while the start waits", &FakeMixer::EndMusicDuringNextStart},
      {"right after the start saw the fade", &FakeMixer::EndMusicAfterNextFadeQuery},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    SoundProfile& m1 = *Manager().find_sound("/m1.ogg");
    // The case before left m1 at 13.5 s, which would shift the numbers expected below.
    m1.position = 0.0f;
    Manager().play("/m1.ogg");
    Advance(10000);
    Manager().stop(kMusic, 1000);
    Advance(500);
    ((*mixer).*c.arm)();  // the old fade completes
    Manager().play("/m1.ogg");
    Advance(3000);
    Manager().update();
    EXPECT_EQ(Manager().find_sound_by_channel(kMusic), &m1);
    EXPECT_NEAR(m1.position, 10.5, 0.001);
    // The start is dated back by the resume point: 10 s of play and 0.5 s of fade-out make 10500
    // ms, and 3000 ms have passed since the restart.
    EXPECT_EQ(m1.last_start, static_cast<int64_t>(Now()) - 3000 - 10500);
    Manager().stop(kMusic, 0);
    Manager().update();
  }
}

TEST_F(SoundHookQueueTest, ANewStreamThatEndsWhileItStartsGivesUpThePseudoChannel) {
  struct Case {
    const char* how;
    bool reported;    // the mixer's hook reports the end
    bool after_fade;  // the start waits for the old stream's fade-out
    int32_t fade;
  };
  const std::vector<Case> cases = {
      {"plays out within one buffer", true, false, 0},
      {"plays out within one buffer of its fade-in", true, false, 2000},
      {"refused by the mixer", false, false, 0},
      {"plays out once the old stream faded out", true, true, 0},
      {"refused once the old stream faded out", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    SoundProfile& m1 = *Manager().find_sound("/m1.ogg");
    SoundProfile& m2 = *Manager().find_sound("/m2.ogg");
    m1.position = 0.0f;
    m2.position = 0.0f;
    Manager().play("/m1.ogg");
    Advance(20000);
    if (c.after_fade) Manager().stop(kMusic, 1000);
    // Armed before the request, because without a fade the start happens inside play_instance().
    // In the fade cases it stays armed until the update() after FinishMusic().
    mixer->EndNewMusicDuringNextStart(c.reported);
    Manager().play_instance(&m2, c.fade);
    if (c.after_fade) {
      Advance(1000);
      mixer->FinishMusic();
      Manager().update();
    }
    Advance(500);
    Manager().update();
    EXPECT_EQ(mixer->PlayingMusicHandle(), nullptr);
    EXPECT_EQ(Manager().find_sound_by_channel(kMusic), nullptr);
    EXPECT_TRUE(m1.channels.empty());
    EXPECT_TRUE(m2.channels.empty());
    // This is 20 s in the fade cases too: the second of fade-out after the request for m2 is not
    // counted.
    EXPECT_NEAR(m1.position, 20.0, 0.001);
    EXPECT_FLOAT_EQ(m2.position, 0.0f);
  }
}

TEST_F(SoundHookQueueTest, EndsAreAppliedBeforeTheMainThreadLooksAtTheSets) {
  const int32_t channel = Manager().play_instance(Manager().find_sound("/a.ogg"), 0);
  mixer->FinishChannel(channel);
  // Queued only: the set changes when the main thread next reads it.
  EXPECT_EQ(Manager().find_sound("/a.ogg")->channels.count(channel), 1u);
  // The lookup by channel applies the queued end first, which the lookup by name above did not.
  EXPECT_EQ(Manager().find_sound_by_channel(channel), nullptr);
  EXPECT_TRUE(Manager().find_sound("/a.ogg")->channels.empty());

  Manager().play("/m1.ogg");
  Advance(4000);
  mixer->FinishMusic();
  Advance(1000);  // the event keeps the time the mixer reported it
  Manager().update();
  EXPECT_NEAR(Manager().find_sound("/m1.ogg")->position, 4.0, 0.001);
}

// The last two calls enter the hooks directly, as a late callback would. They pass by returning.
TEST_F(SoundHookQueueTest, NoHookReachesADestroyedManager) {
  Manager().play("/a.ogg");
  qlx::SoundManager::Destroy();
  EXPECT_FALSE(mixer->HooksSet());
  // A stray end from the mixer after shut-down finds no queue.
  OnMixerChannelFinished(0);
  OnMixerMusicFinished();
}

}  // namespace
