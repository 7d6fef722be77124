/*
 * Exercises one shared switcher that changes playlists, cross-fades area backgrounds and makes
 * short-lived effect nodes and text bubbles. Music is judged by the calls that reach a fake mixer,
 * and pictures by the nodes in a recording graph together with their keyframes. The switcher keeps
 * its current playlist and background between calls, so within a test the later steps build on
 * what the earlier ones left. Two aliases of the same fixture split the tests into switching and
 * effects.
 */
#include "client/gui/MusicSwitcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/sound/SoundManager.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/engine/gui/GuiFixture.h"
#include "tests/support/FakeMixer.h"
#include "tests/support/scene/RecordingGraph.h"

namespace qlx::test::music_switcher_test {
namespace {

constexpr const char* kMenu = "/sound/menumusic.xml";
constexpr const char* kCombat = "/sound/combatmusic.xml";

// The sample fonts, styles and node files; a recording graph; the sample playlists over the fake mixer.
class MusicSwitcherTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    AdvanceTime(100000);
    graph = std::make_unique<RecordingGraph>(true);
    // The fake mixer must be in place before the profiles load, so that the sound manager works on
    // it from the start.
    mixer = InstallFakeMixer();
    SoundManager::Instance().load_profiles("/sound/preload.xml");
    // Drops whatever loading has called, so that tests see just their own calls.
    mixer->ClearCalls();
  }
  void TearDown() override {
    SoundManager::Destroy();
    graph.reset();
    GuiFixture::TearDown();
  }

  static qlx::MusicSwitcher& Switcher() { return MusicSwitcher::Instance(); }
  bool Registered(const HierarchyNode* node) const {
    for (const HierarchyNode* registered : graph->Registered()) {
      if (registered == node) return true;
    }
    return false;
  }
  // The keyframes as (time after now, colour).
  static std::vector<std::pair<int64_t, uint32_t>> ColourKeys(const SceneNode& node) {
    // Times are taken relative to the node's own clock, so the expected keys hold whatever timer
    // the node runs on and however far it has advanced.
    std::vector<std::pair<int64_t, uint32_t>> keys;
    for (const auto& keyframe : node.GetKeyframes())
      keys.emplace_back(keyframe->GetTime() - node.Now(), keyframe->GetColor());
    return keys;
  }

  // The mixer calls that start, fade or stop the music.
  std::vector<std::string> PlaybackCalls() const {
    std::vector<std::string> calls;
    for (const std::string& call : mixer->Calls()) {
      // rfind with position 0 tests for a prefix. The arguments stay in the text, so fade times
      // and file names are compared too.
      if (call.rfind("Fade", 0) == 0 || call.rfind("Halt", 0) == 0 || call.rfind("PlayMusic", 0) == 0)
        calls.push_back(call);
    }
    return calls;
  }

  std::unique_ptr<RecordingGraph> graph;
  std::shared_ptr<FakeMixer> mixer;
};

using Keys = std::vector<std::pair<int64_t, uint32_t>>;
using MusicSwitcher = MusicSwitcherTest;

TEST_F(MusicSwitcher, UnknownOrCurrentPlaylistsChangeNothing) {
  // An unknown name is refused before the mixer is touched, and no playlist becomes current.
  EXPECT_FALSE(Switcher().SwitchMusic("/sound/nomusic.xml"));
  EXPECT_FALSE(Switcher().GetCurrentPlaylist());
  EXPECT_TRUE(mixer->Calls().empty());
  ASSERT_TRUE(Switcher().SwitchMusic(kMenu));
  EXPECT_EQ(Switcher().GetCurrentPlaylist()->name(), kMenu);
  EXPECT_EQ(mixer->CallsStartingWith("PlayMusic"),
            (std::vector<std::string>{"PlayMusic data/sound/music/menu_1.ogg at 0.000"}));
  mixer->ClearCalls();
  // Asking for the playlist that is already current returns false and does not restart its track.
  EXPECT_FALSE(Switcher().SwitchMusic(kMenu));
  EXPECT_FALSE(Switcher().SwitchMusic("/sound/nomusic.xml"));
  EXPECT_TRUE(mixer->Calls().empty());
  EXPECT_EQ(Switcher().GetCurrentPlaylist()->name(), kMenu);
  // Neither refusal may write a log line of level 2.
  for (const auto& line : log->lines) EXPECT_NE(line.level, 2) << line.text;
}

TEST_F(MusicSwitcher, ActiveCrossFadesAndInactiveStopsWithTheOldFade) {
  struct Case {
    bool active;
    const char* to;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {false, kCombat, {"HaltMusic", "PlayMusic data/sound/music/combat_1.ogg at 0.000"}},
      {true, kMenu, {"FadeOutMusic 1500"}},
  };
  ASSERT_TRUE(Switcher().SwitchMusic(kMenu));
  // The cases run in order on one switcher: menu to combat while inactive, then back to menu while
  // active. Inactive, the old music is halted and the new track starts at once. Active, a fade of
  // 1500 ms begins, and the new track has not started when the calls are read.
  for (const Case& c : cases) {
    mixer->ClearCalls();
    Core::Instance().SetActive(c.active);
    ASSERT_TRUE(Switcher().SwitchMusic(c.to)) << c.active;
    EXPECT_EQ(PlaybackCalls(), c.calls) << c.active;
    EXPECT_EQ(Switcher().GetCurrentPlaylist()->name(), c.to);
  }
  Core::Instance().SetActive(true);
}

TEST_F(MusicSwitcher, AreaBackgroundsCrossFade) {
  Switcher().ShowAreaBackground(4, 0, true);
  // Held here so that the node can still be examined after the switcher has replaced it.
  const IntrusivePtr<SceneNode> first = Switcher().GetAreaBackground();
  ASSERT_TRUE(first);
  EXPECT_TRUE(Registered(first.get()));
  EXPECT_EQ(first->ChildSnapshot().size(), 1u);  // the fog
  EXPECT_EQ(first->GetLayer(), 4);
  // Starts fully transparent; the single key brings it to opaque white in 1200 ms.
  EXPECT_EQ(first->GetAlpha(), 0);
  EXPECT_EQ(ColourKeys(*first), (Keys{{1200, 0xFFFFFFFFu}}));

  // The same area again still builds a new node. The old one fades out over the same 1200 ms in
  // which the new one fades in, and its death time falls on the end of that fade.
  Switcher().ShowAreaBackground(4, 0, false);
  const IntrusivePtr<SceneNode> second = Switcher().GetAreaBackground();
  ASSERT_TRUE(second);
  EXPECT_NE(second.get(), first.get());
  EXPECT_TRUE(second->ChildSnapshot().empty());
  EXPECT_EQ(second->GetAlpha(), 0);
  EXPECT_EQ(ColourKeys(*second), (Keys{{1200, 0xFFFFFFFFu}}));
  EXPECT_EQ(ColourKeys(*first), (Keys{{1200, 0x00FFFFFFu}}));
  EXPECT_EQ(first->GetDeathTime() - first->Now(), 1200);
  EXPECT_TRUE(first->IsAlive());

  // A negative area leaves no background, and the last node is dead at once instead of living on
  // through a fade.
  Switcher().ShowAreaBackground(4, -1, false);
  EXPECT_FALSE(Switcher().GetAreaBackground());
  EXPECT_FALSE(second->IsAlive());
}

TEST_F(MusicSwitcher, AMissingBackgroundFileLeavesNone) {
  Switcher().ShowAreaBackground(4, 99, true);  // 099.xml has no fog file
  const IntrusivePtr<SceneNode> shown = Switcher().GetAreaBackground();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->ChildSnapshot().empty());
  // With no file for the area there is no current background, but the one shown before still gets
  // its fade out.
  Switcher().ShowAreaBackground(4, 7, false);
  EXPECT_FALSE(Switcher().GetAreaBackground());
  EXPECT_EQ(ColourKeys(*shown), (Keys{{1200, 0x00FFFFFFu}}));
}

using GuiEffects = MusicSwitcherTest;

TEST_F(GuiEffects, AFlyingCopyRisesGrowsAndFades) {
  // A null source is ignored and registers nothing.
  Switcher().ShowFlyingNode(nullptr);
  EXPECT_TRUE(graph->Registered().empty());
  auto source = MakeIntrusive<SceneNode>();
  source->SetVisualProperties(VisualProperties(20.0f, 20.0f, -1.0f, -1.0f));
  source->SetPosition(Vector3f(100.0f, 50.0f, 0.5f), true);
  Switcher().ShowFlyingNode(source);
  ASSERT_EQ(graph->Registered().size(), 1u);
  const auto* copy = static_cast<const SceneNode*>(graph->Registered()[0]);
  // The source stays out of the graph and unchanged in place; what flies is a clone.
  EXPECT_NE(copy, source.get());
  // The clone starts 0.001 lower in z than its source.
  EXPECT_EQ(*copy->GetPosition(), Vector3f(100.0f, 50.0f, 0.499f));
  EXPECT_EQ(copy->GetMaterial(), 1);
  EXPECT_EQ(copy->GetAlpha(), 170);
  ASSERT_EQ(copy->GetKeyframes().size(), 1u);
  // One key holds the whole flight: in 800 ms the copy moves from y 50 to -20, grows to three
  // times its size and loses its alpha of 170. It dies at the moment it becomes invisible.
  const Keyframe& key = *copy->GetKeyframes()[0];
  EXPECT_EQ(key.GetTime() - copy->Now(), 800);
  EXPECT_EQ(key.GetColor(), 0x00FFFFFFu);
  EXPECT_EQ(key.GetScale(), Vector2f(3.0f, 3.0f));
  EXPECT_EQ(key.GetPosition(), Vector3f(100.0f, -20.0f, 0.5f));
  EXPECT_EQ(copy->GetDeathTime() - copy->Now(), 800);
}

TEST_F(GuiEffects, FloatingTextRisesOnTheGameTimer) {
  Switcher().ShowFloatingText(Vector3f(10.0f, 20.0f, 0.0f), u"+25");
  ASSERT_EQ(graph->Registered().size(), 1u);
  const auto* text = static_cast<const SceneNode*>(graph->Registered()[0]);
  // Runs on the game timer, so its keys and its death are measured in game time.
  EXPECT_EQ(text->GetTimer().get(), Core::Instance().GetGameTimer().get());
  EXPECT_EQ(text->GetLayer(), 50);
  EXPECT_EQ(text->GetVelocity(), Vector3f(0.0f, -30.0f, 0.0f));
  EXPECT_EQ(text->GetAlpha(), 0);
  // Fades in within 150 ms, stays opaque until 1400 and is gone at 1500, when the node dies.
  EXPECT_EQ(ColourKeys(*text), (Keys{{150, 0xFFFFFFFFu}, {1400, 0xFFFFFFFFu}, {1500, 0x00FFFFFFu}}));
  EXPECT_EQ(text->GetDeathTime() - text->Now(), 1500);
  EXPECT_FALSE(text->ChildSnapshot().empty());
}

TEST_F(GuiEffects, TextBubblesSitBesideTheAnchorWithATail) {
  struct Case {
    int32_t placement;
    int32_t side;
    // Follows from the box size. Above the anchor, side 0 centres the box at x = -96 / 2 = -48,
    // and sides 1 and -1 shift it by 36 to -84 and -12. The box then ends flush with the tail's
    // half width of 12. On the left, x is -37 - 96 = -133, and y is -16 / 2 = -8.
    Vector3f position;
    // Two of the four corners coincide, which turns the quad into a triangle; the doubled corner
    // is the tip that points to the anchor.
    Vector2f corners[4];
  };
  // The hint box of "Hello, squad" in the block font is w × h = 96 × 16.
  const Case cases[] = {
      {0, 0, {-48, -53, -1}, {{-12, -29}, {12, -29}, {0, -17}, {0, -17}}},
      {0, 1, {-84, -53, -1}, {{-12, -29}, {12, -29}, {0, -17}, {0, -17}}},
      {0, -1, {-12, -53, -1}, {{-12, -29}, {12, -29}, {0, -17}, {0, -17}}},
      {1, 1, {-84, 37, -1}, {{-12, 29}, {12, 29}, {0, 17}, {0, 17}}},
      {1, -1, {-12, 37, -1}, {{-12, 29}, {12, 29}, {0, 17}, {0, 17}}},
      {2, 1, {37, -8, -1}, {{-23, 0}, {-23, 0}, {-11, -12}, {-11, 12}}},
      {3, -1, {-133, -8, -1}, {{23, 0}, {23, 0}, {11, 12}, {11, -12}}},
  };
  for (const Case& c : cases) {
    const IntrusivePtr<SceneNode> bubble =
        Switcher().MakeTextBubble(u"Hello, squad", c.placement, c.side, false);
    const std::string what = std::to_string(c.placement) + "/" + std::to_string(c.side);
    EXPECT_EQ(*bubble->GetPosition(), c.position) << what;
    EXPECT_EQ(bubble->GetLayer(), 20) << what;
    const auto children = bubble->ChildSnapshot();
    ASSERT_EQ(children.size(), 2u) << what;
    // The tail is found by its moved corners, so the order of the two children does not matter.
    const SceneNode* tail = nullptr;
    for (const auto& child : children) {
      const auto* node = static_cast<const SceneNode*>(child.get());
      if (node->GetVisualProperties()->HasAnyCornerOffset()) tail = node;
    }
    ASSERT_NE(tail, nullptr) << what;
    EXPECT_EQ(tail->GetLayer(), 20) << what;
    EXPECT_EQ(tail->GetVisualProperties()->color[0], 0xAA000000u) << what;
    for (int32_t i = 0; i < 4; ++i)
      EXPECT_EQ(tail->GetVisualProperties()->vertex[i], c.corners[i]) << what << " " << i;
    EXPECT_TRUE(bubble->GetKeyframes().empty()) << what;
  }
  // A bubble is handed back unregistered; it is up to the caller to put it into a scene.
  EXPECT_TRUE(graph->Registered().empty());
}

// A hint that points at no one thing stands alone: its box centred on the anchor, no tail.
TEST_F(GuiEffects, ABubbleAloneIsItsBoxCentredOnTheAnchor) {
  const IntrusivePtr<SceneNode> bubble =
      Switcher().MakeTextBubble(u"Hello, squad", qlx::MusicSwitcher::kBubbleAlone, 0, false);
  // Half of the 96 × 16 box to the left and half above.
  EXPECT_EQ(*bubble->GetPosition(), Vector3f(-48.0f, -8.0f, -1.0f));
  const auto children = bubble->ChildSnapshot();
  ASSERT_EQ(children.size(), 1u);
  EXPECT_FALSE(static_cast<const SceneNode*>(children[0].get())->GetVisualProperties()->HasAnyCornerOffset());
}

TEST_F(GuiEffects, AnAnimatedBubblePopsIn) {
  const IntrusivePtr<SceneNode> bubble = Switcher().MakeTextBubble(u"Hi", 2, 0, true);
  // The scale is 0 until the first key applies. That key, at 0 ms, sets one and a half times the
  // size and full transparency; by 200 ms the bubble has shrunk to its normal size and become
  // opaque.
  EXPECT_EQ(*bubble->GetScale(), Vector2f(0.0f, 0.0f));
  ASSERT_EQ(bubble->GetKeyframes().size(), 2u);
  EXPECT_EQ(bubble->GetKeyframes()[0]->GetTime() - bubble->Now(), 0);
  EXPECT_EQ(bubble->GetKeyframes()[0]->GetColor(), 0x00FFFFFFu);
  EXPECT_EQ(bubble->GetKeyframes()[0]->GetScale(), Vector2f(1.5f, 1.5f));
  EXPECT_EQ(bubble->GetKeyframes()[1]->GetTime() - bubble->Now(), 200);
  EXPECT_EQ(bubble->GetKeyframes()[1]->GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(bubble->GetKeyframes()[1]->GetScale(), Vector2f(1.0f, 1.0f));
}

}  // namespace
}  // namespace qlx::test::music_switcher_test
