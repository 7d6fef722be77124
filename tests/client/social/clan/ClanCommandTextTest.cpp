/*
 * Tests that turn a clan dialog's action number and typed text into chat command lines, and then
 * send them. Most cases start from a leader input, change the fields that matter and compare the
 * lines from BuildClanCommand with exact expected text. The result holds an optional command, an
 * optional refresh and flags that tell why nothing was built or how the button should change. The
 * last test passes such a result to SendClanCommandLines through a recording callback. The phrase
 * list is shared by the whole process, so the fixture swaps it before each test and puts it back
 * afterwards.
 */
#include "client/social/clan/ClanCommandText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/phrases/PhraseList.h"
#include "engine/core/text/TextConversion.h"

namespace qlx::test::clan_command_text_test {
namespace {

// The leader "Alpha1" of clan 45 with "Bravo2" selected.
ClanCommandInput Leader(int32_t action) {
  ClanCommandInput input;
  input.action = action;
  input.clanId = 45;
  input.ownNick = "Alpha1";
  input.ownClanId = 45;
  input.viewerRole = 7;
  input.isMember = true;
  input.memberNick = "Bravo2";
  return input;
}

std::string Narrow(const std::optional<std::u16string>& line) {
  return line ? WideToUtf8(*line) : std::string("<none>");
}

class ClanCommandText : public testing::Test {
 protected:
  void SetUp() override {
    // The real patterns must be copied before they are replaced, or TearDown would have only the
    // test pattern to restore.
    saved_ = PhraseList::Instance().Patterns();
    PhraseList::Instance().SetPatternsForTest({u"gadget"});
  }
  void TearDown() override { PhraseList::Instance().SetPatternsForTest(saved_); }

 private:
  std::vector<std::u16string> saved_;
};

TEST_F(ClanCommandText, EachActionGivesItsLineThenTheRefresh) {
  struct Row {
    int32_t action;
    std::u16string typed;
    const char* line;
  };
  // Actions 0, 3 and 7 reappear as the last number of /clanpermission, while 8 is sent as a join
  // to clan 0. Typed text loses its outer spaces and its own quotes, so the only quotes left are
  // the pair around the argument.
  const Row rows[] = {
      {0, u"", "/clanpermission 45 Bravo2 0"},
      {3, u"", "/clanpermission 45 Bravo2 3"},
      {7, u"", "/clanpermission 45 Bravo2 7"},
      {8, u"", "/clanjoin 0 Bravo2"},
      {101, u"  Stand \"firm\"  ", "/clanslogan 45 \"Stand firm\""},
      {101, u"", "/clanslogan 45 \"\""},
      {102, u" Meet at 8 ", "/clanmessage 45 \"Meet at 8\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ClanCommandInput input = Leader(row.action);
    input.typed = row.typed;
    const ClanCommandLines lines = BuildClanCommand(input);
    EXPECT_EQ(Narrow(lines.command), row.line);
    EXPECT_EQ(Narrow(lines.refresh), "/claninfo 45");
    EXPECT_FALSE(lines.profane);
  }
  // Clan ids go out as signed 16-bit numbers.
  ClanCommandInput negative = Leader(1);
  // The id must print as -2; read as an unsigned 16-bit number it would come out as 65534.
  negative.clanId = -2;
  EXPECT_EQ(Narrow(BuildClanCommand(negative).command), "/clanpermission -2 Bravo2 1");
}

TEST_F(ClanCommandText, MarkupStaysOnlyInAnAdministratorsSlogan) {
  ClanCommandInput admin = Leader(101);
  admin.isAdmin = true;
  admin.typed = u"#{!0xFF00FF00}Go";
  EXPECT_EQ(Narrow(BuildClanCommand(admin).command), "/clanslogan 45 \"#{!0xFF00FF00}Go\"");
  ClanCommandInput member = admin;
  member.isAdmin = false;
  EXPECT_EQ(Narrow(BuildClanCommand(member).command), "/clanslogan 45 \"Go\"");
  // A message loses markup whoever writes it, and control characters always go.
  ClanCommandInput message = admin;
  message.action = 102;
  message.typed = u"#{!0xFF00FF00}Go\u0007\n";
  EXPECT_EQ(Narrow(BuildClanCommand(message).command), "/clanmessage 45 \"Go\"");
}

// Both cases leave command and refresh unset, so the profane flag is what lets a caller tell
// refused text from blank text.
TEST_F(ClanCommandText, BlankOrProfaneTextSendsNothing) {
  ClanCommandInput blank = Leader(102);
  blank.typed = u"   ";
  const ClanCommandLines none = BuildClanCommand(blank);
  EXPECT_FALSE(none.command);
  EXPECT_FALSE(none.refresh);
  EXPECT_FALSE(none.profane);
  for (int32_t action : {101, 102}) {
    ClanCommandInput rude = Leader(action);
    // Contains "gadget", the single pattern installed by SetUp, so the result does not depend on
    // the real phrase list.
    rude.typed = u"a gadget here";
    const ClanCommandLines lines = BuildClanCommand(rude);
    EXPECT_TRUE(lines.profane) << action;
    EXPECT_FALSE(lines.command) << action;
    EXPECT_FALSE(lines.refresh) << action;
  }
}

// Text that is too long is cut, not refused: 500 characters become 140 in a slogan and 200 in a
// message. The limit counts the text alone, without the command name, clan id or quotes.
TEST_F(ClanCommandText, TheLimitsHoldBeforeSending) {
  ClanCommandInput slogan = Leader(101);
  slogan.typed = std::u16string(500, u'x');
  EXPECT_EQ(Narrow(BuildClanCommand(slogan).command), "/clanslogan 45 \"" + std::string(140, 'x') + "\"");
  ClanCommandInput message = Leader(102);
  message.typed = std::u16string(500, u'y');
  EXPECT_EQ(Narrow(BuildClanCommand(message).command), "/clanmessage 45 \"" + std::string(200, 'y') + "\"");
}

// Action 100 depends on where the owner stands. With own clan 0 it joins clan 45, and with role 3
// in clan 45 it raises the owner to 7. An owner who already has role 7, or who belongs to clan 46,
// gets no command.
TEST_F(ClanCommandText, TheOwnerRejoinsOrTakesTheLead) {
  ClanCommandInput input = Leader(100);
  input.ownClanId = 0;
  input.viewerRole = 0;
  input.isMember = false;
  EXPECT_EQ(Narrow(BuildClanCommand(input).command), "/clanjoin 45 Alpha1");
  input.ownClanId = 45;
  input.viewerRole = 3;
  input.isMember = true;
  EXPECT_EQ(Narrow(BuildClanCommand(input).command), "/clanpermission 45 Alpha1 7");
  input.viewerRole = 7;
  EXPECT_FALSE(BuildClanCommand(input).command);
  input.ownClanId = 46;
  input.viewerRole = 0;
  EXPECT_FALSE(BuildClanCommand(input).command);
}

TEST_F(ClanCommandText, ABadNickOrNoMemberSendsNothing) {
  for (const char* nick : {"a}b", "x}#{:www|y", ""}) {
    SCOPED_TRACE(nick);
    ClanCommandInput member = Leader(3);
    member.memberNick = nick;
    const ClanCommandLines lines = BuildClanCommand(member);
    EXPECT_FALSE(lines.command);
    EXPECT_FALSE(lines.refresh);
    EXPECT_TRUE(lines.badNick);
    ClanCommandInput owner = Leader(100);
    owner.ownNick = nick;
    // Role 7 alone would already suppress action 100, so the role is lowered to leave the nick as
    // the only reason for refusal.
    owner.viewerRole = 1;
    EXPECT_FALSE(BuildClanCommand(owner).command);
    EXPECT_TRUE(BuildClanCommand(owner).badNick);
  }
  ClanCommandInput unselected = Leader(8);
  // No selection differs from a bad nick: nothing is built in either case, but badNick stays false
  // here.
  unselected.memberNick.reset();
  EXPECT_FALSE(BuildClanCommand(unselected).command);
  EXPECT_FALSE(BuildClanCommand(unselected).badNick);
  // These values sit just outside the handled ranges 0 to 8 and 100 to 102.
  for (int32_t action : {-1, 9, 99, 103}) EXPECT_FALSE(BuildClanCommand(Leader(action)).command) << action;
}

TEST_F(ClanCommandText, TheRefreshFollowsOnlyAnAcceptedCommand) {
  std::vector<std::pair<std::string, bool>> said;
  bool accept = true;
  // The callback captures by reference, so changing accept or clearing said later affects this
  // same callback. The flag recorded with each line shows that the command asks for the flood
  // check and the refresh does not.
  const ClanSay say = [&](const std::u16string& line, bool floodCheck) {
    said.emplace_back(WideToUtf8(line), floodCheck);
    return accept;
  };
  ClanCommandInput outsider = Leader(102);
  outsider.isMember = false;
  // The viewer stays in clan 46 for the whole test, so the later button checks turn on isMember
  // and isAdmin alone.
  outsider.ownClanId = 46;
  outsider.typed = u"hello";
  const ClanCommandLines lines = BuildClanCommand(outsider);
  EXPECT_TRUE(lines.hidesMessageButton);
  EXPECT_TRUE(SendClanCommandLines(lines, say));
  EXPECT_EQ(said, (std::vector<std::pair<std::string, bool>>{{"/clanmessage 45 \"hello\"", true},
                                                             {"/claninfo 45", false}}));
  said.clear();
  // With the command refused, only one line is recorded: the refresh is never tried and the send
  // reports false.
  accept = false;
  EXPECT_FALSE(SendClanCommandLines(lines, say));
  EXPECT_EQ(said, (std::vector<std::pair<std::string, bool>>{{"/clanmessage 45 \"hello\"", true}}));
  // Members and administrators keep the button.
  outsider.isMember = true;
  EXPECT_FALSE(BuildClanCommand(outsider).hidesMessageButton);
  outsider.isMember = false;
  outsider.isAdmin = true;
  EXPECT_FALSE(BuildClanCommand(outsider).hidesMessageButton);
  said.clear();
  // A result without a command returns false before the callback is reached, which the empty
  // record confirms.
  EXPECT_FALSE(SendClanCommandLines(ClanCommandLines{}, say));
  EXPECT_TRUE(said.empty());
}

}  // namespace
}  // namespace qlx::test::clan_command_text_test
