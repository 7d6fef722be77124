/*
 * Checks which handler each battle command id leads to, and that the handlers apply a body
 * entirely or not at all. The same handlers are reached in two ways: during a battle the
 * dispatcher only queues messages and the route lookup finds the handler later, while outside a
 * battle the dispatcher calls it at once. The damaged-body tests compare a snapshot of client
 * state taken before a handler call with one taken after it.
 */
#include "client/net/handlers/FindBattleRoute.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/net/LastGameRecord.h"
#include "client/net/handlers/BattleCommands.h"
#include "client/net/handlers/BattleItemCommands.h"
#include "tests/client/net/handlers/BattleHandlerFixture.h"

namespace qlx::test {
namespace {

// Has the same name as the function under test and hides it here, so the tests must call
// qlx::FindBattleRoute in full.
class FindBattleRoute : public BattleHandlerFixture {
 protected:
  // What the handlers may change, to compare before and after.
  struct Snapshot {
    Calls battleCalls;
    Calls screenCalls;
    size_t chat = 0;
    size_t sounds = 0;
    int16_t flags = 0;
    CellPoint mark;
    ClanFeatures features;
    int32_t usedClanBonus = 0;
    // Held by pointer, so a comparison notices a replaced container, not an edit inside the same
    // one.
    IntrusivePtr<GameContainer> container;
    std::array<int64_t, 3> slots{};
    int8_t commonPoints = 0;
    size_t resultRows = 0;
    int32_t experience = 0;

    // Compares all fields, so a field added above is checked as soon as Take fills it.
    bool operator==(const Snapshot&) const = default;
  };

  // Copies the call lists and values, so a handler run afterwards cannot alter a snapshot already
  // taken.
  Snapshot Take() const {
    Snapshot now;
    now.battleCalls = battle->calls;
    now.screenCalls = screens->calls;
    now.chat = MessageList::Instance().Size();
    now.sounds = sounds->played.size();
    now.flags = alpha->capturedFlags;
    now.mark = enemy->mapMark;
    now.features = alpha->clanFeatures;
    now.usedClanBonus = battle->usedClanBonus;
    now.container = GameClient::Instance().GetUnitContainer(0);
    now.slots = GameClient::Instance().GetTeamUnit(0)->slotStuffIds;
    now.commonPoints = ownUnit->GetState().commonActionPoints;
    now.resultRows = GameResultList::Instance().rows.size();
    now.experience = LastGameRecord::Instance().summary.experience;
    return now;
  }
};

// Every fixture whose body is read to its end, by command id.
const std::map<int16_t, std::string> kWholeFixtures = {
    {501, "501.hex"}, {502, "502.hex"}, {503, "503.hex"}, {504, "504.hex"}, {506, "506.hex"},
    {507, "507.hex"}, {508, "508.hex"}, {510, "510.hex"}, {511, "511.hex"}, {512, "512.hex"},
    {513, "513.hex"}, {517, "517.hex"}, {518, "518.hex"}, {519, "519.hex"}, {521, "521.hex"},
    {522, "522.hex"}, {523, "523.hex"}, {524, "524.hex"}, {525, "525.hex"}, {526, "526.hex"},
    {527, "527.hex"}};

TEST_F(FindBattleRoute, RoutesEveryBattleCommandToItsHandler) {
  const std::map<int16_t, CommandHandler> routes = {
      {501, &HandlePlayerLeft},    {502, &HandleGameResult},     {503, &HandlePlayerState},
      {504, &HandlePlayerCounter}, {506, &HandleUnitOutfit},     {507, &HandleUnitActionPoints},
      {508, &HandleUnitDamage},    {510, &HandleShot},           {511, &HandleMapObjects},
      {512, &HandleTurn},          {513, &HandlePlayerOut},      {517, &HandleContainerOpened},
      {518, &InventoryUpdate},     {519, &HandleWeaponSwitched}, {521, &HandleOpticView},
      {522, &HandleItemUsed},      {523, &HandleMapHighlights},  {524, &HandleTrapPlaced},
      {525, &HandleFlagCaptured},  {526, &HandleMapMark},        {527, &HandleClanBonus}};
  // Goes past the routed ids 501 to 527 on both sides; gaps such as 505 and 514 must give null.
  for (int16_t id = 499; id <= 529; ++id) {
    const auto found = routes.find(id);
    EXPECT_EQ(qlx::FindBattleRoute(id), found != routes.end() ? found->second : nullptr) << id;
    // The dispatcher's table holds the same handler for use outside a battle.
    if (found != routes.end()) {
      EXPECT_EQ(CommandHandlers::Instance().Find(id), found->second) << id;
    }
  }
}

// Empty bodies are enough for the first half, because a running battle queues messages without
// reading them.
TEST_F(FindBattleRoute, InABattleTheQueuedCommandsReachTheirHandlers) {
  GameClient& client = GameClient::Instance();
  for (int16_t id = 500; id <= 528; ++id) client.ProcessDatagram(Message(id, Bytes{}));
  // Ids 500 to 528 make 29 messages, so ids without a route are queued too, and the pause set by
  // 502 does not hold back the later ones.
  ASSERT_EQ(battle->queued.size(), 29u);
  EXPECT_TRUE(client.IsPaused());  // 502 holds the dispatcher for the results screen
  client.SetPaused(false);
  battle->calls.clear();
  for (const int16_t id : {505, 509}) {
    EXPECT_EQ(qlx::FindBattleRoute(id), nullptr);
  }
  // As the battle works its queue off: the fixture bodies of the routed ids.
  for (const auto& [id, name] : kWholeFixtures) {
    // The results command is run with its full body in the test outside a battle.
    if (id == 502) continue;
    const CommandHandler handler = qlx::FindBattleRoute(id);
    ASSERT_NE(handler, nullptr) << id;
    handler(Message(id, Fixture(name)));
  }
  EXPECT_FALSE(HasUnprocessedLine());
  EXPECT_FALSE(log->HasLineWith("Client: unknown command"));
}

TEST_F(FindBattleRoute, OutsideABattleTheDispatcherCallsTheHandlers) {
  // Makes ProcessDatagram call the handlers directly; the empty queue at the end confirms that
  // nothing was put aside.
  battle->running = false;
  GameClient& client = GameClient::Instance();
  client.ProcessDatagram(Message(502, Fixture("502.hex")));
  EXPECT_EQ(screens->calls, (Calls{"SwitchToGameFinishScreen"}));
  EXPECT_EQ(GameResultList::Instance().rows.size(), 2u);

  client.ProcessDatagram(Message(518, Fixture("518.hex")));
  EXPECT_EQ(client.GetTeamUnit(0)->slotStuffIds, (std::array<int64_t, 3>{0, 9001, 0}));
  EXPECT_EQ(client.GetUnitContainer(0)->ownerId, 7701);

  // Kept in a variable so that its unread bytes can be counted after dispatch: outside a battle
  // the handler leaves 8 bytes of this body unread.
  const IntrusivePtr<DataGram> quit = Message(501, Fixture("501.hex"));
  client.ProcessDatagram(quit);
  EXPECT_EQ(quit->UnreadSize(), 8);

  client.ProcessDatagram(Message(509, Bytes{1, 2}));
  EXPECT_TRUE(log->HasLine("Client: unknown command: 509"));
  EXPECT_EQ(battle->calls, (Calls{"CloseOverlayScreens"}));  // 518's, with no item screen open
  EXPECT_TRUE(battle->queued.empty());
}

// A handler has to read its whole body before it changes anything; one that applied fields while
// reading would fail at some cut.
TEST_F(FindBattleRoute, EveryShorterBodyAppliesNothing) {
  battle->selectedUnitId = kOwnUnit;
  for (const auto& [id, name] : kWholeFixtures) {
    const Bytes full = Fixture(name);
    const CommandHandler handler = qlx::FindBattleRoute(id);
    // Runs from the empty body up to one byte short of the full one. The snapshot is renewed for
    // each cut, so a failure names the exact size that caused a change.
    for (size_t size = 0; size < full.size(); ++size) {
      const Snapshot before = Take();
      EXPECT_FALSE(handler(Message(id, Bytes(full.begin(), full.begin() + size))))
          << id << " cut to " << size;
      EXPECT_TRUE(Take() == before) << id << " cut to " << size;
    }
  }
  EXPECT_FALSE(HasUnprocessedLine());
}

TEST_F(FindBattleRoute, CountsFromTheWireSizeNothing) {
  // The count field of each counted body, set to 32767 and to -1.
  const struct {
    int16_t id;
    // Offset of the low byte of the count in the fixture file; it must move if bytes are added
    // before the count there.
    size_t at;
  } counted[] = {{502, 39}, {511, 0}, {523, 16}, {525, 0}};
  for (const auto& one : counted) {
    for (const uint16_t count : {uint16_t{0x7FFF}, uint16_t{0xFFFF}}) {
      Bytes body = Fixture(std::to_string(one.id) + ".hex");
      // Writes the count low byte first: 32767 becomes FF 7F and -1 becomes FF FF. The body keeps
      // its length, so the count promises far more entries than follow, or a negative number, and
      // the handler must refuse both with no change.
      body[one.at] = static_cast<uint8_t>(count);
      body[one.at + 1] = static_cast<uint8_t>(count >> 8);
      const Snapshot before = Take();
      EXPECT_FALSE(qlx::FindBattleRoute(one.id)(Message(one.id, body))) << one.id << " " << count;
      EXPECT_TRUE(Take() == before) << one.id << " " << count;
    }
  }
}

}  // namespace
}  // namespace qlx::test
