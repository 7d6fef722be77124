/*
 * Checks what one screen does by itself and through the manager: numbering, layers, defaults,
 * warnings, closing, cursor ownership, hit areas, hints and lookups by kind or by point. Cases
 * that need a layout call LoadFile first and then reach its components through screen and Find;
 * the others build a bare screen. Two shared singletons matter here: the manager, whose stack
 * decides the layer a loaded screen gets, and the counters, which hold the serial of the cursor's
 * owner.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/Screen.h"
#include "engine/gui/screen/ScreenCounters.h"
#include "tests/engine/gui/GuiFixture.h"

namespace qlx::test::screen_basics_test {
namespace {

struct Destroyed {
  std::string name;
  int32_t x;
  int32_t y;
};
// Outlives a single case, so a case that reads it has to clear it first.
std::vector<Destroyed> destroyed;

// Handlers are given as plain function addresses, so the call is recorded at namespace level and
// not in the fixture.
void RecordDestroy(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y) {
  destroyed.push_back({sender->GetName(), x, y});
}

// Empty because only its address is needed, to compare with what GetClosedCallback returns.
void Closed(const IntrusivePtr<GUIScreen>&) {}

class Layered : public Screen {
 public:
  explicit Layered(int32_t layer) { SetLayer(layer); }
};

using ScreenBasics = GuiFixture;

TEST_F(ScreenBasics, SerialsCountFromOneAndLiveScreensAreCounted) {
  // The exact serials below hold only if no screen was made earlier in the case, so the count is
  // checked before the first one.
  EXPECT_EQ(Screen::LiveCount(), 0);
  auto first = MakeIntrusive<TestScreen>();
  auto second = MakeIntrusive<Layered>(0);
  // No screen has the serial that means "no cursor owner".
  EXPECT_EQ(ScreenCounters::kNoScreen, 0);
  EXPECT_EQ(first->GetSerial(), 1);
  EXPECT_EQ(second->GetSerial(), 2);
  EXPECT_EQ(Screen::LiveCount(), 2);
  EXPECT_TRUE(first->IsGuiScreen());
  EXPECT_FALSE(second->IsGuiScreen());
  // Dropping a screen lowers the live count but does not free its serial: the next one gets 3, not
  // 2 again.
  second.reset();
  EXPECT_EQ(Screen::LiveCount(), 1);
  EXPECT_EQ(MakeIntrusive<Layered>(0)->GetSerial(), 3);
}

TEST_F(ScreenBasics, NextScreenLayerIsOneAboveTheHighest) {
  GUIManager& manager = GUIManager::Instance();
  EXPECT_EQ(manager.NextScreenLayer(), 0);
  // Layers 3 and 7 leave a gap to show that the result is the highest plus one, 7 + 1 = 8, and
  // neither the number of screens nor the first free layer.
  manager.PushScreen(MakeIntrusive<Layered>(3), 0, true);
  manager.PushScreen(MakeIntrusive<Layered>(7), 0, true);
  EXPECT_EQ(manager.NextScreenLayer(), 8);
  LoadFile();
  EXPECT_EQ(screen->GetLayer(), 8);
  // A component may keep a layer of its own: frame follows the screen to 8, while layered stays at
  // 5.
  EXPECT_EQ(Find("frame")->GetNode()->GetLayer(), 8);
  EXPECT_EQ(Find("layered")->GetNode()->GetLayer(), 5);
  manager.PopAllScreens();
}

TEST_F(ScreenBasics, ANewScreenStartsWithItsDefaults) {
  auto fresh = MakeIntrusive<TestScreen>();
  // Below 0, the first layer the manager hands out, so -1 cannot be mistaken for a stacked
  // screen's layer.
  EXPECT_EQ(fresh->GetLayer(), -1);
  EXPECT_EQ(fresh->GetRequestedCursor(), -1);
  // The literal is a single backslash character, which is not the same as an empty hint.
  EXPECT_EQ(fresh->GetScreenHint(), u"\\");
  EXPECT_TRUE(fresh->IsHintRefreshWanted());
  EXPECT_TRUE(fresh->IsCursorRefreshWanted());
  EXPECT_TRUE(fresh->ShowsHints());
  EXPECT_EQ(fresh->GetRoot()->GetScreen(), fresh.get());
  EXPECT_TRUE(GUIManager::Instance().GetGameMouse()->IsVisible());
  EXPECT_EQ(Logged("GUIManager::GUIManager"), 1u);
}

TEST_F(ScreenBasics, WarningsNameTheLayoutAndTheComponent) {
  LoadFile();
  // A failed lookup gives null and one log line that starts with the layout's path, so the message
  // can be traced to its file.
  EXPECT_FALSE(screen->GetComponent("nothing"));
  EXPECT_EQ(Logged("/-gui/test/basic.xml: component not found: nothing"), 1u);
  EXPECT_FALSE(screen->SetHandler("nothing", kEventClick, &RecordDestroy));
  EXPECT_EQ(Logged("/-gui/test/basic.xml: cannot set handler to component <nothing>"), 1u);
  EXPECT_TRUE(screen->SetHandler("title", kEventClick, &RecordDestroy));
  EXPECT_EQ(screen->GetComponent("title")->GetHandler(kEventClick), &RecordDestroy);
}

TEST_F(ScreenBasics, CloseFiresDestroyFromNowhereAndKeepsTheCallback) {
  destroyed.clear();
  LoadFile();
  screen->GetRoot()->SetHandler(kEventDestroy, &RecordDestroy);
  // The same recorder on a child: if the child's event fired as well, the log would hold a second
  // entry.
  screen->SetHandler("okbutton", kEventDestroy, &RecordDestroy);
  screen->Close(&Closed);
  EXPECT_EQ(screen->GetClosedCallback(), &Closed);
  // Children see a disabled tree, so only the root's handler runs.
  ASSERT_EQ(destroyed.size(), 1u);
  EXPECT_EQ(destroyed[0].name, "root");
  // The event comes from no mouse position, so both coordinates carry a value far outside the
  // window.
  EXPECT_EQ(destroyed[0].x, -10000);
  EXPECT_EQ(destroyed[0].y, -10000);
  EXPECT_FALSE(Find("okbutton")->IsEnabled());
}

TEST_F(ScreenBasics, TheDestructorGivesUpTheCursor) {
  LoadFile();
  // Loading the layout was enough to make this screen the cursor's owner.
  EXPECT_EQ(ScreenCounters::Instance().cursorOwner, screen->GetSerial());
  auto other = MakeIntrusive<TestScreen>();
  other->ApplyCursor(2);
  EXPECT_EQ(ScreenCounters::Instance().cursorOwner, other->GetSerial());
  EXPECT_EQ(GUIManager::Instance().GetGameMouse()->GetCursorId(), 2);
  // Ownership has already moved to other, so this destructor must leave it alone; only the owner's
  // own destructor sets it back to 0.
  screen.reset();
  EXPECT_EQ(ScreenCounters::Instance().cursorOwner, other->GetSerial());
  other.reset();
  EXPECT_EQ(ScreenCounters::Instance().cursorOwner, 0);
}

TEST_F(ScreenBasics, HitAreasAndHints) {
  auto fresh = MakeIntrusive<TestScreen>();
  // With no hit area added, even a far point counts as inside; the first area is what starts to
  // limit the screen.
  EXPECT_TRUE(fresh->IsInsideHitArea(Vector2f(1000.0f, 1000.0f)));
  // The two vectors are opposite corners in either order, here x from -10 to 10 and y from -20 to
  // 20. Edges belong to the area: (10, -20) is a corner and inside, while x = 10.5 is out.
  fresh->AddHitArea(Vector2f(10.0f, 20.0f), Vector2f(-10.0f, -20.0f));
  EXPECT_TRUE(fresh->IsInsideHitArea(Vector2f(10.0f, -20.0f)));
  EXPECT_FALSE(fresh->IsInsideHitArea(Vector2f(10.5f, 0.0f)));
  fresh->SetScreenHint(u"", 50);
  EXPECT_EQ(fresh->GetScreenHint(), u"");
  EXPECT_EQ(fresh->GetScreenHintDelay(), 50);
  // Text and node replace each other: setting a node puts the text back to the default backslash,
  // and setting a text drops the node.
  fresh->SetScreenHintNode(MakeIntrusive<SceneNode>());
  EXPECT_EQ(fresh->GetScreenHint(), u"\\");
  EXPECT_TRUE(fresh->GetScreenHintNode());
  fresh->SetScreenHint(u"tip", 0);
  EXPECT_FALSE(fresh->GetScreenHintNode());
}

TEST_F(ScreenBasics, ActivationDisarmsTheHotkeys) {
  LoadFile();
  Find("okbutton")->Input().hotkeyArmed = true;
  screen->OnActivate();
  EXPECT_FALSE(Find("okbutton")->Input().hotkeyArmed);
}

// GetKind is the only override, so the kind is what FindEditBox can recognise this class by.
class EditBox : public GUIBaseObject {
 public:
  int32_t GetKind() const override { return kKindEditBox; }
};

TEST_F(ScreenBasics, EditBoxesAndComponentsUnderAPoint) {
  LoadFile();
  EXPECT_FALSE(screen->FindEditBox());
  // Added to the screen but given no root component, so the search has to pass over it although it
  // was added first.
  auto loose = MakeIntrusive<EditBox>();
  screen->AddWidget(loose);
  auto attached = MakeIntrusive<EditBox>();
  attached->SetRoot(MakeIntrusive<GUIComponent>(Find("frame").get(), nullptr, 0));
  screen->AddWidget(attached);
  EXPECT_EQ(screen->FindEditBox(), attached);
  // The point queries below depend on world transforms, and this case runs no frame that would
  // compute them. The frame goes first because hidden lies beneath it.
  for (const char* name : {"frame", "okbutton", "hidden"}) Find(name)->GetNode()->UpdateWorldTransform();
  const auto under = GUIComponent::GetComponentsAt(*screen->GetRoot(), 0, 60);
  ASSERT_EQ(under.size(), 2u);
  EXPECT_EQ(under[0]->GetName(), "frame");
  EXPECT_EQ(under[1]->GetName(), "okbutton");
  const auto hidden = GUIComponent::GetComponentsAt(*Find("frame"), 150, 60);
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden[0]->GetName(), "hidden");
  EXPECT_TRUE(screen->IsPointOverComponent(Vector2i(0, 60)));
  EXPECT_FALSE(screen->IsPointOverComponent(Vector2i(380, -280)));
  // Only the frame's own flag changes, yet okbutton stops counting at (0, 60) too: a hidden
  // ancestor hides its subtree from the query.
  Find("frame")->SetVisible(false);
  EXPECT_FALSE(screen->IsPointOverComponent(Vector2i(0, 60)));
}

}  // namespace
}  // namespace qlx::test::screen_basics_test
