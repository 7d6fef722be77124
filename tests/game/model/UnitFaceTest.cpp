/*
 * Tests the face element repository together with the outfits that are filled from it. Some tests
 * read the sample data, others first switch the singleton to a small fixture folder, and loading
 * then happens through EnsureLoaded or a lookup. The recorded log is part of the result, since it
 * shows how many elements loaded and which files were refused. The outfit tests rely on the
 * repository to decide which layer an id belongs to and whether it is permanent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/UnitFaceElement.h"
#include "game/model/UnitFaceRepository.h"
#include "game/model/UnitOutfit.h"
#include "game/model/UnitOutfitArray.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/SampleLanguage.h"

namespace qlx {
namespace {

class UnitFaceTest : public testing::Test {
 protected:
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();

  // Switches the shared repository to another folder. Call it before EnsureLoaded or a lookup,
  // since those do the loading.
  static UnitFaceRepository& Fixture(const std::string& tree) {
    UnitFaceRepository& repository = UnitFaceRepository::Instance();
    repository.SetOutfitFolderForTest(std::string(test::kFixtures) + "/outfit/" + tree + "/");
    return repository;
  }
};

TEST_F(UnitFaceTest, SampleDataLoads) {
  UnitFaceRepository& repository = UnitFaceRepository::Instance();
  repository.EnsureLoaded();
  EXPECT_TRUE(log->HasLine("UnitFaceRepository: element loaded: 73"));
  EXPECT_TRUE(test::Problems(*log).empty());

  IntrusivePtr<UnitFaceElement> body = repository.Find(100);
  ASSERT_NE(nullptr, body);
  EXPECT_TRUE(body->isDefault);
  EXPECT_TRUE(body->permanent);
  EXPECT_EQ(1, body->forgender);
  ASSERT_EQ(1u, body->parts.size());
  EXPECT_EQ(0, body->parts[0].type);
  EXPECT_EQ(-1, body->parts[0].swaptype);
  EXPECT_EQ("/-object/outfit/figure_body.xml", body->parts[0].visual);
  // Lookups of an absent id return null, and 0 is such an id. Outfits use 0 for an empty layer.
  EXPECT_EQ(nullptr, repository.Find(0));
  EXPECT_EQ(nullptr, repository.Find(999));
  EXPECT_TRUE(repository.Find(1100)->vip);
  EXPECT_TRUE(repository.Find(810)->remover);
  EXPECT_FALSE(repository.Find(820)->permanent);

  EXPECT_EQ((std::vector<uint16_t>{302}), repository.CollectElements(2, 1));
  EXPECT_EQ((std::vector<uint16_t>{106, 3601, 3611, 3621}), repository.CollectElements(6, 1));
  EXPECT_EQ((std::vector<uint16_t>{206, 4601, 4611, 4621}), repository.CollectElements(6, 2));
  // Layers run from 0 to 12, so 13 is the first value past the end and gives an empty list, not an
  // error.
  EXPECT_TRUE(repository.CollectElements(13, 1).empty());
  EXPECT_EQ(100, repository.FindVariant(0, 0)->id);
  EXPECT_EQ(621, repository.FindVariant(5, 2)->id);
  EXPECT_EQ(nullptr, repository.FindVariant(6, 0));

  UnitFaceRepository::ColorMap colors;
  repository.CollectGroupColors(621, colors);
  ASSERT_EQ(3u, colors.size());
  // The keys are gathered in iteration order, so the comparison below checks both the colours and
  // their ascending order.
  std::vector<int64_t> keys;
  for (const auto& [color, element] : colors) {
    keys.push_back(color);
    EXPECT_EQ(621, element->id);
  }
  EXPECT_EQ((std::vector<int64_t>{1, 2, 3}), keys);
  // Cleared first, so the empty map below shows that 610 contributes nothing, with no leftovers
  // from 621.
  colors.clear();
  repository.CollectGroupColors(610, colors);
  EXPECT_TRUE(colors.empty());
  EXPECT_EQ(2u, repository.GetLayerOrder().size());
}

TEST_F(UnitFaceTest, SampleElementsDrawFigureSheetsAndWornHairOnTheHairLayer) {
  // Every picture a sample element draws is an anchored figure sheet (the battle's, the shop's, the team
  // screen's alike); worn hair draws on layer 18, since layer 19 takes a hat's short hair and a collar.
  constexpr int32_t kHairCategory = 6;
  constexpr int32_t kHairLayer = 18;
  constexpr int32_t kGroupUnderHats = 100;
  UnitFaceRepository& repository = UnitFaceRepository::Instance();
  repository.EnsureLoaded();
  int32_t hairs = 0;
  for (const auto& [id, element] : repository.GetElements()) {
    SCOPED_TRACE(id);
    for (const UnitFacePart& part : element->parts) {
      // A part without a picture has no sheet to check and is not counted.
      if (part.visual.empty()) continue;
      EXPECT_TRUE(part.visual.starts_with("/-object/outfit/figure_")) << part.visual;
      // Comes after the sheet check on purpose: other categories and the hair of group 100 must
      // still use figure sheets and are exempt only from the layer rule.
      if (element->category != kHairCategory || element->group == kGroupUnderHats) continue;
      EXPECT_EQ(kHairLayer, part.type);
      ++hairs;
    }
  }
  // Guards against an empty pass: if no element loaded, the loop would check nothing and the test
  // would still succeed.
  EXPECT_EQ(30, hairs);
}

TEST_F(UnitFaceTest, HostileFilesLoadWithWarnings) {
  UnitFaceRepository& repository = Fixture("hostile");
  repository.EnsureLoaded();
  std::vector<std::string> problems;
  for (const auto& text : test::Problems(*log)) {
    // rfind with position 0 is a starts-with test. It keeps the messages with these three prefixes
    // and drops other log problems.
    if (text.rfind("Empty", 0) == 0 || text.rfind("UnitFace", 0) == 0 || text.rfind("Invalid", 0) == 0) {
      problems.push_back(text);
    }
  }
  // Compares the whole list, so the order of the messages and their repeats count too: the three
  // equal lines must appear three times.
  EXPECT_EQ((std::vector<std::string>{
                "Empty UnitFaceElement file: empty.xml",
                "UnitFaceRepository: invalid file name: ../x.xml",
                "UnitFaceRepository: invalid face element: zero.xml",
                "UnitFaceRepository: invalid face element in file: zerogroup.xml",
                "Invalid or empty UnitFaceElement found",
                "UnitFaceRepository: invalid face element in file: zerogroup.xml",
                "Invalid Face element: ",
                "Invalid Face element: ",
                "Invalid Face element: ",
                "Empty UnitFaceElement file: missing.xml",
            }),
            problems);
  // Bad files and entries are skipped one by one, and the remaining five elements still load.
  EXPECT_TRUE(log->HasLine("UnitFaceRepository: element loaded: 5"));
  EXPECT_EQ(3, repository.Find(7)->category);
  EXPECT_FALSE(repository.Find(7)->isDefault);
  EXPECT_EQ(2, repository.Find(9)->color);
  ASSERT_EQ(1u, repository.Find(11)->parts.size());
  EXPECT_EQ(26, repository.Find(11)->parts[0].type);
  EXPECT_EQ(-1, repository.Find(11)->parts[0].swaptype);
  EXPECT_TRUE(repository.Find(11)->parts[0].locked);
  EXPECT_EQ(nullptr, repository.Find(3));

  UnitOutfit outfit;
  // The first argument is an element id, not a layer. A refused id must leave the outfit equal to
  // a new one.
  EXPECT_FALSE(outfit.SetElement(13, 0));
  EXPECT_EQ(UnitOutfit(), outfit);
}

TEST_F(UnitFaceTest, EmptyFolderReloadsOnEveryLookup) {
  UnitFaceRepository& repository = Fixture("empty");
  EXPECT_EQ(nullptr, repository.Find(5));
  EXPECT_EQ(nullptr, repository.FindVariant(0, 0));
  // Two lookups leave two load lines, so a load that finds no elements does not mark the
  // repository as loaded.
  EXPECT_EQ(2u, log->CountLines("UnitFaceRepository: element loaded: 0"));
}

TEST_F(UnitFaceTest, OutfitElements) {
  UnitOutfit outfit;
  // The element decides where it goes: 610 is permanent, so it lands in the permanent list of
  // layer 6 and the expiry time 77 is dropped.
  EXPECT_TRUE(outfit.SetElement(610, 77));
  EXPECT_EQ(610, outfit.permanentElements[6]);
  EXPECT_EQ(0, outfit.expiryTimes[6]);
  // 820 is not permanent, so it goes to the temporary list of layer 8 and keeps its expiry time.
  EXPECT_TRUE(outfit.SetElement(820, 77));
  EXPECT_EQ(820, outfit.temporaryElements[8]);
  EXPECT_EQ(77, outfit.expiryTimes[8]);
  EXPECT_FALSE(outfit.SetElement(999, 5));
  EXPECT_FALSE(outfit.SetElement(0, 5));
  EXPECT_TRUE(outfit.ContainsElement(820));
  EXPECT_TRUE(outfit.ContainsElement(610));
  // Most layers hold 0 at this point, yet 0 means empty and must not count as a worn element.
  EXPECT_FALSE(outfit.ContainsElement(0));

  // Written directly, so that layer 8 has both a permanent and a temporary hat. The temporary one
  // is visible as long as it is a known element and not a remover.
  outfit.permanentElements[8] = 830;
  EXPECT_EQ(820, outfit.GetVisibleElement(8));
  outfit.temporaryElements[8] = 810;  // a remover leaves the permanent hat
  EXPECT_EQ(830, outfit.GetVisibleElement(8));
  outfit.temporaryElements[8] = 999;  // unknown
  EXPECT_EQ(830, outfit.GetVisibleElement(8));
  // Layers outside 0 to 12 give 0 instead of reading past the arrays.
  EXPECT_EQ(0, outfit.GetVisibleElement(13));
  EXPECT_EQ(0, outfit.GetVisibleElement(-1));
  // Layer 6 permanent, layer 8 the permanent hat behind an unknown temporary one.
  EXPECT_EQ((UnitOutfit::LayerIds{0, 0, 0, 0, 0, 0, 610, 0, 830, 0, 0, 0, 0}), outfit.GetVisibleLayers());
  outfit.temporaryElements[8] = 820;
  EXPECT_EQ((UnitOutfit::LayerIds{0, 0, 0, 0, 0, 0, 610, 0, 820, 0, 0, 0, 0}), outfit.GetVisibleLayers());
}

TEST_F(UnitFaceTest, GenderDefaults) {
  UnitOutfitArray team;
  EXPECT_TRUE(team.ApplyGenderDefaults(0, true));
  EXPECT_TRUE(team.ApplyGenderDefaults(1, false));
  // Layers 2, 5 and 9 have the same default for both genders (302, 305, 309). The others differ by
  // 100, such as 106 and 206 for hair.
  EXPECT_EQ((UnitOutfit::LayerIds{100, 101, 302, 103, 104, 305, 106, 107, 108, 309, 110, 111, 112}),
            team.outfits[0].permanentElements);
  EXPECT_EQ((UnitOutfit::LayerIds{200, 201, 302, 203, 204, 305, 206, 207, 208, 309, 210, 211, 212}),
            team.outfits[1].permanentElements);
  // The result tells whether something changed, so repeating the call on a finished outfit gives
  // false.
  EXPECT_FALSE(team.ApplyGenderDefaults(0, true));
  // A permanent hair other than the default is overwritten: 610 becomes 106 again and the call
  // reports a change.
  team.outfits[0].permanentElements[6] = 610;
  EXPECT_TRUE(team.ApplyGenderDefaults(0, true));
  EXPECT_EQ(106, team.outfits[0].permanentElements[6]);
}

class UnitFaceTextTest : public UnitFaceTest {
 protected:
  // The names below come from the sample language, so it has to be in use before a test body asks
  // for them.
  void SetUp() override { test::UseSampleLanguage(); }
};

TEST_F(UnitFaceTextTest, NamesShowDaysOfExpiringElements) {
  UnitFaceRepository& repository = UnitFaceRepository::Instance();
  IntrusivePtr<UnitFaceElement> band = repository.Find(820);
  EXPECT_EQ(u"Blue band (-3 days left)", band->BuildName(-3));
  EXPECT_EQ(u"Blue band (9999 days left)", band->BuildName(9999));
  // The day count is left out for 0 and for 10000, while -3 and 9999 are still shown.
  EXPECT_EQ(u"Blue band", band->BuildName(0));
  EXPECT_EQ(u"Blue band", band->BuildName(10000));
  EXPECT_EQ(u"Banded hat", repository.Find(830)->BuildName(3));
  EXPECT_EQ(u"Blue band (4 days left)", repository.BuildElementHint(820, 4));
  // An unknown id gives an empty hint, so callers need no lookup of their own first.
  EXPECT_EQ(u"", repository.BuildElementHint(999, 4));
}

}  // namespace
}  // namespace qlx
