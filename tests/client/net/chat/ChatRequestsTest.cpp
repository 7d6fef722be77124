/*
 * Checks which chat requests reach the peer as command lines and which are refused without a word,
 * and then the nick rule by itself. The request cases run signed in to the loopback peer, while
 * the nick cases need no fixture.
 */
#include "client/net/chat/ChatRequests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/net/chat/IsValidNick.h"
#include "tests/client/net/chat/ChatSendFixture.h"

namespace qlx::test::chat_requests_test {
namespace {

using Said = std::vector<SaidLine>;

using ChatRequests = ChatSendFixture;

TEST_F(ChatRequests, ClanInfoAndWhoisGoToTheLocationOrNowhere) {
  const struct {
    const char* name;
    bool (*send)();
    bool sent;
    Said said;
  } cases[] = {
      {"clan 45", [] { return RequestClanInfo(45); }, true, {{"", u"/claninfo 45"}}},
      {"clan 65535", [] { return RequestClanInfo(65535); }, true, {{"", u"/claninfo 65535"}}},
      {"clan 0", [] { return RequestClanInfo(0); }, false, {}},
      {"whois", [] { return RequestWhois("Alpha_1-x"); }, true, {{"", u"/whois Alpha_1-x"}}},
      {"whois blank", [] { return RequestWhois("Al pha"); }, false, {}},
      {"whois link", [] { return RequestWhois("#{:nick|x}"); }, false, {}},
      {"whois empty", [] { return RequestWhois(""); }, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdvanceTime(1000);
    // The mark is taken before the send, and SaidSince then waits for its own marker request. An
    // empty result therefore means that nothing was sent, not that it is still on its way.
    const size_t mark = Mark();
    EXPECT_EQ(c.send(), c.sent);
    EXPECT_EQ(SaidSince(mark), c.said);
    // A refusal leaves no notice for the player either.
    EXPECT_EQ(TakeQueued(), std::vector<QueuedLine>{});
  }
}

// Fourteen characters pass and fifteen fail. The NUL case gives its length, 6, since the literal
// would otherwise end at "Al" and be valid.
TEST(IsValidNick, OneToFourteenCharactersOfTheNickAlphabet) {
  const struct {
    std::string nick;
    bool valid;
  } cases[] = {
      {"a", true},         {"abcdefghijklmn", true}, {"abcdefghijklmno", false},
      {"", false},         {"Alpha_1-x", true},      {"Al pha", false},
      {"Al\"pha", false},  {"Al.pha", false},        {"Al|pha", false},
      {"Al}pha", false},   {"Al\npha", false},       {std::string("Al\0pha", 6), false},
      {"\xC0\xE1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidNick(c.nick), c.valid) << c.nick;
}

}  // namespace
}  // namespace qlx::test::chat_requests_test
