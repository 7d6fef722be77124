/*
 * Drives the game mouse with a fake pointer over a scene graph and checks which nodes it shows and
 * where. Cursors and modifiers are registered under an id and then chosen by id; a refresh builds
 * the visible cursor node from them, and an update reads the pointer and moves the cursor root.
 * The hint's position is relative to the pointer, not to the window. The window measures 800 × 600
 * with its middle at scene (0, 0), so window point (500, 300) becomes (100, 0).
 */
#include "engine/gui/input/GameMouse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/system/Config.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/text/Font.h"
#include "tests/engine/scene/graph/GraphFixture.h"
#include "tests/support/FakeInput.h"
#include "tests/support/XmlText.h"

namespace qlx::test::game_mouse_test {
namespace {

using Mouse = ::qlx::GameMouse;
using CursorData = Mouse::CursorData;

IntrusivePtr<XMLElement> Parse(const std::string& xml) { return test::RootOfText(xml); }

// A cursor whose node is a width × 8 quad.
IntrusivePtr<CursorData> Cursor(float width) {
  // Data made from no element has no node and would be refused by AddCursor, so the node is filled
  // in here.
  auto data = MakeIntrusive<CursorData>(nullptr);
  data->node = MakeIntrusive<SceneNode>();
  data->node->SetVisualProperties(VisualProperties(width, 8.0f, -1.0f, -1.0f));
  return data;
}

// A missing node gives -1, which no test cursor has as its width, so a comparison fails instead of
// dereferencing null.
float Width(const IntrusivePtr<SceneNode>& node) { return node ? node->GetVisualProperties()->width : -1.0f; }

// The graph fixture with a fake input and a game mouse over it.
class GameMouse : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    input = InstallFakeInput();
    // The window's middle, scene (0, 0), so a test that never moves the pointer works from the
    // origin.
    input->mouse = {400.0f, 300.0f};
    mouse = MakeIntrusive<Mouse>();
  }

  void TearDown() override {
    // The mouse holds scene nodes, so it is released before the graph beneath it is torn down.
    mouse.reset();
    GraphFixture::TearDown();
  }

  // Moves the pointer to the window point and runs one update.
  void MoveTo(float x, float y) {
    input->mouse = {x, y};
    mouse->Update();
  }

  // Needs a hint node to be set, since the pointer is dereferenced unchecked.
  Vector3f HintPosition() const { return *mouse->GetHintNode()->GetPosition(); }

  std::shared_ptr<FakeInput> input;
  IntrusivePtr<Mouse> mouse;
};

TEST_F(GameMouse, RegistrationErrorsAndAnswers) {
  EXPECT_FALSE(mouse->AddCursor(3, MakeIntrusive<CursorData>(nullptr)));
  EXPECT_FALSE(mouse->AddCursor(4, nullptr));
  EXPECT_FALSE(mouse->RegisterCursor(Parse("<cursor id=\"5\"><hintoffset><x>1</x></hintoffset></cursor>")));
  EXPECT_FALSE(mouse->AddCursorMod(2, nullptr));
  EXPECT_FALSE(mouse->RegisterCursorMod(Parse("<cursor_mod id=\"6\"/>")));
  std::vector<std::string> errors;
  for (const std::string& text : log->Texts()) {
    // rfind with position 0 matches only at the start of the text, so this keeps the registration
    // errors and passes over other log lines. Their order is that of the calls above.
    if (text.rfind("Unable", 0) == 0) errors.push_back(text);
  }
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Unable to register cursor 3: invalid data.",
                        "Unable to register cursor 4: invalid data.",
                        "Unable to register cursor 5: invalid data.",
                        "Unable to register cursor mod: 2: invalid node.",
                        "Unable to register cursor mod: 6: invalid node.",
                    }));
  // Registration changes the very node that is passed in: it moves to layer 101 and becomes vivid.
  auto node = MakeIntrusive<SceneNode>();
  EXPECT_TRUE(mouse->AddCursorMod(1, node));
  EXPECT_EQ(node->GetLayer(), 101);
  EXPECT_TRUE(node->IsVivid());
  EXPECT_TRUE(mouse->RegisterCursor(
      Parse("<cursor id=\"2\"><node><mesh><width>4</width><height>4</height></mesh></node></cursor>")));
  EXPECT_TRUE(mouse->RegisterCursorMod(Parse(
      "<cursor_mod id=\"3\"><node><mesh><width>4</width><height>4</height></mesh></node></cursor_mod>")));
}

TEST_F(GameMouse, CursorElementOffsets) {
  struct Case {
    std::string children;
    Vector3f hint, modifier;
  };
  // Offsets start from defaults, (6, 16, 0) for the hint and (16, 16, -1) for the modifier, and an
  // offset element replaces just the components it names. A modoffset with only z = -3 therefore
  // gives (16, 16, -3). The children may come in either order, and an unknown one is ignored.
  const std::vector<Case> cases = {
      {"<node/>", {6, 16, 0}, {16, 16, -1}},
      {"<node/><hintoffset><x>10</x><y>22</y></hintoffset>", {10, 22, 0}, {16, 16, -1}},
      {"<modoffset><z>-3</z></modoffset><node/><other/>", {6, 16, 0}, {16, 16, -3}},
  };
  for (const Case& c : cases) {
    CursorData data(Parse("<cursor>" + c.children + "</cursor>"));
    EXPECT_TRUE(data.node) << c.children;
    EXPECT_EQ(data.hintOffset, c.hint) << c.children;
    EXPECT_EQ(data.modifierOffset, c.modifier) << c.children;
  }
}

TEST_F(GameMouse, AReRegisteredCurrentCursorShowsAtOnce) {
  // Id 0 is current from the start, so this cursor shows without a SetCursor or an Update.
  ASSERT_TRUE(mouse->AddCursor(0, Cursor(10)));
  EXPECT_EQ(Width(mouse->GetCursorNode()), 10.0f);
  EXPECT_EQ(mouse->GetCursorNode()->GetLayer(), 101);
  ASSERT_TRUE(mouse->AddCursor(0, Cursor(20)));
  EXPECT_EQ(Width(mouse->GetCursorNode()), 20.0f);
  // Another id is only stored.
  ASSERT_TRUE(mouse->AddCursor(1, Cursor(30)));
  EXPECT_EQ(Width(mouse->GetCursorNode()), 20.0f);
}

TEST_F(GameMouse, SetCursor) {
  mouse->AddCursor(0, Cursor(10));
  mouse->AddCursor(1, Cursor(11));
  struct Step {
    int32_t id;
    bool answer;
    int32_t current;
    float look;  // the current cursor's width after the next update
  };
  // The answer tells whether the id changed, so choosing 0 first gives false. The unregistered id
  // 7 is accepted as current, but the look of cursor 1 (width 11) stays because there is nothing
  // to replace it with.
  const std::vector<Step> steps = {
      {0, false, 0, 10}, {1, true, 1, 11}, {7, true, 7, 11}, {7, false, 7, 11}, {0, true, 0, 10},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(mouse->SetCursor(step.id), step.answer) << step.id;
    mouse->Update();
    EXPECT_EQ(mouse->GetCursorId(), step.current) << step.id;
    EXPECT_EQ(Width(mouse->GetCursorNode()), step.look) << step.id;
  }
  // The unknown id registered later shows at once.
  mouse->SetCursor(7);
  mouse->AddCursor(7, Cursor(17));
  EXPECT_EQ(Width(mouse->GetCursorNode()), 17.0f);
}

TEST_F(GameMouse, UpdateMovesOnAWholePixelOnly) {
  mouse->AddCursor(0, Cursor(10));
  auto hint = MakeIntrusive<SceneNode>();
  hint->SetVisualProperties(VisualProperties(10.0f, 10.0f, -1.0f, -1.0f));
  mouse->SetHintNode(hint);
  // 500 - 400 moves the root to x = 100, while the hint keeps its default offset of (6, 16) from
  // the pointer.
  MoveTo(500.0f, 300.0f);
  EXPECT_EQ(*mouse->GetCursorRoot()->GetPosition(), Vector3f(100, 0, 0));
  EXPECT_EQ(HintPosition(), Vector3f(6, 16, 0));
  // A changed anchor shows only when the hint is placed again.
  mouse->SetHintAnchor(Vector3f(1, 2, 0));
  // The pointer is still on whole pixel (100, 0), so the update places nothing and the new anchor
  // stays unseen. The next move reaches 101, and the hint goes to (6 + 1, 16 + 2) = (7, 18).
  MoveTo(500.5f, 300.9f);
  EXPECT_EQ(*mouse->GetCursorRoot()->GetPosition(), Vector3f(100, 0, 0));
  EXPECT_EQ(HintPosition(), Vector3f(6, 16, 0));
  MoveTo(501.0f, 300.0f);
  EXPECT_EQ(*mouse->GetCursorRoot()->GetPosition(), Vector3f(101, 0, 0));
  EXPECT_EQ(HintPosition(), Vector3f(7, 18, 0));
}

TEST_F(GameMouse, AFingerAtRestHidesTheCursorUntilItMoves) {
  mouse->AddCursor(0, Cursor(10));
  // The finger lands on the point where the pointer already is, so there is no movement and the
  // cursor is hidden. The second point is 20 and 10 pixels away, which moves the root and shows
  // the cursor again.
  input->SetFinger(Vector2i(400, 300));
  mouse->Update();
  EXPECT_FALSE(mouse->GetCursorNode()->IsVisible());
  input->SetFinger(Vector2i(420, 310));
  mouse->Update();
  EXPECT_EQ(*mouse->GetCursorRoot()->GetPosition(), Vector3f(20, 10, 0));
  EXPECT_TRUE(mouse->GetCursorNode()->IsVisible());
}

TEST_F(GameMouse, AChangedSystemCursorSettingForcesARefresh) {
  mouse->AddCursor(0, Cursor(10));
  mouse->Update();
  // A refresh replaces the cursor node, so a changed address reveals one. Holding a reference
  // keeps the old node alive, so its address cannot be reused by the new one.
  const IntrusivePtr<SceneNode> before = mouse->GetCursorNode();
  mouse->Update();
  EXPECT_EQ(mouse->GetCursorNode().get(), before.get());
  Config::Instance().systemcursor = true;
  mouse->Update();
  EXPECT_NE(mouse->GetCursorNode().get(), before.get());
  EXPECT_FALSE(mouse->GetCursorNode()->IsVisible());
  // Config is one shared instance, so the setting is put back for whatever runs after this test.
  Config::Instance().systemcursor = false;
}

TEST_F(GameMouse, RefreshCursorVisibility) {
  struct Case {
    bool visible, systemCursor, shown;
  };
  // The cursor shows only when it is visible and the system cursor is off; either condition alone
  // hides it.
  const std::vector<Case> cases = {
      {true, false, true}, {false, false, false}, {true, true, false}, {false, true, false}};
  EXPECT_FALSE(mouse->GetCursorNode());
  mouse->RefreshCursor(true);
  EXPECT_FALSE(mouse->GetCursorNode());  // no cursor yet
  mouse->AddCursor(0, Cursor(10));
  for (const Case& c : cases) {
    Config::Instance().systemcursor = c.systemCursor;
    // SetVisible applies the system cursor setting as well, with no update in between, so the
    // setting must be in place before this call.
    mouse->SetVisible(c.visible);
    EXPECT_EQ(mouse->GetCursorNode()->IsVisible(), c.shown) << c.visible << c.systemCursor;
  }
  Config::Instance().systemcursor = false;
}

TEST_F(GameMouse, TheModifierHangsAtItsOffsetVividOnTheCursorLayer) {
  mouse->AddCursor(0, Cursor(10));
  auto modifier = MakeIntrusive<SceneNode>();
  modifier->SetVisualProperties(VisualProperties(5.0f, 5.0f, -1.0f, -1.0f));
  ASSERT_TRUE(mouse->AddCursorMod(0, modifier));
  // Unlike the cursor id, the modifier id does not start at 0: the first choice of 0 is a change
  // and the second is not.
  EXPECT_TRUE(mouse->SetCursorMod(0));
  EXPECT_FALSE(mouse->SetCursorMod(0));
  mouse->RefreshCursor(false);
  const auto& children = mouse->GetCursorNode()->GetChildren();
  ASSERT_TRUE(children);
  ASSERT_EQ(children->nodes.size(), 1u);
  auto copy = StaticPointerCast<SceneNode>(*children->nodes.begin());
  // The cursor carries a copy, so the registered node stays free for later refreshes. The copy
  // takes the default modifier offset and keeps the layer and vividness given at registration.
  EXPECT_NE(copy.get(), modifier.get());
  EXPECT_EQ(*copy->GetPosition(), Vector3f(16, 16, -1));
  EXPECT_TRUE(copy->IsVivid());
  EXPECT_EQ(copy->GetLayer(), 101);
  // An unknown id means no modifier.
  EXPECT_TRUE(mouse->SetCursorMod(9));
  mouse->RefreshCursor(false);
  // A null child list and an empty one both count as no modifier. An unknown modifier id clears
  // the modifier, whereas an unknown cursor id keeps the old look.
  EXPECT_FALSE(mouse->GetCursorNode()->GetChildren() &&
               !mouse->GetCursorNode()->GetChildren()->nodes.empty());
}

TEST_F(GameMouse, AHintNodeDrawsOnTheCursorLayerWithItsChildren) {
  mouse->AddCursor(0, Cursor(10));
  auto hint = MakeIntrusive<SceneNode>();
  hint->SetVisualProperties(VisualProperties(100.0f, 20.0f, -1.0f, -1.0f));
  auto bar = MakeIntrusive<SceneNode>();
  bar->SetVisualProperties(VisualProperties(40.0f, 4.0f, -1.0f, -1.0f));
  // The child starts on a layer of its own to show that SetHintNode overrides it; left on layer 4
  // it would be drawn apart from its hint.
  bar->SetLayer(4, false);
  hint->AddChild(bar);
  mouse->SetHintNode(hint);
  EXPECT_EQ(hint->GetLayer(), 101);
  EXPECT_EQ(bar->GetLayer(), 101);
}

TEST_F(GameMouse, PlaceHintKeepsTheHintOnScreenAndOffThePointer) {
  mouse->AddCursor(0, Cursor(10));
  auto hint = MakeIntrusive<SceneNode>();
  hint->SetVisualProperties(VisualProperties(100.0f, 20.0f, -1.0f, -1.0f));
  mouse->SetHintNode(hint);
  ASSERT_EQ(mouse->GetHintSize(), Vector2f(100, 20));
  // The hint box is 112 × 40; the pointer is a window point, the expectation relative to the pointer.
  struct Case {
    const char* name;
    Vector2f pointer;
    Vector3f anchor;
    Vector3f expected;
  };
  // The edges are at ±400 and ±300. Right clamp: the pointer is at x = 350, the 112 wide box may
  // start no further right than 400 - 112 = 288, and 288 - 350 = -62. With both clamps the pointer
  // is at (390, 290) and the box would start at (-102, -30), over the pointer, so it goes up to
  // -50 and ends 10 pixels above it. In the last case the pointer is at y = -270 and a jump to -50
  // would start at -320, past the top, so the hint stays at -24.
  const std::vector<Case> cases = {
      {"free", {400, 300}, {0, 0, 0}, {6, 16, 0}},
      {"right clamp", {750, 300}, {0, 0, 0}, {-62, 16, 0}},
      {"bottom clamp", {400, 580}, {-300, 0, 0}, {-294, -20, 0}},
      {"right and bottom clamps cover the pointer: above it", {790, 590}, {0, 0, 0}, {-102, -50, 0}},
      {"left of -hw within (-2hw, -hw)", {400, 300}, {-500, 0, 0}, {-400, 16, 0}},
      {"left of -2hw stays", {400, 300}, {-900, 0, 0}, {-894, 16, 0}},
      {"top clamp", {600, 50}, {0, -100, 0}, {6, -50, 0}},
      {"no jump past the top", {400, 30}, {0, -40, 0}, {6, -24, 0}},
  };
  for (const Case& c : cases) {
    mouse->SetHintAnchor(c.anchor);
    MoveTo(c.pointer.x, c.pointer.y);
    // Placed explicitly because an update without movement leaves the hint alone, and two
    // successive cases share the pointer (400, 300) and differ only in their anchor.
    mouse->PlaceHint();
    EXPECT_EQ(HintPosition(), c.expected) << c.name;
  }
}

// Without a registered cursor the hint takes a cursor's default place below and right of the pointer, as
// with one; it goes above the pointer only where the window's edge pushes it onto the pointer.
TEST_F(GameMouse, WithoutACursorTheHintStaysOffThePointer) {
  auto hint = MakeIntrusive<SceneNode>();
  hint->SetVisualProperties(VisualProperties(100.0f, 20.0f, -1.0f, -1.0f));
  mouse->SetHintNode(hint);
  MoveTo(400, 300);
  mouse->PlaceHint();
  EXPECT_EQ(HintPosition(), Vector3f(6, 16, 0));
  // The same clamps as with a cursor: x is 288 - 390 = -102, and y jumps above the pointer to -50.
  MoveTo(790, 590);
  mouse->PlaceHint();
  EXPECT_EQ(HintPosition(), Vector3f(-102, -50, 0));
}

TEST_F(GameMouse, AHintSetTwiceWithoutAMoveHasNoDelay) {
  Font::Load(0, "/sample/font/block8x16.xml");
  MoveTo(500.0f, 300.0f);
  mouse->SetHint(u"Hi", 500);
  ASSERT_TRUE(mouse->GetHintNode());
  std::vector<int64_t> times;
  for (const auto& keyframe : mouse->GetHintNode()->GetKeyframes()) times.push_back(keyframe->GetTime());
  const int64_t now = mouse->GetHintNode()->Now();
  // Keyframe times are absolute on the node's clock: the first falls at the end of the delay of
  // 500, the second 100 later.
  EXPECT_EQ(times, (std::vector<int64_t>{now + 500, now + 600}));
  // The pointer has not moved since the first hint, so the delay is dropped: the new node has no
  // keyframes and the text changes at once.
  mouse->SetHint(u"Ho", 500);
  ASSERT_TRUE(mouse->GetHintNode());
  EXPECT_TRUE(mouse->GetHintNode()->GetKeyframes().empty());
  EXPECT_EQ(mouse->GetHintText(), u"Ho");
  MoveTo(520.0f, 300.0f);
  // An empty text removes the hint node instead of leaving an empty box.
  mouse->SetHint(u"", 500);
  EXPECT_FALSE(mouse->GetHintNode());
}

}  // namespace
}  // namespace qlx::test::game_mouse_test
