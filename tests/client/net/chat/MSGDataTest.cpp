/*
 * Checks how one chat message is turned into the marked-up lines of the log. Format expands the
 * text of a system line and wraps it, while a player's line also gets a header with the nick and,
 * depending on the arguments, a time or a channel label. The expected widths rest on the block
 * font, so tests that format load it and the sample language first. Most tests are tables of
 * messages with the exact lines they must give, down to colour codes.
 */
#include "client/net/chat/MSGData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/scene/text/Font.h"
#include "tests/game/model/SampleLanguage.h"

namespace {

using namespace qlx;

// 09:05:07 local.
const int64_t kNineOhFive = static_cast<int64_t>(MakeFileTime(2026, 12, 15, 9, 5, 7));

// The sample language and the block font (8 pixels a character) in slot 0.
void UseLanguageAndBlockFont() {
  // The channel labels, such as " to allies", come from the language, and the wrap points from the
  // font: a width of 80 holds 10 characters.
  test::UseSampleLanguage();
  Font::Load(0, "/sample/font/block8x16.xml");
}

std::vector<std::u16string> FormatLines(const MSGData& message, float width, bool showTime,
                                        const char* ownNick = "me12") {
  // Starts with a leftover line, so a Format that appended instead of replacing would fail every
  // comparison, including those that expect no lines.
  std::vector<std::u16string> lines = {u"stale"};
  message.Format(lines, width, 0, showTime, ownNick);
  return lines;
}

TEST(MSGData, FieldsAndQueries) {
  const IntrusivePtr<MSGData> message = MakeIntrusive<MSGData>("nick1", "$BT", u"hello", 42);
  EXPECT_EQ(message->sender, "nick1");
  EXPECT_EQ(message->key, "$BT");
  EXPECT_EQ(message->text, u"hello");
  EXPECT_EQ(message->time, 42);
  EXPECT_TRUE(message->sound);
  // The key is kept as written, yet upper case does not stop it from being recognised: the player
  // lines below label "$BT" just like "$bt".
  EXPECT_EQ(message->Kind(), 1);
  EXPECT_FALSE(message->IsSystem());
  EXPECT_EQ(message->RefCount(), 1);
}

TEST(MSGData, SystemAndSelf) {
  // An empty sender makes a system line, and it is not the player's own even when the own nick is
  // empty too. Nicks are compared whole and with case, so "nick1" is neither "Nick1" nor "nick12".
  const struct {
    const char* sender;
    const char* ownNick;
    bool system;
    bool self;
  } cases[] = {
      {"", "", true, false},           {"", "nick1", true, false},
      {"nick1", "nick1", false, true}, {"nick1", "Nick1", false, false},
      {"nick1", "", false, false},     {"nick1", "nick12", false, false},
  };
  for (const auto& row : cases) {
    const MSGData message(row.sender, "", u"text", 0);
    EXPECT_EQ(message.IsSystem(), row.system) << row.sender << " / " << row.ownNick;
    EXPECT_EQ(message.IsFromSelf(row.ownNick), row.self) << row.sender << " / " << row.ownNick;
  }
}

TEST(MSGData, FormatPlayerLines) {
  UseLanguageAndBlockFont();
  // The time appears only if it is asked for and not 0, so "$BT" with time 0 is labelled even
  // though showTime is true. The header's colour tells the player's own lines from others'. The
  // body's colour depends on the key and on whether a time is shown: a line to "nick2" is
  // 0xFF22FFFF with the time and 0xFFFF8888 with the label. A cut nick keeps 15 characters and
  // "...", 18 × 8 = 144 pixels, as one more would make 152.
  const struct {
    const char* sender;
    const char* key;
    int64_t time;
    bool showTime;
    std::u16string line;
  } cases[] = {
      {"nick1", "", kNineOhFive, true, u"#{!0xFF22FF22}[09:05:07] #{:nick|nick1}: #{!}#{!0xFFFEFEBA}hello"},
      {"me12", "", kNineOhFive, true, u"#{!0xFFFFFF22}[09:05:07] #{:nick|me12}: #{!}#{!0xFFDDDD00}hello"},
      {"nick1", "nick2", kNineOhFive, true,
       u"#{!0xFF22FF22}[09:05:07] #{:nick|nick1}: #{!}#{!0xFF22FFFF}hello"},
      {"me12", "nick2", kNineOhFive, true,
       u"#{!0xFFFFFF22}[09:05:07] #{:nick|me12}: #{!}#{!0xFF22FFFF}hello"},
      // With the time there is no label.
      {"nick1", "$bt", kNineOhFive, true,
       u"#{!0xFF22FF22}[09:05:07] #{:nick|nick1}: #{!}#{!0xFFFEFEBA}hello"},
      {"nick1", "$bt", kNineOhFive, false,
       u"#{!0xFF22FF22}#{:nick|nick1} to allies: #{!}#{!0xFFFF8888}hello"},
      {"nick1", "$BT", 0, true, u"#{!0xFF22FF22}#{:nick|nick1} to allies: #{!}#{!0xFFFF8888}hello"},
      {"nick1", "$m", kNineOhFive, false,
       u"#{!0xFF22FF22}#{:nick|nick1} to moderators: #{!}#{!0xFFFF8888}hello"},
      {"nick1", "$c", kNineOhFive, false, u"#{!0xFF22FF22}#{:nick|nick1} to clan: #{!}#{!0xFFFF8888}hello"},
      {"nick1", "nick2", 0, false, u"#{!0xFF22FF22}#{:nick|nick1} to nick2: #{!}#{!0xFFFF8888}hello"},
      {"me12", "nick2", 0, false, u"#{!0xFFFFFF22}#{:nick|me12} to nick2: #{!}#{!0xFFFF8888}hello"},
      // Labelled kinds without a label of their own.
      {"nick1", "$t", 0, false, u"#{!0xFF22FF22}#{:nick|nick1}: #{!}#{!0xFFFF8888}hello"},
      {"nick1", "$sd", 0, false, u"#{!0xFF22FF22}#{:nick|nick1}: #{!}#{!0xFFFF8888}hello"},
      // Location and battle-wide lines are never labelled.
      {"nick1", "", 0, false, u"#{!0xFF22FF22}#{:nick|nick1}: #{!}#{!0xFFFEFEBA}hello"},
      {"nick1", "$bc", 0, false, u"#{!0xFF22FF22}#{:nick|nick1}: #{!}#{!0xFFFEFEBA}hello"},
      // Nicks of 3 characters are not linked.
      {"abc", "", kNineOhFive, true, u"#{!0xFF22FF22}[09:05:07] abc: #{!}#{!0xFFFEFEBA}hello"},
      {"abcd", "", 0, true, u"#{!0xFF22FF22}#{:nick|abcd}: #{!}#{!0xFFFEFEBA}hello"},
      // Markup characters of a nick cannot leave the link.
      {"ab}#{:www|x", "", 0, true, u"#{!0xFF22FF22}#{:nick|ab???:www?x}: #{!}#{!0xFFFEFEBA}hello"},
      // A nick longer than 14 characters is no player's: cut to 150 pixels, "..." included, and not linked.
      {"ServerNickOfFortyCharactersXXXXXXXXXXXXX", "", kNineOhFive, true,
       u"#{!0xFF22FF22}[09:05:07] ServerNickOfFor...: #{!}#{!0xFFFEFEBA}hello"},
      {"ServerNick12345", "", 0, true, u"#{!0xFF22FF22}ServerNick12345: #{!}#{!0xFFFEFEBA}hello"},
      {"ServerNick#{:www|x}456789", "", 0, true,
       u"#{!0xFF22FF22}ServerNick??:ww...: #{!}#{!0xFFFEFEBA}hello"},
      {"MMMMMMMMMMMMMM", "", 0, true, u"#{!0xFF22FF22}#{:nick|MMMMMMMMMMMMMM}: #{!}#{!0xFFFEFEBA}hello"},
  };
  for (const auto& row : cases) {
    // The width of 800 holds 100 characters, enough for each of these rows to stay on one line.
    const MSGData message(row.sender, row.key, u"hello", row.time);
    EXPECT_EQ(FormatLines(message, 800.0f, row.showTime), std::vector<std::u16string>{row.line})
        << row.sender << " " << row.key << " " << row.showTime;
  }
}

TEST(MSGData, FormatSystemLines) {
  UseLanguageAndBlockFont();
  // System lines get no label and no colour from their key, which is "$bt" throughout. A closed
  // colour code takes no width: at 80 pixels "aaaa bbbb " fills the 10 characters with or without
  // it. An empty text gives no line at all, not even a bare time.
  const struct {
    std::u16string text;
    int64_t time;
    float width;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"hello", kNineOhFive, 800.0f, {u"[09:05:07] hello"}},
      {u"hello", 0, 800.0f, {u"hello"}},
      {u"$hierarchy.test.one|#{:nick|abcd}", 0, 800.0f, {u"A #{:nick|abcd}"}},
      // The colour code starts every wrapped line.
      {u"#{!0xFFFF0000}aaaa bbbb cccc dddd",
       0,
       80.0f,
       {u"#{!0xFFFF0000}aaaa bbbb ", u"#{!0xFFFF0000}cccc dddd"}},
      {u"aaaa bbbb cccc dddd", 0, 80.0f, {u"aaaa bbbb ", u"cccc dddd"}},
      // An unclosed code is one piece to the end; there is no colour to repeat.
      {u"#{!0xFFFF0000 aaaa bbbb cccc", 0, 80.0f, {u"#{!0xFFFF0000 aaaa bbbb cccc"}},
      {u"#{!0xFFFF0000 aaaa\nbbbb", 0, 80.0f, {u"#{!0xFFFF0000 aaaa", u"bbbb"}},
      {u"", kNineOhFive, 800.0f, {}},
  };
  for (const auto& row : cases) {
    const MSGData message("", "$bt", row.text, row.time);
    EXPECT_EQ(FormatLines(message, row.width, true), row.lines) << testing::PrintToString(row.text);
  }
}

// Words over 50 characters are cut in players' lines ("..." after letters and digits), never in system
// lines and never inside markup.
TEST(MSGData, FormatCutsLongWordsOfPlayers) {
  UseLanguageAndBlockFont();
  const std::u16string header = u"#{!0xFF22FF22}#{:nick|nick1}: #{!}#{!0xFFFEFEBA}";
  const std::u16string link = u"#{:www|http://" + std::u16string(60, u'w') + u"}";
  // The cut is made at 50 characters, not at the width: at 800 pixels all 60 would fit. In the
  // last row the 60 letters need 480 pixels but have 200, and the word still stays whole on a line
  // of its own.
  const struct {
    const char* sender;
    std::u16string text;
    float width;
    std::vector<std::u16string> lines;
  } cases[] = {
      {"nick1", std::u16string(60, u'a'), 800.0f, {header + std::u16string(50, u'a') + u"..."}},
      {"nick1", std::u16string(60, u'7'), 800.0f, {header + std::u16string(50, u'7') + u"..."}},
      // The header's blank starts the run of dashes, so 49 of them stay.
      {"nick1", std::u16string(60, u'-'), 800.0f, {header + std::u16string(49, u'-')}},
      {"nick1", link, 1600.0f, {header + link}},
      {"", std::u16string(60, u'a'), 800.0f, {std::u16string(60, u'a')}},
      {"", u"x " + std::u16string(60, u'a'), 200.0f, {u"x ", std::u16string(60, u'a')}},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(FormatLines(MSGData(row.sender, "", row.text, 0), row.width, true), row.lines)
        << testing::PrintToString(row.text);
  }
  // Without text a player's message gives no lines, so no header stands alone.
  EXPECT_TRUE(FormatLines(MSGData("nick1", "", u"", 0), 800.0f, true).empty());
}

TEST(MSGData, FormatWrapsPlayerLinesBelowTheHeader) {
  UseLanguageAndBlockFont();
  // The header's 27 characters are 11 for the time and its blank, 14 for the link and 2 for ": ".
  // The 13 left hold "aaaa bbbb " but not "cccc" as well. Later lines repeat the body colour, not
  // the header, so they have all 40.
  const MSGData message("nick1", "", u"aaaa bbbb cccc dddd eeee", kNineOhFive);
  // Without a link handler the nick's link measures as its characters: the header takes 27 of the 40.
  EXPECT_EQ(
      FormatLines(message, 320.0f, true),
      (std::vector<std::u16string>{u"#{!0xFF22FF22}[09:05:07] #{:nick|nick1}: #{!}#{!0xFFFEFEBA}aaaa bbbb ",
                                   u"#{!0xFFFEFEBA}cccc dddd eeee"}));
}

// The header wraps over several lines; it is taken off all of them and stands whole on the first.
TEST(MSGData, FormatNarrowerThanTheHeader) {
  UseLanguageAndBlockFont();
  const MSGData message("nick1", "", u"hi there", kNineOhFive);
  // A width of 40 is 5 characters: "there" just fits, and "hi there" does not.
  EXPECT_EQ(FormatLines(message, 40.0f, true),
            (std::vector<std::u16string>{u"#{!0xFF22FF22}[09:05:07] #{:nick|nick1}: #{!}#{!0xFFFEFEBA}",
                                         u"#{!0xFFFEFEBA}hi ", u"#{!0xFFFEFEBA}there"}));
  // A width of 0 turns wrapping off instead of breaking after each character.
  EXPECT_EQ(
      FormatLines(message, 0.0f, true),
      (std::vector<std::u16string>{u"#{!0xFF22FF22}[09:05:07] #{:nick|nick1}: #{!}#{!0xFFFEFEBA}hi there"}));
  // One character fits in 8 pixels, but a word is not split, so "hi" overhangs.
  EXPECT_EQ(FormatLines(MSGData("nick1", "", u"hi", 0), 8.0f, false),
            (std::vector<std::u16string>{u"#{!0xFF22FF22}#{:nick|nick1}: #{!}#{!0xFFFEFEBA}",
                                         u"#{!0xFFFEFEBA}hi"}));
}

// NULs, lone surrogates and unbalanced markup are laid out as characters; nothing is read out of range.
TEST(MSGData, FormatHostileTexts) {
  UseLanguageAndBlockFont();
  // The length is given because the literal alone would end at the NUL.
  const std::u16string nul(u"a\0b", 3);
  const struct {
    const char* sender;
    std::u16string text;
    std::vector<std::u16string> lines;
  } cases[] = {
      {"", nul, {nul}},
      {"nick1", nul, {u"#{!0xFF22FF22}#{:nick|nick1}: #{!}#{!0xFFFEFEBA}" + nul}},
      {"", u"\xD800 x \xDC00", {u"\xD800 x \xDC00"}},
      {"nick1", u"x\xDBFF", {u"#{!0xFF22FF22}#{:nick|nick1}: #{!}#{!0xFFFEFEBA}x\xDBFF"}},
      {"", u"#{!", {u"#{!"}},
      {"", u"#{!0xFFFF0000", {u"#{!0xFFFF0000"}},
      {"", u"}}}#{|#{", {u"}}}#{|#{"}},
      {"nick1",
       u"#{:www|http://a.example",
       {u"#{!0xFF22FF22}#{:nick|nick1}: #{!}#{!0xFFFEFEBA}#{:www|http://a.example"}},
      {"nick1", u"}", {u"#{!0xFF22FF22}#{:nick|nick1}: #{!}#{!0xFFFEFEBA}}"}},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(FormatLines(MSGData(row.sender, "", row.text, 0), 400.0f, true), row.lines)
        << testing::PrintToString(row.text);
  }
}

TEST(MSGData, Format64KiBAndSlotFloods) {
  UseLanguageAndBlockFont();
  std::u16string words;
  while (words.size() < 65536) words += u"abcd ";
  // 65536 is 13107 words of five characters and one more, so the text ends in a lone "a".
  words.resize(65536);
  // 50 characters a line at most; the first line holds the 16 of the header and seven words.
  const std::vector<std::u16string> player = FormatLines(MSGData("nick1", "", words, 0), 400.0f, true);
  // Seven words go on the first line, the other 13100 fill 1310 lines of ten, and the "a" takes
  // the last: 1 + 1310 + 1 = 1312.
  ASSERT_EQ(player.size(), 1312u);
  EXPECT_EQ(player.front(),
            u"#{!0xFF22FF22}#{:nick|nick1}: #{!}#{!0xFFFEFEBA}abcd abcd abcd abcd abcd abcd abcd");
  EXPECT_EQ(player[1], u"#{!0xFFFEFEBA}abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd");
  EXPECT_EQ(player.back(), u"#{!0xFFFEFEBA}a");

  // The first slot takes the first argument, itself "%s", and is not filled again. The other 19999
  // arguments stay with their bars, which leaves 2 + 19999 × 3 = 59999 characters to wrap.
  std::u16string flood = u"%s";
  for (int32_t i = 0; i < 20000; ++i) flood += u"|%s";
  const std::vector<std::u16string> system = FormatLines(MSGData("", "", flood, 0), 400.0f, true);
  ASSERT_EQ(system.size(), 1213u);
  // Seventeen slots and sixteen bars make 50 characters, exactly the 400 pixels allowed.
  EXPECT_EQ(system.front(), u"%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s");
}

}  // namespace
