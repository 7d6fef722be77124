/*
 * Checks the pre-game room model without any screen: a test feeds it a header, slot states and
 * player tags, then reads back slot looks, buttons, click results and team figures. The fixture's
 * Set builds such a state, passes it to Apply and then to Refresh, and keeps their results for the
 * test. The room object outlives a Set, so a second Set in one test acts as the next state of the
 * same room, where a pick may survive and earlier players no longer count as joining. The tests at
 * the end check the chat layout, which is computed from the window size alone and needs no
 * fixture.
 */
#include "client/lobby/PreGameRoom.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/model/PlayerTag.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

// A room of the given area and team count; players are (slot, nick, level, ready).
struct RoomPlayer {
  // Used as an index into the slot arrays without a range check, so a test has to stay within 0 to
  // 9.
  int32_t slot;
  std::string nick;
  uint8_t level;
  bool ready;
  // Stored in slots.values. Two visible players with the same marker are flagged as suspicious, so
  // a test that does not want this gives its players different numbers.
  uint32_t marker;
};

// Kept apart from ::testing::Test so that both suites below can inherit it beside the gtest base.
class PreGameRoomFixture {
 public:
  // Fixed texts for the caption keys let the tests compare button texts exactly: two players not
  // ready turn the first pattern into "NOTREADY 2".
  PreGameRoomFixture()
      : texts_({{u"Screen.PreGame.countnotready", u"NOTREADY %d"},
                {u"Screen.PreGame.waitforplayer", u"WAIT"},
                {u"Screen.PreGame.ready", u"READY"},
                {u"Screen.PreGame.readyauto", u"AUTO"}}) {}

  // Slots are rebuilt from nothing on every call, while the header and the room carry over, so
  // options a test puts into the header still apply here. Closed slots are written before the
  // players: a slot named in both lists ends up taken.
  void Set(int8_t areaMax, int8_t teams, const std::vector<RoomPlayer>& players, const std::string& own,
           const std::string& creator = "Host", const std::set<int32_t>& closed = {}) {
    header.teamCount = teams;
    // The title carries the creator's nick, and the room finds its host by looking for the slot
    // whose player has that nick.
    header.title = creator;
    slots = PreGamePlayerSlots();
    // State -1 is a closed slot and 1 a taken one. Slots named in neither list keep the default
    // state, which the tests treat as free.
    for (int32_t slot : closed) slots.states[static_cast<size_t>(slot)] = -1;
    for (const auto& p : players) {
      auto tag = MakeIntrusive<PlayerTag>();
      tag->nick = p.nick;
      tag->level = p.level;
      slots.states[static_cast<size_t>(p.slot)] = 1;
      slots.tags[static_cast<size_t>(p.slot)] = tag;
      slots.ready[static_cast<size_t>(p.slot)] = p.ready;
      slots.values[static_cast<size_t>(p.slot)] = p.marker;
    }
    // Apply reports whether the new state made the room drop its pick; Refresh then works on the
    // state just applied, so the two calls stay in this order.
    dropped = room.Apply(header, slots, areaMax, own);
    refresh = room.Refresh(ignored, "");
  }

  ScopedTokenLocalizer texts_;
  GameParamsHeader header;
  PreGamePlayerSlots slots;
  PreGameRoom room;
  PreGameRefreshResult refresh;
  bool dropped = false;
  // Empty unless a test assigns it. It has to be assigned before Set, because Set is what hands it
  // to Refresh.
  std::function<bool(const std::string&)> ignored;
};

class PreGameRoomLayout : public ::testing::Test, public PreGameRoomFixture {};

TEST_F(PreGameRoomLayout, TwoTeamsOfTenSplitFiveAndFiveWithTitlesAndGaps) {
  Set(10, 2, {{0, "Host", 5, true, 1}}, "Host");
  std::vector<int32_t> ys;
  // Slots are 32 pixels apart from 20 down, and a later team's title takes 20 more: slot 4 is at
  // 148, so slot 5 comes at 148 + 32 + 20 = 200.
  for (int32_t slot = 0; slot < 10; ++slot) {
    const auto look = room.LookOfSlot(slot);
    EXPECT_TRUE(look.shown) << slot;
    EXPECT_EQ(look.teamTitle, slot == 0 || slot == 5) << slot;
    EXPECT_EQ(PreGameTeamOfSlot(slot, room.Sizes()), slot < 5 ? 1 : 2) << slot;
    ys.push_back(look.y);
  }
  EXPECT_EQ(ys, (std::vector<int32_t>{20, 52, 84, 116, 148, 200, 232, 264, 296, 328}));
  // Teams are numbered from 1, so index 1 is the first team, starting at slot 0.
  EXPECT_EQ(room.Teams()[1].firstSlot, 0);
  EXPECT_EQ(room.Teams()[2].firstSlot, 5);
  EXPECT_FALSE(room.OneSlotPerTeam());
}

// The area's slots are shared out evenly and the remainder goes to the front: 10 slots over 3
// teams give 4, 3, 3. A team count of zero or below puts the whole area into one team, and an area
// of zero slots gives ten empty sizes that still count as one slot per team.
TEST_F(PreGameRoomLayout, TeamSizesComeFromTheAreaAndTheTeamCount) {
  struct Case {
    int8_t areaMax;
    int8_t teams;
    std::vector<int8_t> sizes;
    bool oneSlot;
  };
  const std::vector<Case> cases = {
      {10, 3, {4, 3, 3, 0, 0, 0, 0, 0, 0, 0}, false},  {10, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, true},
      {6, 2, {3, 3, 0, 0, 0, 0, 0, 0, 0, 0}, false},   {6, 6, {1, 1, 1, 1, 1, 1, 0, 0, 0, 0}, true},
      {10, 0, {10, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false}, {10, -56, {10, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {0, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
  };
  for (const auto& c : cases) {
    Set(c.areaMax, c.teams, {}, "Host");
    // Copied into a vector so that gtest can compare the ten sizes with the expected ones in a
    // single check.
    EXPECT_EQ(std::vector<int8_t>(room.Sizes().begin(), room.Sizes().end()), c.sizes)
        << int(c.areaMax) << " " << int(c.teams);
    EXPECT_EQ(room.OneSlotPerTeam(), c.oneSlot) << int(c.areaMax) << " " << int(c.teams);
  }
}

TEST_F(PreGameRoomLayout, OneSlotPerTeamHasNoTitlesStartsLowerAndKeepsTheHostsSlot) {
  Set(10, 10, {{0, "Host", 5, true, 1}, {3, "Guest", 5, false, 2}}, "Host");
  // With no titles there is no gap between teams either: slot 5 is at 20 + 32 * 5 = 180, where the
  // two-team room has it at 200.
  for (int32_t slot = 0; slot < 10; ++slot) {
    EXPECT_FALSE(room.LookOfSlot(slot).teamTitle);
    EXPECT_EQ(room.LookOfSlot(slot).y, 20 + 32 * slot);
  }
  const auto own = room.LookOfSlot(0);
  EXPECT_TRUE(own.hintKey.empty());
  EXPECT_FALSE(own.cursor);
  EXPECT_FALSE(own.kickShown);
  // With one slot per team the host's own slot cannot be picked, while in a two-team room a click
  // on it is a pick (see SlotClicks). Another player's slot can still be picked, as slot 3 shows.
  EXPECT_EQ(room.OnSlotClick(0).kind, PreGameSlotClick::kNothing);
  EXPECT_EQ(room.Picked(), -1);
  EXPECT_EQ(room.OnSlotClick(3).kind, PreGameSlotClick::kPick);
}

TEST_F(PreGameRoomLayout, SlotsBeyondTheAreaMaximumAreHidden) {
  // Six slots are in play, so slot 8 is outside the area. Ghost is not ready and repeats the
  // host's marker 1, which would upset both checks at the end if slot 8 were counted.
  Set(6, 2, {{0, "Host", 5, true, 1}, {8, "Ghost", 5, false, 1}}, "Host");
  for (int32_t slot = 0; slot < 10; ++slot) EXPECT_EQ(room.LookOfSlot(slot).shown, slot < 6) << slot;
  // The hidden slot's player does not count as not ready nor as a duplicate marker.
  EXPECT_EQ(room.NotReady(), 0);
  EXPECT_FALSE(refresh.suspicious);
}

// The suite bears the name of the class under test and hides it from here on, so the tests below
// write qlx::PreGameRoom for the real one. The fixture's room member was declared earlier and
// still means the real class.
class PreGameRoom : public ::testing::Test, public PreGameRoomFixture {};

TEST_F(PreGameRoom, NotReadyCountWaitLineAndTheHostsStart) {
  // Slots 1 and 5 are not ready, which gives the count of 2 and keeps the start disabled. The host
  // has no use of the ready button here.
  Set(10, 2, {{0, "Host", 5, true, 1}, {1, "A", 5, false, 2}, {5, "B", 5, false, 3}}, "Host");
  auto buttons = room.Buttons();
  EXPECT_EQ(room.NotReady(), 2);
  EXPECT_EQ(buttons.notReadyText, u"NOTREADY 2");
  EXPECT_FALSE(buttons.startEnabled);
  EXPECT_FALSE(buttons.readyEnabled);

  // Everyone is ready, but slots 0 and 1 both belong to team 1. With a single team occupied the
  // start stays disabled and the wait text replaces the count.
  Set(10, 2, {{0, "Host", 5, true, 1}, {1, "A", 5, true, 2}}, "Host");
  buttons = room.Buttons();
  EXPECT_EQ(buttons.notReadyText, u"WAIT");
  EXPECT_FALSE(buttons.startEnabled);

  // Slot 5 belongs to team 2, so two teams now have players and nobody is left to wait for.
  Set(10, 2, {{0, "Host", 5, true, 1}, {5, "B", 5, true, 3}}, "Host");
  buttons = room.Buttons();
  EXPECT_TRUE(buttons.notReadyText.empty());
  EXPECT_TRUE(buttons.startEnabled);
  EXPECT_TRUE(buttons.startHint);

  // Under automatic balance the host gets the ready button instead.
  header.options = qlx::PreGameRoom::kAutoBalance;
  // Set leaves header.options alone, so the flag assigned just above reaches Apply.
  Set(10, 2, {{0, "Host", 5, true, 1}, {5, "B", 5, true, 3}}, "Host");
  buttons = room.Buttons();
  EXPECT_FALSE(buttons.startEnabled);
  EXPECT_TRUE(buttons.readyEnabled);
  EXPECT_EQ(buttons.readyCaption, u"#{checkbox}#{<-32}#{btn_ok}#{!0xFF00FF00}  AUTO");
}

TEST_F(PreGameRoom, GuestReadyCaptionHintAndEquip) {
  Set(10, 2, {{0, "Host", 5, true, 1}, {5, "Guest", 5, false, 2}}, "Guest");
  auto buttons = room.Buttons();
  EXPECT_FALSE(room.IsHost());
  EXPECT_TRUE(buttons.readyEnabled);
  EXPECT_TRUE(buttons.readyHint);
  EXPECT_TRUE(buttons.equipEnabled);
  // Not ready, the caption has no btn_ok part and another colour than the ready form checked
  // further down.
  EXPECT_EQ(buttons.readyCaption, u"#{checkbox}#{!0xFFFF0000}  READY");
  EXPECT_FALSE(buttons.banShown);

  Set(10, 2, {{0, "Host", 5, true, 1}, {5, "Guest", 5, true, 2}}, "Guest");
  buttons = room.Buttons();
  EXPECT_FALSE(buttons.readyHint);
  // Being ready locks the equipment: the same guest could open it in the state before.
  EXPECT_FALSE(buttons.equipEnabled);
  EXPECT_EQ(buttons.readyCaption, u"#{checkbox}#{<-32}#{btn_ok}#{!0xFF00FF00}  READY");
  // A guest's slots offer nothing.
  EXPECT_FALSE(room.LookOfSlot(5).kickShown);
  EXPECT_TRUE(room.LookOfSlot(5).infoShown);
  // Slot 3 is free, but opening and closing slots is up to the host, so a guest sees it disabled.
  EXPECT_FALSE(room.LookOfSlot(3).enabled);
  EXPECT_EQ(room.OnSlotClick(5).kind, PreGameSlotClick::kNothing);
}

TEST_F(PreGameRoom, SlotClicks) {
  const std::vector<RoomPlayer> players = {{0, "Host", 5, true, 1}, {5, "Guest", 5, false, 2}};
  struct Case {
    int32_t pick;  // -1: nothing picked first
    int32_t slot;
    PreGameSlotClick::Kind kind;
    int32_t from;
    // What a toggle asks for: true to open a closed slot, false to close a free one.
    bool open;
    int32_t pickedAfter;
  };
  // With 5 picked, a click on free slot 2 moves the player there and a second click on 5 lets go;
  // both end the pick. With nothing picked, taken slots are picked, closed slot 9 is opened and
  // free slot 2 is closed. Indexes 10 and -1 are just out of range and must be ignored.
  const std::vector<Case> cases = {
      {5, 2, PreGameSlotClick::kMove, 5, false, -1},
      {5, 5, PreGameSlotClick::kDrop, 5, false, -1},
      {-1, 5, PreGameSlotClick::kPick, -1, false, 5},
      {-1, 0, PreGameSlotClick::kPick, -1, false, 0},
      {-1, 9, PreGameSlotClick::kToggle, -1, true, -1},
      {-1, 2, PreGameSlotClick::kToggle, -1, false, -1},
      {-1, 10, PreGameSlotClick::kNothing, -1, false, -1},
      {-1, -1, PreGameSlotClick::kNothing, -1, false, -1},
  };
  for (const auto& c : cases) {
    // A pick survives Set while the same player sits in the slot, so a fresh room keeps one case
    // from leaking into the next.
    room = qlx::PreGameRoom();
    Set(10, 2, players, "Host", "Host", {9});
    if (c.pick >= 0) {
      ASSERT_EQ(room.OnSlotClick(c.pick).kind, PreGameSlotClick::kPick);
    }
    const auto click = room.OnSlotClick(c.slot);
    EXPECT_EQ(click.kind, c.kind) << c.pick << "->" << c.slot;
    // The from and to fields are compared for moves alone and open for toggles alone; in other
    // rows the table's values there are fillers.
    if (c.kind == PreGameSlotClick::kMove) {
      EXPECT_EQ(click.from, c.from);
      EXPECT_EQ(click.to, c.slot);
    }
    if (c.kind == PreGameSlotClick::kToggle) {
      EXPECT_EQ(click.open, c.open);
    }
    EXPECT_EQ(room.Picked(), c.pickedAfter) << c.pick << "->" << c.slot;
  }
}

TEST_F(PreGameRoom, AFreeSlotClosesOnlyWhileTwoTeamsStayOpen) {
  // Team 2 is slots 5..9: all closed but 5, which is free.
  Set(10, 2, {{0, "Host", 5, true, 1}}, "Host", "Host", {6, 7, 8, 9});
  // Closing slot 5 would leave team 2 without an open slot and the room with one open team. The
  // left click and the separate toggle both refuse it, and the slot shows no hint.
  EXPECT_TRUE(room.LookOfSlot(5).hintKey.empty());
  EXPECT_EQ(room.OnSlotClick(5).kind, PreGameSlotClick::kNothing);
  EXPECT_EQ(room.OnEmptySlotToggle(5).kind, PreGameSlotClick::kNothing);
  EXPECT_EQ(room.LookOfSlot(1).hintKey, u"$hierarchy.Screen.PreGame.clicktoclose");
  // Team 1 keeps four other open slots when slot 1 closes, so this toggle is allowed.
  EXPECT_EQ(room.OnSlotClick(1).kind, PreGameSlotClick::kToggle);
  EXPECT_EQ(room.LookOfSlot(6).hintKey, u"$hierarchy.Screen.PreGame.clicktoopen");
  EXPECT_EQ(room.LookOfSlot(6).captionKey, u"$hierarchy.Screen.PreGame.slotclosed");
  EXPECT_EQ(room.LookOfSlot(6).colour, qlx::PreGameRoom::kColourClosed);
  EXPECT_EQ(room.LookOfSlot(6).restVisual, "/-gui/component/playerslot-closed.xml");
  EXPECT_EQ(room.LookOfSlot(6).hoverVisual, "/-gui/component/playerslot-closed-hl.xml");
}

TEST_F(PreGameRoom, TakenSlotLookByReadyAndPick) {
  Set(10, 2, {{0, "Host", 5, true, 1}, {5, "Guest", 5, false, 2}}, "Host");
  EXPECT_EQ(room.LookOfSlot(0).colour, qlx::PreGameRoom::kColourReady);
  EXPECT_EQ(room.LookOfSlot(5).colour, qlx::PreGameRoom::kColourNotReady);
  EXPECT_EQ(room.LookOfSlot(5).hintKey, u"$hierarchy.Screen.PreGame.clicktorelocate");
  EXPECT_EQ(room.LookOfSlot(5).hoverVisual, "/-gui/component/playerslot-highlight.xml");
  // The host can kick others but not himself.
  EXPECT_TRUE(room.LookOfSlot(5).kickShown);
  EXPECT_FALSE(room.LookOfSlot(0).kickShown);
  ASSERT_TRUE(room.SetPicked(5));
  EXPECT_EQ(room.LookOfSlot(5).colour, qlx::PreGameRoom::kColourPicked);
  // Picking changes the colour and takes the shadow away, and the picked colour wins over the
  // not-ready one seen above.
  EXPECT_FALSE(room.LookOfSlot(5).shadow);
  // With a pick, empty slots lose their hints but keep the hover outside one slot per team.
  EXPECT_TRUE(room.LookOfSlot(2).hintKey.empty());
  EXPECT_EQ(room.LookOfSlot(2).hoverVisual, "/-gui/component/playerslot-empty-hl.xml");
  // The ban button follows the pick: shown for another player, hidden again once the host's own
  // slot is picked.
  EXPECT_TRUE(room.Buttons().banShown);
  ASSERT_TRUE(room.SetPicked(0));
  EXPECT_FALSE(room.Buttons().banShown);
  EXPECT_TRUE(room.SetPicked(3));  // a free slot drops the pick
  EXPECT_EQ(room.Picked(), -1);
}

TEST_F(PreGameRoom, ANewStateWithAnotherPlayerInThePickedSlotDropsThePick) {
  Set(10, 2, {{0, "Host", 5, true, 1}, {5, "Guest", 5, false, 2}}, "Host");
  ASSERT_EQ(room.OnSlotClick(5).kind, PreGameSlotClick::kPick);
  // Set makes a new tag object each time, so the pick cannot depend on the same pointer coming
  // back. Guest is still in slot 5 with only the ready mark changed, and the pick holds.
  Set(10, 2, {{0, "Host", 5, true, 1}, {5, "Guest", 5, true, 2}}, "Host");
  EXPECT_FALSE(dropped);
  EXPECT_EQ(room.Picked(), 5);
  Set(10, 2, {{0, "Host", 5, true, 1}, {5, "Other", 5, true, 2}}, "Host");
  EXPECT_TRUE(dropped);
  EXPECT_EQ(room.Picked(), -1);
  ASSERT_EQ(room.OnSlotClick(5).kind, PreGameSlotClick::kPick);
  // An emptied slot drops the pick just as a different player does.
  Set(10, 2, {{0, "Host", 5, true, 1}}, "Host");
  EXPECT_TRUE(dropped);
}

TEST_F(PreGameRoom, EqualMarkersFlagBothPlayers) {
  Set(10, 2, {{0, "Host", 5, true, 7}, {1, "A", 5, true, 10}, {5, "B", 5, true, 10}, {6, "C", 5, true, 11}},
      "Host");
  EXPECT_TRUE(refresh.suspicious);
  // The flag is the lowest bit of the tag's flags. Slots 1 and 5 share marker 10 and both get it,
  // while 7 and 11 occur once and stay unflagged.
  EXPECT_EQ(room.PlayerAt(1)->flags & 1, 1);
  EXPECT_EQ(room.PlayerAt(5)->flags & 1, 1);
  EXPECT_EQ(room.PlayerAt(0)->flags & 1, 0);
  EXPECT_EQ(room.PlayerAt(6)->flags & 1, 0);

  // Ten equal markers: every player has to be flagged, not just the first pair found.
  std::vector<RoomPlayer> all;
  for (int32_t slot = 0; slot < 10; ++slot) all.push_back({slot, "P" + std::to_string(slot), 3, true, 4});
  Set(10, 2, all, "P0", "P0");
  EXPECT_TRUE(refresh.suspicious);
  for (int32_t slot = 0; slot < 10; ++slot) EXPECT_EQ(room.PlayerAt(slot)->flags & 1, 1);
}

TEST_F(PreGameRoom, FiguresJoinsAndIgnoredPlayers) {
  ignored = [](const std::string& nick) { return nick == "Pest"; };
  Set(10, 2, {{0, "Host", 5, true, 1}, {5, "Pest", 9, false, 2}}, "Host");
  EXPECT_TRUE(refresh.joined);
  EXPECT_EQ(refresh.ignoredToKick, std::vector<std::string>{"Pest"});
  // Levels 5 and 9 give the sum of 14; team 2 holds Pest alone, hence its own sum of 9.
  EXPECT_EQ(room.LevelSum(), 14);
  EXPECT_EQ(room.LowestLevel(), 5);
  EXPECT_EQ(room.HighestLevel(), 9);
  EXPECT_EQ(room.TeamsWithPlayers(), 2);
  EXPECT_EQ(room.Teams()[2].levelSum, 9);
  EXPECT_EQ(room.HostSlot(), 0);
  EXPECT_EQ(room.HostTeam(), 1);
  // The same room again: no join, the kick asked again.
  Set(10, 2, {{0, "Host", 5, true, 1}, {5, "Pest", 9, false, 2}}, "Host");
  EXPECT_FALSE(refresh.joined);
  EXPECT_EQ(refresh.ignoredToKick.size(), 1u);
  // The host slot stays until a slot matches the creator again.
  Set(10, 2, {{5, "Pest", 9, false, 2}}, "Host");
  // The creator is in no slot now. The slot index keeps its last value while the team falls back
  // to 0, which is no team, so callers must not take the slot as proof that the host is present.
  EXPECT_EQ(room.HostSlot(), 0);
  EXPECT_EQ(room.HostTeam(), 0);
}

TEST_F(PreGameRoom, AnUnknownSlotStateWithoutAPlayerOffersNothing) {
  Set(10, 2, {{0, "Host", 5, true, 1}}, "Host");
  // State 2 is neither free, closed nor taken. Set would rebuild the slots and lose it, so Apply
  // and Refresh are called by hand, here with no ignore predicate.
  slots.states[3] = 2;
  room.Apply(header, slots, 10, "Host");
  room.Refresh(nullptr, "");
  EXPECT_FALSE(room.IsTaken(3));
  EXPECT_EQ(room.PlayerCount(), 1);
  EXPECT_EQ(room.OnSlotClick(3).kind, PreGameSlotClick::kNothing);
  EXPECT_FALSE(room.LookOfSlot(3).infoShown);
}

// The chat beside the slots.
struct Box {
  float left, top, right, bottom;
};

// A box from a centre and a size, in pixels from the window's top left.
Box BoxOf(const Vector2f& window, const Vector2f& centre, const Vector2f& size) {
  // The centre is an offset from the middle of the window, not from its corner. In a 1024 by 600
  // window, centre (0, 0) with size (100, 20) gives left 462, top 290, right 562, bottom 310.
  const float x = window.x / 2.0f + centre.x;
  const float y = window.y / 2.0f + centre.y;
  return {x - size.x / 2.0f, y - size.y / 2.0f, x + size.x / 2.0f, y + size.y / 2.0f};
}

// The room's other parts, from the window's edges: the slot column with its buttons ends 360 pixels from
// the left, the settings 220 from the top; the "not ready" line and the buttons begin 110 above the bottom.
constexpr float kSlotsRight = 360.0f;
constexpr float kSettingsBottom = 220.0f;
constexpr float kBottomTexts = 110.0f;

class PreGameChatLayoutAtSize : public ::testing::TestWithParam<Vector2f> {};

TEST_P(PreGameChatLayoutAtSize, LiesBetweenTheSlotsTheSettingsAndTheBottomButtons) {
  const Vector2f window = GetParam();
  const PreGameChatLayout layout = PreGameChatLayout::For(window);
  const Box messages = BoxOf(window, layout.messages, layout.messagesSize);
  // The layout supplies the widths; the heights 26, 28 and 20 are given here, so they need to
  // follow any change to the height of these parts.
  const Box input = BoxOf(window, layout.input, Vector2f(layout.inputWidth, 26.0f));
  const Box say = BoxOf(window, layout.say, Vector2f(PreGameChatLayout::kSayWidth, 28.0f));
  const Box tabs = BoxOf(window, layout.tabs, Vector2f(layout.tabsWidth, 20.0f));

  for (const Box& box : {messages, input, say, tabs}) {
    EXPECT_GT(box.left, kSlotsRight);
    EXPECT_LE(box.right, window.x);
    EXPECT_GE(box.top, kSettingsBottom);
    EXPECT_LE(box.bottom, window.y - kBottomTexts);
  }
  // Tabs over the list, the input and its button under it, side by side without touching.
  EXPECT_LE(tabs.bottom, messages.top);
  // Strict here and for the input and its button, so a shared edge counts as touching and fails;
  // the tabs may rest directly on the list.
  EXPECT_LT(messages.bottom, input.top);
  EXPECT_LT(input.right, say.left);
  EXPECT_FLOAT_EQ(say.right, messages.right);
  EXPECT_FLOAT_EQ(input.left, messages.left);
  EXPECT_FLOAT_EQ(tabs.left, messages.left);
  // Four lines of chat at the least.
  EXPECT_GE(layout.messagesSize.y, 4 * 22.0f);
}

// The smallest window is the tight case: of 600 pixels in height, 220 at the top and 110 at the
// bottom are taken, which leaves 270 for tabs, list and input.
INSTANTIATE_TEST_SUITE_P(WindowSizes, PreGameChatLayoutAtSize,
                         ::testing::Values(Vector2f(1024, 600), Vector2f(1024, 768), Vector2f(1366, 768),
                                           Vector2f(1280, 1024), Vector2f(1920, 1080), Vector2f(2560, 1600)));

TEST(PreGameChatLayout, GrowsWithTheWindowOverTheRoomLeftFree) {
  const PreGameChatLayout small = PreGameChatLayout::For(Vector2f(1024, 600));
  const PreGameChatLayout large = PreGameChatLayout::For(Vector2f(2560, 1600));
  // Every pixel the window grows by goes to the list.
  EXPECT_FLOAT_EQ(large.messagesSize.x - small.messagesSize.x, 2560.0f - 1024.0f);
  // The list gains the full 1000 pixels of height, which means the tabs and the input row take the
  // same height in both windows.
  EXPECT_FLOAT_EQ(large.messagesSize.y - small.messagesSize.y, 1600.0f - 600.0f);
}

}  // namespace
}  // namespace qlx::test
