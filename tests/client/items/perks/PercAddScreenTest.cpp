/*
 * The tests drive a real PercAddScreen through GUIManager: Open pushes a screen built from a fresh
 * StatManager, Click fires a named component and runs one frame, and IdleUntilClosed lets the
 * closing finish. Results are read back from the list, the captions and g_chosen, which collects
 * the ids handed to the screen's callback. Because g_chosen and part of the screen's state outlive
 * a single screen, SetUp resets both before each test. The scrolling test runs on its own perk
 * data, as it needs more rows than fit in the window.
 */
#include "client/items/perks/PercAddScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/HierarchyNode.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StatManager.h"
#include "tests/client/items/perks/PerkFixture.h"
#include "tests/engine/gui/PopupFixture.h"

namespace qlx::test::perc_add_screen_test {
namespace {

// Has namespace scope because RecordChosen is a free function without a context argument; a vector
// rather than a single id, so that a repeated call shows up.
std::vector<uint16_t> g_chosen;

void RecordChosen(uint16_t id) { g_chosen.push_back(id); }

class PercAddScreenTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    fixtures_ = std::make_unique<ScopedPerkFixtures>();
    PercAddScreen::ResetForTest();
    g_chosen.clear();
  }
  // Runs the base teardown while the perk fixtures still exist, the reverse of the order in SetUp.
  void TearDown() override {
    PopupFixture::TearDown();
    fixtures_.reset();
  }

  // The level is fixed at 10, which is where the number in the expected titles comes from. One
  // frame has already run when this returns, so a screen that closes itself at its first frame may
  // be on its way out.
  IntrusivePtr<PercAddScreen> Open(PerkIdSet perks, int16_t freePoints, PerkIdSet implants = {},
                                   int32_t ownerKind = StatManager::kUnitOwner,
                                   const std::string& layout = PercAddScreen::kLayout) {
    auto record = MakeIntrusive<StatManager>(ownerKind);
    record->perks = std::move(perks);
    auto screen = MakeIntrusive<PercAddScreen>(record, 10, freePoints, std::move(implants), layout);
    screen->onChosen = &RecordChosen;
    GUIManager::Instance().PushScreen(screen, 0, true);
    script->Idle();
    return screen;
  }
  // The ASSERT leaves only this helper, not the calling test; a wrong component name is reported
  // and the test then carries on without the click.
  void Click(const IntrusivePtr<PercAddScreen>& screen, const std::string& name) {
    const IntrusivePtr<GUIComponent> component = screen->GetComponent(name);
    ASSERT_TRUE(component) << name;
    component->FireClick(true);
    script->Idle();
  }
  // Yields an empty vector when the screen has no list, so a comparison fails instead of crashing.
  static std::vector<int64_t> Ids(const IntrusivePtr<PercAddScreen>& screen) {
    std::vector<int64_t> ids;
    const IntrusivePtr<GUIGrid>& list = screen->GetList();
    for (int32_t i = 0; list && i < list->GetItemCount(); ++i) ids.push_back(list->GetItem(i)->GetValue());
    return ids;
  }
  // The separator is a tagged child node of the row that starts a new group. The list itself must
  // exist; only a missing item, node or child list counts as "no separator".
  static bool HasSeparator(const IntrusivePtr<PercAddScreen>& screen, int32_t row) {
    const IntrusivePtr<GUIGridItem> item = screen->GetList()->GetItem(row);
    if (!item || !item->GetNode()) return false;
    const auto& children = item->GetNode()->GetChildren();
    if (!children) return false;
    for (const auto& child : children->nodes) {
      if (child->GetTag() == PercAddScreen::kSeparatorTag) return true;
    }
    return false;
  }
  bool IsOpen() const { return GUIManager::Instance().FindScreen(PercAddScreen::kName) != nullptr; }
  // The limit of 100 frames keeps a screen that never closes from hanging the run. Reaching it
  // reports nothing, so callers check IsOpen afterwards.
  void IdleUntilClosed() {
    for (int32_t i = 0; i < 100 && IsOpen(); ++i) script->Idle();
  }

  std::unique_ptr<ScopedPerkFixtures> fixtures_;
};

TEST_F(PercAddScreenTest, WithoutFreePointsOkStaysDisabled) {
  const IntrusivePtr<PercAddScreen> screen = Open({12}, 0);
  // With no points neither 7 nor 40 can be selected, so the smaller id leads; with one point, as
  // in the next test, 40 moves ahead of 7.
  EXPECT_EQ(Ids(screen), (std::vector<int64_t>{7, 40, 60}));
  EXPECT_EQ(screen->GetList()->GetSelectedIndex(), 0);
  EXPECT_FALSE(screen->GetComponent("okbutton")->IsEnabled());
  Click(screen, "downbutton");
  EXPECT_EQ(screen->GetList()->GetSelectedIndex(), 1);
  EXPECT_FALSE(screen->GetComponent("okbutton")->IsEnabled());
  EXPECT_EQ(screen->GetComponent("title")->GetCaption(), u"Level 10");
}

TEST_F(PercAddScreenTest, OkPassesTheIdOnceAndCloses) {
  const IntrusivePtr<PercAddScreen> screen = Open({12}, 1);
  ASSERT_EQ(Ids(screen), (std::vector<int64_t>{40, 7, 60}));
  EXPECT_TRUE(screen->GetComponent("okbutton")->IsEnabled());
  EXPECT_TRUE(screen->GetComponent("percinfopanel")->IsVisible());
  EXPECT_EQ(screen->GetComponent("name")->GetCaption(), u"Sharp\n");
  EXPECT_EQ(WarningsWith("component not found"), 0);
  Click(screen, "okbutton");
  IdleUntilClosed();
  EXPECT_FALSE(IsOpen());
  // The exact comparison also covers the frames run while closing: a second call would give {40,
  // 40}.
  EXPECT_EQ(g_chosen, (std::vector<uint16_t>{40}));
}

TEST_F(PercAddScreenTest, NothingIsChosenForAPerkThatCannotBeTakenOrWithoutACallback) {
  const IntrusivePtr<PercAddScreen> screen = Open({12, 40}, 1);
  ASSERT_EQ(Ids(screen), (std::vector<int64_t>{7, 60}));
  EXPECT_FALSE(screen->GetComponent("okbutton")->IsEnabled());
  // Calls the choice directly, since the disabled button alone would not prove that the screen
  // itself refuses perk 7.
  EXPECT_FALSE(screen->ChooseSelected());
  Click(screen, "downbutton");
  EXPECT_TRUE(screen->GetComponent("okbutton")->IsEnabled());
  // With the callback removed, OK must still close the screen on the selectable perk 60 and leave
  // g_chosen empty.
  screen->onChosen = nullptr;
  Click(screen, "okbutton");
  IdleUntilClosed();
  EXPECT_FALSE(IsOpen());
  EXPECT_TRUE(g_chosen.empty());
}

TEST_F(PercAddScreenTest, SeparatorsOnlyBetweenCategories) {
  // Three groups result: 4201 as an implant, then 40 and 7 in one category, then 60. Rows 1 and 3
  // open a new group; row 0 has nothing above it to be separated from.
  const IntrusivePtr<PercAddScreen> screen = Open({12}, 1, {4201});
  ASSERT_EQ(Ids(screen), (std::vector<int64_t>{4201, 40, 7, 60}));
  EXPECT_FALSE(HasSeparator(screen, 0));
  EXPECT_TRUE(HasSeparator(screen, 1));
  EXPECT_FALSE(HasSeparator(screen, 2));
  EXPECT_TRUE(HasSeparator(screen, 3));
}

TEST_F(PercAddScreenTest, AClanRecordGetsTheClanTitle) {
  const IntrusivePtr<PercAddScreen> screen = Open({}, 1, {}, StatManager::kClanOwner);
  EXPECT_EQ(screen->GetComponent("title")->GetCaption(), u"Clan 10");
}

TEST_F(PercAddScreenTest, AMissingLayoutClosesAtTheFirstFrame) {
  Open({12}, 1, {}, StatManager::kUnitOwner, "/-gui/nosuchlist.xml");
  IdleUntilClosed();
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(WarningsWith("PercAddScreen::PercAddScreen: cannot load /-gui/nosuchlist.xml"), 1);
}

class PercAddScreenScroll : public PercAddScreenTest {
 protected:
  // The folder is switched after the base SetUp so that this setting is the last one made, and
  // before any test body opens a screen.
  void SetUp() override {
    PercAddScreenTest::SetUp();
    PrototypeRepository::Instance().SetBaseFolderForTest("tests/client/items/fixtures/perklist");
  }
};

TEST_F(PercAddScreenScroll, TheSeventhRowDownScrollsByOneAndTheOffsetIsRememberedWithRowZeroSelected) {
  IntrusivePtr<PercAddScreen> screen = Open({}, 1);
  ASSERT_EQ(screen->GetList()->GetItemCount(), 12);
  Click(screen, "upbutton");
  EXPECT_EQ(screen->GetList()->GetSelectedIndex(), 0);
  // Seven rows fit, so rows 0 to 6 are reached without scrolling. Row 7 then needs first row 7 - 7
  // + 1 = 1.
  for (int32_t i = 0; i < 6; ++i) Click(screen, "downbutton");
  EXPECT_EQ(screen->GetList()->GetSelectedIndex(), 6);
  EXPECT_EQ(screen->GetFirstRow(), 0);
  Click(screen, "downbutton");
  EXPECT_EQ(screen->GetList()->GetSelectedIndex(), 7);
  EXPECT_EQ(screen->GetFirstRow(), 1);
  // Four of these six clicks go from row 7 to the last row, 11, and the other two must change
  // nothing. The first row ends at 11 - 7 + 1 = 5.
  for (int32_t i = 0; i < 6; ++i) Click(screen, "downbutton");
  EXPECT_EQ(screen->GetList()->GetSelectedIndex(), 11);
  EXPECT_EQ(screen->GetFirstRow(), 5);

  Click(screen, "closebutton");
  // Gives up the test's own reference, which would otherwise keep the closed screen alive while
  // the remembered offset is read.
  screen = nullptr;
  IdleUntilClosed();
  script->Idle();
  EXPECT_EQ(PercAddScreen::GetRememberedOffset(), 5);
  screen = Open({}, 1);
  // Only the offset is carried over, not the selection, so the selected row 0 starts outside the
  // visible rows 5 to 11.
  EXPECT_EQ(screen->GetFirstRow(), 5);
  EXPECT_EQ(screen->GetList()->GetSelectedIndex(), 0);
}

}  // namespace
}  // namespace qlx::test::perc_add_screen_test
