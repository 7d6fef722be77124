/*
 * Builds unit hints with the formats and words of a real language file and compares the finished
 * text, colour codes and spacing included. The tests write a GameUnit's stats, state and equipment
 * directly and then call BuildHintText. Where the header needs a nick or a marker colour, the unit
 * is first placed on a recorded map, since its picture carries both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/base/Singleton.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/gui/locale/SystemLocaleName.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/GameUnit.h"
#include "game/battle/VisualUnitBase.h"
#include "game/model/Unit.h"
#include "platform/Environment.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"
#include "tests/support/battle/RecordingBattleView.h"

namespace qlx::test {
namespace {

// The sample English language file, chosen for the locale "C".
class GameUnitHintLanguage : public NodeFileFixture {
 protected:
  void SetUp() override {
    NodeFileFixture::SetUp();
    // The locale name and the storage folder have to be in place before the manager starts and
    // picks its language.
    SystemLocaleName::SetForTest("C");
    Core::Instance().SetStorageFolder(Utf8ToWide(platform::GetEnv("TMPDIR").value_or("/tmp") + "/"));
    LocaleManager::Instance();
  }
  void TearDown() override {
    Singleton<LocaleManager>::Destroy();
    NodeFileFixture::TearDown();
  }
};

TEST_F(GameUnitHintLanguage, EnemyAndOwnUnit) {
  auto unit = MakeIntrusive<GameUnit>();
  auto record = MakeIntrusive<Unit>(1, 2);
  record->name = "Rex";
  unit->SetUnit(record);
  unit->GetStats().parameters[2] = 100.0f;
  unit->GetState().hitPoints = 79;
  unit->GetState().poison = 3;
  // No relation was set, so a new unit counts as an enemy: its damage is told in words and its
  // state lines are grey. Without a picture the marker colour is written as 0xFFFFFFFF.
  EXPECT_EQ(unit->BuildHintText(u"", false).text,
            u"#{!0xFFFFFFFF}#{!} Rex Enemy \n#{!0xFF888888}Poison: 3#{!}\nDamage: light\n#[*0]#{hpbar}");
  // Relation 0 is the own unit: the label is empty, which leaves two spaces after the name, and
  // exact numbers replace the word.
  unit->SetRelation(0);
  EXPECT_EQ(unit->BuildHintText(u"", false).text,
            u"#{!0xFFFFFFFF}#{!} Rex  \n#{!0xFFFF2200}Poison: 3#{!}\nHit points: 79 / 100\n#[*0]#{hpbar}");
}

TEST_F(GameUnitHintLanguage, TheNickAndTheUnitNameStandApart) {
  const std::shared_ptr<RecordingBattleView> view = RecordingBattleView::Install(20, 20);
  struct Case {
    int32_t relation;
    const char* nick;
    const char* name;
    const char16_t* extra;
    const char16_t* header;  // the first line of the hint
  };
  const Case cases[] = {
      {0, "Alpha1", "Ash", u"", u"#{!0xFF00FF00}Alpha1#{!} Ash  "},
      {2, "Enemy9", "Fox", u"", u"#{!0xFF00FF00}Enemy9#{!} Fox Enemy "},
      {2, "Enemy9", "Fox", u"Damage: 12", u"#{!0xFF00FF00}Enemy9#{!} Fox Enemy Damage: 12"},
      {1, "Bravo2", "Owl", u"", u"#{!0xFF00FF00}Bravo2#{!} Owl Ally "},
  };
  for (const Case& c : cases) {
    auto unit = MakeIntrusive<GameUnit>();
    auto record = MakeIntrusive<Unit>(1, 2);
    record->name = c.name;
    unit->SetUnit(record);
    unit->SetRelation(c.relation);
    unit->GetStats().parameters[2] = 100.0f;
    unit->GetState().hitPoints = 100;
    // Placing the unit creates its picture, so this must come before the colour and the nick are
    // set on it.
    unit->MoveTo(CellPoint(2, 2), 1);
    ASSERT_TRUE(unit->GetVisual());
    unit->GetVisual()->SetMarkerColor(static_cast<int32_t>(0xFF00FF00u));
    unit->GetVisual()->SetText(Utf8ToWide(c.nick));
    const std::u16string text = unit->BuildHintText(c.extra, false).text;
    EXPECT_EQ(WideToUtf8(text.substr(0, text.find(u'\n'))), WideToUtf8(c.header)) << c.nick;
  }
  // The registry is global, so the view is taken out again for later tests.
  BattleViewRegistry::Set(nullptr);
}

TEST_F(GameUnitHintLanguage, WeaponAndArmourLines) {
  auto unit = MakeIntrusive<GameUnit>();
  unit->SetRelation(1);
  unit->GetStats().parameters[2] = 100.0f;
  unit->GetState().hitPoints = 100;
  // Without details just the first weapon gets a line, so 58999 in the second slot leaves no
  // trace. The modified knife is blue, the plain vest grey.
  unit->GetEquipment().weapons[0].protoId = 58901;
  unit->GetEquipment().weapons[0].modifications.SetSlot(1, 14);
  unit->GetEquipment().weapons[1].protoId = 58999;
  unit->GetEquipment().armorProtoId = 10001;
  EXPECT_EQ(WideToUtf8(unit->BuildHintText(u"", false).text),
            "#{!0xFFFFFFFF}#{!}  Ally \nWeapon: #{!0xFF3366FF}Holy Knife#{!}"
            "\nArmour: #{!0xFF999999}Kevlar vest#{!}\nHit points: 100 / 100\n#[*0]#{hpbar}");
}

}  // namespace
}  // namespace qlx::test
