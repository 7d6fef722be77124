/*
 * Checks the player card on the units page of a real lobby screen: the statistics text, the
 * experience gauge, the award button, the attention marker and the three unit faces. The fixture
 * puts a player and three units into the process-wide client, fixes the clock, installs a
 * recording face factory and pushes the screen. A test then changes the player or a unit, calls
 * UpdatePlayerCard and reads the outcome from the screen's components or from the factory's
 * journal. The pure helpers behind the card, such as PlayerCardExperienceOf and HasUnspentPoints,
 * are also called directly.
 */
#include "client/lobby/LobbyPlayerCard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/gui/ExpirienceGauge.h"
#include "client/lobby/LobbyAttentionMarker.h"
#include "client/lobby/LobbyState.h"
#include "client/lobby/LobbyTables.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/scene/node/HierarchyNode.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/Player.h"
#include "game/model/StatManager.h"
#include "game/model/Unit.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitFaceComposer.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/game/model/RecordingFaceComposer.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

// Writes its own Create calls and the calls of the composers it makes into one journal, so a test
// can check their order across both. The number before a composer's entry is its place in faces,
// counted by creation and not by unit slot.
class CardRecordingFaceFactory : public UnitFaceComposerFactory {
 public:
  IntrusivePtr<UnitFaceComposer> Create(const UnitOutfit::LayerIds& layers, uint8_t faceKind) override {
    const size_t slot = faces.size();
    calls.push_back("create layer6 " + std::to_string(layers[6]) + " kind " + std::to_string(faceKind));
    // The slot was read before this push, so the first composer gets 0 and its entries read like
    // "0: Update 1".
    faces.push_back(MakeIntrusive<RecordingFaceComposer>(calls, slot));
    return faces.back();
  }
  std::vector<std::string> calls;
  std::vector<IntrusivePtr<RecordingFaceComposer>> faces;
};

// Times count 100 ns units, 10,000,000 to the second, so this is 1000 days or 864,000,000,000,000
// units. The LL on the first factor makes the whole product 64-bit.
constexpr int64_t kCardNow = 1000LL * 86'400 * 10'000'000;
constexpr int64_t kCardDay = 86'400LL * 10'000'000;

// A lobby on the units page of "Alpha1" (level 1, three units "U0".."U2" without spent points).
class LobbyPlayerCardFixture : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    texts_ = std::make_unique<ScopedTokenLocalizer>(
        std::map<std::u16string, std::u16string>{{u"Screen.Main.PlayerRank", u"RANK"},
                                                 {u"Screen.Main.GameWonLost", u"GAMES"},
                                                 {u"Screen.Main.UnitKilledLost", u"UNITS"},
                                                 {u"Screen.Main.DamageTakenGiven", u"DAMAGE"},
                                                 {u"Screen.Main.extraexp_hint", u"EXTRA %d"},
                                                 {u"rank.stage2", u"Corporal"}});
    // The lobby state is process-wide, so it is cleared before the screen is built. Player, units
    // and factory are also in place before then, and the lobby starts from this data rather than
    // from that of an earlier test.
    LobbyState::ResetForTest();
    battle_ = FakeBattle::Install();
    clock->SetFileTime(static_cast<uint64_t>(kCardNow), 0);
    GameClient& client = GameClient::Instance();
    client.SetState(GameClient::kPlayerReceived);
    player_ = MakeIntrusive<Player>(0, "Alpha1");
    player_->area = 1;
    player_->level = 1;
    player_->counters[2] = 2;
    client.SetPlayer(player_);
    for (int32_t i = 0; i < 3; ++i) {
      auto unit = MakeIntrusive<Unit>(7001 + i, 5001);
      unit->name = "U" + std::to_string(i);
      client.SetTeamUnit(i, unit);
    }
    factory_ = std::make_shared<CardRecordingFaceFactory>();
    UnitFaceComposerRegistry::Set(factory_);
    lobby_ = MakeIntrusive<LocationScreen>();
    GUIManager::Instance().PushScreen(lobby_, 0, true);
    // UpdatePlayerCard leaves the card alone on another page such as the game list, so the tests
    // depend on this tab being current.
    LobbyState::Instance().SetCurrentTab(kLobbyTabUnits);
  }
  void TearDown() override {
    // The registry and the client outlive the fixture, so the factory and the player are taken out
    // again before the next test. The texts go before the base fixture is torn down, not later
    // with the members.
    UnitFaceComposerRegistry::Set(nullptr);
    GameClient::Instance().ResetPlayerState();
    texts_.reset();
    PopupFixture::TearDown();
  }

  // A missing component is reported with its name and read as an empty caption, so the test goes
  // on instead of dereferencing null.
  std::u16string Caption(const std::string& name) const {
    const IntrusivePtr<GUIComponent> component = lobby_->GetComponent(name);
    EXPECT_TRUE(component) << name;
    return component ? component->GetCaption() : std::u16string();
  }
  // The three panels share the inner name "unitface", so the search has to start in the numbered
  // panel and not at the lobby.
  IntrusivePtr<GUIComponent> Face(int32_t slot) const {
    const IntrusivePtr<GUIComponent> panel = lobby_->GetComponent("unitpanel" + std::to_string(slot));
    return panel ? panel->FindComponent("unitface", true) : nullptr;
  }

  // The neutral figures among the children of the unit's face node.
  int32_t NeutralFigures(int32_t slot) const {
    const IntrusivePtr<GUIComponent> face = Face(slot);
    // With no face or no node the result is -1, which matches neither of the expected counts 0 and
    // 1, so a failed lookup cannot pass as a face without the figure.
    if (!face || !face->GetNode()) return -1;
    int32_t count = 0;
    for (const IntrusivePtr<HierarchyNode>& child : face->GetNode()->ChildSnapshot()) {
      const auto* node = dynamic_cast<const SceneNode*>(child.get());
      if (node && node->GetTextureName() == u"/texture/status/unit_neutral.png") ++count;
    }
    return count;
  }

  std::unique_ptr<ScopedTokenLocalizer> texts_;
  IntrusivePtr<Player> player_;
  IntrusivePtr<LocationScreen> lobby_;
  std::shared_ptr<CardRecordingFaceFactory> factory_;
  std::shared_ptr<FakeBattle> battle_;
};

class LobbyPlayerCard : public LobbyPlayerCardFixture {};

TEST_F(LobbyPlayerCard, ValuesTextCarriesDamageGivenBeforeTaken) {
  // Read against the expected text, entries 1 and 2 are units killed and lost, 3 and 4 damage
  // taken and given, 5 and 6 games won and lost. Damage alone swaps its pair: 200 and 300 are
  // stored, "300 / 200" is shown.
  player_->statistics = {0, 7, 8, 200, 300, 30, 10, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(PlayerCardValuesText(*player_),
            u"RANK#[@1]#{^110}#{~0}#{r-normal}#{<-18}#{r2}#{!0xFFFFFF22}Corporal\n\n"
            u"GAMES#{^230}#{!0xFFFFFF22}30 / 10\n"
            u"UNITS#{^230}#{!0xFFFFFF22}7 / 8\n"
            u"DAMAGE#{^230}#{!0xFFFFFF22}300 / 200\n");

  lobby_->UpdatePlayerCard();
  EXPECT_EQ(Caption("playernamevalue"), u"Alpha1");
  EXPECT_EQ(Caption("playervalues"), PlayerCardValuesText(*player_));
}

TEST_F(LobbyPlayerCard, NothingChangesOffTheUnitsPageOrWithoutAPlayer) {
  // The marker caption tells an untouched label from one that was rewritten; an update would put
  // "Alpha1" here.
  lobby_->GetComponent("playernamevalue")->SetCaptionText(u"before");
  LobbyState::Instance().SetCurrentTab(kLobbyTabGameList);
  lobby_->UpdatePlayerCard();
  EXPECT_EQ(Caption("playernamevalue"), u"before");
  LobbyState::Instance().SetCurrentTab(kLobbyTabUnits);
  // Back on the units page, the missing player is now the one reason left for the card to stay as
  // it is.
  GameClient::Instance().SetPlayer(nullptr);
  lobby_->UpdatePlayerCard();
  EXPECT_EQ(Caption("playernamevalue"), u"before");
  EXPECT_TRUE(factory_->calls.empty());
}

TEST_F(LobbyPlayerCard, GaugeGetsLevelExperienceAndBothThresholds) {
  // Base 1200, factor 1.3: level 3 starts at 3960, level 4 at 8280.
  const struct {
    int32_t experience;
    int16_t level;
    int64_t start;
    int64_t next;
  } cases[] = {{5000, 3, 3960, 8280}, {3960, 3, 3960, 8280}, {3959, 2, 1200, 3960}, {0, 1, 0, 1200}};
  // The steps between levels are 1200, 2760 and 4320, each 1560 (1200 times 1.3) longer than the
  // one before, which gives 1200, 3960 and 8280. A threshold belongs to the level it opens: 3960
  // is level 3, 3959 still level 2.
  for (const auto& c : cases) {
    const PlayerCardExperience card = PlayerCardExperienceOf(c.experience);
    EXPECT_EQ(card.level, c.level) << c.experience;
    EXPECT_EQ(card.levelStart, c.start) << c.experience;
    EXPECT_EQ(card.nextLevelStart, c.next) << c.experience;
  }
  // Entry 0 of the statistics is the experience, and the card has to pass it on with the same
  // level and thresholds as the first case above.
  player_->statistics[0] = 5000;
  lobby_->UpdatePlayerCard();
  const IntrusivePtr<ExpirienceGauge>& gauge = lobby_->GetPlayerCard().GetExpirienceGauge();
  ASSERT_TRUE(gauge);
  EXPECT_EQ(gauge->GetLevel(), 3);
  EXPECT_EQ(gauge->GetExperience(), 5000);
  EXPECT_EQ(gauge->GetLevelStart(), 3960);
  EXPECT_EQ(gauge->GetNextLevelStart(), 8280);
}

TEST_F(LobbyPlayerCard, ExtraExperienceCounterShowsOnlyAPositiveAbility) {
  const IntrusivePtr<GUIComponent> extra = lobby_->GetComponent("extraexpcounter");
  ASSERT_TRUE(extra);
  // Shown by hand first, so that the hidden state below is the work of the update and not the
  // component's initial state.
  extra->SetVisible(true);
  lobby_->UpdatePlayerCard();
  EXPECT_FALSE(extra->IsVisible());
  player_->abilities.Add(1, 5);
  lobby_->UpdatePlayerCard();
  EXPECT_TRUE(extra->IsVisible());
  EXPECT_EQ(extra->GetHint(), u"EXTRA 5");
}

TEST_F(LobbyPlayerCard, DressedUnitsGetFacesFromTheFactoryBareOnesTheNeutralFigureAndRentalsTheInfoLine) {
  player_->flags = Player::kFlagMale;
  GameClient& client = GameClient::Instance();
  // Element 6 is what makes unit 0 dressed, and it arrives as layer 6 in the factory's entry. Its
  // expiry lies three days after the fake clock, so the rental is still running.
  client.GetTeamUnit(0)->outfit.temporaryElements[6] = 620;
  client.GetTeamUnit(0)->outfit.expiryTimes[6] = kCardNow + 3 * kCardDay;
  // A leftover child goes before the face is drawn.
  ASSERT_TRUE(Face(1) && Face(1)->GetNode());
  // The local pointer keeps the node alive after its removal. Its address can therefore not be
  // reused for a new child, and the pointer comparison further down stays meaningful.
  const auto leftover = MakeIntrusive<SceneNode>();
  Face(1)->GetNode()->AddChild(leftover);

  lobby_->UpdatePlayerCard();
  // Only the dressed unit goes to the factory; the two others wear nothing and stand as the neutral figure.
  const std::vector<std::string> expected = {"create layer6 620 kind 1", "0: SetOutputNode",
                                             "0: SetFace weapon 0", "0: Update 1"};
  // The whole journal is compared, so the order counts too: the composer gets its output node
  // before the face is set, and the update comes last.
  EXPECT_EQ(factory_->calls, expected);
  for (int32_t slot = 0; slot < 3; ++slot) EXPECT_EQ(NeutralFigures(slot), slot == 0 ? 0 : 1) << slot;
  // The info line follows the unit hint only where an element is rented.
  for (int32_t slot = 0; slot < 3; ++slot) {
    std::u16string unitHint;
    client.GetTeamUnit(slot)->BuildHint(unitHint, player_->level, true);
    ASSERT_TRUE(Face(slot));
    const std::u16string& hint = Face(slot)->GetHint();
    if (slot == 0) {
      // The 6 is the length of the line break and "#[*0]" together. The size check below then
      // requires more text after that mark.
      EXPECT_EQ(hint.substr(0, unitHint.size() + 6), unitHint + u"\n#[*0]");
      EXPECT_GT(hint.size(), unitHint.size() + 6);
    } else {
      EXPECT_EQ(hint, unitHint) << slot;
    }
  }
  EXPECT_EQ(lobby_->GetPlayerCard().GetFace(0), factory_->faces[0]);
  EXPECT_TRUE(factory_->faces[0]->output);
  EXPECT_FALSE(lobby_->GetPlayerCard().GetFace(1));
  for (const IntrusivePtr<HierarchyNode>& child : Face(1)->GetNode()->ChildSnapshot())
    EXPECT_NE(child.get(), static_cast<HierarchyNode*>(leftover.get()));

  UnitFaceComposerRegistry::Set(nullptr);
  // The log is emptied so that the warning count covers the update without a factory alone. The
  // warning names 1 unit, as the two bare ones need no composer.
  log->lines.clear();
  lobby_->UpdatePlayerCard();
  // Without a factory the dressed unit has no face either: every unit stands as the neutral figure.
  EXPECT_EQ(WarningsWith("LobbyPlayerCard::UpdateFaces: no face composer for 1 units"), 1);
  // The composer from the earlier update must be dropped, or the card would keep a face that no
  // longer belongs to the drawn figure.
  EXPECT_FALSE(lobby_->GetPlayerCard().GetFace(0));
  for (int32_t slot = 0; slot < 3; ++slot) EXPECT_EQ(NeutralFigures(slot), 1) << slot;
}

TEST_F(LobbyPlayerCard, AwardButtonAndAttentionMarkerFollowTheUnits) {
  const IntrusivePtr<GUIComponent> awards = lobby_->GetComponent("awardscreenbtn");
  const IntrusivePtr<GUIComponent> skills = lobby_->GetComponent("skillsbtn");
  ASSERT_TRUE(awards && skills);
  LobbyAttentionMarker& marker = lobby_->GetAttentionMarker();

  // Level 1: no points to spend, no award flag.
  awards->SetVisible(true);
  // Stale values go in first, so the reset to kEveryTab and a zero size can be told from a marker
  // nobody touched.
  marker.tab = 2;
  marker.size = Vector2i(5, 5);
  lobby_->UpdatePlayerCard();
  EXPECT_FALSE(awards->IsVisible());
  EXPECT_EQ(marker.tab, LobbyAttentionMarker::kEveryTab);
  EXPECT_EQ(marker.size, Vector2i(0, 0));

  player_->awards.flags[4] = 1;
  lobby_->UpdatePlayerCard();
  EXPECT_TRUE(awards->IsVisible());

  // Level 10 brings perk and skill points the units have not spent.
  player_->level = 10;
  // A nonzero time shows that placing the marker on the skills button also restarts its clock.
  marker.time = 77;
  lobby_->UpdatePlayerCard();
  EXPECT_EQ(marker.tab, kLobbyTabUnits);
  EXPECT_EQ(marker.position, skills->GetWorldPosition());
  EXPECT_EQ(marker.size, Vector2i(skills->GetWidth(), skills->GetHeight()));
  EXPECT_EQ(marker.time, 0);
}

TEST_F(LobbyPlayerCard, UnspentPointsCountPerksAndSkillsApart) {
  // The test needs a level that grants both kinds of points. If the tables gave none at level 10,
  // the expectations below would say nothing.
  ASSERT_GT(TotalPercPoints(10), 0);
  ASSERT_GT(TotalSkillPoints(10), 0);
  Unit unit(1, 2);
  EXPECT_FALSE(HasUnspentPoints(unit, 1));
  EXPECT_TRUE(HasUnspentPoints(unit, 10));
  // All skill points spent, perks still open.
  unit.stats->skills[0] = static_cast<int16_t>(TotalSkillPoints(10));
  // Still true with no skill point left, so the two kinds are compared one by one: spent skill
  // points do not make up for open perks.
  EXPECT_TRUE(HasUnspentPoints(unit, 10));
  EXPECT_EQ(SumSpentSkillPoints(*unit.stats), TotalSkillPoints(10));
}

}  // namespace
}  // namespace qlx::test
