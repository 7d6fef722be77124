#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/text/TextLocalizer.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/HintNode.h"
#include "game/model/Stuff.h"
#include "game/model/StuffHint.h"
#include "game/model/UnitStats.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/game/model/FakeModelHooks.h"
#include "tests/game/model/SampleLanguage.h"
#include "tests/support/Display.h"
#include "tests/support/XmlText.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::stuff_icon_gl_test {
namespace {

// The picture colours of the sample rifle and silencer.
constexpr uint32_t kRifleSteel = 0xBEBEC8;
constexpr uint32_t kSilencerBlue = 0x2896DC;

// A window box [left, right) × [top, bottom) and what lies in it.
struct Box {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
// A box of the frame given from its centre.
Box Around(const CapturedFrame& frame, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return Box{frame.width / 2 + left, frame.height / 2 + top, frame.width / 2 + right,
             frame.height / 2 + bottom};
}
struct Found {
  int32_t left = 0, top = 0, right = -1, bottom = -1, count = 0;
};

// Sample items drawn as icons in a row, with a hint below, on the real scene graph.
class StuffIconGl : public testing::Test {
 protected:
  Found Find(const Box& box, const std::function<bool(const Rgb&)>& match) const {
    Found found{box.right, box.bottom, -1, -1, 0};
    for (int32_t y = box.top; y < box.bottom; ++y) {
      for (int32_t x = box.left; x < box.right; ++x) {
        if (!match(frame.At(x, y))) continue;
        ++found.count;
        found.left = std::min(found.left, x);
        found.top = std::min(found.top, y);
        found.right = std::max(found.right, x);
        found.bottom = std::max(found.bottom, y);
      }
    }
    return found;
  }

  static IntrusivePtr<Stuff> Item(uint16_t prototypeId) {
    auto item = MakeIntrusive<Stuff>();
    item->SetPrototype(prototypeId);
    return item;
  }

  // Registers node at (x, y) from the window's centre.
  void Show(const IntrusivePtr<SceneNode>& node, float x, float y) {
    ASSERT_TRUE(node);
    node->SetPositionXYZ(x, y, node->GetPosition()->z);
    SceneGraph::Instance().Register(node.get(), true, true);
    shown.push_back(node);
  }

  ScopedFakeModelHooks hooks;
  std::vector<IntrusivePtr<SceneNode>> shown;
  CapturedFrame frame;
};

bool IsRedTint(const Rgb& c) { return c.r > 150 && c.g < 45 && c.b < 12; }
bool IsWhite(const Rgb& c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool IsMagenta(const Rgb& c) { return c.r > 200 && c.g < 40 && c.b > 200; }
// Black drawn at a third over the ground.
bool IsGreyedDark(const Rgb& c) {
  return std::abs(c.r - 0x40) <= 4 && std::abs(c.g - 0x40) <= 4 && std::abs(c.b - 0x40) <= 4;
}
// The hint's background (0xAA000000) over the ground.
bool IsHintGround(const Rgb& c) { return c.r <= 0x22 && c.g <= 0x22 && c.b <= 0x22; }
bool IsGround(const Rgb& c) { return IsNear(c, 0x606060); }

TEST_F(StuffIconGl, IconsAndTheRifleHint) {
  QLX_REQUIRE_DISPLAY();
  UseSampleLanguage();
  WriteGraphConfig("800", "600", "0");
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  Font::Load(0, "/font/sans14.xml");
  ASSERT_TRUE(IconManager::Instance().Load("/-gui/icons.xml"));
  {
    auto ground = SceneRepository::Instance().LoadNode(
        RootOfText("<node><texture>/texture/sample/white.png</texture><mesh width=\"800\" height=\"600\" "
                   "color=\"0xFF606060\"/><position><x>0</x><y>0</y><z>10</z></position></node>"),
        nullptr, "ground.xml");
    Show(ground, 0.0f, 0.0f);

    auto silenced = Item(50001);
    silenced->upgrades[0] = 50031;
    Show(silenced->CreateIconNode(nullptr, 0, 1), -300.0f, -150.0f);
    auto worn = Item(50001);
    worn->durability = 10;
    Show(worn->CreateIconNode(nullptr, 0, 1), -180.0f, -150.0f);
    Show(Item(50001)->CreateIconNode(nullptr, 0, 2), -60.0f, -150.0f);
    auto ammunition = Item(49000);
    ammunition->count = 7;
    Show(ammunition->CreateIconNode(nullptr, 0, 1), 60.0f, -150.0f);
    Show(Item(101)->CreateIconNode(nullptr, 0, 1), 180.0f, -150.0f);

    UnitStats stats;
    Vector2f size;
    const std::u16string hint = Localize(BuildStuffHint(*silenced, &stats, nullptr, 0, nullptr, true, false));
    ASSERT_NE(std::u16string::npos, hint.find(u"Weight: 6")) << "localised";
    Show(CreateHintNode(hint, size, 0), -340.0f, -40.0f);
    ASSERT_GT(size.x, 40.0f);
    ASSERT_GT(size.y, 40.0f);

    std::vector<CapturedFrame> frames = FrameRunner().Run(3);
    ASSERT_EQ(frames.size(), 3u);
    frame = std::move(frames.back());
    frame.SavePng("stuff_icons");

    const int32_t cx = frame.width / 2;
    const int32_t cy = frame.height / 2;

    // The rifle (64 wide) with its silencer (16) beyond the muzzle, the pair centred on x −300.
    const Box first = Around(frame, -360, -180, -240, -120);
    const Found steel = Find(first, [](const Rgb& c) { return IsNear(c, kRifleSteel); });
    const Found silencer = Find(first, [](const Rgb& c) { return IsNear(c, kSilencerBlue); });
    ASSERT_GT(steel.count, 200);
    ASSERT_GT(silencer.count, 40);
    // The silencer's blue starts after its 2-pixel rim, right at the muzzle.
    EXPECT_EQ(steel.right + 1 + 2, silencer.left);
    EXPECT_NEAR(cx - 300 - 40 + 16, steel.left, 2) << "the stock's wood is left of the steel";
    EXPECT_NEAR(cx - 300 + 40, silencer.right + 1, 2);

    // At durability 10 of 200 the rifle is tinted red: none of its steel is left.
    const Box second = Around(frame, -240, -180, -120, -120);
    EXPECT_GT(Find(second, IsRedTint).count, 200);
    EXPECT_EQ(0, Find(second, [](const Rgb& c) { return IsNear(c, kRifleSteel); }).count);

    // Greyed: a dark copy of the rifle's outline, none of its colours.
    const Box third = Around(frame, -120, -180, 0, -120);
    const Found greyed = Find(third, IsGreyedDark);
    EXPECT_GT(greyed.count, 400);
    EXPECT_NEAR(cx - 60 - 32, greyed.left, 1);
    EXPECT_NEAR(cx - 60 + 32, greyed.right + 1, 1);
    EXPECT_EQ(0, Find(third, [](const Rgb& c) { return IsNear(c, kRifleSteel); }).count);
    EXPECT_EQ(0, Find(third, IsRedTint).count);

    // The stack count: white digits inside bounds that end at (33, 23) from the icon's centre (the glyph's
    // cell reaches below the digit).
    const Found count = Find(Around(frame, 0, -180, 120, -120), IsWhite);
    ASSERT_GT(count.count, 5);
    EXPECT_NEAR(cx + 60 + 33, count.right + 1, 3);
    EXPECT_LE(count.bottom + 1, cy - 150 + 23);
    EXPECT_GE(count.bottom + 1, cy - 150 + 23 - 8);
    EXPECT_GT(count.left, cx + 60 + 16);
    EXPECT_GT(count.top, cy - 150);

    // The special item's mark in its name colour.
    EXPECT_GT(Find(Around(frame, 120, -180, 240, -110), IsMagenta).count, 20);

    // The hint: a dark frame the text's size plus the padding, half of it on each side of the text at (−340,
    // −40), with white text inside.
    const Found frameBox = Find(Around(frame, -400, -60, 400, 300), IsHintGround);
    ASSERT_GT(frameBox.count, 1000);
    EXPECT_NEAR(cx - 340 - 6, frameBox.left, 1);
    EXPECT_NEAR(cy - 40 - 5, frameBox.top, 1);
    EXPECT_NEAR(size.x + 12.0f, static_cast<float>(frameBox.right - frameBox.left + 1), 2.0f);
    EXPECT_NEAR(size.y + 10.0f, static_cast<float>(frameBox.bottom - frameBox.top + 1), 2.0f);
    EXPECT_GT(Find(Box{frameBox.left, frameBox.top, frameBox.right, frameBox.bottom}, IsWhite).count, 50);
    EXPECT_TRUE(IsGround(frame.At(frameBox.right + 4, frameBox.top + 4)));

    for (const auto& node : shown) graph.Unregister(node.get(), true, true, false);
    shown.clear();
  }
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

}  // namespace
}  // namespace qlx::test::stuff_icon_gl_test
