/*
 * Feeds trade messages to their handlers and checks the returned bool, the bytes left unread and
 * what reached the recorded screens, sounds, posted messages and the client's containers. A
 * message at the wrong moment, in a battle or without the trade screen, must come back false with
 * its body unread, while a malformed one is read and then dropped without effect. The tests share
 * the fixture's battle flag and screen state, so the order of steps within a test matters.
 * Handlers are called directly, except where the command table itself is under test.
 */
#include "client/net/handlers/TradeCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/net/CommandHandlers.h"
#include "game/model/GameContainer.h"
#include "game/model/PlayerTag.h"
#include "game/model/Unit.h"
#include "tests/client/net/handlers/EconomyFixture.h"
#include "tests/client/net/handlers/EconomyFixtures.h"
#include "tests/support/RecordingSoundPlayer.h"

namespace qlx::test {
namespace {

using namespace economy;

class TradeCommandsTest : public EconomyFixture {
 protected:
  // The sound recorder is created once the base fixture is up and destroyed before the base is
  // torn down, so it never outlives what the base set up.
  void SetUp() override {
    EconomyFixture::SetUp();
    sounds = std::make_unique<RecordingSoundPlayer>();
  }
  void TearDown() override {
    sounds.reset();
    EconomyFixture::TearDown();
  }
  // The unread bytes of a handled message.
  static int32_t Unread(const IntrusivePtr<DataGram>& message) { return message->UnreadSize(); }

  std::unique_ptr<RecordingSoundPlayer> sounds;
};

using TradeCommands = TradeCommandsTest;

// Unlike the other trade commands, 302 needs no open trade screen, since it is the one that
// switches to it. Only a running battle or a bad body stops it.
TEST_F(TradeCommands, TradeStartsOutsideBattlesOnly) {
  battle->running = true;
  const IntrusivePtr<DataGram> during = Message(302, kTradeStarted);
  EXPECT_FALSE(HandleTradeStarted(during));
  // All six bytes are still there: two for the length and four for the nick, so the battle check
  // comes before any reading.
  EXPECT_EQ(Unread(during), 6);
  EXPECT_TRUE(screens->calls.empty());

  battle->running = false;
  // Bytes after the nick make the message malformed, as for 310.
  EXPECT_FALSE(HandleTradeStarted(Message(302, Leftover(kTradeStarted))));
  EXPECT_EQ(log->CountLinesWith(":---->>>  Stream has unprocessed data: 1"), 1u);
  EXPECT_TRUE(screens->calls.empty());
  EXPECT_TRUE(HandleTradeStarted(Message(302, kTradeStarted)));
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"SwitchToTradeScreen(Crow)"}));
  // The length says 4 characters but only one follows, so the nick is cut short. The next call has
  // no body at all.
  EXPECT_FALSE(HandleTradeStarted(Message(302, {0x04, 0x00, 0x43})));
  EXPECT_FALSE(HandleTradeStarted(WithoutBody(302)));
  EXPECT_EQ(screens->calls.size(), 1u);
}

// The owner id in the container decides where it is kept: the player's own id replaces the
// storage, a team unit's id (555, in slot 1) replaces that unit's container, and a stranger's id
// changes neither. The trade screen is handed the container in all three cases.
TEST_F(TradeCommands, ContainerGoesToItsOwnerAndTheScreensAnswerIsReturned) {
  Client().SetTeamUnit(1, MakeIntrusive<Unit>(555, kOwnId));
  const auto storage = MakeIntrusive<GameContainer>(kOwnId, 10);
  Client().SetStorage(storage);

  // No trade screen: unread.
  const IntrusivePtr<DataGram> closed = Message(303, ContainerOf(kOwnId));
  EXPECT_FALSE(HandleTradeContainer(closed));
  EXPECT_EQ(Unread(closed), 28);
  EXPECT_EQ(Client().GetStorage(), storage);

  Open("TradeScreen");
  // Bytes after the container: refused, nothing held changes.
  EXPECT_FALSE(HandleTradeContainer(Message(303, Leftover(ContainerOf(kOwnId)))));
  EXPECT_EQ(log->CountLinesWith(":---->>>  Stream has unprocessed data: 1"), 1u);
  EXPECT_EQ(Client().GetStorage(), storage);
  EXPECT_TRUE(screens->calls.empty());
  EXPECT_TRUE(HandleTradeContainer(Message(303, ContainerOf(kOwnId))));
  EXPECT_NE(Client().GetStorage(), storage);
  // The storage and the screen hold the same object, not two copies, so a change made through one
  // shows in the other.
  EXPECT_EQ(Client().GetStorage(), screens->tradeOwnContainer);
  EXPECT_EQ(Client().GetStorage()->GetCount(), 1);

  screens->tradeTakesContainer = false;
  // The result is the screen's answer and not a sign that nothing happened: the screen declines
  // here, yet the unit's container has been set.
  EXPECT_FALSE(HandleTradeContainer(Message(303, ContainerOf(555))));
  EXPECT_EQ(Client().GetUnitContainer(1), screens->tradeOwnContainer);

  const IntrusivePtr<GameContainer> kept = Client().GetStorage();
  screens->tradeTakesContainer = true;
  // 31337 is neither the player nor a team unit. The storage and slot 1 stay as they were, slots 0
  // and 2 stay empty, and only the screen receives the container.
  EXPECT_TRUE(HandleTradeContainer(Message(303, ContainerOf(31337))));
  EXPECT_EQ(Client().GetStorage(), kept);
  EXPECT_EQ(Client().GetUnitContainer(1)->ownerId, 555);
  EXPECT_EQ(Client().GetUnitContainer(0), nullptr);
  EXPECT_EQ(Client().GetUnitContainer(2), nullptr);
  EXPECT_EQ(screens->tradeOwnContainer->ownerId, 31337);

  battle->running = true;
  // The trade screen is still open here, so the refusal comes from the battle alone.
  EXPECT_FALSE(HandleTradeContainer(Message(303, ContainerOf(kOwnId))));
  EXPECT_EQ(Client().GetStorage(), kept);
  battle->running = false;
  // A cut container changes nothing held.
  EXPECT_FALSE(HandleTradeContainer(Message(303, PrefixOf(ContainerOf(kOwnId), 20))));
  EXPECT_EQ(Client().GetStorage(), kept);
}

TEST_F(TradeCommands, UpdateSetsStateThree) {
  // No trade screen is open yet, so even a well-formed message is refused.
  EXPECT_FALSE(HandleTradeUpdate(WithoutBody(307)));
  Open("TradeScreen");
  EXPECT_TRUE(HandleTradeUpdate(WithoutBody(307)));
  EXPECT_EQ(screens->tradeState, 3);
  battle->running = true;
  // Starts from a state other than 3, so that a wrongly applied update would show.
  screens->tradeState = 1;
  EXPECT_FALSE(HandleTradeUpdate(WithoutBody(307)));
  EXPECT_EQ(screens->tradeState, 1);
}

TEST_F(TradeCommands, BodilessCommandsAnnounceFromStatesTwoAndThreeAndRefuseAStrayByte) {
  Open("TradeScreen");
  enum class Body { kNone, kEmpty, kStrayByte };
  // Each row gives a command, the state before it and the kind of body, then the expected result
  // and effects. For example, 308 in state 2 plays the completion sound, posts its message and
  // sets state 0, while in state 1 it sets state 0 silently.
  const struct {
    int16_t id;
    int32_t state;
    Body body;
    bool handled;
    std::vector<std::string> played;
    std::vector<std::string> posted;
    std::vector<std::string> calls;
  } cases[] = {
      {308,
       2,
       Body::kNone,
       true,
       {"/sound/exchange_complete.ogg"},
       {"$sd $hierarchy.Screen.Trade.MsgStuffExchanged"},
       {"SetTradeState(0)"}},
      {309,
       3,
       Body::kNone,
       true,
       {"/sound/exchange_failed.ogg"},
       {"$sd $hierarchy.Screen.Trade.MsgOpponentDisagree"},
       {"SetTradeState(0)"}},
      {308, 1, Body::kNone, true, {}, {}, {"SetTradeState(0)"}},
      {309, 1, Body::kNone, true, {}, {}, {"SetTradeState(0)"}},
      {309, 0, Body::kNone, true, {}, {}, {"SetTradeState(0)"}},
      {309,
       2,
       Body::kEmpty,
       true,
       {"/sound/exchange_failed.ogg"},
       {"$sd $hierarchy.Screen.Trade.MsgOpponentDisagree"},
       {"SetTradeState(0)"}},
      {307, 0, Body::kNone, true, {}, {}, {"SetTradeState(3)"}},
      {307, 0, Body::kEmpty, true, {}, {}, {"SetTradeState(3)"}},
      // A byte where none belongs: malformed, logged and not applied.
      {307, 0, Body::kStrayByte, false, {}, {}, {}},
      {308, 2, Body::kStrayByte, false, {}, {}, {}},
      {309, 3, Body::kStrayByte, false, {}, {}, {}},
  };
  // Dispatch goes through the table, so the rows also cover the link from command id to handler.
  const CommandHandlers table;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.state << " " << static_cast<int>(c.body));
    sounds->played.clear();
    screens->calls.clear();
    screens->tradeState = c.state;
    // The log keeps growing over the rows, so a refused row is checked against the count taken
    // just before it.
    const size_t logged = log->CountLinesWith(":---->>>  Stream has unprocessed data: 1");
    // A message with no body and one with a body of zero bytes must be treated alike; a single
    // byte is already too much.
    const IntrusivePtr<DataGram> message = c.body == Body::kNone    ? WithoutBody(c.id)
                                           : c.body == Body::kEmpty ? Message(c.id, {})
                                                                    : Message(c.id, {kSentinel});
    EXPECT_EQ(table.Find(c.id)(message), c.handled);
    EXPECT_EQ(sounds->played, c.played);
    // Nothing in the loop clears the posted messages, so this relies on Posted() giving just those
    // since its last call.
    EXPECT_EQ(Posted(), c.posted);
    EXPECT_EQ(screens->calls, c.calls);
    if (c.handled) continue;
    // A refused message must leave the state as the row set it and add exactly one log line.
    EXPECT_EQ(screens->tradeState, c.state);
    EXPECT_EQ(log->CountLinesWith(":---->>>  Stream has unprocessed data: 1"), logged + 1);
  }
  // From state 2 an exchange would be announced, so an unchanged state and no posted message show
  // that the battle stops both.
  screens->tradeState = 2;
  battle->running = true;
  EXPECT_FALSE(HandleTradeResult(WithoutBody(308), true));
  EXPECT_EQ(screens->tradeState, 2);
  EXPECT_TRUE(Posted().empty());
}

TEST_F(TradeCommands, ProposalNeedsTheTradeScreenAndTheWholeBody) {
  const IntrusivePtr<DataGram> closed = Message(310, TradeProposal());
  EXPECT_FALSE(HandleTradeProposal(closed));
  // Without the trade screen the body is left whole, as for 303.
  EXPECT_EQ(Unread(closed), static_cast<int32_t>(TradeProposal().size()));

  Open("TradeScreen");
  EXPECT_FALSE(HandleTradeProposal(Message(310, Leftover(TradeProposal()))));
  EXPECT_TRUE(screens->calls.empty());
  // Cuts the body at every length from 0 to one byte short, so a missing check on any field would
  // let a partial proposal through.
  for (size_t length = 0; length < TradeProposal().size(); ++length)
    EXPECT_FALSE(HandleTradeProposal(Message(310, PrefixOf(TradeProposal(), length)))) << length;
  EXPECT_FALSE(HandleTradeProposal(WithoutBody(310)));
  EXPECT_TRUE(screens->calls.empty());

  EXPECT_TRUE(HandleTradeProposal(Message(310, TradeProposal())));
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"OnTradeProposal(250)"}));
  // Stops the test here if either pointer is null, as the lines below dereference both.
  ASSERT_TRUE(screens->tradePartner && screens->tradeOffer);
  EXPECT_EQ(screens->tradePartner->nick, "dusk");
  EXPECT_EQ(screens->tradeOffer->ownerId, 77);
  EXPECT_EQ(screens->tradeOffer->GetCount(), 1);
}

// Compares function addresses, because the tests that call a handler directly would still pass if
// the table mapped its id to another one.
TEST_F(TradeCommands, TheTableHoldsEveryTradeCommand) {
  const CommandHandlers table;
  EXPECT_EQ(table.Find(302), &HandleTradeStarted);
  EXPECT_EQ(table.Find(303), &HandleTradeContainer);
  EXPECT_EQ(table.Find(307), &HandleTradeUpdate);
  EXPECT_EQ(table.Find(308), &HandleTradeExchanged);
  EXPECT_EQ(table.Find(309), &HandleTradeRefused);
  EXPECT_EQ(table.Find(310), &HandleTradeProposal);
}

}  // namespace
}  // namespace qlx::test
