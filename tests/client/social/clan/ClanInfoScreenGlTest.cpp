#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/social/clan/ClanInfoScreen.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/PlayerOutfit.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "tests/support/Display.h"
#include "tests/support/TokenLocalizer.h"
#include "tests/support/gui/GuiGlFixture.h"

namespace qlx::test::clan_info_screen_gl_test {
namespace {

constexpr uint32_t kBackground = 0x202830;

// The clan screen on the real scene graph: its background, the member rows' ink in the list on the left
// and the dotted line above the first offline member.
class ClanInfoScreenGl : public GuiGlFixture {
 protected:
  // A fresh clan screen pushed on top; null when its layout does not load.
  static IntrusivePtr<ClanInfoScreen> PushClanScreen() {
    ClanInfoScreen::ResetStateForTest();
    auto screen = MakeIntrusive<ClanInfoScreen>();
    if (!screen->IsLoaded()) return nullptr;
    GUIManager::Instance().PushScreen(screen, 0, true);
    return screen;
  }
  static IntrusivePtr<PlayerTagBlock> Members(int32_t online, int32_t offline) {
    auto block = MakeIntrusive<PlayerTagBlock>();
    for (int32_t i = 0; i < online + offline; ++i) {
      auto tag = MakeIntrusive<PlayerTag>();
      tag->nick = "member" + std::to_string(i);
      tag->clanId = 45;
      tag->level = 10;
      tag->locationState = i < online ? PlayerTag::kStateLocation : PlayerTag::kStateOffline;
      block->tags.items.push_back(tag);
    }
    return block;
  }
};

TEST_F(ClanInfoScreenGl, TheMemberRowsAndTheOfflineSeparatorDraw) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(StartGui({.mouse = Vector2f(1000.0f, 740.0f)}));
  const ScopedTokenLocalizer texts(std::map<std::u16string, std::u16string>{{u"ok", u"OK"}});
  {
    const IntrusivePtr<ClanInfoScreen> screen = PushClanScreen();
    ASSERT_TRUE(screen);
    screen->SetClanData(MakeIntrusive<ClanData>(45, 77, "Own"), Members(3, 0),
                        MakeIntrusive<ClanDiplomacyTagBlock>());
    RunFrames(3);
    frame.SavePng("clan_rows_online");
    EXPECT_TRUE(IsNear(At(480, -360), kBackground)) << At(480, -360);
    const auto white = [](const Rgb& c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    const auto grey = [](const Rgb& c) { return c.r > 90 && c.r < 225 && c.r == c.g && c.g == c.b; };
    // The member list: 160 px rows from the top of "clanmates" on the window's left edge, 95 px below its
    // top.
    const int32_t onlineInk = CountWhere(-640, -417, 300, 500, white);
    const int32_t onlineGrey = CountWhere(-640, -417, 300, 500, grey);
    EXPECT_GT(onlineInk, 100);

    screen->SetClanData(MakeIntrusive<ClanData>(45, 77, "Own"), Members(2, 1),
                        MakeIntrusive<ClanDiplomacyTagBlock>());
    RunFrames(3);
    frame.SavePng("clan_rows_offline");
    // The rows still draw; the dotted line above the offline row adds grey.
    EXPECT_GT(CountWhere(-640, -417, 300, 500, white), 100);
    EXPECT_GT(CountWhere(-640, -417, 300, 500, grey), onlineGrey + 20);
  }
  PopScreens();
  StopGui();
}

// A bought clan feature fills a 30 x 30 bonus slot with its large picture; its level counter lies on the
// picture's lower left corner instead of covering half of a small one.
TEST_F(ClanInfoScreenGl, ABonusSlotShowsTheFeaturesLargePicture) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(StartGui({.mouse = Vector2f(1000.0f, 740.0f)}));
  const ScopedTokenLocalizer texts(std::map<std::u16string, std::u16string>{{u"ok", u"OK"}});
  {
    const IntrusivePtr<ClanInfoScreen> screen = PushClanScreen();
    ASSERT_TRUE(screen);
    auto clan = MakeIntrusive<ClanData>(45, 77, "Own");
    clan->features.pairs[1] = {1, 3};  // the reshuffle: a red-brown picture with white dots
    screen->SetClanData(clan, Members(1, 0), MakeIntrusive<ClanDiplomacyTagBlock>());
    screen->SelectPage(1);
    RunFrames(3);
    frame.SavePng("clan_bonus_slot");
    // The large picture is 32 x 32, dots, rim and counter left out: more of its colour than the 256 pixels a
    // whole small one has.
    EXPECT_GT(Count(-640, -512, 1280, 1024, 0xC8503C), 300);
  }
  PopScreens();
  StopGui();
}

// The tab of the shown page is disabled and shows the button's grey row; a tab left returns to its normal
// row, though the pointer pressed it and it was disabled under the pointer.
TEST_F(ClanInfoScreenGl, TheShownPagesTabIsGreyAndTheTabLeftIsNormal) {
  QLX_REQUIRE_DISPLAY();
  // The screen keeps its 1024 x 768 at the middle of the 1280 x 1024 window: tab 1 at x -180 from the
  // middle and 68 px below the screen's top (y -316), tab 2 at x -50, each 120 x 32 (a clan without a
  // recent member shows these two only).
  const Vector2f overTab1(460.0f, 196.0f);
  const Vector2f overTab2(590.0f, 196.0f);
  ASSERT_NO_FATAL_FAILURE(StartGui({.mouse = overTab2}));
  const ScopedTokenLocalizer texts(std::map<std::u16string, std::u16string>{
      {u"ok", u"OK"}, {u"Screen.ClanInfo.tab1", u"A"}, {u"Screen.ClanInfo.tab2", u"B"}});
  {
    const IntrusivePtr<ClanInfoScreen> screen = PushClanScreen();
    ASSERT_TRUE(screen);
    screen->SetClanData(MakeIntrusive<ClanData>(45, 77, "Own"), Members(1, 0),
                        MakeIntrusive<ClanDiplomacyTagBlock>());
    RunFrames(3);
    const auto click = [this](const Vector2f& at) {
      input->mouse = at;
      RunFrames(2);
      input->left = true;
      RunFrames(2);
      input->left = false;
      RunFrames(3);
    };
    // The button picture's normal and disabled (grey) rows.
    constexpr uint32_t kNormal = 0x3C78C8;
    constexpr uint32_t kGrey = 0x545A64;
    const auto tabCounts = [this](uint32_t rgb) {
      return CountEach<2>({PixelBox{-180 - 58, -316 - 14, 116, 28}, PixelBox{-50 - 58, -316 - 14, 116, 28}},
                          rgb);
    };
    click(overTab2);
    frame.SavePng("clan_tab2_pressed");
    EXPECT_EQ(ClanInfoScreen::GetSelectedPage(), 1);
    EXPECT_GT(tabCounts(kNormal)[0], 2000) << "tab 1, left";
    EXPECT_GT(tabCounts(kGrey)[1], 2000) << "tab 2, shown";
    click(overTab1);
    frame.SavePng("clan_tab1_pressed_again");
    EXPECT_EQ(ClanInfoScreen::GetSelectedPage(), 0);
    EXPECT_GT(tabCounts(kGrey)[0], 2000) << "tab 1, shown";
    EXPECT_GT(tabCounts(kNormal)[1], 2000) << "tab 2, left under no pointer";
    EXPECT_EQ(tabCounts(kGrey)[1], 0) << "tab 2, left under no pointer";
  }
  PopScreens();
  StopGui();
}

}  // namespace
}  // namespace qlx::test::clan_info_screen_gl_test
