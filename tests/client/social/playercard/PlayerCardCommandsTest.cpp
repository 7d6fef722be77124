/*
 * Checks the text side of the player card: the command lines its buttons send, the confirmation
 * questions, unit names, the information message and the account page's address. All calls are
 * static and return their result, so most cases are rows of input and expected text. Localizer and
 * phrase list are global, and the fixture sets them before each test and clears them afterwards.
 */
#include "client/social/playercard/PlayerCardCommands.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/phrases/PhraseList.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"

namespace qlx::test::player_card_commands_test {
namespace {

// Makes a refused request visible and keeps it apart from a line that is merely empty.
std::string LineText(const std::optional<std::u16string>& line) {
  return line ? WideToUtf8(*line) : "<none>";
}

// The confirmation keys as short formats, so the nick shows.
class AskLocalizer : public TextLocalizer {
 public:
  // Unknown keys come back unchanged, so a wrong key would show up in the compared text. The
  // deserter text starts with a space because it is appended directly to the question.
  std::u16string Localize(std::u16string_view text) override {
    if (text == u"$hierarchy.msg.clan_ask_leave") return u"Leave?";
    if (text == u"$hierarchy.clan.ask_deserter") return u" Deserter!";
    if (text == u"$hierarchy.msg.friendlist_ask_add") return u"Befriend %s?";
    return std::u16string(text);
  }
};

// Inside this namespace the fixture's name hides the class under test, so the tests reach that
// class through the alias Commands.
class PlayerCardCommands : public testing::Test {
 protected:
  void SetUp() override {
    TextLocalizerRegistry::Set(std::make_shared<AskLocalizer>());
    PhraseList::Instance().SetPatternsForTest({u"gadget"});
  }
  void TearDown() override {
    TextLocalizerRegistry::Set(nullptr);
    PhraseList::Instance().SetPatternsForTest({});
  }
};

using Commands = qlx::PlayerCardCommands;

TEST_F(PlayerCardCommands, EachRequestTagHasItsLine) {
  // Tag 4 takes the viewer's clan and tag 7 the shown player's, as the rows with -5 prove. Tags 5
  // and 6 both send clan 0. Tags outside 0 to 8 give no line.
  const struct {
    int32_t tag;
    int16_t viewerClan;
    int16_t shownClan;
    std::string line;
  } cases[] = {
      {0, 45, 0, "/friend Bravo2 1"},
      {1, 45, 0, "/friend Bravo2 0"},
      {2, 45, 0, "/ignore Bravo2 1"},
      {3, 45, 0, "/ignore Bravo2 0"},
      {4, 45, 0, "/clanjoin 45 Bravo2"},
      {4, -5, 0, "/clanjoin -5 Bravo2"},
      {5, 45, 45, "/clanjoin 0 Bravo2"},
      {6, 45, 45, "/clanjoin 0 Bravo2"},
      {7, 45, 45, "/clanpermission 45 Bravo2 7"},
      {7, 45, -5, "/clanpermission -5 Bravo2 7"},
      {8, 45, 0, "/givemoney Bravo2"},
      {9, 45, 0, "<none>"},
      {-1, 45, 0, "<none>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LineText(Commands::RequestLine(c.tag, "Bravo2", c.viewerClan, c.shownClan)), c.line) << c.tag;
}

TEST_F(PlayerCardCommands, AnInvalidNickSendsNothing) {
  // Both clans are set, so the nick is the only thing wrong. Arguments are separated by spaces,
  // and a nick containing one would split into two.
  for (int32_t tag = 0; tag <= 8; ++tag)
    EXPECT_EQ(LineText(Commands::RequestLine(tag, "bad nick\"", 45, 45)), "<none>") << tag;
  for (int32_t index = 0; index < 4; ++index)
    EXPECT_EQ(LineText(Commands::AdminLine(index, "bad nick")), "<none>") << index;
}

TEST_F(PlayerCardCommands, AdministratorLines) {
  const char* lines[] = {"/trace Bravo2", "/watch Bravo2", "/damageinfo Bravo2",
                         "/paydisable setstatus Bravo2"};
  for (int32_t index = 0; index < 4; ++index)
    EXPECT_EQ(LineText(Commands::AdminLine(index, "Bravo2")), lines[index]) << index;
  EXPECT_EQ(LineText(Commands::AdminLine(4, "Bravo2")), "<none>");
}

TEST_F(PlayerCardCommands, AskTextsTakeTheNickAsArgumentAndTheLeaveTextTheWarWarning) {
  EXPECT_EQ(WideToUtf8(Commands::AskText(0, "Bravo2", false)), "Befriend Bravo2?");
  // A nick with a format sign stays an argument.
  EXPECT_EQ(WideToUtf8(Commands::AskText(0, "a%sb", false)), "Befriend a%sb?");
  // AskText uses the same tag numbers as RequestLine: 0 adds a friend and 6 leaves the clan. An
  // unknown tag gives an empty question.
  EXPECT_EQ(WideToUtf8(Commands::AskText(6, "Alpha1", false)), "Leave?");
  EXPECT_EQ(WideToUtf8(Commands::AskText(6, "Alpha1", true)), "Leave? Deserter!");
  EXPECT_EQ(WideToUtf8(Commands::AskText(9, "Bravo2", false)), "");
  EXPECT_EQ(WideToUtf8(Commands::AskKey(8)), "$hierarchy.msg.givemoney_ask");
}

TEST_F(PlayerCardCommands, UnitNames) {
  const std::array<std::string, 3> units = {"Rex", "Kit", "Max"};
  // Names already used in the team are refused whatever their case, so rex and KIT fail, while
  // Rex-2 is a different name. Digits, hyphen and underscore are accepted; the empty name, spaces,
  // other signs and letters beyond ASCII are not.
  const struct {
    std::u16string name;
    bool accepted;
  } cases[] = {
      {u"Rex-2", true}, {u"rex", false}, {u"KIT", false},  {u"Rex!", false},
      {u"", false},     {u"a b", false}, {u"Zed_9", true}, {u"\u0152x", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Commands::IsAcceptedUnitName(c.name, units), c.accepted) << WideToUtf8(c.name);
  // Indexes outside the three units move to the nearest end.
  EXPECT_EQ(Commands::ClampUnitIndex(-3), 0);
  EXPECT_EQ(Commands::ClampUnitIndex(1), 1);
  EXPECT_EQ(Commands::ClampUnitIndex(7), 2);
}

TEST_F(PlayerCardCommands, InformationMessageCleaning) {
  // Quotes and control characters vanish without a replacement, so the tab joins its neighbours.
  // Only an administrator keeps colour marks. An abusive text and one of spaces alone both come
  // back empty, and only the flag tells them apart.
  const struct {
    std::u16string text;
    bool admin;
    std::string clean;
    bool abusive;
  } cases[] = {
      {u"  Hold \"the\" line  ", false, "Hold the line", false},
      {u"#{!0xFFFF0000}Red#{!} #{:www|x}site", false, "Red site", false},
      {u"#{!0xFFFF0000}Red#{!}", true, "#{!0xFFFF0000}Red#{!}", false},
      {u"tab\there\x01", false, "tabhere", false},
      {u"a gadget", false, "", true},
      {u"     ", false, "", false},
  };
  for (const auto& c : cases) {
    // Starts afresh for each row, so an earlier abusive text cannot colour the next result.
    bool abusive = false;
    EXPECT_EQ(WideToUtf8(Commands::CleanInfoMessage(c.text, c.admin, abusive)), c.clean)
        << WideToUtf8(c.text);
    EXPECT_EQ(abusive, c.abusive) << WideToUtf8(c.text);
  }
}

TEST_F(PlayerCardCommands, AccountPageAddress) {
  // Plain http is accepted only for the local machine, with or without a port, and a host that
  // merely begins like the loopback address does not count. Other schemes and an empty page give
  // no address. The nick is percent-encoded, as a bare & would start a new parameter.
  const struct {
    std::string page;
    std::string nick;
    std::optional<std::string> address;
  } cases[] = {
      {"https://example.invalid/features/admin/playerinfo.php", "a&b",
       "https://example.invalid/features/admin/playerinfo.php?login=a%26b&currentip=10.0.0.1"},
      {"http://127.0.0.1:8080/p.php", "Bravo2",
       "http://127.0.0.1:8080/p.php?login=Bravo2&currentip=10.0.0.1"},
      {"http://localhost/p.php", "Bravo2", "http://localhost/p.php?login=Bravo2&currentip=10.0.0.1"},
      {"http://example.invalid/p.php", "Bravo2", std::nullopt},
      {"http://127.0.0.1.example/p.php", "Bravo2", std::nullopt},
      {"file:///etc/passwd", "Bravo2", std::nullopt},
      {"", "Bravo2", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Commands::AccountPageAddress(c.page, c.nick, "10.0.0.1"), c.address) << c.page;
}

}  // namespace
}  // namespace qlx::test::player_card_commands_test
