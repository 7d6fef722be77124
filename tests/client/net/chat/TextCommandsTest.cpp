/*
 * Pins the exact text of the slash commands that the client builds. Each builder in TextCommands
 * returns an optional line: the finished command, or none when an argument is not acceptable. The
 * first table covers results and how numbers and free text are written, the second the arguments
 * that are refused. Builders are pure enough to be called while the tables are set up, but the
 * abuse check reads the shared phrase list, which has to be filled before that.
 */
#include "client/net/chat/TextCommands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/phrases/PhraseList.h"
#include "engine/core/text/TextConversion.h"

namespace qlx::test::text_commands_test {
namespace {

using Line = TextCommands::Line;
// The most negative 64-bit value, whose sign cannot be flipped within the type. It shows that ids
// are written out in full with their minus.
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

// Free text is cleaned before it is put in: markup, quotes and control characters go, and blanks
// at the ends are trimmed. A clan message of "  #{!0xFFFF0000}Meet at \"noon\"\r\n  " becomes
// "Meet at noon" inside quotes that the builder adds. Clan messages, slogans and info messages get
// such quotes, while a unit name such as Big Bo is written bare. Ids are decimal, so 0x123456789A
// appears as 78187493530.
TEST(TextCommands, EveryCommandsExactText) {
  // Must come before the table, because its initialisers already run the builders. With one known
  // pattern the outcome does not depend on phrases loaded elsewhere.
  PhraseList::Instance().SetPatternsForTest({u"gadget"});
  const struct {
    const char* name;
    // The result of the builder, computed once when the table is initialised. Some builders add
    // fixed parts of their own: the leader permission is written as 7, and a market search fills
    // in the whole filter before the kind and the word. The tournament settings choose their
    // action by the form of the call, 1 for five values with an id and 2 for eight values.
    Line line;
    std::u16string expected;
  } cases[] = {
      {"whois", TextCommands::Whois("Alpha1"), u"/whois Alpha1"},
      {"claninfo", TextCommands::ClanInfo(45), u"/claninfo 45"},
      {"autocombat on", TextCommands::AutoCombat(true), u"/autocombat 1"},
      {"autocombat off", TextCommands::AutoCombat(false), u"/autocombat 0"},
      {"entergame", TextCommands::EnterGame(kMin64), u"/entergame -9223372036854775808"},
      {"blockpost register", TextCommands::BlockpostRegister(3, 45), u"/blockpost 3 register 45"},
      {"blockpost helper", TextCommands::BlockpostHelper(3, "Owner1", 0x123456789A),
       u"/blockpost 3 helper Owner1 78187493530"},
      {"clanmessage", TextCommands::ClanMessage(45, u"  #{!0xFFFF0000}Meet at \"noon\"\r\n  "),
       u"/clanmessage 45 \"Meet at noon\""},
      {"clanupgrade enlarge", TextCommands::ClanUpgradeEnlarge(45), u"/clanupgrade 45 enlarge 1"},
      {"clanupgrade power", TextCommands::ClanUpgradePower(45, 6), u"/clanupgrade 45 power 6"},
      {"tutorial start", TextCommands::Tutorial(true), u"/tutorial 1"},
      {"tutorial skip", TextCommands::Tutorial(false), u"/tutorial 0"},
      {"tournament", TextCommands::Tournament(), u"/tournament"},
      {"jointournament", TextCommands::JoinTournament("Owner1"), u"/jointournament Owner1"},
      {"clanslogan", TextCommands::ClanSlogan(45, u"We \"win\"\t\x01!"), u"/clanslogan 45 \"We win!\""},
      {"clanjoin", TextCommands::ClanJoin(45, "Alpha1"), u"/clanjoin 45 Alpha1"},
      {"clanjoin none", TextCommands::ClanJoinNone("Alpha1"), u"/clanjoin 0 Alpha1"},
      {"clanpermission", TextCommands::ClanPermission(45, "Alpha1", -3), u"/clanpermission 45 Alpha1 -3"},
      {"clanpermission leader", TextCommands::ClanPermissionLeader(45, "Alpha1"),
       u"/clanpermission 45 Alpha1 7"},
      {"clandiplomacy", TextCommands::ClanDiplomacy(46, 2), u"/clandiplomacy 46 2"},
      {"friend add", TextCommands::Friend("Alpha1", true), u"/friend Alpha1 1"},
      {"friend remove", TextCommands::Friend("Alpha1", false), u"/friend Alpha1 0"},
      {"ignore add", TextCommands::Ignore("Alpha1", true), u"/ignore Alpha1 1"},
      {"ignore remove", TextCommands::Ignore("Alpha1", false), u"/ignore Alpha1 0"},
      {"givemoney", TextCommands::GiveMoney("Alpha1"), u"/givemoney Alpha1"},
      {"attack", TextCommands::Attack("Alpha1", kMin64), u"/attack Alpha1 -9223372036854775808"},
      {"attack own", TextCommands::AttackOwn("Owner1"), u"/attack Owner1"},
      {"setinfomsg", TextCommands::SetInfoMessage("Alpha1", u"say \"hi\"\n"),
       u"/setinfomsg Alpha1 \"say hi\""},
      {"renameunit", TextCommands::RenameUnit("Alpha1", 2, u"Big \"Bo\""), u"/renameunit Alpha1 2 Big Bo"},
      {"awardsvisible show", TextCommands::AwardsVisible(true), u"/awardsvisible 1"},
      {"awardsvisible hide", TextCommands::AwardsVisible(false), u"/awardsvisible 0"},
      {"statsvisible show", TextCommands::StatsVisible(true), u"/statsvisible 1"},
      {"statsvisible hide", TextCommands::StatsVisible(false), u"/statsvisible 0"},
      {"dropquitstat", TextCommands::DropQuitStat("Alpha1"), u"/dropquitstat Alpha1"},
      {"damageinfo", TextCommands::DamageInfo("Alpha1"), u"/damageinfo Alpha1"},
      {"paydisable", TextCommands::PayDisable("Alpha1"), u"/paydisable setstatus Alpha1"},
      {"trace", TextCommands::Trace("Alpha1"), u"/trace Alpha1"},
      {"watch", TextCommands::Watch("Alpha1"), u"/watch Alpha1"},
      {"market show", TextCommands::MarketShow({1, 2, 3, 4, 5, 6, -7}), u"/market show 1 2 3 4 5 6 -7"},
      {"market search", TextCommands::MarketSearch(4, u"red\"hat\""),
       u"/market show 65535 1 50 1 15 0 4 redhat"},
      {"market buy", TextCommands::MarketBuy(kMin64), u"/market buy -9223372036854775808"},
      {"market pay", TextCommands::MarketPay(17), u"/market pay 17"},
      {"market get", TextCommands::MarketGet(18), u"/market get 18"},
      {"market reject", TextCommands::MarketReject(19), u"/market reject 19"},
      {"market offer", TextCommands::MarketOffer(20, 350), u"/market offer 20 350"},
      {"market put", TextCommands::MarketPut(21, 900, 1, u"fine\x1F\"blade\""),
       u"/market put 21 900 1 fineblade"},
      {"market put no password", TextCommands::MarketPut(21, 150, 0, u""), u"/market put 21 150 0 "},
      {"market debugpay", TextCommands::MarketDebugPay(22, 99999), u"/market debugpay 22 99999"},
      {"tournament -1", TextCommands::TournamentAction(-1), u"/tournament -1"},
      {"tournament 3", TextCommands::TournamentAction(3), u"/tournament 3"},
      {"tournament 4", TextCommands::TournamentAction(4, 12), u"/tournament 4 12"},
      {"tournament 10", TextCommands::TournamentAction(10, 5), u"/tournament 10 5"},
      {"tournament 1", TextCommands::TournamentSettings({1, 2, 3, 4, 5}, kMin64),
       u"/tournament 1 1 2 3 4 5 -9223372036854775808"},
      {"tournament 2", TextCommands::TournamentSettings({1, 2, 3, 4, 5, 6, 7, 8}),
       u"/tournament 2 1 2 3 4 5 6 7 8"},
      {"dropskill", TextCommands::DropSkill(u"Bo\"b", 3), u"/dropskill Bob 3"},
      {"gambleart", TextCommands::GambleArt(123456789012345, 2), u"/gambleart 123456789012345 2"},
  };
  for (const auto& c : cases) {
    // Stops at the first refused command, since reading an empty optional on the next line would
    // be undefined.
    ASSERT_TRUE(c.line.has_value()) << c.name;
    EXPECT_EQ(*c.line, c.expected) << c.name;
  }
}

// One bad argument refuses the whole command; nothing is shortened or replaced to make it fit.
// Nicks are refused when empty, with 15 letters, or with blanks, quotes, punctuation, links or
// letters outside ASCII. Free text is judged after cleaning, so a clan message of nothing but
// markup or quotes counts as empty.
TEST(TextCommands, RefusedArgumentsGiveNone) {
  // Makes "a gadget" an abusive text for the clan message row, again ahead of the table that runs
  // the builders.
  PhraseList::Instance().SetPatternsForTest({u"gadget"});
  // Market words stand in the command without quotes, so a blank or a no-break space within them
  // is refused. An empty search word is refused too, whereas the first table accepts an empty
  // password when putting an item up. The debug payment is bounded on both sides: 0 and 100000
  // fail here, while 99999 passes in the first table.
  const struct {
    const char* name;
    Line line;
  } cases[] = {
      {"whois blank", TextCommands::Whois("Al pha")},
      {"market search blank", TextCommands::MarketSearch(4, u"red hat")},
      {"market search nbsp", TextCommands::MarketSearch(4, u"red\u00A0hat")},
      {"market search empty", TextCommands::MarketSearch(4, u"\"\"")},
      {"market put blank", TextCommands::MarketPut(21, 150, 0, u"a b")},
      {"market put nbsp", TextCommands::MarketPut(21, 150, 0, u"a\u00A0b")},
      {"whois quote", TextCommands::Whois("Al\"pha")},
      {"whois empty", TextCommands::Whois("")},
      {"whois 15", TextCommands::Whois("abcdefghijklmno")},
      {"whois link", TextCommands::Whois("#{:nick|a}")},
      {"claninfo 0", TextCommands::ClanInfo(0)},
      {"blockpost helper", TextCommands::BlockpostHelper(3, "a b", 1)},
      {"clanmessage blanks", TextCommands::ClanMessage(45, u"   ")},
      {"clanmessage markup only", TextCommands::ClanMessage(45, u"#{!0xFFFF0000}")},
      {"clanmessage quotes only", TextCommands::ClanMessage(45, u" \"\" ")},
      {"clanmessage abuse", TextCommands::ClanMessage(45, u"a gadget")},
      {"jointournament", TextCommands::JoinTournament("x\n")},
      {"clanjoin", TextCommands::ClanJoin(45, "x y")},
      {"clanjoin none", TextCommands::ClanJoinNone("x;y")},
      {"clanpermission", TextCommands::ClanPermission(45, "x\"", 1)},
      {"clanpermission leader", TextCommands::ClanPermissionLeader(45, "")},
      {"friend", TextCommands::Friend("x.y", true)},
      {"ignore", TextCommands::Ignore("x/y", true)},
      {"givemoney", TextCommands::GiveMoney("\xD0\x9F")},
      {"attack", TextCommands::Attack("x y", 1)},
      {"attack own", TextCommands::AttackOwn("")},
      {"setinfomsg", TextCommands::SetInfoMessage("x y", u"m")},
      {"renameunit", TextCommands::RenameUnit("x y", 1, u"n")},
      {"dropquitstat", TextCommands::DropQuitStat("x y")},
      {"damageinfo", TextCommands::DamageInfo("x y")},
      {"paydisable", TextCommands::PayDisable("x y")},
      {"trace", TextCommands::Trace("x y")},
      {"watch", TextCommands::Watch("x y")},
      {"debugpay 0", TextCommands::MarketDebugPay(1, 0)},
      {"debugpay 100000", TextCommands::MarketDebugPay(1, 100000)},
  };
  // A plain expectation is enough here because the value is not read, so all wrongly accepted rows
  // are reported in one run.
  for (const auto& c : cases) EXPECT_FALSE(c.line.has_value()) << c.name;
}

}  // namespace
}  // namespace qlx::test::text_commands_test
