/*
 * Checks an ability prototype built from XML: the mapping from type names to kinds, the fields set
 * by each child element, and the picture made for display. Most cases parse a small element
 * through AbilityOf and look at one result; one reads prototypes from the repository. CreateVisual
 * must return a new node tree each time, because the prototype's own visual is shared by later
 * calls. The picture cases need a loaded font, which their fixture provides.
 */
#include "game/model/Ability.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/text/Font.h"
#include "game/model/PrototypeRepository.h"
#include "tests/engine/scene/text/TextFixture.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx {
namespace {

IntrusivePtr<Ability> AbilityOf(const std::string& children) {
  auto element = test::ParseElement("<ability>" + children + "</ability>");
  return MakeIntrusive<Ability>(*element);
}

TEST(Ability, KindFromNameIsAnExactMatch) {
  const struct {
    const char* name;
    int32_t kind;
  } cases[] = {{"equipmemo", 0}, {"storagesize", 2},  {"infolength", 10},   {"clanpower5", 18},
               {"", -1},         {"StorageSize", -1}, {"storagesize ", -1}, {"timetravel", -1}};
  // The match is on the whole name and its case: a capital letter or a trailing space already
  // gives -1.
  for (const auto& c : cases) EXPECT_EQ(c.kind, AbilityKindFromName(c.name)) << c.name;
}

TEST(Ability, OneRowPerChild) {
  // An unknown child is ignored, so this shows the defaults. The type starts at -1 because 0 is a
  // real kind.
  auto defaults = AbilityOf("<unknown>1</unknown>");
  EXPECT_EQ(0, defaults->id);
  EXPECT_EQ(-1, defaults->type);
  EXPECT_EQ(0, defaults->value);
  EXPECT_FALSE(defaults->forclan);
  EXPECT_FALSE(defaults->visual);
  // Narrow fields keep the low 16 bits: 65538 is 65536 + 2 and gives id 2, and -1 gives value
  // 65535. The field maxvalue is signed and keeps -7.
  const struct {
    const char* children;
    void (*check)(const Ability&);
  } cases[] = {
      {"<id>65538</id>", [](const Ability& a) { EXPECT_EQ(2, a.id); }},
      {"<forclan>YES</forclan>", [](const Ability& a) { EXPECT_TRUE(a.forclan); }},
      {"<forclan>2</forclan>", [](const Ability& a) { EXPECT_FALSE(a.forclan); }},
      {"<value>-1</value>", [](const Ability& a) { EXPECT_EQ(65535, a.value); }},
      {"<maxvalue>-7</maxvalue>", [](const Ability& a) { EXPECT_EQ(-7, a.maxvalue); }},
      {"<requiredlevel>12</requiredlevel>", [](const Ability& a) { EXPECT_EQ(12, a.requiredlevel); }},
      {"<requiredclan>3</requiredclan>", [](const Ability& a) { EXPECT_EQ(3, a.requiredclan); }},
      {"<type>renameunit</type>", [](const Ability& a) { EXPECT_EQ(8, a.type); }},
      {"<type>timetravel</type>", [](const Ability& a) { EXPECT_EQ(-1, a.type); }},
      {"<visual><layer>7</layer><node><layer>2</layer></node></visual>",
       [](const Ability& a) {
         // A failed ASSERT returns from this lambda only, which is enough to keep the lines below
         // from using a null visual.
         ASSERT_TRUE(a.visual);
         EXPECT_EQ(7, a.visual->GetLayer());
         EXPECT_EQ(1u, a.visual->ChildSnapshot().size());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.children);
    c.check(*AbilityOf(c.children));
  }
}

TEST(Ability, NameTextOfKnownKindsOnly) {
  EXPECT_EQ(u"$hierarchy.Ability.storagesize", AbilityOf("<type>storagesize</type>")->GetNameText());
  auto ability = AbilityOf("<id>1</id>");
  EXPECT_EQ(u"", ability->GetNameText());
  ability->type = 19;
  // The name text depends on the type alone, and 19, like -1, is not a known kind, so there is no
  // text key to build.
  EXPECT_EQ(u"", ability->GetNameText());
}

TEST(Ability, SampleFile) {
  auto log = AttachRecordingLog();
  PrototypeRepository& repository = PrototypeRepository::Instance();
  const struct {
    uint16_t id;
    int32_t type;
    bool forclan;
  } cases[] = {{1, 2, false},  {2, 3, false}, {3, 14, true}, {4, 4, false},
               {5, 10, false}, {6, 1, false}, {7, 8, false}, {8, -1, false}};
  // Id 8 has a type that maps to no kind, yet it is still loaded with its visual.
  for (const auto& c : cases) {
    auto ability = repository.FindAbility(c.id);
    ASSERT_TRUE(ability) << c.id;
    EXPECT_EQ(c.type, ability->type) << c.id;
    EXPECT_EQ(c.forclan, ability->forclan) << c.id;
    EXPECT_TRUE(ability->visual) << c.id;
  }
}

class AbilityVisual : public test::TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    // The font is loaded after the base SetUp; the value line is laid out with it.
    Font::Load(1, kBlockFont);
  }
};

TEST_F(AbilityVisual, ValueLineOverADeepCopy) {
  auto ability = AbilityOf(
      "<value>5</value><visual><layer>3</layer><node><layer>1</layer></node><node><layer>2</layer></node></"
      "visual>");
  ASSERT_TRUE(ability->visual);
  IntrusivePtr<SceneNode> shown = ability->CreateVisual(true);
  ASSERT_TRUE(shown);
  EXPECT_NE(ability->visual.get(), shown.get());
  EXPECT_EQ(3, shown->GetLayer());
  // The two copied children come first and the value line is added last, which is why index 2 is
  // the line below.
  const auto children = shown->ChildSnapshot();
  ASSERT_EQ(3u, children.size());
  // The line goes into the copy only; otherwise each call would add one more to the prototype.
  EXPECT_EQ(2u, ability->visual->ChildSnapshot().size());
  for (const auto& original : ability->visual->ChildSnapshot()) {
    EXPECT_NE(original.get(), children[0].get());
    EXPECT_NE(original.get(), children[1].get());
  }
  auto line = Scene(children[2]);
  EXPECT_EQ(-50.0f, line->GetPosition()->x);
  EXPECT_EQ(20.0f, line->GetPosition()->y);
  EXPECT_EQ(-1.0f, line->GetPosition()->z);
  // The same line as the block font lays out for "+5".
  auto expected = Line(u"+5", 0xFFFFFFFFu, 0, 0xFF000000u);
  EXPECT_EQ(LeftEdges(*expected), LeftEdges(*line));
  // One placed glyph for the plus sign and one for the digit.
  EXPECT_EQ(2u, Placed(*line).size());

  EXPECT_EQ(2u, ability->CreateVisual(false)->ChildSnapshot().size());
  ability->value = 0;
  // A value of 0 gets no line even when one is asked for, so just the two copied children remain.
  EXPECT_EQ(2u, ability->CreateVisual(true)->ChildSnapshot().size());
}

TEST_F(AbilityVisual, WithoutAVisualAnEmptyNode) {
  auto ability = AbilityOf("<value>12</value>");
  IntrusivePtr<SceneNode> shown = ability->CreateVisual(false);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->ChildSnapshot().empty());
  // Without a visual the result is a fresh node, never null, and the value line is then its only
  // child.
  EXPECT_EQ(1u, ability->CreateVisual(true)->ChildSnapshot().size());
}

}  // namespace
}  // namespace qlx
