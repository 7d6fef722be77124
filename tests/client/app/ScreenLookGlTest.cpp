#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/app/LookFinding.h"
#include "client/app/ScreenLook.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/gui/widget/GUIList.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/render/QuadRenderer.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/HintNode.h"
#include "tests/client/app/e2e/LookBaseline.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::screen_look_gl_test {
namespace {

// Free nodes lie above the fixture screens.
constexpr int32_t kFreeLayer = 120;

// Fixture screens on the real window (the display's size, 1280 × 1024 under the test display), bottom first,
// filled by `prepare`, drawn for three frames with owners recorded; `test` gets the screens and the third
// frame as it is read back.
class ScreenLookGl : public testing::Test {
 protected:
  using Screens = std::vector<GUIScreen*>;

  void WithScreens(const std::vector<std::string>& layouts,
                   const std::function<void(const Screens&)>& prepare,
                   const std::function<void(const Screens&, const CapturedFrame&)>& test) {
    WriteGraphConfig("1024", "768", "0");
    SceneGraph& graph = SceneGraph::Instance();
    ASSERT_TRUE(graph.IsEngineStarted());
    graph.GetEngine()->SetMaxFps(0);
    EXPECT_TRUE(GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false));
    EXPECT_TRUE(LocaleManager::Instance().SwitchLanguage(0));
    // Keys missed before the test are no finding of its screens.
    LocaleManager::Instance().TakeMissedKeys();
    {
      std::vector<IntrusivePtr<GUIScreen>> held;
      Screens screens;
      for (const std::string& layout : layouts) {
        held.push_back(MakeIntrusive<GUIScreen>());
        EXPECT_TRUE(held.back()->Load(layout));
        held.back()->SetStarted(true);
        held.back()->GetRoot()->UpdateVisibility(true);
        screens.push_back(held.back().get());
      }
      if (prepare) prepare(screens);
      QuadRenderer* renderer = QuadRenderer::Get();
      renderer->SetOwnerRecording(true);
      FrameRunner runner;
      int32_t frames = 0;
      runner.onFrame = [&](const CapturedFrame& frame) {
        if (++frames != 3) return;
        EXPECT_TRUE(renderer->HasFrameOwners());
        test(screens, frame);
      };
      runner.Run(3);
      renderer->SetOwnerRecording(false);
    }
    SceneRepository::DestroyInstance();
    SceneGraph::Destroy();
  }

  void WithScreen(const std::string& layout, const std::function<void(GUIScreen&)>& prepare,
                  const std::function<void(GUIScreen&, const CapturedFrame&)>& test) {
    WithScreens(
        {layout},
        [&](const Screens& screens) {
          if (prepare) prepare(*screens[0]);
        },
        [&](const Screens& screens, const CapturedFrame& frame) { test(*screens[0], frame); });
  }

  std::vector<LookFinding> Look(const std::vector<std::string>& layouts,
                                const std::function<void(const Screens&)>& prepare) {
    std::vector<LookFinding> findings;
    WithScreens(layouts, prepare, [&](const Screens& screens, const CapturedFrame& frame) {
      findings = ScreenLook::LookAtFrame(frame.pixels.data(), frame.width, frame.height,
                                         std::vector<const GUIScreen*>(screens.begin(), screens.end()));
      frame.SavePng("screen_look_" + screens.back()->GetName());
    });
    return findings;
  }

  std::vector<LookFinding> Look(const std::string& layout,
                                const std::function<void(GUIScreen&)>& prepare = {}) {
    return Look(std::vector<std::string>{layout}, [&](const Screens& screens) {
      if (prepare) prepare(*screens[0]);
    });
  }
};

// The same screen; the test asks it what keeps it from being settled.
class ScreenLookSettledGl : public ScreenLookGl {
 protected:
  void WithScreen(const std::string& layout, const std::function<void(GUIScreen&)>& test,
                  const std::function<void(GUIScreen&)>& prepare = {}) {
    ScreenLookGl::WithScreen(layout, prepare, [&](GUIScreen& screen, const CapturedFrame&) { test(screen); });
  }
};

// A text laid out as scene nodes that no component holds (as a map's bubble or a banner is), registered in
// the graph at the free layer with its top left at (x, y) from the window's middle; plated, on a hint's
// dark plate.
IntrusivePtr<SceneNode> AddFreeText(const std::u16string& text, float x, float y, bool plated,
                                    uint32_t color = 0xFFFFFFFFu) {
  IntrusivePtr<SceneNode> node = MakeIntrusive<SceneNode>();
  EXPECT_TRUE(BuildRichText(text, node, 0, color, -1, 0));
  if (plated) {
    Vector2f size;
    node = CreateHintFrame(node, size, 0);
  }
  node->SetPositionXYZ(x, y, -1.0f);
  node->SetLayer(kFreeLayer, true);
  SceneGraph::Instance().Register(node.get(), true, true);
  return node;
}

// A grey picture of no component, w × h about (x, y) from the window's middle.
void AddFreePicture(float x, float y, float w, float h) {
  auto node = MakeIntrusive<SceneNode>();
  VisualProperties looks(w, h, -1.0f, -1.0f);
  looks.SetColor(0xFF707070u);
  node->SetVisualProperties(looks);
  node->SetPositionXYZ(x, y, -0.5f);
  node->SetLayer(kFreeLayer, true);
  SceneGraph::Instance().Register(node.get(), true, true);
}

std::vector<std::string> Lines(const std::vector<LookFinding>& findings) {
  std::vector<std::string> lines;
  for (const LookFinding& finding : findings) lines.push_back(finding.Line());
  return lines;
}

TEST_F(ScreenLookGl, FindsOneOfEachKind) {
  QLX_REQUIRE_DISPLAY();
  const std::vector<LookFinding> findings = Look("/-gui/test/look.xml");
  std::vector<std::string> identities;
  for (const LookFinding& finding : findings) identities.push_back(finding.Identity());
  EXPECT_EQ(identities, (std::vector<std::string>{
                            "look/buried hidden",
                            "look/crowded overlap with itself",
                            "look/darkpanel/darkcaption contrast",
                            "look/first overlap with look/second",
                            "look/iconed key caption #{nosuchicon}",
                            "look/keyed key caption $some.key",
                            "look/offbutton outside",
                        }))
      << testing::PrintToString(Lines(findings));
  // The button of 120 × 40 at 600 above the window's middle; the green square under the grey panel; the
  // "5000" written over "Lock"; the dark grey caption (0x38) on the darker panel (0x20).
  std::vector<std::string> figures;
  for (const LookFinding& finding : findings) figures.push_back(finding.kind + " " + finding.figures);
  EXPECT_EQ(figures,
            (std::vector<std::string>{"hidden under look/cover", "overlap 599,754,29,17",
                                      "contrast 1.39 text #383838 ground #202020", "overlap 584,306,124,15",
                                      "key ", "key ", "outside 580,-108,120,40"}));
}

// A text of no component is judged with its plate, named by its layer and its first words (numbers as '#'),
// as passing when it goes by itself: cut by the window's edge it is outside, laid on a caption it overlaps
// it, dim on its plate it has too little contrast. A picture without text may run past the window (a map's
// ground does while it scrolls), a text wholly beyond it is not seen, and a text without a plate is not
// judged against the ground below it.
TEST_F(ScreenLookGl, AFreeTextIsJudgedWithItsPlateWhateverHoldsIt) {
  QLX_REQUIRE_DISPLAY();
  const std::vector<LookFinding> findings = Look("/-gui/test/lookclean.xml", [](GUIScreen&) {
    AddFreeText(u"An enemy! Point at it and click to shoot.", 500.0f, 300.0f, true);
    AddFreeText(u"Over the title 25", -60.0f, -68.0f, false);
    AddFreeText(u"Far away", 2000.0f, 0.0f, true);
    AddFreeText(u"Your turn!", -40.0f, -520.0f, true)->SetLifetime(1000000);
    AddFreeText(u"Dim on a plate", -500.0f, -300.0f, true, 0xFF383838u);
    AddFreeText(u"Dim on the ground", -500.0f, -250.0f, false, 0xFF383838u);
    AddFreePicture(-900.0f, -100.0f, 600.0f, 200.0f);
  });
  // The bubble's text (280 × 17) on its plate (6 and 5 wider on each side) from 1140, 812: 146 past the right
  // edge; the banner's plate 13 above the top edge; the two texts share 114 of the title's width; the dim
  // words (0x38) on the dark plate.
  EXPECT_EQ(Lines(findings),
            (std::vector<std::string>{
                "lookclean/panel/title overlap with scene@120/\"Over the title #\": 580,444,114,17",
                "passing@120/\"Your turn!\" outside: 594,-13,84,27",
                "scene@120/\"An enemy! Point at it…\" outside: 1134,807,292,27",
                "scene@120/\"Dim on a plate\" contrast: 1.79 text #383838 ground #000000",
            }));
}

// The question screen over a screen drawn at a layer above it, with a bubble of no component on the question
// and one on its shade only; the question takes input in the given mode.
class ScreenLookModalGl : public ScreenLookGl {
 protected:
  std::vector<std::string> LookOverQuestion(int32_t inputMode) {
    return Lines(Look({"/-gui/test/lookover.xml", "/-gui/test/lookmodal.xml"}, [&](const Screens& screens) {
      screens[1]->SetInputMode(inputMode);
      AddFreeText(u"An enemy! Point at it and click to shoot.", -180.0f, 0.0f, true);
      AddFreeText(u"On the shade", -500.0f, 300.0f, true);
    }));
  }
};

// A modal screen's box is where its own components draw, its shade left out: a node of a screen below it or
// a text of no component drawn over that box lies above the modal; one on the shade alone does not.
TEST_F(ScreenLookModalGl, WhatIsDrawnOverAModalScreensBoxLiesAboveTheModal) {
  QLX_REQUIRE_DISPLAY();
  // The badge (60 × 30 about 150, 50 from the middle) and the bubble's plate from 454, 507 lie wholly in the
  // question's box (400 × 160 about the middle).
  EXPECT_EQ(LookOverQuestion(Screen::kInputModal),
            (std::vector<std::string>{
                "lookover/badge above modal lookmodal: 760,547,60,30",
                "scene@120/\"An enemy! Point at it…\" above modal lookmodal: 454,507,292,27"}));
}

// Over a screen that only takes input while on top, what lies on it lies above nothing.
TEST_F(ScreenLookModalGl, NothingLiesAboveAScreenThatIsNotModal) {
  QLX_REQUIRE_DISPLAY();
  EXPECT_EQ(LookOverQuestion(1), std::vector<std::string>());
}

TEST_F(ScreenLookGl, FindsNothingOnACleanScreen) {
  QLX_REQUIRE_DISPLAY();
  EXPECT_EQ(Lines(Look("/-gui/test/lookclean.xml")), std::vector<std::string>());
}

// A light added over the title of the clean screen washes its words out: an additive one, or a white quad of
// alpha just below one half, which covers no pixel yet tints all it lies on. One that dies by itself (the
// attention sparkle passing over a caption, a flash fading out) is seen through as the pointer is, at any
// moment of its life; one that stays is what the player reads the words on.
struct LightCase {
  const char* name;
  bool passes;
  bool additive;
  bool washedOut;
};

class ScreenLookLightGl : public ScreenLookGl, public testing::WithParamInterface<LightCase> {};

// A white quad over the clean screen's title: additive at full alpha, else of alpha 0x7F (just below one
// half).
IntrusivePtr<SceneNode> AddLightOverTitle(bool additive) {
  auto light = MakeIntrusive<SceneNode>();
  VisualProperties looks(400.0f, 60.0f, -1.0f, -1.0f);
  looks.SetColor(additive ? 0xFFFFFFFFu : 0x7FFFFFFFu);
  light->SetVisualProperties(looks);
  if (additive) light->SetMaterial(0, false);
  light->SetPositionXYZ(0.0f, -60.0f, -0.5f);
  light->SetLayer(kFreeLayer, true);
  SceneGraph::Instance().Register(light.get(), true, true);
  return light;
}

bool TitleWashedOut(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("lookclean/panel/title contrast");
  });
}

TEST_P(ScreenLookLightGl, ALightThatPassesIsSeenThroughOneThatStaysIsTheGround) {
  QLX_REQUIRE_DISPLAY();
  const std::vector<std::string> lines = Lines(Look("/-gui/test/lookclean.xml", [](GUIScreen&) {
    const IntrusivePtr<SceneNode> light = AddLightOverTitle(GetParam().additive);
    if (GetParam().passes) light->SetLifetime(3600 * 1000);
  }));
  EXPECT_EQ(TitleWashedOut(lines), GetParam().washedOut) << testing::PrintToString(lines);
}

INSTANTIATE_TEST_SUITE_P(Lights, ScreenLookLightGl,
                         testing::Values(LightCase{"Passing", true, true, false},
                                         LightCase{"Lasting", false, true, true},
                                         LightCase{"PassingBelowHalfAlpha", true, false, false},
                                         LightCase{"LastingBelowHalfAlpha", false, false, true}),
                         [](const testing::TestParamInfo<LightCase>& info) { return info.param.name; });

// The pointer's hint fades in: while its alpha is below one half it covers no pixel, yet it tints the words
// below it. It is seen through at every moment of its fade, as it is once it shows.
TEST_F(ScreenLookGl, ThePointersHintIsSeenThroughWhileItFadesIn) {
  QLX_REQUIRE_DISPLAY();
  IntrusivePtr<SceneNode> hint;
  std::vector<std::string> lines;
  WithScreens(
      {"/-gui/test/lookclean.xml"}, [&hint](const Screens&) { hint = AddLightOverTitle(false); },
      [&](const Screens& screens, const CapturedFrame& frame) {
        lines = Lines(ScreenLook::LookAtFrame(frame.pixels.data(), frame.width, frame.height,
                                              std::vector<const GUIScreen*>(screens.begin(), screens.end()),
                                              hint.get()));
      });
  EXPECT_FALSE(TitleWashedOut(lines)) << testing::PrintToString(lines);
}

// A grid's selected row lies on the light selection bar with a black copy of it one pixel off as its shadow.
// The copy is the row's shadow, no second text over it; one pixel wide it is no ground for the light words,
// which read against the bar: one finding, on the row's cell.
TEST_F(ScreenLookGl, TheCopyUnderASelectedGridRowIsItsThinShadowNoSecondText) {
  QLX_REQUIRE_DISPLAY();
  const std::vector<LookFinding> findings = Look("/-gui/test/lookgrid.xml", [](GUIScreen& screen) {
    const auto grid = DynamicPointerCast<GUIGrid>(screen.FindBaseObject("rows", nullptr));
    ASSERT_TRUE(grid);
    for (const std::u16string text : {u"1  Abc  4200", u"2  Own  3900", u"3  Xab  3100"}) {
      auto row = MakeIntrusive<SceneNode>();
      ASSERT_TRUE(BuildRichText(text, row, 0, 0xFFFFFF22u, -1, 0));
      row->SetPositionXYZ(-140.0f, -8.0f, -0.2f);
      auto item = MakeIntrusive<GUIGridItem>(row, u"", 0);
      item->SetHeight(24);
      grid->AddItem(item);
    }
    grid->Select(0);
  });
  EXPECT_EQ(
      Lines(findings),
      std::vector<std::string>{"lookgrid/panel/rows_root/rows_cliproot/rows_lineroot/rows_cell_0_0 contrast: "
                               "2.66 text #ffff22 ground #999999"});
}

}  // namespace
}  // namespace qlx::test::screen_look_gl_test

namespace qlx::test::screen_look_gl_test {
namespace {

TEST_F(ScreenLookSettledGl, AComponentWithAKeyframeAheadAnimatesUntilItIsPassed) {
  QLX_REQUIRE_DISPLAY();
  WithScreen("/-gui/test/lookclean.xml", [](GUIScreen& screen) {
    EXPECT_EQ(ScreenLook::Unsettled({&screen}), "");
    const IntrusivePtr<GUIComponent> title = screen.GetRoot()->FindComponent("title", true);
    ASSERT_TRUE(title);
    KeyframeNode& node = *title->GetNode();
    // A fade that ends far ahead of the frame: the look must not take this frame.
    auto fade = MakeIntrusive<Keyframe>(node.Now() + 1000000);
    fade->SetColor(0xFFFFFFFFu);
    node.AddKeyframe(fade);
    EXPECT_EQ(ScreenLook::Unsettled({&screen}), "lookclean/panel/title animates");
    node.ClearKeyframes();
    EXPECT_EQ(ScreenLook::Unsettled({&screen}), "");
  });
}

// A text of no component (a banner that grows, stands and shrinks) keeps the look waiting only while its
// keyframes change it: not while it stands between two alike, nor while its clock is paused.
TEST_F(ScreenLookSettledGl, AFreeTextAnimatesOnlyWhileItsKeyframesChangeIt) {
  QLX_REQUIRE_DISPLAY();
  IntrusivePtr<SceneNode> banner;
  const auto clock = MakeIntrusive<Timer>();
  WithScreen(
      "/-gui/test/lookclean.xml",
      [&](GUIScreen& screen) {
        const auto scaleAt = [&](int64_t ahead, float scale) {
          auto keyframe = MakeIntrusive<Keyframe>(banner->Now() + ahead);
          keyframe->SetUniformScale(scale);
          banner->AddKeyframe(keyframe);
        };
        scaleAt(1000000, 1.0f);
        scaleAt(1300000, 0.0f);
        EXPECT_EQ(ScreenLook::Unsettled({&screen}), "");
        banner->ClearKeyframes();
        scaleAt(1000000, 2.0f);
        EXPECT_EQ(ScreenLook::Unsettled({&screen}), "scene@120/\"Your turn!\" animates");
        clock->Start(false);
        EXPECT_EQ(ScreenLook::Unsettled({&screen}), "");
      },
      [&](GUIScreen&) {
        banner = AddFreeText(u"Your turn!", -40.0f, 200.0f, true);
        banner->SetTimer(clock, true, true);
      });
}

// A picture of no component over the whole window (the lobby's area ground) that fades in changes the ground
// of every text: the look waits for it.
TEST_F(ScreenLookSettledGl, ABackdropOfNoComponentThatFadesKeepsTheScreensUnsettled) {
  QLX_REQUIRE_DISPLAY();
  IntrusivePtr<SceneNode> backdrop;
  ScreenLookGl::WithScreen(
      "/-gui/test/lookclean.xml",
      [&backdrop](GUIScreen&) {
        backdrop = SceneRepository::Instance().CreateNode("/-object/area-bg/001.xml", 0);
        ASSERT_TRUE(backdrop);
        auto fade = MakeIntrusive<Keyframe>(backdrop->Now() + 1000000);
        fade->SetColor(0xFFFFFFFFu);
        backdrop->AddKeyframe(fade);
        NodeGraphRegistry::Get().Register(backdrop.get(), true, true);
      },
      [&backdrop](GUIScreen& screen, const CapturedFrame&) {
        EXPECT_EQ(ScreenLook::Unsettled({&screen}), "a backdrop animates");
        backdrop->ClearKeyframes();
        EXPECT_EQ(ScreenLook::Unsettled({&screen}), "");
      });
}

TEST_F(ScreenLookSettledGl, TheLookSeesThroughAnEditBoxsCaret) {
  QLX_REQUIRE_DISPLAY();
  GUIEditBox::Register();
  WithScreen("/-gui/test/lookcaret.xml", [](GUIScreen& screen) {
    const auto* box = dynamic_cast<const GUIEditBox*>(screen.FindBaseObject("input", nullptr).get());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->GetCaretNode());
    // The caret blinks: it is no content of the screen, shown or not, and no reason to wait.
    const std::vector<const HierarchyNode*> roots = ScreenLook::SeeThroughRoots({&screen});
    EXPECT_NE(std::find(roots.begin(), roots.end(), box->GetCaretNode().get()), roots.end());
    box->GetCaretNode()->SetAlpha(255);
    EXPECT_EQ(ScreenLook::Unsettled({&screen}), "");
  });
}

}  // namespace
}  // namespace qlx::test::screen_look_gl_test

namespace qlx::test::screen_look_gl_test {
namespace {

// A popup (a modal screen) whose only words are its controls' says nothing: the look reports it on its root.
struct PopupCase {
  const char* name;
  bool modal;
  bool titled;
  std::vector<std::string> lines;
};

class ScreenLookPopupGl : public ScreenLookGl, public testing::WithParamInterface<PopupCase> {};

TEST_P(ScreenLookPopupGl, APopupWithControlsAndNoTextOfItsOwnIsEmpty) {
  QLX_REQUIRE_DISPLAY();
  const PopupCase& c = GetParam();
  const std::vector<LookFinding> findings = Look("/-gui/test/lookclean.xml", [&c](GUIScreen& screen) {
    if (c.modal) screen.SetInputMode(Screen::kInputModal);
    if (!c.titled) screen.GetRoot()->FindComponent("title", true)->SetCaptionText(u"");
  });
  EXPECT_EQ(Lines(findings), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Popups, ScreenLookPopupGl,
    testing::Values(PopupCase{"ModalWithoutText", true, false, {"lookclean empty message: 1 control"}},
                    PopupCase{"ModalWithText", true, true, {}},
                    PopupCase{"NotModalWithoutText", false, false, {}}),
    [](const testing::TestParamInfo<PopupCase>& info) { return info.param.name; });

// A key that neither language holds leaves its caption or hint empty; the look names the key on the
// component.
TEST_F(ScreenLookGl, ACaptionOrHintLocalisedFromAMissingKeyNamesTheKey) {
  QLX_REQUIRE_DISPLAY();
  const std::vector<LookFinding> findings = Look("/-gui/test/lookclean.xml", [](GUIScreen& screen) {
    const auto component = [&screen](const char* name) {
      return screen.GetRoot()->FindComponent(name, true);
    };
    component("title")->SetHint(u"$hierarchy.Test.Look.NoSuchHint");
    component("okbutton")->SetCaption(u"$hierarchy.ok $hierarchy.Test.Look.NoSuchCaption");
    // A text shown as given replaces the one localised from a missing key.
    component("panel")->SetCaption(u"$hierarchy.Test.Look.Replaced");
    component("panel")->SetCaptionText(u"");
  });
  // The replaced caption's key was missed all the same: the localiser names it.
  EXPECT_EQ(Lines(findings), (std::vector<std::string>{
                                 "localiser key missing Test.Look.Replaced",
                                 "lookclean/panel/okbutton key missing caption Test.Look.NoSuchCaption",
                                 "lookclean/panel/title key missing hint Test.Look.NoSuchHint",
                             }));
}

// A shadow one pixel off is narrower than the glyphs' two-pixel strokes: white words on a light grey bar read
// against the bar, and on a dark panel they stay readable.
TEST_F(ScreenLookGl, AShadowThinnerThanTheStrokesLeavesTheGlyphsToTheGround) {
  QLX_REQUIRE_DISPLAY();
  EXPECT_EQ(
      Lines(Look("/-gui/test/lookshadow.xml")),
      (std::vector<std::string>{"lookshadow/lightbar/title contrast: 1.67 text #ffffff ground #c8c8c8"}));
}

// Dark words in an outline of their own colour read as blobs, however they stand out from the grey plate
// beyond the outline; in a light outline they read. A dark label on a light bar whose last word lies on a
// dark patch: most of its words read, the last does not.
TEST_F(ScreenLookGl, AnOutlineIsTheGlyphsGroundAndTheWorstWordCounts) {
  QLX_REQUIRE_DISPLAY();
  EXPECT_EQ(Lines(Look("/-gui/test/lookreads.xml")),
            (std::vector<std::string>{
                "lookreads/lightbar/label contrast: 1.00 text #202020 ground #202020",
                "lookreads/plate/smear contrast outline: 1.00 text #101010 outline #101010",
            }));
}

// A flat quad of the plain picture standing alone is a placeholder; one under a caption (a plate), one under
// a picture (a ground), a bar and an empty slot larger than a mark are the design.
TEST_F(ScreenLookGl, AFlatQuadOfThePlainPictureStandingAloneIsAPlaceholder) {
  QLX_REQUIRE_DISPLAY();
  // The mark's 40 × 24 pixels.
  EXPECT_EQ(Lines(Look("/-gui/test/lookplain.xml")),
            (std::vector<std::string>{"lookplain/mark placeholder plain /texture/sample/white.png: 960 px"}));
}

// Two banners at once and a banner on a bubble are overlaps of free texts that the baseline keeps; a banner
// on a caption is a passing text's finding that it leaves out.
TEST_F(ScreenLookGl, TwoFreeTextsOnEachOtherAreAnOverlapTheBaselineKeeps) {
  QLX_REQUIRE_DISPLAY();
  const std::vector<LookFinding> findings = Look("/-gui/test/lookclean.xml", [](GUIScreen&) {
    AddFreeText(u"Enemy9 is on the move.", -100.0f, -300.0f, false)->SetLifetime(1000000);
    AddFreeText(u"Your turn!", -60.0f, -300.0f, false)->SetLifetime(1000000);
    AddFreeText(u"An enemy! Point at it.", -300.0f, 200.0f, true);
    AddFreeText(u"Your turn!", -280.0f, 205.0f, false)->SetLifetime(1000000);
    AddFreeText(u"Your turn!", -60.0f, -68.0f, false)->SetLifetime(1000000);
  });
  std::vector<std::string> kept;
  for (const std::string& line : Lines(findings)) {
    if (!LookBaseline::IsLeftOut(line)) kept.push_back(line);
  }
  EXPECT_EQ(
      kept,
      (std::vector<std::string>{
          "passing@120/\"Enemy# is on the move.\" overlap with passing@120/\"Your turn!\": 580,212,72,17",
          "passing@120/\"Your turn!\" overlap with scene@120/\"An enemy! Point at it.\": 360,717,72,12",
      }))
      << testing::PrintToString(Lines(findings));
}

// A sample picture with marks for tests in sight is a placeholder; under an opaque panel it shows nothing.
TEST_F(ScreenLookGl, ASamplePictureWithTestMarksInSightIsAPlaceholder) {
  QLX_REQUIRE_DISPLAY();
  EXPECT_EQ(Lines(Look("/-gui/test/lookplaceholder.xml")),
            (std::vector<std::string>{
                "lookplaceholder/buriedcorner hidden: under lookplaceholder/cover",
                "lookplaceholder/tabpicture placeholder /texture/gui/tab.png: 1024 px",
            }));
}

}  // namespace
}  // namespace qlx::test::screen_look_gl_test

namespace qlx::test::screen_look_gl_test {
namespace {

// The screen's component of that name; null (and a failure) when the layout lacks it.
IntrusivePtr<GUIComponent> ComponentOf(GUIScreen& screen, const char* name) {
  IntrusivePtr<GUIComponent> component;
  if (screen.GetRoot()) component = screen.GetRoot()->FindComponent(name, true);
  EXPECT_TRUE(component) << name;
  return component;
}

void Move(GUIScreen& screen, const char* name, float x, float y, float z) {
  if (const IntrusivePtr<GUIComponent> component = ComponentOf(screen, name)) component->SetPosition(x, y, z);
}

// Text that does not fit where it is laid overflows: a caption wider than its button shows past the button, a
// caption wrapped to three lines rises and falls past its one-line box, and the list's clip cuts a column
// laid past the list's width. A caption that starts at its label's place (aligned to a side, without a box
// of its own), blanks past the list's width, a row that the list's height cuts and a label of a view that a
// screen's code pans past the clip it set (the lobby's map) are no overflow.
TEST_F(ScreenLookGl, TextPastItsBoxOrCutByAClipOverflows) {
  QLX_REQUIRE_DISPLAY();
  const std::vector<LookFinding> findings = Look("/-gui/test/lookfit.xml", [](GUIScreen& screen) {
    const auto list = DynamicPointerCast<GUIList>(screen.FindBaseObject("scores", nullptr));
    ASSERT_TRUE(list);
    list->AddLine(u"Alpha1#{^200}Type 1");
    list->AddLine(u"Bravo2#{^200}Type 2");
    list->AddLine(u"Carol3#{^150}      ");
    const IntrusivePtr<GUIComponent> view = screen.GetComponent("view");
    ASSERT_TRUE(view && view->GetNode());
    auto clip = MakeIntrusive<SceneNode>();
    auto label = MakeIntrusive<SceneNode>();
    ASSERT_TRUE(BuildRichText(u"Stone Ford", label, 0, 0xFFF0F0F0u, -1, 0xFF000000u));
    label->SetPositionXYZ(30.0f, 0.0f, -0.1f);
    clip->AddChild(label);
    clip->SetLayer(view->GetNode()->GetLayer(), true);
    view->GetNode()->AddChild(clip);
    clip->SetClipRegion(-60.0f, -20.0f, 60.0f, 20.0f);
  });
  // The caption (153 wide) about the button's middle, 100 above the window's: the button spans 60 of it.
  // The three lines (51 high) about the middle of their box (100 × 20) 40 above the window's. The list (160
  // wide from 560) scrolls its last line into view, cutting the first row at its top; the second row's
  // column at 200 ("Type 2", its blank aside) lies wholly past it.
  EXPECT_EQ(
      Lines(findings),
      (std::vector<std::string>{
          "lookfit/panel/boxed overflow box: text 599,447,81,51 box 590,462,100,20",
          "lookfit/panel/narrow overflow box: text 564,404,153,17 box 610,400,60,24",
          "lookfit/panel/scores_root/scores_cliproot/scores_lineroot/scores_line1 overflow clip: 5 glyphs "
          "760,536,48,17",
      }));
}

// A log line wider than the log brings the log's horizontal bar: the player scrolls to what its edge cuts, so
// the cut is no overflow. The line is there and cut: a narrower box without the bar would report it.
TEST_F(ScreenLookGl, ALineCutByABoxThatScrollsAcrossIsNoOverflow) {
  QLX_REQUIRE_DISPLAY();
  GUIEditBox::Register();
  const std::vector<LookFinding> findings = Look("/-gui/test/chatpanel.xml", [](GUIScreen& screen) {
    auto* log = dynamic_cast<GUIEditBox*>(screen.FindBaseObject("chatlog", nullptr).get());
    ASSERT_NE(log, nullptr);
    log->SetText(u"12:00 Someone: " + std::u16string(60, u'w'));
    ASSERT_TRUE(log->GetHorizontalScrollBar());
    EXPECT_TRUE(log->GetHorizontalScrollBar()->IsVisible());
  });
  for (const std::string& line : Lines(findings)) EXPECT_EQ(line.find("overflow"), std::string::npos) << line;
}

// Two controls of one screen laid on each other: a press where both lie lands on whichever is above. The
// ground below both takes clicks around them by design.
struct ControlsCase {
  const char* name;
  float quitX;
  std::vector<std::string> lines;
};

class ScreenLookControlsGl : public ScreenLookGl, public testing::WithParamInterface<ControlsCase> {};

TEST_P(ScreenLookControlsGl, TwoControlsOnEachOtherOverlap) {
  QLX_REQUIRE_DISPLAY();
  const ControlsCase& c = GetParam();
  EXPECT_EQ(Lines(Look("/-gui/test/lookbuttons.xml",
                       [&c](GUIScreen& screen) { Move(screen, "quitbutton", c.quitX, 0.0f, -2.0f); })),
            c.lines);
}

// OK spans 120 pixels left of the middle less 10; Quit, as wide, at 70 lies 20 apart, at 50 touches it.
INSTANTIATE_TEST_SUITE_P(
    Controls, ScreenLookControlsGl,
    testing::Values(ControlsCase{"Apart", 70.0f, {}}, ControlsCase{"Touching", 50.0f, {}},
                    ControlsCase{
                        "QuitMovedOntoOk",
                        -40.0f,
                        {"lookbuttons/panel/okbutton overlap hit area with lookbuttons/panel/quitbutton: "
                         "540,496,90,32"}}),
    [](const testing::TestParamInfo<ControlsCase>& info) { return info.param.name; });

// A window of a screen above over a control of a screen that takes input: covered when it hides most of
// the control's hit area.
struct CoveredCase {
  const char* name;
  int32_t inputMode;
  float windowX;
  std::vector<std::string> lines;
};

class ScreenLookCoveredGl : public ScreenLookGl, public testing::WithParamInterface<CoveredCase> {};

TEST_P(ScreenLookCoveredGl, AControlMostlyUnderAScreenAboveIsCovered) {
  QLX_REQUIRE_DISPLAY();
  const CoveredCase& c = GetParam();
  EXPECT_EQ(Lines(Look({"/-gui/test/lookclean.xml", "/-gui/test/lookwindow.xml"},
                       [&c](const Screens& screens) {
                         screens[0]->SetInputMode(c.inputMode);
                         Move(*screens[1], "window", c.windowX, 40.0f, -1.0f);
                       })),
            c.lines);
}

// The OK button (120 × 32 at 40 below the middle) under the window (300 × 120 about the same height) from
// 30 left of the middle (three quarters of it), from 30 right of it (a quarter, the caption spared) or from 5
// right of it (less than half, over the caption's "K").
INSTANTIATE_TEST_SUITE_P(
    Covered, ScreenLookCoveredGl,
    testing::Values(
        CoveredCase{"MostlyCovered",
                    Screen::kInputBelowTop,
                    120.0f,
                    {"lookclean/panel/okbutton covered by lookwindow: 75% of 580,536,120,32 under "
                     "lookwindow/window"}},
        CoveredCase{"ACornerCovered", Screen::kInputBelowTop, 180.0f, {}},
        CoveredCase{"TheCaptionsEndCovered",
                    Screen::kInputBelowTop,
                    155.0f,
                    {"lookclean/panel/okbutton covered caption by lookwindow: 1 of 2 glyphs under "
                     "lookwindow/window"}},
        CoveredCase{"ScreenTakesNoInput", Screen::kInputTopOnly, 120.0f, {}}),
    [](const testing::TestParamInfo<CoveredCase>& info) { return info.param.name; });

// Texts of two screens on each other overlap where both show; a window's opaque panel over the lower text
// hides it, and its own text on it lies on nothing.
struct ScreensCase {
  const char* name;
  const char* moved;
  std::vector<std::string> lines;
};

class ScreenLookScreensGl : public ScreenLookGl, public testing::WithParamInterface<ScreensCase> {};

TEST_P(ScreenLookScreensGl, TextsOfTwoScreensOnEachOtherOverlapWhereBothShow) {
  QLX_REQUIRE_DISPLAY();
  const ScreensCase& c = GetParam();
  EXPECT_EQ(Lines(Look({"/-gui/test/lookclean.xml", "/-gui/test/lookwindow.xml"},
                       [&c](const Screens& screens) { Move(*screens[1], c.moved, 6.0f, -58.0f, -1.0f); })),
            c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenLookScreensGl,
    testing::Values(ScreensCase{"ALabelOnTheTitle",
                                "label",
                                {"lookclean/panel/title overlap with lookwindow/label: 559,446,175,15"}},
                    ScreensCase{"AWindowOverTheTitle", "window", {}}),
    [](const testing::TestParamInfo<ScreensCase>& info) { return info.param.name; });

// Every key the localiser missed since the last look is named, whatever path asked for it: a text set as
// localised (a sign-in title), a message formatted from it, a text no component shows; the one a component
// names is not named twice. A blank caption from a key whose text is empty names that key.
TEST_F(ScreenLookGl, KeysTheLocaliserMissedSinceTheLastLookAreNamed) {
  QLX_REQUIRE_DISPLAY();
  std::vector<std::string> first;
  std::vector<std::string> second;
  WithScreens(
      {"/-gui/test/lookclean.xml"},
      [](const Screens& screens) {
        const IntrusivePtr<GUIComponent> title = ComponentOf(*screens[0], "title");
        const IntrusivePtr<GUIComponent> okButton = ComponentOf(*screens[0], "okbutton");
        const IntrusivePtr<GUIComponent> panel = ComponentOf(*screens[0], "panel");
        ASSERT_TRUE(title && okButton && panel);
        title->SetCaption(Localize(u"$hierarchy.Test.Look.NoSuchTitle"));
        okButton->SetCaptionText(FormatText(Localize(u"$hierarchy.Test.Look.NoSuchMessage"), {u"x"}, 100));
        Localize(u"$hierarchy.Test.Look.NoSuchHelp");
        panel->SetHint(u"$hierarchy.Test.Look.NoSuchHint");
        panel->SetCaption(u"$hierarchy.test.empty");
      },
      [&](const Screens& screens, const CapturedFrame& frame) {
        const std::vector<const GUIScreen*> shown(screens.begin(), screens.end());
        first = Lines(ScreenLook::LookAtFrame(frame.pixels.data(), frame.width, frame.height, shown));
        second = Lines(ScreenLook::LookAtFrame(frame.pixels.data(), frame.width, frame.height, shown));
      });
  EXPECT_EQ(first, (std::vector<std::string>{
                       "localiser key missing Test.Look.NoSuchHelp",
                       "localiser key missing Test.Look.NoSuchMessage",
                       "localiser key missing Test.Look.NoSuchTitle",
                       "lookclean/panel key empty caption test.empty",
                       "lookclean/panel key missing hint Test.Look.NoSuchHint",
                   }));
  // Taken by the first look, the localiser's keys are not named again; the components still name theirs.
  EXPECT_EQ(second, (std::vector<std::string>{
                        "lookclean/panel key empty caption test.empty",
                        "lookclean/panel key missing hint Test.Look.NoSuchHint",
                    }));
}

// A picture that did not load is missing, on its component or, drawn by no component, on its layer; a
// character the font has no glyph for is missing on the text's component.
TEST_F(ScreenLookGl, APictureThatDidNotLoadAndACharacterTheFontLacksAreMissing) {
  QLX_REQUIRE_DISPLAY();
  const std::vector<LookFinding> findings = Look("/-gui/test/lookmissing.xml", [](GUIScreen&) {
    auto node = MakeIntrusive<SceneNode>();
    VisualProperties looks(40.0f, 40.0f, -1.0f, -1.0f);
    node->SetVisualProperties(looks);
    node->SetTexture(QuadRenderer::Get()->GetTexture("/texture/gui/no_such_ground.png"));
    node->SetPositionXYZ(300.0f, 300.0f, -0.5f);
    node->SetLayer(kFreeLayer, true);
    SceneGraph::Instance().Register(node.get(), true, true);
  });
  EXPECT_EQ(Lines(findings), (std::vector<std::string>{
                                 "lookmissing/panel/badge picture missing /texture/gui/no_such_badge.png",
                                 "lookmissing/panel/price glyph missing U+20AC",
                                 "scene@120 picture missing /texture/gui/no_such_ground.png",
                             }));
}

}  // namespace
}  // namespace qlx::test::screen_look_gl_test

namespace qlx::test::screen_look_gl_test {
namespace {

// A control whose caption is only icons says what it does through its hint alone.
struct UnnamedCase {
  const char* name;
  const char* component;
  const char16_t* caption;
  const char16_t* hint;
  std::vector<std::string> lines;
};

class ScreenLookUnnamedGl : public ScreenLookGl, public testing::WithParamInterface<UnnamedCase> {};

TEST_P(ScreenLookUnnamedGl, AControlShowingOnlyIconsWithoutAHintIsUnnamed) {
  QLX_REQUIRE_DISPLAY();
  const UnnamedCase& c = GetParam();
  EXPECT_EQ(Lines(Look("/-gui/test/lookclean.xml",
                       [&c](GUIScreen& screen) {
                         const IntrusivePtr<GUIComponent> component =
                             screen.GetRoot()->FindComponent(c.component, true);
                         ASSERT_TRUE(component);
                         component->SetCaptionText(c.caption);
                         component->SetHint(c.hint);
                       })),
            c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Unnamed, ScreenLookUnnamedGl,
    testing::Values(UnnamedCase{"IconsWithoutHint",
                                "okbutton",
                                u"#{btn_options} #{btn_options}",
                                u"",
                                {"lookclean/panel/okbutton unnamed caption #{btn_options} #{btn_options}"}},
                    UnnamedCase{"IconWithHint", "okbutton", u"#{btn_options}", u"Options", {}},
                    UnnamedCase{"IconAndWord", "okbutton", u"#{btn_options} Options", u"", {}},
                    UnnamedCase{"IconOnALabel", "title", u"#{btn_options}", u"", {}}),
    [](const testing::TestParamInfo<UnnamedCase>& info) { return info.param.name; });

// A row whose tab stop lay on what it had laid already moved its text on out of its column.
TEST_F(ScreenLookGl, ARowThatPassedItsTabStopOverflowsItsColumn) {
  QLX_REQUIRE_DISPLAY();
  const std::vector<LookFinding> findings = Look("/-gui/test/lookfit.xml", [](GUIScreen& screen) {
    const auto list = DynamicPointerCast<GUIList>(screen.FindBaseObject("scores", nullptr));
    ASSERT_TRUE(list);
    list->AddLine(u"Duel#{^50}2");
    list->AddLine(u"Team battle#{^50}2");
    // A caption has no columns: its stop behind the pen (an emblem after a shield) is none of this kind.
    const IntrusivePtr<GUIComponent> side = ComponentOf(screen, "side");
    ASSERT_TRUE(side);
    side->SetCaptionText(u"Shield#{^7}A");
  });
  std::vector<std::string> columns;
  for (const LookFinding& finding : findings) {
    if (finding.kind == "overflow" && finding.detail != "box") columns.push_back(finding.Line());
  }
  // "Duel" ends before its stop at 50; "Team battle" runs past it, so its "2" went on one blank after it.
  // The caption's passed stop is no column overflow.
  EXPECT_EQ(columns, (std::vector<std::string>{"lookfit/panel/scores_root/scores_cliproot/scores_lineroot/"
                                               "scores_line1 overflow column: text 560,551,99,17"}));
}

// The hint of a pointer that rests on purpose: the look sees through it for the screens and judges its
// lines against its plate as a free text's; over a modal screen by design.
struct RestingHintCase {
  const char* name;
  const char16_t* text;
  float x;
  float y;
  bool modal;
  std::vector<std::string> lines;
};

class ScreenLookRestingHintGl : public ScreenLookGl, public testing::WithParamInterface<RestingHintCase> {};

TEST_P(ScreenLookRestingHintGl, TheRestingPointersHintIsJudgedOnItsPlate) {
  QLX_REQUIRE_DISPLAY();
  const RestingHintCase& c = GetParam();
  IntrusivePtr<SceneNode> hint;
  std::vector<LookFinding> findings;
  WithScreen(
      "/-gui/test/lookclean.xml",
      [&](GUIScreen& screen) {
        if (c.modal) screen.SetInputMode(Screen::kInputModal);
        Vector2f size;
        hint = CreateHintNode(c.text, size, 0);
        ASSERT_TRUE(hint);
        hint->SetPositionXYZ(c.x, c.y, -1.0f);
        SceneGraph::Instance().Register(hint.get(), true, true);
      },
      [&](GUIScreen& screen, const CapturedFrame& frame) {
        findings =
            ScreenLook::LookAtFrame(frame.pixels.data(), frame.width, frame.height, {&screen}, hint.get());
        frame.SavePng("screen_look_hint_" + std::string(c.name));
      });
  EXPECT_EQ(Lines(findings), c.lines);
}

// The panel (400 × 200) about the window's middle; its title 60 above it.
INSTANTIATE_TEST_SUITE_P(
    RestingHints, ScreenLookRestingHintGl,
    testing::Values(
        RestingHintCase{"Light", u"Options\nChange the sound", 300.0f, 200.0f, false, {}},
        RestingHintCase{
            "DimTitle",
            u"#{!0xFF383838}Options#{!}\nChange the sound",
            300.0f,
            200.0f,
            false,
            {"scene@101/\"Options Change the sound\" contrast: 1.79 text #383838 ground #000000"}},
        RestingHintCase{"OverTheTitleOfAModal", u"Options\nChange the sound", -80.0f, -70.0f, true, {}}),
    [](const testing::TestParamInfo<RestingHintCase>& info) { return info.param.name; });

// A green bar of the screen laid on its lines or beside them. The lines lie on their panel and the first
// holds a coin icon of its own: neither lies on the text.
struct PictureCase {
  const char* name;
  float barY;
  std::vector<std::string> lines;
};

class ScreenLookPictureGl : public ScreenLookGl, public testing::WithParamInterface<PictureCase> {};

TEST_P(ScreenLookPictureGl, APictureOfTheScreenOnALineOfTextOverlapsIt) {
  QLX_REQUIRE_DISPLAY();
  const PictureCase& c = GetParam();
  EXPECT_EQ(Lines(Look("/-gui/test/lookpicture.xml",
                       [&c](GUIScreen& screen) { Move(screen, "bar", 0.0f, c.barY, -5.0f); })),
            c.lines);
}

// The bar (160 × 6) about the middle's column; "Hit points" 40 above the middle, "Damage" on it.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ScreenLookPictureGl,
    testing::Values(PictureCase{"BelowTheLines", 70.0f, {}},
                    PictureCase{
                        "AcrossTheFirstLine",
                        -40.0f,
                        {"lookpicture/panel/hitpoints overlap picture lookpicture/bar: 562,469,144,6"}},
                    PictureCase{"AcrossTheSecondLine",
                                2.0f,
                                {"lookpicture/panel/damage overlap picture lookpicture/bar: 587,511,106,6"}}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

// A picture of no component, w × h about (x, y) from the window's middle, in depth z.
IntrusivePtr<SceneNode> MakeBar(float x, float y, float w, float h, float z, uint32_t color = 0xFF30C030u) {
  auto node = MakeIntrusive<SceneNode>();
  VisualProperties looks(w, h, -1.0f, -1.0f);
  looks.SetColor(color);
  node->SetVisualProperties(looks);
  node->SetPositionXYZ(x, y, z);
  return node;
}

// The leftmost glyph of the text's top line (a line: a child holding glyphs).
SceneNode* FirstGlyphOfTopLine(const SceneNode& text) {
  const SceneNode* top = nullptr;
  for (const IntrusivePtr<HierarchyNode>& child : text.GetChildren()->nodes) {
    const auto* line = NodeCast<SceneNode>(child.get());
    if (line != nullptr && line->GetChildren() && !line->GetChildren()->nodes.empty() &&
        (top == nullptr || line->GetPosition()->y < top->GetPosition()->y))
      top = line;
  }
  if (top == nullptr) return nullptr;
  SceneNode* first = nullptr;
  for (const IntrusivePtr<HierarchyNode>& child : top->GetChildren()->nodes) {
    auto* glyph = NodeCast<SceneNode>(child.get());
    if (glyph != nullptr && (first == nullptr || glyph->GetPosition()->x < first->GetPosition()->x))
      first = glyph;
  }
  return first;
}

// A unit's hint of no component, its top left 300 left of and 300 above the middle: two lines on its dark
// plate, a coin in the first. Its own fill (160 × 6 from 2, 4 of its top left, drawn between its plate and
// its glyphs) lies across its first line, or a bar of no component drawn after it does; a text without a
// plate lies on a ground of no component drawn before it. A fill hung on a glyph of the first line (as an
// icon's, it is the line's) lies on the line's glyphs. The first line's glyphs span 342 to 487 across,
// their rows 215 to 228.
struct FreePictureCase {
  const char* name;
  bool fillAcross;
  bool fillOnAGlyph;
  bool barOver;
  std::vector<std::string> lines;
};

class ScreenLookFreePictureGl : public ScreenLookGl, public testing::WithParamInterface<FreePictureCase> {};

TEST_P(ScreenLookFreePictureGl, APictureOnALineOfAFreeTextOverlapsIt) {
  QLX_REQUIRE_DISPLAY();
  const FreePictureCase& c = GetParam();
  EXPECT_EQ(Lines(Look("/-gui/test/lookclean.xml",
                       [&c](GUIScreen&) {
                         auto hint = MakeIntrusive<SceneNode>();
                         ASSERT_TRUE(BuildRichText(u"Hit points: 100 / 100 #{coin}\nDamage: none", hint, 0,
                                                   0xFFFFFFFFu, -1, 0));
                         Vector2f size;
                         hint = CreateHintFrame(hint, size, 0);
                         if (c.fillAcross) hint->AddChild(MakeBar(82.0f, 7.0f, 160.0f, 6.0f, 0.005f));
                         if (c.fillOnAGlyph) {
                           SceneNode* glyph = FirstGlyphOfTopLine(*hint);
                           ASSERT_NE(glyph, nullptr);
                           glyph->AddChild(MakeBar(80.0f, 7.0f, 160.0f, 6.0f, -0.5f));
                         }
                         hint->SetPositionXYZ(-300.0f, -300.0f, -1.0f);
                         hint->SetLayer(kFreeLayer, true);
                         SceneGraph::Instance().Register(hint.get(), true, true);
                         if (c.barOver) {
                           IntrusivePtr<SceneNode> bar = MakeBar(-218.0f, -293.0f, 160.0f, 6.0f, -2.0f);
                           bar->SetLayer(kFreeLayer, true);
                           SceneGraph::Instance().Register(bar.get(), true, true);
                         }
                         AddFreePicture(-430.0f, 328.0f, 300.0f, 60.0f);
                         AddFreeText(u"On the ground", -480.0f, 320.0f, false);
                       })),
            c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    FreePictures, ScreenLookFreePictureGl,
    testing::Values(
        FreePictureCase{"OnItsPlate", false, false, false, {}},
        FreePictureCase{"ItsFillHungOnAGlyphOfItsFirstLine",
                        false,
                        true,
                        false,
                        {"scene@120/\"Hit points # / #…\" overlap picture of itself: 345,225,136,6"}},
        FreePictureCase{"ItsFillAcrossItsFirstLine",
                        true,
                        false,
                        false,
                        {"scene@120/\"Hit points # / #…\" overlap picture of itself: 343,216,144,6"}},
        FreePictureCase{"ABarDrawnOverIt",
                        false,
                        false,
                        true,
                        {"scene@120/\"Hit points # / #…\" overlap picture scene: 342,216,145,6"}}),
    [](const testing::TestParamInfo<FreePictureCase>& info) { return info.param.name; });

// A ground of two halves over the whole window, 1280 × 1024 under the test display: the window between them
// is bare when they lie apart by 4 pixels or more.
struct GroundCase {
  const char* name;
  float gap;
  std::vector<std::string> lines;
};

class ScreenLookGroundGl : public ScreenLookGl, public testing::WithParamInterface<GroundCase> {};

TEST_P(ScreenLookGroundGl, AWindowPartOfNoNodeUnderAFullWindowGroundIsUncovered) {
  QLX_REQUIRE_DISPLAY();
  const GroundCase& c = GetParam();
  EXPECT_EQ(
      Lines(Look("/-gui/test/lookground.xml",
                 [&c](GUIScreen& screen) {
                   const IntrusivePtr<GUIComponent> ground = ComponentOf(screen, "ground");
                   ASSERT_TRUE(ground);
                   // Up to 20 left of the middle, and from the gap's end on.
                   ground->GetNode()->AddChild(MakeBar(-1510.0f, 0.0f, 2980.0f, 6000.0f, 0.0f, 0xFF203040u));
                   ground->GetNode()->AddChild(
                       MakeBar(1490.0f + c.gap, 0.0f, 3020.0f, 6000.0f, 0.0f, 0xFF203040u));
                 })),
      c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Grounds, ScreenLookGroundGl,
    testing::Values(GroundCase{"Whole", 0.0f, {}}, GroundCase{"ASlitOfThreePixels", 3.0f, {}},
                    GroundCase{"AGapOfFortyPixels", 40.0f, {"lookground uncovered: 620,0,40,1024"}}),
    [](const testing::TestParamInfo<GroundCase>& info) { return info.param.name; });

// The battle covers the window by design; on the frame after it was pushed, before it draws anything, its
// ground is still to come, not missing.
TEST_F(ScreenLookGl, AGroundScreenThatDrawsNothingYetLeavesNoWindowBare) {
  QLX_REQUIRE_DISPLAY();
  EXPECT_EQ(Lines(Look("/-gui/test/lookground.xml",
                       [](GUIScreen& screen) {
                         screen.SetName("GameScreen");
                         const IntrusivePtr<GUIComponent> title = ComponentOf(screen, "title");
                         ASSERT_TRUE(title);
                         title->SetVisible(false);
                       })),
            std::vector<std::string>{});
}

TEST_F(ScreenLookGl, AGroundScreenThatDrawsLeavesNoPartOfTheWindowBare) {
  QLX_REQUIRE_DISPLAY();
  EXPECT_EQ(
      Lines(Look("/-gui/test/lookground.xml",
                 [](GUIScreen& screen) {
                   screen.SetName("GameScreen");
                   const IntrusivePtr<GUIComponent> ground = ComponentOf(screen, "ground");
                   ASSERT_TRUE(ground);
                   ground->GetNode()->AddChild(MakeBar(-1510.0f, 0.0f, 2980.0f, 6000.0f, 0.0f, 0xFF203040u));
                 })),
      std::vector<std::string>(
          {"GameScreen uncovered: 620,0,660,1024", "GameScreen/ground outside: -2360,-2488,2980,6000"}));
}

// A resting pointer's hint shows after its delay and fades in: the look waits for it.
TEST_F(ScreenLookSettledGl, ARestingPointersHintAnimatesUntilItHasFadedIn) {
  QLX_REQUIRE_DISPLAY();
  WithScreen("/-gui/test/lookclean.xml", [](GUIScreen& screen) {
    Vector2f size;
    const IntrusivePtr<SceneNode> delayed = CreateHintNode(u"Options", size, 500);
    const IntrusivePtr<SceneNode> shown = CreateHintNode(u"Options", size, 0);
    SceneGraph::Instance().Register(delayed.get(), true, true);
    SceneGraph::Instance().Register(shown.get(), true, true);
    EXPECT_EQ(ScreenLook::Unsettled({&screen}, delayed.get()), "the pointer's hint animates");
    EXPECT_EQ(ScreenLook::Unsettled({&screen}, shown.get()), "");
  });
}

}  // namespace
}  // namespace qlx::test::screen_look_gl_test

namespace qlx::test::screen_look_gl_test {
namespace {

// A picture of no component: the named texture's top-left w × h drawn w × h, its middle at (x, y) from the
// window's middle, on the layer.
IntrusivePtr<SceneNode> AddFreeTexture(const char16_t* texture, float x, float y, float w, float h,
                                       int32_t layer = kFreeLayer) {
  auto node = MakeIntrusive<SceneNode>();
  node->SetTextureByName(texture);
  VisualProperties looks(w, h, -1.0f, -1.0f);
  node->SetVisualProperties(looks);
  node->SetPositionXYZ(x, y, -0.5f);
  node->SetLayer(layer, true);
  SceneGraph::Instance().Register(node.get(), true, true);
  return node;
}

// A character the font lacks draws the font's default glyph in its place, on whatever path the text came:
// a list's line, a grid's row, a text the code lays out on the screen. A text names the character; a text
// laid out as nodes shows only the default glyphs.
TEST_F(ScreenLookGl, ACharacterTheFontLacksIsMissingOnEveryPath) {
  QLX_REQUIRE_DISPLAY();
  const std::vector<LookFinding> findings = Look("/-gui/test/lookrows.xml", [](GUIScreen& screen) {
    const auto list = DynamicPointerCast<GUIList>(screen.FindBaseObject("games", nullptr));
    ASSERT_TRUE(list);
    list->AddLine(u"\u25A1 duel");
    list->AddLine(u"Team battle");
    const auto grid = DynamicPointerCast<GUIGrid>(screen.FindBaseObject("players", nullptr));
    ASSERT_TRUE(grid);
    for (const std::u16string text : {u"Alpha1", u"Bravo \u2605"}) {
      auto row = MakeIntrusive<SceneNode>();
      ASSERT_TRUE(BuildRichText(text, row, 0, 0xFFF0F0F0u, -1, 0));
      row->SetPositionXYZ(-90.0f, -8.0f, -0.2f);
      auto item = MakeIntrusive<GUIGridItem>(row, u"", 0);
      item->SetText(text);
      item->SetHeight(24);
      grid->AddItem(item);
    }
    AddFreeText(u"Price: 5 \u20AC a day", -100.0f, 200.0f, true);
  });
  // The list's first line and the grid's second row name their characters; the free text (its first words
  // read back from its glyphs, the default glyph naming none) shows one default glyph, its box 8 × 17.
  EXPECT_EQ(Lines(findings),
            (std::vector<std::string>{
                "lookrows/panel/games_root/games_cliproot/games_lineroot/games_line0 glyph missing U+25A1",
                "lookrows/panel/players_root/players_cliproot/players_lineroot/players_cell_0_1 glyph "
                "missing U+2605",
                "scene@120/\"Price # a day\" glyph missing: 1 default glyph 597,712,8,17",
            }));
}

// A text localised blank by a key whose text is empty shows nothing, however it was localised: the code's
// own localising before setting the caption (the sign-in title) as well as the component's. A key of an empty
// text among other words blanks nothing.
TEST_F(ScreenLookGl, ATextLocalisedBlankFromAKeyWhoseTextIsEmptyNamesTheKey) {
  QLX_REQUIRE_DISPLAY();
  const std::vector<LookFinding> findings = Look("/-gui/test/lookclean.xml", [](GUIScreen& screen) {
    LocaleManager::Instance().TakeBlankedKeys();
    screen.GetRoot()
        ->FindComponent("title", true)
        ->SetCaption(Localize(u"$hierarchy.stuff.modification_suffix"));
    screen.GetRoot()->FindComponent("okbutton", true)->SetCaption(u"#{!0xFF000000}$hierarchy.test.empty");
    screen.GetRoot()
        ->FindComponent("panel", true)
        ->SetHint(Localize(u"$hierarchy.test.line1 $hierarchy.test.empty"));
  });
  EXPECT_EQ(Lines(findings), (std::vector<std::string>{
                                 "localiser key empty stuff.modification_suffix",
                                 "lookclean/panel/okbutton key empty caption test.empty",
                             }));
}

// A marked sample picture is known by its pixels under any name, and so is a picture one pure test colour
// fills; wherever it is drawn: on a component, or on a node of none (a backdrop behind the screens, a
// picture above them). A plain or coloured picture without marks is none.
TEST_F(ScreenLookGl, AMarkedPictureIsKnownByItsPixelsWhereverItIsDrawn) {
  QLX_REQUIRE_DISPLAY();
  const std::vector<LookFinding> findings = Look("/-gui/test/lookclean.xml", [](GUIScreen&) {
    AddFreeTexture(u"/texture/sample/corner_copy.png", -500.0f, -300.0f, 16.0f, 16.0f);
    AddFreeTexture(u"/texture/sample/magenta.png", -450.0f, -300.0f, 8.0f, 8.0f);
    AddFreeTexture(u"/texture/sample/npot.png", -300.0f, -300.0f, 100.0f, 60.0f);
    AddFreeTexture(u"/texture/sample/sheet.png", -540.0f, -462.0f, 200.0f, 100.0f, 1);
  });
  EXPECT_EQ(Lines(findings),
            (std::vector<std::string>{
                "scene@1 placeholder /texture/sample/sheet.png: 20000 px",
                "scene@120 placeholder /texture/sample/corner.png as /texture/sample/corner_copy.png: 256 px",
                "scene@120 placeholder flat #ff00ff /texture/sample/magenta.png: 64 px",
            }));
}

// A disabled control's caption is dimmed by design, but it must still be read: below 1.5:1 to its ground it
// is no longer; an enabled one keeps 3:1.
struct DisabledCase {
  const char* name;
  bool enabled;
  uint32_t button;
  std::vector<std::string> lines;
};

class ScreenLookDisabledGl : public ScreenLookGl, public testing::WithParamInterface<DisabledCase> {};

TEST_P(ScreenLookDisabledGl, ADisabledCaptionKeepsAFloorOfItsOwn) {
  QLX_REQUIRE_DISPLAY();
  const DisabledCase& c = GetParam();
  EXPECT_EQ(Lines(Look("/-gui/test/lookclean.xml",
                       [&c](GUIScreen& screen) {
                         const IntrusivePtr<GUIComponent> ok =
                             screen.GetRoot()->FindComponent("okbutton", true);
                         ok->GetNode()->SetColor(c.button);
                         ok->SetEnabled(c.enabled);
                       })),
            c.lines);
}

// The black "OK" on the button's grey: 0x60 reads at 3.3:1, 0x30 at 1.6:1, 0x18 at 1.2:1.
INSTANTIATE_TEST_SUITE_P(
    Disabled, ScreenLookDisabledGl,
    testing::Values(DisabledCase{"EnabledOnGrey", true, 0xFF606060u, {}},
                    DisabledCase{"EnabledOnDarkGrey",
                                 true,
                                 0xFF303030u,
                                 {"lookclean/panel/okbutton contrast: 1.59 text #000000 ground #303030"}},
                    DisabledCase{"DisabledOnDarkGrey", false, 0xFF303030u, {}},
                    DisabledCase{
                        "DisabledOnNearBlack",
                        false,
                        0xFF181818u,
                        {"lookclean/panel/okbutton contrast disabled: 1.18 text #000000 ground #181818"}}),
    [](const testing::TestParamInfo<DisabledCase>& info) { return info.param.name; });

}  // namespace
}  // namespace qlx::test::screen_look_gl_test

namespace qlx::test::screen_look_gl_test {
namespace {

// One picture of the aspect screen shown alone (the others hidden), or none of them with a free node of its
// strip drawn at the given size: a picture drawn out of its region's shape is reported, one at its shape or
// flagged to stretch is not, and neither is a panel's side or middle stretched to the panel's size.
struct AspectCase {
  const char* name;
  const char* shown;  // the component left shown, or null
  float freeWidth;    // a free node's drawn size, 0 for none
  float freeHeight;
  std::vector<std::string> lines;
};

class ScreenLookAspectGl : public ScreenLookGl, public testing::WithParamInterface<AspectCase> {};

TEST_P(ScreenLookAspectGl, APictureDrawnOutOfItsRegionsShapeIsReported) {
  QLX_REQUIRE_DISPLAY();
  const AspectCase& c = GetParam();
  EXPECT_EQ(Lines(Look("/-gui/test/lookaspect.xml",
                       [&c](GUIScreen& screen) {
                         for (const char* name : {"window", "kept", "halved", "squashed", "stretched"}) {
                           if (c.shown == nullptr || std::string(name) != c.shown)
                             ComponentOf(screen, name)->SetVisible(false);
                         }
                         if (c.freeWidth <= 0.0f) return;
                         auto node = MakeIntrusive<SceneNode>();
                         node->SetTextureByName(u"/texture/gui/progress.png");
                         node->SetVisualProperties(VisualProperties(60.0f, 8.0f, c.freeWidth, c.freeHeight));
                         node->SetPositionXYZ(200.0f, 100.0f, -0.5f);
                         node->SetLayer(kFreeLayer, true);
                         SceneGraph::Instance().Register(node.get(), true, true);
                       })),
            c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Aspects, ScreenLookAspectGl,
    testing::Values(AspectCase{"AtItsShape", "kept", 0.0f, 0.0f, {}},
                    AspectCase{"AtHalfItsSize", "halved", 0.0f, 0.0f, {}},
                    AspectCase{
                        "SquashedIntoASquare",
                        "squashed",
                        0.0f,
                        0.0f,
                        {"lookaspect/squashed aspect /texture/gui/progress.png: 60x8 drawn 628,300,24,24"}},
                    AspectCase{"FlaggedToStretch", "stretched", 0.0f, 0.0f, {}},
                    AspectCase{"APanelsPiecesStretched", "window", 0.0f, 0.0f, {}},
                    AspectCase{"AFreeNodeTwiceAsTall",
                               nullptr,
                               60.0f,
                               16.0f,
                               {"scene@120 aspect /texture/gui/progress.png: 60x8 drawn 810,604,60,16"}},
                    AspectCase{"AFreeNodeAFifthWider", nullptr, 72.0f, 8.0f, {}}),
    [](const testing::TestParamInfo<AspectCase>& info) { return info.param.name; });

}  // namespace
}  // namespace qlx::test::screen_look_gl_test
