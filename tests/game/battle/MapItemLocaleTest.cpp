/*
 * Builds the same bag hint before, during and after the life of the locale manager. The text must
 * come from the language file just while the manager exists, and fall back to the bare keys
 * otherwise.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/Singleton.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/gui/locale/SystemLocaleName.h"
#include "game/battle/MapItem.h"
#include "platform/Environment.h"
#include "tests/game/battle/BattleMapFixture.h"

namespace qlx::test {
namespace {

// The sample English language file, chosen for the locale "C"; the configuration is saved into the
// test's own folder.
class MapItemLocaleTest : public BattleMapFixture {
 protected:
  void SetUp() override {
    BattleMapFixture::SetUp();
    SystemLocaleName::SetForTest("C");
    Core::Instance().SetStorageFolder(Utf8ToWide(platform::GetEnv("TMPDIR").value_or("/tmp") + "/"));
  }

  static std::u16string BagHint() {
    auto bag = MakeIntrusive<MapItem>(CellPoint(1, 1), Proto("bag"));
    // A bag in state 0 has no hint at all, so state 1 is needed; the cleared action flag adds the
    // first line.
    bag->SetState(1, 0);
    bag->SetActionFlag(false);
    return bag->BuildHint()->text;
  }
};

TEST_F(MapItemLocaleTest, LocalisedOnlyWhileTheLocaleManagerLives) {
  EXPECT_EQ(BagHint(), u"$hierarchy.hint.action_fail\n$hierarchy.hint.temp_container");
  // The first call creates the manager, so the locale name and storage folder set in SetUp are
  // already in place.
  LocaleManager::Instance();
  EXPECT_EQ(BagHint(), u"Cannot be used now\nDropped items");
  Singleton<LocaleManager>::Destroy();
  EXPECT_EQ(BagHint(), u"$hierarchy.hint.action_fail\n$hierarchy.hint.temp_container");
}

}  // namespace
}  // namespace qlx::test
