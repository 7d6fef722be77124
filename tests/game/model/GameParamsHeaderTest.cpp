/*
 * Pins down the byte layout of a game header, the limits put on its values, and the small text and
 * team-split helpers that go with it. One 31-byte fixture serves the round trip, where it is read,
 * checked field by field and written back, and the truncation test, which cuts it at each shorter
 * length. Clamping is tested twice, through Read on received bytes and through direct calls of
 * Validate. The two local flags are not part of the bytes, so the read and copy tests check them
 * separately.
 */
#include "game/model/GameParamsHeader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/files/MemoryFile.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

// id 1, options 0, type 1, 2 teams, 60 s, levels 1–50, second time 0, title "ab", text "Hi", shown 0,
// reserved −1.
const std::vector<uint8_t> kGameHeaderBytes = {
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // id
    0x00, 0x00,                                      // options
    0x01,                                            // game type
    0x02,                                            // team count
    0x3C, 0x00,                                      // turn time
    0x01, 0x32,                                      // levels
    0x00, 0x00,                                      // second time
    0x02, 0x00, 0x61, 0x62,                          // title
    0x02, 0x00, 0x48, 0x00, 0x69, 0x00,              // text
    0x00,                                            // shown count
    0xFF, 0xFF,                                      // reserved
};

// Write takes a pointer to the base file type, so a second counted pointer is made from the same
// object. The local pointer still holds the file after Write returns, which is what lets BytesOf
// read it.
std::vector<uint8_t> HeaderBytesWritten(const GameParamsHeader& header) {
  auto file = MakeIntrusive<MemoryFile>();
  header.Write(IntrusivePtr<BaseFile>(file.get()));
  return BytesOf(*file);
}

// These defaults already lie inside the limits that Validate enforces: turn time 40 to 120, levels
// 1 to 50, second time 0.
TEST(GameParamsHeader, Defaults) {
  GameParamsHeader header;
  EXPECT_EQ(header.id, 0);
  EXPECT_EQ(header.options, 0);
  EXPECT_EQ(header.gameType, 1);
  EXPECT_EQ(header.teamCount, 2);
  EXPECT_EQ(header.levelMin, 1);
  EXPECT_EQ(header.levelMax, 50);
  EXPECT_EQ(header.shownCount, 0);
  EXPECT_EQ(header.reserved, -1);
  EXPECT_TRUE(header.title.empty());
  EXPECT_TRUE(header.text.empty());
  EXPECT_EQ(header.turnTime, 60);
  EXPECT_EQ(header.secondTime, 0);
  EXPECT_EQ(header.localFlagA, 0);
  EXPECT_EQ(header.localFlagB, 1);
}

TEST(GameParamsHeader, ReadsTheFixtureAndWritesItAgain) {
  auto file = StreamOf(WithSentinel(kGameHeaderBytes));
  GameParamsHeader header;
  // Both values differ from the defaults 0 and 1, so a Read that reset the flags would be noticed.
  header.localFlagA = 4;
  header.localFlagB = 5;
  ASSERT_TRUE(header.Read(file));
  // The position equals the fixture's 31 bytes, so Read must stop exactly at the end of the
  // record.
  EXPECT_EQ(file->GetPosition(), 31);
  EXPECT_EQ(header.id, 1);
  EXPECT_EQ(header.options, 0);
  EXPECT_EQ(header.gameType, 1);
  EXPECT_EQ(header.teamCount, 2);
  EXPECT_EQ(header.turnTime, 60);
  EXPECT_EQ(header.levelMin, 1);
  EXPECT_EQ(header.levelMax, 50);
  EXPECT_EQ(header.secondTime, 0);
  EXPECT_EQ(header.title, "ab");
  EXPECT_EQ(header.text, u"Hi");
  EXPECT_EQ(header.shownCount, 0);
  EXPECT_EQ(header.reserved, -1);
  // Not on the wire.
  EXPECT_EQ(header.localFlagA, 4);
  EXPECT_EQ(header.localFlagB, 5);
  EXPECT_EQ(HeaderBytesWritten(header), kGameHeaderBytes);
}

// Read applies the limits itself, without a separate call of Validate. Game type 200 becomes 3,
// which also shows that the byte 0xC8 is read as unsigned: as −56 it would be clamped to 0. Turn
// time 30 rises to 40, second time 721 drops to 0, and levels 40–30 become 1–30. Options, shown
// count and reserved pass through unchanged, and the percent sign in the text is not escaped.
TEST(GameParamsHeader, AReceivedHeaderIsClamped) {
  const std::vector<uint8_t> bytes = {
      0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // id 2
      0x08, 0x80,                                      // options 0x8008
      0xC8,                                            // game type 200
      0x03,                                            // 3 teams
      0x1E, 0x00,                                      // turn time 30
      0x28, 0x1E,                                      // levels 40–30
      0xD1, 0x02,                                      // second time 721
      0x14, 0x00, 'a',  'b',  'c',  'd',  'e',  'f',  'g', 'h', 'i',
      'j',  'k',  'l',  'm',  'n',  'o',  'p',  'q',  'r', 's', 't',  // title of 20
      0x02, 0x00, 0x25, 0x00, 0x78, 0x00,                             // text "%x"
      0x07,                                                           // shown count
      0x34, 0x12,                                                     // reserved
      0xEE};
  auto file = StreamOf(bytes);
  GameParamsHeader header;
  ASSERT_TRUE(header.Read(file));
  // Only the final 0xEE stays unread. All 20 title bytes must be consumed although 15 are kept, or
  // the text after them would be read from the wrong place.
  EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(bytes.size()) - 1);
  EXPECT_EQ(header.id, 2);
  EXPECT_EQ(header.options, 0x8008);
  EXPECT_EQ(header.gameType, 3);
  EXPECT_EQ(header.teamCount, 3);
  EXPECT_EQ(header.turnTime, 40);
  EXPECT_EQ(header.levelMin, 1);
  EXPECT_EQ(header.levelMax, 30);
  EXPECT_EQ(header.secondTime, 0);
  EXPECT_EQ(header.title, "abcdefghijklmno");
  EXPECT_EQ(header.text, u"%x");
  EXPECT_EQ(header.shownCount, 7);
  EXPECT_EQ(header.reserved, 0x1234);
}

// Each row gives the inputs first and then the wanted results. Turn time is pulled to the nearest
// limit, but a second time outside 10 to 720 becomes 0. A minimum above the maximum falls back to
// 1 instead of being swapped. Player level 0 leaves the clamped range alone, level 1 forces 1–2,
// and higher levels widen the range to include the player: 30–40 with level 3 becomes 3–40, and
// 10–12 with level 50 becomes 10–50. At level 20 the range 1–10 becomes 2–20, so the minimum also
// moves off 1.
TEST(GameParamsHeader, ValidateClampsAndAppliesThePlayerLevel) {
  const struct {
    int32_t gameType;
    int16_t turnTime, secondTime;
    int8_t levelMin, levelMax, playerLevel;
    int32_t wantType;
    int16_t wantTurn, wantSecond;
    int8_t wantMin, wantMax;
  } cases[] = {
      {1, 30, 0, 1, 50, 0, 1, 40, 0, 1, 50},      // turn time below 40
      {1, 200, 0, 1, 50, 0, 1, 120, 0, 1, 50},    // above 120
      {1, 60, 5, 1, 50, 0, 1, 60, 0, 1, 50},      // second time below 10
      {1, 60, 10, 1, 50, 0, 1, 60, 10, 1, 50},    //
      {1, 60, 720, 1, 50, 0, 1, 60, 720, 1, 50},  //
      {1, 60, 721, 1, 50, 0, 1, 60, 0, 1, 50},    // above 720
      {1, 60, -5, 1, 50, 0, 1, 60, 0, 1, 50},     //
      {200, 60, 0, 1, 50, 0, 3, 60, 0, 1, 50},    // game type
      {-1, 60, 0, 1, 50, 0, 0, 60, 0, 1, 50},     //
      {1, 60, 0, 0, 60, 0, 1, 60, 0, 1, 50},      // levels clamped
      {1, 60, 0, 40, 30, 0, 1, 60, 0, 1, 30},     // min above max
      {1, 60, 0, -7, -8, 0, 1, 60, 0, 1, 1},      //
      {1, 60, 0, 5, 50, 1, 1, 60, 0, 1, 2},       // level 1
      {1, 60, 0, 1, 10, 20, 1, 60, 0, 2, 20},     // level 20
      {1, 60, 0, 1, 50, 2, 1, 60, 0, 1, 50},      // level 2 changes neither
      {1, 60, 0, 1, 1, 2, 1, 60, 0, 1, 2},        //
      {1, 60, 0, 30, 40, 3, 1, 60, 0, 3, 40},     // level 3
      {1, 60, 0, 10, 12, 50, 1, 60, 0, 10, 50},   //
  };
  for (const auto& c : cases) {
    GameParamsHeader header;
    header.gameType = c.gameType;
    header.turnTime = c.turnTime;
    header.secondTime = c.secondTime;
    header.levelMin = c.levelMin;
    header.levelMax = c.levelMax;
    header.Validate(c.playerLevel);
    // All rows share the same checks, so the message must carry the inputs to tell which row
    // failed.
    const std::string at = "type " + std::to_string(c.gameType) + " turn " + std::to_string(c.turnTime) +
                           " second " + std::to_string(c.secondTime) + " levels " +
                           std::to_string(c.levelMin) + "-" + std::to_string(c.levelMax) + " player " +
                           std::to_string(c.playerLevel);
    EXPECT_EQ(header.gameType, c.wantType) << at;
    EXPECT_EQ(header.turnTime, c.wantTurn) << at;
    EXPECT_EQ(header.secondTime, c.wantSecond) << at;
    EXPECT_EQ(header.levelMin, c.wantMin) << at;
    EXPECT_EQ(header.levelMax, c.wantMax) << at;
  }
}

TEST(GameParamsHeader, ValidateCutsTitleAndText) {
  GameParamsHeader header;
  header.title = "abcdefghijklmnopqrst";
  header.text = std::u16string(40, u'x');
  // The title is cut to 15 characters, while a text of exactly 40 is left whole. The second call,
  // with 42 characters, shows the cut back to 40.
  header.Validate(0);
  EXPECT_EQ(header.title, "abcdefghijklmno");
  EXPECT_EQ(header.text, std::u16string(40, u'x'));
  header.text += u"yz";
  header.Validate(0);
  EXPECT_EQ(header.text, std::u16string(40, u'x'));
}

// A failed Read must leave the header as it was, not half filled. From length 8 on the id bytes
// are complete, so a Read that stored each field as it arrived would replace the 99. The position
// may not pass the end of the shortened data either.
TEST(GameParamsHeader, ShorterPrefixesFailAndKeepTheHeader) {
  for (size_t length = 0; length < kGameHeaderBytes.size(); ++length) {
    auto file = StreamOf(std::vector<uint8_t>(kGameHeaderBytes.begin(),
                                              kGameHeaderBytes.begin() + static_cast<ptrdiff_t>(length)));
    GameParamsHeader header;
    header.id = 99;
    header.title = "kept";
    header.turnTime = 77;
    EXPECT_FALSE(header.Read(file)) << length;
    EXPECT_EQ(header.id, 99) << length;
    EXPECT_EQ(header.title, "kept") << length;
    EXPECT_EQ(header.turnTime, 77) << length;
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
  }
}

// The reference count belongs to the object and not to its value. The original is held by one
// pointer, yet the copy must start at 0, because no pointer holds it.
TEST(GameParamsHeader, ACopyKeepsEveryFieldWithItsOwnCount) {
  auto original = MakeIntrusive<GameParamsHeader>();
  original->id = 5;
  original->title = "t";
  original->text = std::u16string(3, u'x');
  original->localFlagA = 3;
  original->localFlagB = 0;
  original->turnTime = 90;
  GameParamsHeader copy(*original);
  EXPECT_EQ(copy.RefCount(), 0);
  EXPECT_EQ(copy.id, 5);
  EXPECT_EQ(copy.title, "t");
  EXPECT_EQ(copy.text, u"xxx");
  EXPECT_EQ(copy.localFlagA, 3);
  EXPECT_EQ(copy.localFlagB, 0);
  EXPECT_EQ(copy.turnTime, 90);
  GameParamsHeader assigned;
  assigned = *original;
  EXPECT_EQ(assigned.localFlagA, 3);
  EXPECT_EQ(assigned.localFlagB, 0);
  // Comparing the written bytes covers the fields that are not checked one by one. The local flags
  // are never written, so they need the two checks above.
  EXPECT_EQ(HeaderBytesWritten(assigned), HeaderBytesWritten(*original));
}

// Zero teams, or as many teams as players, means everyone plays alone and selects the "teamcount0"
// text. Otherwise the count is put into the "%d" of the other text. GameTypeText builds its key
// from the number, and for type 3, which has no entry here, the output is the key behind a
// "$hierarchy." prefix.
TEST(GameParamsHeader, TeamCountAndGameTypeTexts) {
  ScopedTokenLocalizer texts({{u"Screen.NewGame.teamcount0", u"all against all"},
                              {u"Screen.NewGame.teamcount", u"%d teams"},
                              {u"Screen.NewGame.GameType2", u"Flags"}});
  const struct {
    int8_t teams;
    int8_t maxPlayers;
    std::u16string text;
  } cases[] = {
      {0, 10, u"all against all"}, {10, 10, u"all against all"}, {2, 10, u"2 teams"}, {5, 8, u"5 teams"}};
  for (const auto& c : cases) {
    std::u16string out = u"old";
    GameParamsHeader::TeamCountText(out, c.teams, c.maxPlayers);
    EXPECT_EQ(out, c.text) << int(c.teams) << " " << int(c.maxPlayers);
  }
  std::u16string out;
  GameParamsHeader::GameTypeText(out, 2);
  EXPECT_EQ(out, u"Flags");
  GameParamsHeader::GameTypeText(out, 3);
  EXPECT_EQ(out, u"$hierarchy.Screen.NewGame.GameType3");
}

// The remainder goes to the first teams, one player each: 10 players in 3 teams give 4, 3, 3. With
// more teams than players, each player gets a team of one. A team count of zero or less counts as
// one team, and a negative player count gives empty teams.
TEST(GameParamsHeader, SplitPlayersIntoTeams) {
  using Sizes = std::array<int8_t, 10>;
  const struct {
    int8_t count;
    int8_t teams;
    Sizes sizes;
  } cases[] = {
      {10, 3, {4, 3, 3}}, {10, 12, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {0, 3, {}},         {7, 2, {4, 3}},
      {5, 1, {5}},        {5, 0, {5}},
      {5, -2, {5}},       {-3, 2, {}},
  };
  for (const auto& c : cases) {
    Sizes sizes;
    // The array starts full of 9s, so a slot that the function fails to set to zero shows up in
    // the comparison.
    sizes.fill(9);
    SplitPlayersIntoTeams(c.count, c.teams, sizes);
    EXPECT_EQ(sizes, c.sizes) << int(c.count) << " " << int(c.teams);
  }
}

// Each percent sign is replaced by a question mark, so the length stays the same and "%d" no
// longer acts as a format specifier. Empty input must still clear the old output.
TEST(GameParamsHeader, EscapePercentSigns) {
  const struct {
    std::u16string text;
    std::u16string escaped;
  } cases[] = {{u"100%", u"100?"}, {u"no sign", u"no sign"}, {u"%%a%d", u"??a?d"}, {u"", u""}};
  for (const auto& c : cases) {
    std::u16string out = u"old";
    EscapePercentSigns(out, c.text);
    EXPECT_EQ(out, c.escaped);
  }
}

}  // namespace
}  // namespace qlx::test
