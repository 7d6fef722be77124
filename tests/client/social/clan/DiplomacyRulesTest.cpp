/*
 * Checks the rules behind the diplomacy panel: which relation is shown, how the list is sorted,
 * which entry the panel acts on and which proposal buttons it offers. Relations builds blocks of
 * clan id, state and time, and Facts fills the input of PlanDiplomacyButtons, which returns one
 * button per proposal index with its visibility, enabled flag, position and hint. States and
 * button indices share their numbers: 0 neutral, 1 war, 2 alliance, 3 truce, 4 armistice. The
 * fixture supplies the clan names and texts the results are compared with.
 */
#include "client/social/clan/DiplomacyRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/ClanDiplomacyTag.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::diplomacy_rules_test {
namespace {

constexpr int64_t kNow = 133'000'000'000'000'000;
constexpr int64_t kDay = 864'000'000'000;

// The block takes reference-counted tags, so each literal is copied into a tag of its own; a test
// may change one block without touching another.
IntrusivePtr<ClanDiplomacyTagBlock> Relations(const std::vector<ClanDiplomacyTag>& tags) {
  auto block = MakeIntrusive<ClanDiplomacyTagBlock>();
  for (const ClanDiplomacyTag& tag : tags)
    block->Set(MakeIntrusive<ClanDiplomacyTag>(tag.clanId, tag.state, tag.time));
  return block;
}

class DiplomacyRules : public testing::Test {
 protected:
  DiplomacyRules()
      : texts_(std::map<std::u16string, std::u16string>{{u"diplomacy.state0", u"Neutral"},
                                                        {u"diplomacy.state1", u"War"},
                                                        {u"diplomacy.state2", u"Alliance"},
                                                        {u"diplomacy.state3", u"Truce"},
                                                        {u"diplomacy.state4", u"Armistice"},
                                                        {u"diplomacy.err_neutrality", u"too soon"},
                                                        {u"diplomacy.err_war1", u"allied with %s"},
                                                        {u"diplomacy.err_war2", u"no war"},
                                                        {u"diplomacy.err_alliance1", u"a1 %s"},
                                                        {u"diplomacy.err_alliance2", u"a2 %s"},
                                                        {u"diplomacy.err_approve", u"nobody"}}) {
    // Ids 49 and 52 are left out on purpose of this list: tests use them as clans that the tag
    // cache does not know. Adding them would change the row counts and the blocking results below.
    for (const auto& [id, name] : std::map<int16_t, const char*>{
             {45, "Own"}, {46, "Rival"}, {47, "Friend"}, {48, "Other"}, {50, "Fifty"}, {51, "Last"}}) {
      auto tag = MakeIntrusive<ClanTag>();
      tag->id = static_cast<uint16_t>(id);
      tag->name = name;
      clans.Add(tag);
    }
  }

  // Neutral facts towards clan 47 with nobody blocking and an answering side.
  DiplomacyPanelFacts Facts(int32_t state) const {
    DiplomacyPanelFacts facts;
    facts.state = state;
    facts.localNow = kNow;
    // The facts borrow the fixture's cache, so they must not outlive the test.
    facts.clans = &clans;
    return facts;
  }
  // Collects the indices of the visible buttons in ascending order, whether enabled or not.
  static std::vector<int32_t> Shown(const DiplomacyButtons& buttons) {
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < kDiplomacyProposalCount; ++i) {
      if (buttons[static_cast<size_t>(i)].shown) shown.push_back(i);
    }
    return shown;
  }
  static std::string Hint(const DiplomacyButtons& buttons, size_t i) { return WideToUtf8(buttons[i].hint); }

  ClanTagBlock clans;

 private:
  ScopedTokenLocalizer texts_;
};

// The first block belongs to the shown clan 47, the second to the own clan 45. The entry for 45 in
// the first is made to agree with the entry for 47 in the second: state and time are copied, the
// entry is added if it was absent, and it is removed if the own block has none.
TEST_F(DiplomacyRules, AnOutsidersViewFollowsTheOwnClansEntry) {
  struct Row {
    const char* name;
    std::vector<ClanDiplomacyTag> shown;
    std::vector<ClanDiplomacyTag> own;
    bool present;
    int8_t state;
    int64_t time;
  };
  const Row rows[] = {
      {"removed", {{45, 1, 0}, {48, 2, 5}}, {{46, 2, 9}}, false, 0, 0},
      {"copied", {{45, 1, 0}}, {{47, 2, 77}}, true, 2, 77},
      {"added", {{48, 2, 5}}, {{47, 4, 66}}, true, 4, 66},
      {"neither", {{48, 2, 5}}, {}, false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto shown = Relations(row.shown);
    ReconcileShownDiplomacy(*shown, *Relations(row.own), 45, 47);
    const IntrusivePtr<ClanDiplomacyTag> entry = shown->Find(45);
    ASSERT_EQ(static_cast<bool>(entry), row.present);
    if (entry) {
      EXPECT_EQ(entry->state, row.state);
      EXPECT_EQ(entry->time, row.time);
    }
  }
  // Without an own clan nothing changes.
  const auto shown = Relations({{45, 1, 0}});
  // The empty own block would remove the entry for 45 if the own clan were known; an own clan of 0
  // has to stop that.
  ReconcileShownDiplomacy(*shown, *Relations({}), 0, 47);
  EXPECT_TRUE(shown->Find(45));
}

// Higher states come first, and within a state lower ids: 45 with 3, then 46, 48 and 51 with 2,
// then 47 and 50 with 1. Clans 49 and 52 are missing from the totals too, so four alliances count
// as 3 and three wars as 2.
TEST_F(DiplomacyRules, RowsByStateThenIdUnknownClansLeftOutAndCounted) {
  const auto block = Relations(
      {{51, 2, 0}, {47, 1, 0}, {46, 2, kNow}, {49, 2, 0}, {50, 1, 0}, {48, 2, 0}, {45, 3, 0}, {52, 1, 0}});
  const DiplomacyList list = BuildDiplomacyList(*block, &clans, 45);
  std::vector<int16_t> order;
  for (const DiplomacyRow& row : list.rows) order.push_back(row.clanId);
  EXPECT_EQ(order, (std::vector<int16_t>{45, 46, 48, 51, 47, 50}));
  EXPECT_EQ(list.alliances, 3);
  EXPECT_EQ(list.wars, 2);
  // Only the row whose id equals the last argument, 45, begins with the colour code.
  EXPECT_EQ(WideToUtf8(list.rows[0].text), "#{!0xFFFFFF00}#{clan45} Own#{^220}Truce");
  EXPECT_EQ(WideToUtf8(list.rows[1].text), "#{clan46} Rival#{^220}Alliance");
  EXPECT_EQ(list.rows[1].time, kNow);
  // Without the tag cache nothing is listed.
  EXPECT_TRUE(BuildDiplomacyList(*block, nullptr, 45).rows.empty());
}

// A state without a text reads back as its token with the number in it, so the row stays visible.
// Neither total includes it, and no button is planned for states outside 0 to 4.
TEST_F(DiplomacyRules, AStateOutsideTheTableShowsItsNumberAndOffersNothing) {
  const DiplomacyList list = BuildDiplomacyList(*Relations({{47, 9, 0}, {46, -1, 0}}), &clans, 45);
  ASSERT_EQ(list.rows.size(), 2u);
  EXPECT_EQ(WideToUtf8(list.rows[0].text), "#{clan47} Friend#{^220}$hierarchy.diplomacy.state9");
  EXPECT_EQ(list.alliances + list.wars, 0);
  for (int32_t state : {9, -1, 5, 127})
    EXPECT_TRUE(Shown(PlanDiplomacyButtons(Facts(state))).empty()) << state;
}

// Before the seven days are over the button is visible but disabled, with the reason as its hint.
// Once enabled it carries its usual hint, which shows up as a bare token because the fixture has
// no text for it.
TEST_F(DiplomacyRules, AnAllianceIsLeftNoSoonerThanSevenDays) {
  DiplomacyPanelFacts facts = Facts(2);
  facts.localTime = kNow - 6 * kDay;
  DiplomacyButtons buttons = PlanDiplomacyButtons(facts);
  EXPECT_EQ(Shown(buttons), (std::vector<int32_t>{0}));
  EXPECT_FALSE(buttons[0].enabled);
  EXPECT_EQ(Hint(buttons, 0), "too soon");
  EXPECT_EQ(buttons[0].position, Vector3f(0.0f, -100.0f, 0.0f));
  facts.localTime = kNow - 8 * kDay;
  buttons = PlanDiplomacyButtons(facts);
  EXPECT_TRUE(buttons[0].enabled);
  EXPECT_EQ(Hint(buttons, 0), "$hierarchy.diplomacy.statehint0");
}

// Positions follow the visible buttons and not their indices, so a hidden one leaves no gap: in
// state 3, button 2 stands at -100 and button 4 at -50.
TEST_F(DiplomacyRules, ButtonsByStateStackedInIndexOrder) {
  struct Row {
    int32_t state;
    std::vector<int32_t> shown;
  };
  const Row rows[] = {{0, {1, 2, 3}}, {1, {3}}, {3, {2, 4}}, {4, {1, 2, 3}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    const DiplomacyButtons buttons = PlanDiplomacyButtons(Facts(row.state));
    EXPECT_EQ(Shown(buttons), row.shown);
    float y = -100.0f;
    for (int32_t i : row.shown) {
      EXPECT_EQ(buttons[static_cast<size_t>(i)].position, Vector3f(0.0f, y, 0.0f)) << i;
      y += 50.0f;
    }
  }
  const DiplomacyButtons armistice = PlanDiplomacyButtons(Facts(4));
  // Under an armistice war is still listed, but disabled with its own hint.
  EXPECT_FALSE(armistice[1].enabled);
  EXPECT_EQ(Hint(armistice, 1), "no war");
  EXPECT_TRUE(armistice[2].enabled);
  EXPECT_TRUE(armistice[3].enabled);
  EXPECT_TRUE(PlanDiplomacyButtons(Facts(3))[4].enabled);
}

// The sets ending in 2 hold allies and those ending in 1 enemies, for either side. War is blocked
// by a common ally, an alliance by a clan that is one side's ally and the other's enemy.
TEST_F(DiplomacyRules, TheFirstSharedClanBlocksAndIsNamed) {
  DiplomacyPanelFacts facts = Facts(0);
  facts.own2 = {46, 48, 50};
  facts.shown2 = {50, 48};
  DiplomacyButtons buttons = PlanDiplomacyButtons(facts);
  EXPECT_FALSE(buttons[1].enabled);
  EXPECT_EQ(Hint(buttons, 1), "allied with #{clan48} Other");
  // An ally of the own side at war with the other side, then an ally of the other side at war with us.
  facts = Facts(0);
  facts.own2 = {51, 46};
  facts.shown1 = {51, 46};
  // First means the lowest id: both sets are written with 51 ahead of 46, yet 46 is named.
  EXPECT_EQ(Hint(PlanDiplomacyButtons(facts), 2), "a1 #{clan46} Rival");
  facts = Facts(3);
  facts.shown2 = {50};
  facts.own1 = {50};
  buttons = PlanDiplomacyButtons(facts);
  EXPECT_FALSE(buttons[2].enabled);
  EXPECT_EQ(Hint(buttons, 2), "a2 #{clan50} Fifty");
  // The same clash does not touch the armistice button.
  EXPECT_TRUE(buttons[4].enabled);
  // A first shared clan the tag cache does not know does not block.
  facts = Facts(0);
  facts.own2 = {49, 50};
  facts.shown2 = {49, 50};
  // The search ends at 49 and does not go on to 50, although 50 is known and shared as well.
  EXPECT_TRUE(PlanDiplomacyButtons(facts)[1].enabled);
}

// War needs no consent from the other side, so canAnswer does not affect it; alliance and truce
// are disabled with the same hint.
TEST_F(DiplomacyRules, WithoutAnAnsweringSideOnlyWarStaysUsable) {
  DiplomacyPanelFacts facts = Facts(0);
  facts.canAnswer = false;
  const DiplomacyButtons buttons = PlanDiplomacyButtons(facts);
  EXPECT_TRUE(buttons[1].enabled);
  for (size_t i : {2u, 3u}) {
    EXPECT_FALSE(buttons[i].enabled) << i;
    EXPECT_EQ(Hint(buttons, i), "nobody") << i;
  }
  // Somebody can answer if a pair has role 3 or 7 and false as its second value. In the third line
  // below both such roles carry true, and the roles 0 and 2 do not count, so the answer is no. An
  // empty list gives no as well.
  EXPECT_TRUE(DiplomacyCanAnswer({{0, false}, {3, false}}));
  EXPECT_TRUE(DiplomacyCanAnswer({{7, false}}));
  EXPECT_FALSE(DiplomacyCanAnswer({{7, true}, {3, true}, {0, false}, {2, false}}));
  EXPECT_FALSE(DiplomacyCanAnswer({}));
}

TEST_F(DiplomacyRules, TheOwnPageLeavesTheWarButtonToTheServer) {
  // The own clan's page has no relations of the selected clan: only the own sets are known.
  DiplomacyPanelFacts facts = Facts(0);
  facts.own2 = {46};
  // The own ally 46 has no set on the other side to meet, so no common ally is found and the
  // button stays enabled.
  EXPECT_TRUE(PlanDiplomacyButtons(facts)[1].enabled);
}

// The first argument tells a member of the shown clan from an outsider, and the last is the id of
// the shown clan. For a member, no selection and a selection without an entry both give an empty
// result.
TEST_F(DiplomacyRules, ThePanelsEntry) {
  const auto own = Relations({{47, 3, 0}, {46, 2, 5}});
  const auto shown = Relations({{48, 1, 0}, {45, 2, 9}});
  // A member acts on the selected row of the own block.
  EXPECT_FALSE(ChooseDiplomacyEntry(true, std::nullopt, own.get(), own.get(), 45));
  EXPECT_FALSE(ChooseDiplomacyEntry(true, int16_t{49}, own.get(), own.get(), 45));
  const std::optional<DiplomacyEntry> row = ChooseDiplomacyEntry(true, int16_t{46}, own.get(), own.get(), 45);
  // Reading an empty optional is undefined, so the test stops here if there is no entry.
  ASSERT_TRUE(row);
  EXPECT_EQ(row->clanId, 46);
  EXPECT_EQ(row->state, 2);
  EXPECT_EQ(row->time, 5);
  // An outsider acts on the shown clan by the own block's entry, or neutrality.
  const std::optional<DiplomacyEntry> towards =
      ChooseDiplomacyEntry(false, int16_t{48}, shown.get(), own.get(), 47);
  // The selected 48 is ignored for an outsider: the result names the shown clan 47 with state 3
  // from the own block.
  ASSERT_TRUE(towards);
  EXPECT_EQ(towards->clanId, 47);
  EXPECT_EQ(towards->state, 3);
  const std::optional<DiplomacyEntry> fresh =
      ChooseDiplomacyEntry(false, std::nullopt, shown.get(), own.get(), 48);
  // The own block has no entry for 48, so neutrality with time 0 is returned. The entry for 48
  // with state 1 in the shown block plays no part.
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->clanId, 48);
  EXPECT_EQ(fresh->state, 0);
  EXPECT_EQ(fresh->time, 0);
}

}  // namespace
}  // namespace qlx::test::diplomacy_rules_test
