/*
 * Drives playlists through a fake mixer and a scripted random source, and checks which entry
 * starts next, when, and with which fade. A list holds the channel of its current entry, or a
 * special number during a silence; ending that sound and running update() moves the list on.
 * Starts are read back from the mixer's recorded calls, so their order is the result under test.
 * Loading from files, switching between lists and the life of a list beyond its manager are
 * covered too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/sound/SoundFixture.h"

namespace {

using namespace qlx;
using namespace qlx::test;

constexpr int32_t kMusic = SoundManager::music_channel();

// The suite gets the name SoundPlaylist through an alias after this class, so the tests write
// qlx::SoundPlaylist for the real class.
class SoundPlaylistFixture : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    // The samples name no group and fall into group 0. short.ogg lasts just 10 s, so that a test
    // can reach the point where its fade-out begins.
    LoadProfiles(
        "<sound>/a.ogg</sound><sound>/b.ogg</sound><sound>/c.ogg</sound>"
        "<stream><source>/m1.ogg</source><group>1</group><duration>3:20</duration></stream>"
        "<stream><source>/m2.ogg</source><group>1</group><duration>3:20</duration></stream>"
        "<stream><source>/short.ogg</source><group>1</group><duration>10</duration></stream>");
    Manager().set_group_volume(1.0f, 0);
    Manager().set_group_volume(1.0f, 1);
  }

  // Loads a playlist file with the given body and answers it.
  IntrusivePtr<qlx::SoundPlaylist> Playlist(const std::string& body, const std::string& name = "list.xml") {
    // The file is read again at each load, so a test can pass several bodies under one name.
    const std::string path = WriteFile(name, "<playlist>" + body + "</playlist>");
    return Manager().load_playlist(path);
  }

  // The sounds started on mixer channels and in the music slot, in order.
  std::vector<std::string> Started() {
    std::vector<std::string> started;
    for (const std::string& call : mixer->Calls()) {
      for (const char* verb : {"PlayChannel ", "FadeInChannel ", "PlayMusic ", "FadeInMusic "}) {
        // A refused start is recorded with -> -1 and does not count as started.
        if (call.rfind(verb, 0) == 0 && call.find("-> -1") == std::string::npos) {
          // Takes the second word of the call: "PlayMusic data/m1.ogg at 0.000" gives data/m1.ogg.
          const size_t from = call.find(' ') + 1;
          started.push_back(call.substr(from, call.find(' ', from) - from));
        }
      }
    }
    return started;
  }

  // Ends whatever sample plays on the playlist's channel, then runs one pass.
  void FinishSample(const IntrusivePtr<qlx::SoundPlaylist>& playlist) {
    // The list must be on a mixer channel here, not in the music slot or a silence. The pass
    // afterwards applies the end and lets the list choose what follows.
    mixer->FinishChannel(playlist->channel());
    Manager().update();
  }
};

using SoundPlaylist = SoundPlaylistFixture;

TEST_F(SoundPlaylist, NewPlaylistsAreRandom) {
  // Without a random element a list is random; 0 turns that off, and Yes is read as on whatever
  // its case.
  EXPECT_TRUE(Playlist("<sound>/a.ogg</sound>")->random());
  EXPECT_FALSE(Playlist("<random>0</random>", "seq.xml")->random());
  EXPECT_TRUE(Playlist("<random>Yes</random>", "yes.xml")->random());
}

TEST_F(SoundPlaylist, PlayoncePicksOneAndIsIdleAfterwards) {
  const auto doors = Playlist("<playonce/><sound>/a.ogg</sound><sound>/b.ogg</sound><sound>/c.ogg</sound>");
  ScriptRand({4});  // 4 % 3 = 1
  EXPECT_TRUE(Manager().play(doors->name()));
  EXPECT_EQ(Started(), std::vector<std::string>{"data/b.ogg"});
  EXPECT_TRUE(Manager().play(doors->name()));  // still playing: nothing
  EXPECT_EQ(Started().size(), 1u);

  // With playonce the end of the sample leaves the list idle instead of starting another entry.
  FinishSample(doors);
  EXPECT_EQ(doors->channel(), -1);
  Manager().update();
  EXPECT_EQ(Started().size(), 1u);  // idle until played again

  // 2 % 3 = 2 picks the third entry, so a finished list draws anew when it is played again.
  ScriptRand({2});
  Manager().play(doors->name());
  EXPECT_EQ(Started(), (std::vector<std::string>{"data/b.ogg", "data/c.ogg"}));
}

TEST_F(SoundPlaylist, EmptyListsStartNothing) {
  // An empty body still loads as a valid list. Choosing an entry by remainder would divide by zero
  // here, so both modes have to stop before it.
  for (const char* body : {"", "<playonce/>"}) {
    const auto playlist = Playlist(body);
    ASSERT_TRUE(playlist);
    playlist->play_next();
    EXPECT_EQ(playlist->channel(), -1);
    Manager().update();
  }
  EXPECT_TRUE(Started().empty());
}

TEST_F(SoundPlaylist, ARandomSingleEntryRepeats) {
  // With one entry the rule against repeats cannot hold, and drawing until another entry comes up
  // would never end.
  const auto playlist = Playlist("<sound>/a.ogg</sound>");
  playlist->play_next();
  FinishSample(playlist);
  FinishSample(playlist);
  EXPECT_EQ(Started(), (std::vector<std::string>(3, "data/a.ogg")));
}

TEST_F(SoundPlaylist, ARandomListNeverRepeatsAnEntryTwiceInARow) {
  const auto playlist = Playlist("<sound>/a.ogg</sound><sound>/b.ogg</sound><sound>/c.ogg</sound>");
  playlist->play_next();  // starts with the first entry
  // 0 % 3 and 3 % 3 both give a, which has just played, so the draw is repeated until 2 % 3 gives
  // c.
  ScriptRand({0, 3, 2});  // offers the current entry twice, then c
  FinishSample(playlist);
  EXPECT_EQ(RandCalls(), 3u);
  EXPECT_EQ(Started(), (std::vector<std::string>{"data/a.ogg", "data/c.ogg"}));
}

TEST_F(SoundPlaylist, ASequentialListWrapsAround) {
  const auto playlist =
      Playlist("<random>0</random><sound>/a.ogg</sound><sound>/b.ogg</sound><sound>/c.ogg</sound>");
  playlist->play_next();
  // Three ends after the first start make four starts, the last of them back at a.
  for (int i = 0; i < 3; ++i) FinishSample(playlist);
  EXPECT_EQ(Started(), (std::vector<std::string>{"data/a.ogg", "data/b.ogg", "data/c.ogg", "data/a.ogg"}));
}

TEST_F(SoundPlaylist, PlayingAPlayingListDoesNothing) {
  const auto playlist = Playlist("<random>0</random><sound>/a.ogg</sound><sound>/b.ogg</sound>");
  Manager().play(playlist->name());
  // A second request neither restarts the entry nor skips to b.
  Manager().play(playlist->name());
  EXPECT_EQ(Started(), std::vector<std::string>{"data/a.ogg"});
}

TEST_F(SoundPlaylist, StoppedMusicContinuesTheSameEntryWhereItStood) {
  // The order is fixed, so a move to the next entry would show up as m2.
  const auto playlist = Playlist("<random>0</random><sound>/m1.ogg</sound><sound>/m2.ogg</sound>");
  playlist->play_next();
  Advance(30000);
  playlist->stop_current();
  EXPECT_EQ(playlist->channel(), -1);
  // Stopping clears the channel but keeps the entry, which lets play_next() tell an interrupted
  // entry from a finished one.
  EXPECT_EQ(playlist->current(), std::optional<size_t>(0));
  EXPECT_TRUE(
      log->HasLine("SoundPlaylist::stop_current: " + playlist->name() + " -> /m1.ogg silence: 0.000000"));
  // Applies the halt's queued report. The stopped list must not start anything in this pass.
  Manager().update();
  playlist->play_next();
  EXPECT_EQ(mixer->CallsStartingWith("PlayMusic"),
            (std::vector<std::string>{"PlayMusic data/m1.ogg at 0.000", "PlayMusic data/m1.ogg at 30.000"}));
}

TEST_F(SoundPlaylist, ASilenceHoldsTheListAndStoppingEndsIt) {
  const auto playlist =
      Playlist("<random>0</random><sound>/a.ogg</sound><silence>2000</silence><sound>/b.ogg</sound>");
  playlist->play_next();
  FinishSample(playlist);
  EXPECT_EQ(playlist->channel(), qlx::SoundPlaylist::kSilenceChannel);
  // The silence lasts 2000 ms: at 1999 ms the list still waits, and one more millisecond starts b.
  Advance(1999);
  Manager().update();
  EXPECT_EQ(Started(), std::vector<std::string>{"data/a.ogg"});
  Advance(1);
  Manager().update();
  EXPECT_EQ(Started(), (std::vector<std::string>{"data/a.ogg", "data/b.ogg"}));

  FinishSample(playlist);  // back to a, then the silence again
  FinishSample(playlist);
  ASSERT_EQ(playlist->channel(), qlx::SoundPlaylist::kSilenceChannel);
  // A silence has no sound to halt, but stopping must still end it, or the list would count as
  // playing.
  playlist->stop_current();
  EXPECT_EQ(playlist->channel(), -1);
  EXPECT_FALSE(playlist->is_playing());
}

TEST_F(SoundPlaylist, FileSwitchesAndSilences) {
  const auto playlist = Playlist(
      "<silence>0</silence><silence>-5</silence><silence>abc</silence><silence>1500</silence>"
      "<silence>99999999999999999999999</silence><playonce/>");
  // Zero, negative and unreadable silences are dropped. 1500 ms is kept as 1.5 s, and so is the
  // huge number.
  ASSERT_EQ(playlist->entries().size(), 2u);
  EXPECT_FLOAT_EQ(playlist->entries()[0].seconds, 1.5f);
  EXPECT_TRUE(playlist->playonce());
  // An absurd silence lasts long but stays defined.
  ScriptRand({1});
  playlist->play_next();
  EXPECT_TRUE(playlist->is_playing());
  // A billion milliseconds is more than eleven days. A duration that overflowed could have ended
  // by then.
  Advance(1000000000);
  EXPECT_TRUE(playlist->is_playing());

  struct Case {
    const char* element;
    bool playonce;
  };
  // An empty element switches playonce on, but one that holds just a space does not.
  for (const Case& c : {Case{"<playonce></playonce>", true}, Case{"<playonce>0</playonce>", false},
                        Case{"<playonce>ON</playonce>", true}, Case{"<playonce> </playonce>", false}}) {
    EXPECT_EQ(Playlist(c.element, "p.xml")->playonce(), c.playonce) << c.element;
  }
}

TEST_F(SoundPlaylist, SwitchFadesOneStreamOutAndTheNextIn) {
  const auto menu = Playlist("<sound>/m1.ogg</sound>", "menu.xml");
  const auto combat = Playlist("<sound>/m2.ogg</sound>", "combat.xml");
  menu->play_next();
  mixer->ClearCalls();

  // The fade time is split in half: 1500 ms for the old stream to go out and 1500 ms for the new
  // one to come in.
  SwitchPlaylist(menu, combat, 3000);
  EXPECT_EQ(mixer->CallsStartingWith("FadeOutMusic"), std::vector<std::string>{"FadeOutMusic 1500"});
  EXPECT_TRUE(Started().empty());  // waits for the fade-out
  // The switch's fade applies to this one change, so both lists are back at 0 afterwards.
  EXPECT_EQ(menu->fade(), 0);
  EXPECT_EQ(combat->fade(), 0);
  EXPECT_EQ(menu->channel(), -1);
  // The new list already holds the music slot, although its stream starts only when the old fade
  // has ended.
  EXPECT_EQ(combat->channel(), kMusic);

  mixer->FinishMusic();
  Manager().update();
  EXPECT_EQ(mixer->CallsStartingWith("FadeInMusic"),
            std::vector<std::string>{"FadeInMusic data/m2.ogg 1500 at 0.000"});

  // Either side may be missing.
  SwitchPlaylist(nullptr, nullptr, 3000);
  // With no list to switch to, the old one is just stopped.
  SwitchPlaylist(combat, nullptr, 0);
  EXPECT_EQ(combat->channel(), -1);
}

TEST_F(SoundPlaylist, EndOfStreamFadesOverWhatRemains) {
  // The single entry makes the random choice certain.
  const auto playlist = Playlist("<sound>/short.ogg</sound>");
  playlist->set_fade(4000);
  playlist->set_fade(-1);  // ignored
  EXPECT_EQ(playlist->fade(), 4000);
  playlist->play_next();
  // Half of the 4000 ms fade is used at each end, so the stream fades in over 2000 ms.
  EXPECT_EQ(mixer->CallsStartingWith("FadeInMusic"),
            std::vector<std::string>{"FadeInMusic data/short.ogg 2000 at 0.000"});

  // The fade-out is due at 10 s - 2 s = 8 s, so one millisecond earlier nothing happens.
  Advance(7999);
  Manager().update();
  EXPECT_TRUE(mixer->CallsStartingWith("FadeOutMusic").empty());
  Advance(1);
  Manager().update();
  Advance(500);
  Manager().update();
  // The next pass during the fade asks again, now for the time left: 10 s - 8.5 s = 1.5 s.
  EXPECT_EQ(mixer->CallsStartingWith("FadeOutMusic"),
            (std::vector<std::string>{"FadeOutMusic 2000", "FadeOutMusic 1500"}));
}

TEST_F(SoundPlaylist, ProfileElementsNameOrLoadPlaylists) {
  const std::string first = WriteFile("first.xml", "<playlist><sound>/a.ogg</sound></playlist>");
  const std::string second = WriteFile("second.xml", "<playlist><sound>/b.ogg</sound></playlist>");
  // Writing the files is not under test, so the log starts empty for the profile load.
  log->lines.clear();
  // Names one file twice with different groups, gives one by plain text, and puts a group before
  // the source in the last element.
  LoadProfiles("<playlist><source>" + first +
                   "</source><group>3</group></playlist>"
                   "<playlist><source>" +
                   first +
                   "</source><group>4</group></playlist>"
                   "<playlist>" +
                   second +
                   "</playlist>"
                   "<playlist><group>1</group><source>" +
                   second + "x</source></playlist>",
               "refs.xml");
  EXPECT_EQ(Manager().playlists().size(), 2u);
  // The later element reaches the list loaded by the earlier one, and its group replaces 3.
  EXPECT_EQ(Manager().find_playlist(first)->group(), 4);  // reused, not loaded twice
  EXPECT_EQ(Manager().find_playlist(second)->entries().size(), 1u);
  EXPECT_FALSE(Manager().find_playlist(second + "x"));
  EXPECT_TRUE(Lines(3).empty());  // a leading group yields nothing and says nothing
}

TEST_F(SoundPlaylist, LoadErrors) {
  const std::string home = platform::GetEnv("HOME").value_or("/tmp");
  const std::string wrong = WriteFile("wrong.xml", "<list><sound>/a.ogg</sound></list>");
  // The sound element is not closed, so this is not valid XML. It ends in the same message as a
  // wrong root element.
  const std::string broken = WriteFile("broken.xml", "<playlist><sound>/a.ogg</playlist>");
  log->lines.clear();
  EXPECT_FALSE(Manager().load_playlist(wrong));
  EXPECT_FALSE(Manager().load_playlist(broken));
  EXPECT_FALSE(Manager().load_playlist(home + "/missing.xml"));
  EXPECT_TRUE(log->HasLine("SoundManager::load_playlist: \"" + wrong + "\" - root item must be <playlist>"));
  EXPECT_TRUE(log->HasLine("SoundManager::load_playlist: \"" + broken + "\" - root item must be <playlist>"));
  // A file that fails to load is not registered, so play() below does not know its name.
  EXPECT_TRUE(Manager().playlists().empty());
  EXPECT_FALSE(Manager().play(wrong));
  EXPECT_TRUE(log->HasLine("SoundManager::play: not found or not preloaded: " + wrong));

  log->lines.clear();
  // A fault inside a list costs only that element: the unknown sound and the unknown tag are
  // logged and skipped, and a.ogg is kept.
  const auto playlist = Playlist("<sound>/zz.ogg</sound><shuffle/><sound>/a.ogg</sound>", "faults.xml");
  ASSERT_TRUE(playlist);
  EXPECT_EQ(Lines(3), (std::vector<std::string>{
                          "SoundManager::load_playlist: " + playlist->name() + ": Unknown sound: \"/zz.ogg\"",
                          "SoundManager::load_playlist: " + playlist->name() + ": invalid tag: shuffle",
                      }));
  EXPECT_EQ(playlist->entries().size(), 1u);

  log->lines.clear();
  // Adding by name in code has its own message, and a failure leaves the entries as they were.
  playlist->add_sound("/nope.ogg");
  EXPECT_EQ(Lines(3), std::vector<std::string>{"SoundPlaylist::add_sound: not found: /nope.ogg"});
  EXPECT_EQ(playlist->entries().size(), 1u);
}

TEST_F(SoundPlaylist, StoppingLeavesAChannelThatPlaysAnotherSoundAlone) {
  const auto playlist = Playlist("<sound>/a.ogg</sound>");
  playlist->play_next();
  const int32_t channel = playlist->channel();
  // No update() runs after this, so the list has not moved on and still holds the old channel
  // number.
  mixer->FinishChannel(channel);
  Manager().play("/b.ogg");  // takes the freed channel
  ASSERT_EQ(Manager().find_sound_by_channel(channel), Manager().find_sound("/b.ogg"));
  mixer->ClearCalls();
  // Halting by number alone would cut off b, so the list has to see that the channel now belongs
  // to another sound.
  playlist->stop_current();
  EXPECT_TRUE(mixer->CallsStartingWith("Halt").empty());
  EXPECT_TRUE(mixer->CallsStartingWith("FadeOut").empty());
}

TEST_F(SoundPlaylist, PlaylistsOutlivingTheManagerStayQuiet) {
  // The test's own pointer keeps the list alive when the manager goes.
  const auto playlist = Playlist("<sound>/a.ogg</sound>");
  playlist->play_next();
  SoundManager::Destroy();
  // With the manager gone the list no longer counts as playing. The calls after this check have no
  // expectation; they pass by returning.
  EXPECT_FALSE(playlist->is_playing());
  playlist->update();
  playlist->play_next();
  playlist->stop_current();
}

}  // namespace
