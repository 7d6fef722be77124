/*
 * Follows an outgoing chat line through SendSay up to what the test peer receives. A line can be
 * refused for its length, a silence, flooding, abuse, a missing reply target or an ignored
 * addressee; some refusals queue a notice for the player and others are silent. What passes may
 * still be altered, by losing markup or links, or be redirected to the trade channel. Tests take a
 * mark in the peer's journal, make their calls and compare the lines said since then and the
 * notices queued. Time comes from the fixture's clock, so the flood windows are exact.
 */
#include "client/net/chat/SendSay.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "client/net/TimeSynchronizer.h"
#include "client/settings/UserConfig.h"
#include "engine/gui/widget/GUITabItem.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "tests/client/net/chat/ChatSendFixture.h"

namespace qlx::test::send_say_test {
namespace {

using Said = std::vector<SaidLine>;
using Queued = std::vector<QueuedLine>;

// One call: the time moved on before it, the key, the text, the flood check and the answer.
struct Call {
  // Milliseconds by which the clock moves before the call is made.
  int64_t after = 0;
  std::string key;
  std::u16string text;
  // The expected answer of SendSay, not an input.
  bool sent = true;
  bool floodCheck = true;
};

// Adds call sequences to the sending fixture. Run fits lines that are not reported as blocked;
// tests that expect a block call the function themselves.
class SendSayTest : public ChatSendFixture {
 protected:
  // Runs the calls in order and checks each answer.
  void Run(const std::vector<Call>& calls) {
    for (const Call& call : calls) {
      AdvanceTime(call.after);
      // Starts as true, so the check below fails unless SendSay itself clears it.
      bool blocked = true;
      EXPECT_EQ(SendSay(call.key, call.text, blocked, call.floodCheck), call.sent) << WideToUtf8(call.text);
      EXPECT_FALSE(blocked) << WideToUtf8(call.text);
    }
  }
  // Every row starts well after the last line and the last charge.
  void NextRow() {
    // 10000 ms is longer than both the 500 ms between lines and the 5000 ms between charges, so no
    // row is refused because of the one before. Notices left in the queue would be counted for the
    // next row, hence the clearing.
    AdvanceTime(10000);
    Queue().Clear();
  }
};

using SendSay = SendSayTest;

TEST_F(SendSay, HelloToTheLocationArrivesAsItsBytes) {
  const size_t mark = Mark();
  bool blocked = true;
  // Qualified with the namespace because in this scope the plain name is the alias for the
  // fixture.
  ASSERT_TRUE(qlx::SendSay("", u"hello", blocked, true));
  EXPECT_FALSE(blocked);
  EXPECT_TRUE(log->HasLine(" --> command: 204, size: 16"));
  // A second request sent right behind the line. Once it shows up in the journal, the line before
  // it must have arrived too.
  EXPECT_TRUE(SendEnterLocation(kOwnPlayerId));
  std::vector<std::string> bodies;
  ASSERT_TRUE(PumpTasksUntil([&] {
    // The journal is read again from the mark on each poll, so bodies found by an earlier poll
    // must go first.
    bodies.clear();
    const auto journal = scenario->Peer().Journal();
    for (size_t i = mark; i < journal.size(); ++i) {
      if (journal[i].id == 204 || journal[i].id == 103)
        bodies.push_back(journal[i].IdText() + ": " + journal[i].bodyHex);
    }
    return bodies.size() == 2;
  }));
  // The empty key is the zero length 00 00; then comes the length 5 as 05 00 and five UTF-16
  // units, low byte first. These are 14 bytes, two fewer than the logged size of 16.
  EXPECT_EQ(bodies[0], "204: 00 00 05 00 68 00 65 00 6C 00 6C 00 6F 00");
}

// The limit of 250 characters applies to what is left after stripping. In the last row 248
// letters, a tag of 14 characters and "cc" make 264, yet the line goes out as 250. Flag 0x0080
// keeps the markup, so even a line of nothing but a colour tag is sent, while without the flag it
// is empty and refused. Nick links survive the stripping.
TEST_F(SendSay, LengthAndMarkupDecideSilently) {
  const std::u16string line250(250, u'a');
  const std::u16string line251(251, u'a');
  const struct {
    uint16_t flags;
    std::u16string text;
    Said said;
  } cases[] = {
      {0x0000, line250, {{"", line250}}},
      {0x0000, line251, {}},
      {0x0000, u"#{!0xFFFF0000}", {}},
      {0x0000, u"#{!0xFFFF0000}#{~0xFF000000}", {}},
      {0x0000, u"#{!0xFFFF0000}red", {{"", u"red"}}},
      {0x0080, u"#{!0xFFFF0000}red", {{"", u"#{!0xFFFF0000}red"}}},
      {0x0080, u"#{!0xFFFF0000}", {{"", u"#{!0xFFFF0000}"}}},
      {0x0000, u"see #{:nick|Alpha1}", {{"", u"see #{:nick|Alpha1}"}}},
      {0x0000, std::u16string(248, u'b') + u"#{!0xFFFF0000}cc", {{"", std::u16string(248, u'b') + u"cc"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    NextRow();
    player->flags = c.flags;
    const size_t mark = Mark();
    bool blocked = true;
    // A row without an expected line is a refused one, so the answer follows from the said list.
    EXPECT_EQ(qlx::SendSay("", c.text, blocked, true), !c.said.empty());
    EXPECT_FALSE(blocked);
    EXPECT_EQ(SaidSince(mark), c.said);
    // None of these refusals tells the player anything.
    EXPECT_EQ(TakeQueued(), Queued{});
  }
}

TEST_F(SendSay, SilenceHoldsLinesButNotCommands) {
  constexpr uint64_t kNow = 133000000000000000;
  // File time counts in units of 100 ns, so 10000000 of them are one second.
  clock->SetFileTime(kNow, 0);
  player->times[1] = static_cast<int64_t>(kNow) + 1190000000;  // 119 s
  Client().SetTimeSynchronizer(nullptr);
  const size_t mark = Mark();
  Run({{0, "", u"hi", true}});  // without a server clock nothing is known of the silence
  Client().SetTimeSynchronizer(
      MakeIntrusive<TimeSynchronizer>(static_cast<int64_t>(kNow), static_cast<int64_t>(kNow)));
  // The steps of 1000 ms keep the lines clear of the 500 ms flood limit, so the silence alone
  // explains the refusals.
  Run({{1000, "", u"hi again", false}, {0, "", u"/whois x", true}});
  // The notice carries whole minutes, rounded down: 119 s gave 1, and 630 s give 10.
  player->times[1] = static_cast<int64_t>(kNow) + 6300000000;  // 10 minutes 30 s
  Run({{1000, "", u"and again", false}});
  EXPECT_EQ(SaidSince(mark), (Said{{"", u"hi"}, {"", u"/whois x"}}));
  EXPECT_EQ(TakeQueued(),
            (Queued{Notice(u"$hierarchy.msg.yousilenced|1"), Notice(u"$hierarchy.msg.yousilenced|10")}));
}

TEST_F(SendSay, ASilenceStampAtTheLimitsOfItsRangeIsCountedWithoutOverflow) {
  constexpr uint64_t kNow = 133000000000000000;
  clock->SetFileTime(kNow, 0);
  Client().SetTimeSynchronizer(
      MakeIntrusive<TimeSynchronizer>(static_cast<int64_t>(kNow), static_cast<int64_t>(kNow)));
  const size_t mark = Mark();
  // Subtracting the current time from this value would leave the 64-bit range. It has to count as
  // a silence long over, so the line passes.
  player->times[1] = std::numeric_limits<int64_t>::min();
  Run({{0, "", u"hi", true}});
  player->times[1] = std::numeric_limits<int64_t>::max();
  Run({{1000, "", u"hi again", false}});
  EXPECT_EQ(SaidSince(mark), (Said{{"", u"hi"}}));
  // (9223372036854775807 - 133000000000000000) / 600000000 ticks per minute, rounded down.
  EXPECT_EQ(TakeQueued(), (Queued{Notice(u"$hierarchy.msg.yousilenced|15150620061")}));
}

// A line is flood when less than 500 ms have passed since the last accepted one. A refused line
// does not restart the count: tries at 300 ms and 500 ms after the first give one refusal and one
// success. Charges have their own limit of 5000 ms, matched without regard to case: "/CHARGE 2"
// after 600 ms is refused, and the third, 600 + 4400 = 5000 ms after the first, is sent.
TEST_F(SendSay, FloodAndChargeTimesTable) {
  const struct {
    const char* name;
    int64_t lastChatOffset;  // the last line's stamp relative to now; 1 keeps the row's own history
    std::vector<Call> calls;
    Said said;
    size_t floodNotices;
  } cases[] = {
      {"499 ms is flood", 1, {{0, "", u"one"}, {499, "", u"two", false}}, {{"", u"one"}}, 1},
      {"500 ms is not", 1, {{0, "", u"one"}, {500, "", u"two"}}, {{"", u"one"}, {"", u"two"}}, 0},
      {"a refused line leaves the stamp",
       1,
       {{0, "", u"one"}, {300, "", u"two", false}, {200, "", u"three"}},
       {{"", u"one"}, {"", u"three"}},
       1},
      {"a negative difference is flood", +1000, {{0, "", u"one", false}}, {}, 1},
      {"without the check nothing is flood but the stamp is set",
       1,
       {{0, "", u"one"}, {0, "", u"two", true, false}, {499, "", u"three", false}},
       {{"", u"one"}, {"", u"two"}},
       1},
      {"a second charge within 5000 ms",
       1,
       {{0, "", u"/charge 1"}, {600, "", u"/CHARGE 2", false}, {4400, "", u"/charge 3"}},
       {{"", u"/charge 1"}, {"", u"/charge 3"}},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NextRow();
    // Puts the last stamp ahead of the clock for the row with the negative difference.
    if (c.lastChatOffset != 1) Client().SetLastChatTime(Now() + c.lastChatOffset);
    const size_t mark = Mark();
    Run(c.calls);
    EXPECT_EQ(SaidSince(mark), c.said);
    // Builds a list of as many equal notices as the row expects, empty for zero.
    EXPECT_EQ(TakeQueued(), Queued(c.floodNotices, Notice(u"$hierarchy.msg.antiflood")));
  }
}

// The first charge fails because "?" finds nobody to reply to, but its time is already noted. The
// second, 1000 ms later, is therefore flood, and the third passes at 1000 + 4000 = 5000 ms after
// the first, although no charge had been sent until then.
TEST_F(SendSay, TheChargeStampIsKeptWhenALaterStepRefuses) {
  const size_t mark = Mark();
  Run({{0, "?", u"/charge 1", false}, {1000, "", u"/charge 2", false}, {4000, "", u"/charge 3"}});
  EXPECT_EQ(SaidSince(mark), (Said{{"", u"/charge 3"}}));
  EXPECT_EQ(TakeQueued(),
            (Queued{Notice(u"$hierarchy.msg.noonetoreply"), Notice(u"$hierarchy.msg.antiflood")}));
}

TEST_F(SendSay, AbuseReplyAndIgnoreRefusals) {
  auto ignored = MakeIntrusive<PlayerTagSortedBlock>();
  auto tag = MakeIntrusive<PlayerTag>();
  tag->nick = "Pest1";
  ignored->Insert(tag);
  Client().SetPlayerList(GameClient::kIgnoreList, ignored);
  // A reference into the shared settings, so writing it in the loop changes what SendSay reads.
  // The old value is put back at the end for the tests that follow.
  bool& ignorePrivate = UserConfig::Instance().GetSettings().ignoreFlags[1];
  const bool kept = ignorePrivate;
  const struct {
    bool ignoreOption;
    std::string key;
    std::u16string text;
    bool blocked;
    Said said;
    Queued notices;
  } cases[] = {
      {true, "", u"a gadget here", true, {}, {Notice(u"$hierarchy.msg.antibrutal")}},
      {true, "", u"/whois gadget", false, {{"", u"/whois gadget"}}, {}},
      {true, "?", u"hi", false, {}, {Notice(u"$hierarchy.msg.noonetoreply")}},
      {true, "pest1", u"hi", false, {}, {Notice(u"$hierarchy.msg.ignorelist_added")}},
      {false, "Pest1", u"hi", false, {{"Pest1", u"hi"}}, {}},
      {true, "Friend1", u"hi", false, {{"Friend1", u"hi"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key + " " + WideToUtf8(c.text));
    NextRow();
    ignorePrivate = c.ignoreOption;
    const size_t mark = Mark();
    // Starts as the opposite of the expected value, so SendSay has to write it in either case.
    bool blocked = !c.blocked;
    EXPECT_EQ(qlx::SendSay(c.key, c.text, blocked, true), !c.said.empty());
    EXPECT_EQ(blocked, c.blocked);
    EXPECT_EQ(SaidSince(mark), c.said);
    EXPECT_EQ(TakeQueued(), c.notices);
  }
  ignorePrivate = kept;
}

// Nick and address links in a command shrink to their contents, while other links and ordinary
// lines keep theirs. An opener without "}" differs by flag: with 0x0080 it is still whole when the
// links are unwrapped and disappears; without the flag the markup step has already taken its "#{",
// so ":nick|" stays in the text.
TEST_F(SendSay, CommandsLoseTheirNickAndIpLinks) {
  const struct {
    uint16_t flags;
    std::u16string text;
    std::u16string sent;
  } cases[] = {
      {0x0000, u"/whois #{:nick|Alpha1}", u"/whois Alpha1"},
      {0x0000, u"/trace #{:nick|Alpha1} #{:ip|10.0.0.1}", u"/trace Alpha1 10.0.0.1"},
      {0x0000, u"/x #{:nick|a} #{:nick|b}}", u"/x a b}"},
      {0x0080, u"/whois #{:nick|Alpha1", u"/whois Alpha1"},
      {0x0080, u"/x #{:ip|1} #{:nick|b", u"/x 1 b"},
      {0x0000, u"/whois #{:nick|Alpha1", u"/whois :nick|Alpha1"},  // the lone opener goes with the markup
      {0x0000, u"/x #{:www|http://e.invalid}", u"/x #{:www|http://e.invalid}"},
      {0x0000, u"see #{:nick|Alpha1}", u"see #{:nick|Alpha1}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    NextRow();
    player->flags = c.flags;
    const size_t mark = Mark();
    Run({{0, "", c.text}});
    EXPECT_EQ(SaidSince(mark), (Said{{"", c.sent}}));
  }
}

// Unwrapping closes the gap at once, and a link formed by that is unwrapped as well. In
// "#{:nic#{:nick|}k|z}" the inner opener and its "}" go first, which leaves "#{:nick|z}" and then
// "z". A "}" that stands before the opener does not close it and stays.
TEST(SendSayLinks, UnwrappingOnlyMovesLeft) {
  const struct {
    std::u16string text;
    std::u16string result;
  } cases[] = {
      {u"#{:nick|a}", u"a"},
      {u"#{:nick|#{:nick|a}}", u"a"},
      {u"#{:nick|", u""},
      {u"}#{:nick|a", u"}a"},
      {u"#{:nic#{:nick|}k|z}", u"z"},
      {u"x #{:ip|1} y #{:ip|2}", u"x #{:ip|1} y #{:ip|2}"},
  };
  for (const auto& c : cases) {
    std::u16string text = c.text;
    UnwrapLinks(text, u"#{:nick|");
    EXPECT_EQ(text, c.result) << WideToUtf8(c.text);
  }
}

// An offer is moved when the area is 12, the first word is a trade word and the key is empty,
// "$bc" or "$bt". Lines keyed to "$c" or to a nick stay where they were addressed, and the text is
// not changed by the move.
TEST_F(SendSay, TradeOffersInTheLocationGoToTheTradeChannel) {
  AttachPanel();
  Chat().CreateChannel("", true, true);
  Chat().CreateChannel("$t", true, false);
  const std::u16string location = SelectedCaption();
  const struct {
    int16_t area;
    std::string key;
    std::u16string text;
    std::string sentKey;
  } cases[] = {
      {12, "", u"Selling sword!", "$t"},
      {12, "", u"I am selling", ""},
      {0, "", u"Selling sword!", ""},
      {12, "", u"\u041F\u0420\u041E\u0414\u0410\u041C \u043C\u0435\u0447", "$t"},
      {12, "$bc", u"buy: shield", "$t"},
      {12, "$bt", u"  trade?", "$t"},
      {12, "$c", u"sell", "$c"},
      {12, "Friend1", u"sell", "Friend1"},
      {12, "", u"sellers", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    NextRow();
    // A redirected offer switches to the trade tab, so each row has to begin at the location
    // again.
    tabs->Select(0);
    player->area = c.area;
    const size_t mark = Mark();
    Run({{0, c.key, c.text}});
    EXPECT_EQ(SaidSince(mark), (Said{{c.sentKey, c.text}}));
    // The selected tab must change exactly in the rows that expect the trade channel.
    EXPECT_EQ(SelectedCaption() != location, c.sentKey == "$t");
  }
}

TEST_F(SendSay, NotConnectedAnswersFalseAfterTheStamp) {
  Client().Disconnect();
  // Moves the clock so that a stamp equal to the present can come from this call alone.
  AdvanceTime(1000);
  bool blocked = true;
  EXPECT_FALSE(qlx::SendSay("", u"hi", blocked, true));
  EXPECT_FALSE(blocked);
  // The time is noted before the connection is tried, so a line that could not be sent still
  // counts for the flood check.
  EXPECT_EQ(Client().GetLastChatTime(), Now());
  EXPECT_EQ(TakeQueued(), Queued{});
}

}  // namespace
}  // namespace qlx::test::send_say_test
