/*
 * Drives the team-building screen through its components: it fills the name box, clicks arrows and
 * buttons, then checks rows, unit data, popups and the bytes a local peer receives. Random draws
 * are fixed before the screen opens, since opening already picks a name and a face. The
 * pending-enter flag runs through the tests: it is set beforehand, cleared by opening the screen,
 * and set again once the third name sends the team.
 */
#include "client/lobby/MakeTeamScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "client/net/GameClient.h"
#include "client/net/requests/AccountRequests.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/Vector2.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/UnitOutfit.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/ScopedWorkingFolder.h"
#include "tools/testpeer/PeerServer.h"

namespace qlx::test::make_team_screen_test {
namespace {

// The outfit every unit gets when every draw is 0: the first value of each option over the defaults,
// 13 permanent ids, 13 time-limited ids and 13 expiry times, as the wire carries them.
constexpr char kFirstChoicesOutfitHex[] =
    "64 00 65 00 2E 01 67 00 68 00 31 01 11 0E 6B 00 6C 00 35 01 6E 00 6F 00 70 00 "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00";

// Pins Rand() to 0 for each test, which makes the first name and the first value of each option
// the expected start. A test that needs another draw must replace the function before calling
// PushTeam.
class MakeTeamScreenTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    SetRandForTest([] { return 0u; });
    // Set to true so that a later false proves the screen cleared it.
    GameClient::Instance().SetPendingEnter(true);
  }
  void TearDown() override {
    SetRandForTest({});
    PopupFixture::TearDown();
  }

  // Idle runs after the push, so callers see the screen once the script has had a turn. The
  // returned pointer keeps the screen alive for the checks, whatever the manager does with it.
  IntrusivePtr<MakeTeamScreen> PushTeam(bool male = true) {
    auto team = MakeIntrusive<MakeTeamScreen>(male);
    GUIManager::Instance().PushScreen(team, 0, true);
    script->Idle();
    return team;
  }
  // Types the name and presses OK.
  static void Confirm(MakeTeamScreen& team, const std::u16string& name) {
    team.GetNameBox()->SetText(name);
    team.GetComponent("okbutton")->FireClick(true);
  }
  // Finds an arrow by its tag, which is option + 1 for the right one and the negative of that for
  // the left. The offset of 1 is needed because option 0 would otherwise have no sign, and tag 0
  // belongs to the label. Option 2, for example, has tags 3 and -3. Returns null when the row or
  // the arrow is missing.
  static IntrusivePtr<GUIComponent> Arrow(const MakeTeamScreen& team, int32_t option, bool right) {
    const IntrusivePtr<GUIComponent>& row = team.GetRows()[static_cast<size_t>(option)];
    if (!row) return nullptr;
    for (const IntrusivePtr<GUIComponent>& child : row->GetChildren()) {
      if (child->GetTag() == (right ? option + 1 : -(option + 1))) return child;
    }
    return nullptr;
  }
  // Reads the element id from the unit's data, not from anything drawn. Layer 6 holds the hair.
  static uint16_t Layer(const MakeTeamScreen& team, int32_t unit, size_t layer) {
    return team.GetTeam().outfits[static_cast<size_t>(unit)].permanentElements[layer];
  }
  // The message of the popup on top, or nothing.
  static std::u16string TopPopupMessage() {
    // The cast gives null when the top screen is no popup, and the result is then an empty string.
    const auto* popup = dynamic_cast<PopupScreen*>(GUIManager::Instance().GetTopScreen().get());
    return popup != nullptr && popup->GetMessageText() ? popup->GetMessageText()->GetCaption() : u"";
  }
  // Collects the bodies of one request id in journal order, so the length of the result also tells
  // how often it was sent.
  static std::vector<std::string> Bodies(const testpeer::PeerServer& peer, uint16_t id) {
    std::vector<std::string> bodies;
    for (const auto& entry : peer.Journal()) {
      if (entry.id == id) bodies.push_back(entry.bodyHex);
    }
    return bodies;
  }
};

TEST_F(MakeTeamScreenTest, BuildsTheRowsOfTheSexsChoicesAndAFirstUnit) {
  const IntrusivePtr<MakeTeamScreen> team = PushTeam(true);
  ASSERT_TRUE(team->IsLoaded());
  EXPECT_EQ(team->GetName(), "MakeTeamScreen");
  EXPECT_FALSE(GameClient::Instance().IsPendingEnter());
  EXPECT_TRUE(team->GetComponent("icon-male")->IsVisible());
  EXPECT_FALSE(team->GetComponent("icon-female")->IsVisible());
  const auto& values = team->GetOptionValues();
  // The three first-colour hair ids; the colour itself is the separate option 1.
  EXPECT_EQ(values[0], (std::vector<int32_t>{3601, 3611, 3621}));
  EXPECT_EQ(values[1], (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(values[2], (std::vector<int32_t>{100, 3001}));
  EXPECT_EQ(values[3], (std::vector<int32_t>{107, 3701}));
  EXPECT_EQ(values[4], (std::vector<int32_t>{110, 3991}));
  EXPECT_EQ(values[5], (std::vector<int32_t>{309, 3901}));
  for (int32_t j = 0; j < kFaceOptionCount; ++j) {
    ASSERT_TRUE(team->GetRows()[static_cast<size_t>(j)]) << j;
    // Rows are stacked 35 px apart, the first at 0.
    EXPECT_EQ(team->GetRows()[static_cast<size_t>(j)]->GetPosition().y, 35.0f * static_cast<float>(j));
    ASSERT_TRUE(Arrow(*team, j, false)) << j;
    ASSERT_TRUE(Arrow(*team, j, true)) << j;
  }
  EXPECT_EQ(team->GetRows()[1]->GetCaption(), u"$hierarchy.Screen.MakeTeam.haircolor1");
  // Draw 0 picks the first name of the male half.
  EXPECT_EQ(team->GetNameBox()->GetText(false, false), u"Arlen");
  EXPECT_EQ(Layer(*team, 0, 6), 3601);
  EXPECT_EQ(team->GetCurrentUnit(), 0);
  // No face composer is registered: one warning however often the face is rebuilt.
  team->RandomFace();
  EXPECT_EQ(log->CountLinesWith("no face composer"), 1u);
}

// The arrows are 50 px wide at x ±110 of their row: the left one begins at −135. Each label's text ends at
// its point, x −150, however long it is.
TEST_F(MakeTeamScreenTest, OptionLabelsEndLeftOfTheLeftArrow) {
  const IntrusivePtr<MakeTeamScreen> team = PushTeam(true);
  for (int32_t j = 0; j < kFaceOptionCount; ++j) {
    const IntrusivePtr<GUIComponent>& row = team->GetRows()[static_cast<size_t>(j)];
    ASSERT_TRUE(row) << j;
    IntrusivePtr<GUIComponent> label;
    for (const IntrusivePtr<GUIComponent>& child : row->GetChildren()) {
      // Both arrows have non-zero tags, so tag 0 singles out the label.
      if (child->GetTag() == 0) label = child;
    }
    ASSERT_TRUE(label && label->GetCaptionNode()) << j;
    EXPECT_EQ(label->GetPosition().x, -150.0f) << j;
    Vector2f min;
    Vector2f max;
    label->GetCaptionNode()->GetBounds(min, max, true, false);
    // A missing or empty caption would have almost no width and could pass the edge checks below
    // by accident.
    EXPECT_GT(max.x - min.x, 20.0f) << j;
    // The node's position plus the right side of its bounds gives the text's edge relative to the
    // label's point. Right-aligned text ends near 0. Text centred on the point would reach past it
    // by half its width, more than 10 px here, and fail the next check.
    const float right = label->GetCaptionNode()->GetPosition()->x + max.x;
    EXPECT_LE(right, 0.5f) << j;
    EXPECT_GE(right, -1.5f) << j;
  }
}

TEST_F(MakeTeamScreenTest, AFemaleTeamGetsFemaleChoicesAndNames) {
  // Replaces the fixture's 0 before the screen is built. Over ten names, 13 leaves 3, the fourth
  // name of the female half. TearDown removes this function as well.
  SetRandForTest([] { return 13u; });
  const IntrusivePtr<MakeTeamScreen> team = PushTeam(false);
  EXPECT_FALSE(team->GetComponent("icon-male")->IsVisible());
  EXPECT_TRUE(team->GetComponent("icon-female")->IsVisible());
  EXPECT_EQ(team->GetOptionValues()[0], (std::vector<int32_t>{4601, 4611, 4621}));
  EXPECT_EQ(team->GetNameBox()->GetText(false, false), u"Dara");
}

TEST_F(MakeTeamScreenTest, ArrowsWrapAndTheColourPicksTheHairVariant) {
  const IntrusivePtr<MakeTeamScreen> team = PushTeam();
  // A step left from index 0 wraps to the last of three hair choices; the step right after it
  // wraps back.
  Arrow(*team, 0, false)->FireClick(true);
  EXPECT_EQ(team->GetOptionIndices()[0], 2);
  EXPECT_EQ(Layer(*team, 0, 6), 3621);
  Arrow(*team, 0, true)->FireClick(true);
  EXPECT_EQ(team->GetOptionIndices()[0], 0);
  EXPECT_EQ(Layer(*team, 0, 6), 3601);
  // Three clicks to the right run through colours 1, 2 and back to 0. The hair id follows as 3601
  // plus the colour, while the chosen style stays the same.
  for (const auto& [color, element, caption] :
       {std::tuple{1, 3602, u"$hierarchy.Screen.MakeTeam.haircolor2"},
        std::tuple{2, 3603, u"$hierarchy.Screen.MakeTeam.haircolor3"},
        std::tuple{0, 3601, u"$hierarchy.Screen.MakeTeam.haircolor1"}}) {
    Arrow(*team, 1, true)->FireClick(true);
    EXPECT_EQ(team->GetOptionIndices()[1], color);
    EXPECT_EQ(Layer(*team, 0, 6), element);
    EXPECT_EQ(team->GetRows()[1]->GetCaption(), caption);
  }
  // Option 2 writes to layer 0, not to a layer of its own number, and moves from 100 to 3001.
  Arrow(*team, 2, true)->FireClick(true);
  EXPECT_EQ(Layer(*team, 0, 0), 3001);
  EXPECT_EQ(team->GetRows()[2]->GetCaption(), u"$hierarchy.faceelement.id3001");
}

TEST_F(MakeTeamScreenTest, ThreeConfirmedNamesSendTheSquadOnce) {
  testpeer::PeerServer peer;
  const uint16_t port = peer.AddListener("game");
  GameClient& client = GameClient::Instance();
  ASSERT_TRUE(client.Connect("127.0.0.1", port));
  // The state is set by hand because the test connects without logging in.
  client.SetState(GameClient::kEntered);
  const IntrusivePtr<MakeTeamScreen> team = PushTeam();
  Confirm(*team, u"Kit");
  EXPECT_EQ(team->GetCurrentUnit(), 1);
  EXPECT_EQ(team->GetComponent("unit1")->GetCaption(), u"Kit");
  Confirm(*team, u"Lu");
  // Two names are not enough: the flag stays clear until the third one sends the team.
  EXPECT_FALSE(GameClient::Instance().IsPendingEnter());
  Confirm(*team, u"Mo_9");
  EXPECT_TRUE(team->IsTeamSent());
  EXPECT_TRUE(GameClient::Instance().IsPendingEnter());
  EXPECT_EQ(team->GetComponent("unit3")->GetCaption(), u"Mo_9");
  EXPECT_FALSE(team->GetComponent("okbutton")->IsEnabled());
  EXPECT_FALSE(team->GetComponent("randomnamebutton")->IsEnabled());
  EXPECT_FALSE(team->GetComponent("randomfacebutton")->IsEnabled());
  // A fourth press sends nothing more.
  team->ValidateNames();
  // The marker request fences what came before it.
  ASSERT_TRUE(SendEnterLocation(5));
  // Idle lets the client work and WaitFor gives the peer time to receive. The round limit keeps a
  // lost request from hanging the test; the assertion after the loop then reports it.
  for (int32_t i = 0; i < 300 && Bodies(peer, 103).empty(); ++i) {
    script->Idle();
    peer.WaitFor(103, 50);
  }
  ASSERT_FALSE(Bodies(peer, 103).empty());
  const std::string outfit = kFirstChoicesOutfitHex;
  // One body is expected, so a second send would make the lists differ. Each unit is its name, as
  // a two-byte length with the low byte first and then the characters, followed by its outfit.
  // "Kit" starts with 03 00. The outfits are equal because each draw was 0.
  EXPECT_EQ(Bodies(peer, 101), (std::vector<std::string>{"03 00 4B 69 74 " + outfit + " 02 00 4C 75 " +
                                                         outfit + " 04 00 4D 6F 5F 39 " + outfit}));
}

TEST_F(MakeTeamScreenTest, ABadOrRepeatedNameKeepsTheUnitWithItsPopup) {
  const IntrusivePtr<MakeTeamScreen> team = PushTeam();
  // The characters are all allowed, so this name is refused with a message of its own, not the one
  // for empty, non-ASCII or repeated names.
  Confirm(*team, u"prick");
  EXPECT_EQ(TopPopupMessage(), u"$hierarchy.Screen.MakeTeam.badnameerr");
  EXPECT_EQ(team->GetCurrentUnit(), 0);
  // A refused name must not be stored, or the unit would look as if it had been confirmed.
  EXPECT_EQ(team->GetTeam().names[0], "");
  const struct { std::u16string name; } refused[] = {{u""}, {u"\u0441"}, {u"KIT"}};
  // Confirm reaches the components directly, so the popup still on top does not stop it.
  Confirm(*team, u"Kit");
  ASSERT_EQ(team->GetCurrentUnit(), 1);
  for (const auto& c : refused) {
    Confirm(*team, c.name);
    EXPECT_EQ(TopPopupMessage(), u"$hierarchy.Screen.MakeTeam.nexterror");
    EXPECT_EQ(team->GetCurrentUnit(), 1);
    EXPECT_EQ(team->GetTeam().names[1], "");
  }
}

TEST_F(MakeTeamScreenTest, AMissingLayoutGivesAnEmptyScreen) {
  // Must exist before the screen is created, so that the layout is looked up from the temporary
  // folder.
  const ScopedWorkingFolder work;
  const IntrusivePtr<MakeTeamScreen> team = PushTeam();
  EXPECT_FALSE(team->IsLoaded());
  // The flag is cleared even though no layout was loaded.
  EXPECT_FALSE(GameClient::Instance().IsPendingEnter());
  // With no components present, these calls must return without touching a row, the name box or
  // the team.
  team->ValidateNames();
  team->StepOption(1);
  team->RandomFace();
  EXPECT_FALSE(team->IsTeamSent());
}

}  // namespace
}  // namespace qlx::test::make_team_screen_test
