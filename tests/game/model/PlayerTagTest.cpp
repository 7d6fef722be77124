/*
 * Checks how a PlayerTag is read from bytes, filled from a Player, reset, and turned into markup
 * for a nick, a link and a hint. The first tests compare fields and stream positions on shared
 * byte records. The text tests run in the PlayerTagText fixture, whose hooks supply the viewer's
 * flags, clan and enemies; they must be set before the text is built, since the same tag reads
 * differently to different viewers. Expected markup is spelled out in full, so the order of icons,
 * colours and lines is checked too.
 */
#include "game/model/PlayerTag.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/text/TextConversion.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/RichTextSettings.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/LocationManager.h"
#include "game/model/Player.h"
#include "tests/engine/scene/text/TextFixture.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"
#include "tests/game/model/SampleLanguage.h"
#include "tests/game/model/ViewerHooks.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(PlayerTag, ReadsTheMinimalRecords) {
  const struct {
    const Bytes* record;
    bool brief;
    int32_t length;
  } cases[] = {{&kMinimalBriefTag, true, 8}, {&kMinimalFullTag, false, 13}};
  for (const auto& c : cases) {
    auto file = StreamOf(WithSentinel(*c.record));
    PlayerTag tag;
    ASSERT_TRUE(tag.Read(file, c.brief));
    EXPECT_EQ(file->GetPosition(), c.length);
    EXPECT_EQ(tag.nick, "");
    EXPECT_EQ(tag.flags, 0);
    // -1 means no place. Zero cannot serve for that, because place 0 is a real value that comes
    // with a text.
    EXPECT_EQ(tag.placeId, -1);
    EXPECT_EQ(tag.outfit, nullptr);
  }
}

TEST(PlayerTag, ReadsBriefAndFullForms) {
  auto brief = StreamOf(WithSentinel(kDuskBrief));
  // One tag takes both reads, so the second shows the full form filling in what the first left
  // alone.
  PlayerTag dusk;
  ASSERT_TRUE(dusk.Read(brief, true));
  EXPECT_EQ(brief->GetPosition(), 12);
  EXPECT_EQ(dusk.nick, "dusk");
  EXPECT_EQ(dusk.level, 12);
  EXPECT_EQ(dusk.rankStage, 2);
  EXPECT_EQ(dusk.clanId, 0);
  EXPECT_EQ(dusk.flags, 0x8000);
  EXPECT_EQ(dusk.locationState, 0) << "the brief form leaves the rest";

  auto full = StreamOf(WithSentinel(kDuskFull));
  ASSERT_TRUE(dusk.Read(full, false));
  EXPECT_EQ(full->GetPosition(), 17);
  EXPECT_EQ(dusk.away, 0);
  EXPECT_EQ(dusk.locationState, 4);
  EXPECT_EQ(dusk.country, 0);
  EXPECT_EQ(dusk.placeId, -1);
  EXPECT_EQ(dusk.placeText, u"");
}

TEST(PlayerTag, SilenceComesBeforeTheBanAndPlaceZeroCarriesAText) {
  auto file = StreamOf(WithSentinel(kCrowFull));
  PlayerTag crow;
  ASSERT_TRUE(crow.Read(file, false));
  EXPECT_EQ(file->GetPosition(), 46);
  EXPECT_EQ(crow.nick, "Crow");
  EXPECT_EQ(crow.level, 30);
  // The rank stage is signed, and the clan id of 300 on the next line would not fit in one byte.
  EXPECT_EQ(crow.rankStage, -3);
  EXPECT_EQ(crow.clanId, 300);
  EXPECT_EQ(crow.clanRole, 7);
  EXPECT_TRUE(crow.IsClanLeader());
  EXPECT_TRUE(crow.IsBanned());
  EXPECT_TRUE(crow.IsSilenced());
  EXPECT_FALSE(crow.IsModerator());
  EXPECT_EQ(crow.away, 1);
  EXPECT_EQ(crow.locationState, 1);
  EXPECT_EQ(crow.country, 5);
  // The two times differ, so reading them in the wrong order would show up here.
  EXPECT_EQ(crow.silencedTill, 1000);
  EXPECT_EQ(crow.bannedTill, 2000);
  EXPECT_EQ(crow.placeId, 0);
  EXPECT_EQ(crow.placeText, u"Ridge");
  // Reading a tag leaves the ranking values alone; they are not in the record.
  EXPECT_EQ(crow.rankingValues, (std::array<int32_t, 5>{}));
}

TEST(PlayerTag, BriefWithAnOutfitReadsItAndStops) {
  auto file = StreamOf(WithSentinel(kOutfitBriefTag));
  PlayerTag owl;
  ASSERT_TRUE(owl.Read(file, true));
  EXPECT_EQ(file->GetPosition(), 128);
  ASSERT_NE(owl.outfit, nullptr);
  // Both layer values fit 100 * (row + 1) + column: 100 at [0][0] and 312 at [2][12]. A shifted or
  // swapped index would therefore give another number.
  EXPECT_EQ(owl.outfit->layers[0][0], 100);
  EXPECT_EQ(owl.outfit->layers[2][12], 312);
  EXPECT_EQ(owl.outfit->equipment[1].weapons[0].protoId, 501);
  EXPECT_EQ(owl.outfit->time, 134417466000000000);
}

TEST(PlayerTag, ClanZeroKeepsTheOldRole) {
  PlayerTag tag;
  tag.clanRole = 5;
  ASSERT_TRUE(tag.Read(StreamOf(WithSentinel(kDuskBrief)), true));
  // A record with clan 0 brings no role, so the earlier 5 stays. A role therefore means something
  // only beside a non-zero clanId. Crow's record has clan 300 and replaces the role with 7.
  EXPECT_EQ(tag.clanRole, 5);
  ASSERT_TRUE(tag.Read(StreamOf(WithSentinel(kCrowFull)), false));
  EXPECT_EQ(tag.clanRole, 7);
}

TEST(PlayerTag, ShorterPrefixesFailAndKeepTheTag) {
  // Attached before the loops, because the count at the end covers the failures of all five
  // records.
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
  const struct {
    const Bytes* record;
    bool brief;
  } cases[] = {{&kMinimalBriefTag, true},
               {&kMinimalFullTag, false},
               {&kDuskFull, false},
               {&kCrowFull, false},
               {&kOutfitBriefTag, true}};
  for (const auto& c : cases) {
    // Lengths run from 0 to one byte short of the record, so each record fails once per byte it
    // has: 8 + 13 + 17 + 46 + 128 = 212 log lines in total.
    for (size_t length = 0; length < c.record->size(); ++length) {
      SCOPED_TRACE(testing::Message() << c.record->size() << " cut at " << length);
      PlayerTag tag;
      tag.nick = "kept";
      tag.level = 9;
      auto file = StreamOf(PrefixOf(*c.record, length));
      EXPECT_FALSE(tag.Read(file, c.brief));
      EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
      // Nothing may reach the tag before the whole record has been read; a cut in the last byte
      // must leave it as untouched as an empty stream does.
      EXPECT_EQ(tag.nick, "kept");
      EXPECT_EQ(tag.level, 9);
      EXPECT_EQ(tag.outfit, nullptr);
    }
  }
  // One line per failure, from the tag, its outfit or an equipment summary.
  EXPECT_EQ(log->CountLinesWith("truncated record"), 8u + 13u + 17u + 46u + 128u);
  EXPECT_TRUE(log->HasLine("PlayerTag::Read: truncated record"));
}

TEST(PlayerTag, AFailedStreamReadsNothing) {
  auto file = StreamOf(kDuskFull);
  // The bytes are a complete record, so only the error state can cause the failure.
  file->SetReadError();
  PlayerTag tag;
  EXPECT_FALSE(tag.Read(file, false));
  EXPECT_EQ(file->GetPosition(), 0);
  EXPECT_FALSE(tag.Read(nullptr, false));
}

TEST(PlayerTag, ResetEmptiesEverything) {
  PlayerTag tag;
  ASSERT_TRUE(tag.Read(StreamOf(kCrowFull), false));
  // Crow's record brings neither an outfit nor ranking values, so both are set by hand to give
  // Reset something to clear.
  tag.outfit = MakeIntrusive<PlayerOutfit>();
  tag.rankingValues[2] = 8;
  tag.Reset();
  EXPECT_EQ(tag.nick, "");
  EXPECT_EQ(tag.level, 0);
  EXPECT_EQ(tag.clanId, 0);
  EXPECT_EQ(tag.clanRole, 0);
  EXPECT_EQ(tag.rankStage, 0);
  EXPECT_EQ(tag.flags, 0);
  EXPECT_EQ(tag.locationState, 0);
  EXPECT_EQ(tag.silencedTill, 0);
  EXPECT_EQ(tag.bannedTill, 0);
  EXPECT_EQ(tag.placeId, -1);
  EXPECT_EQ(tag.placeText, u"");
  EXPECT_EQ(tag.outfit, nullptr);
  EXPECT_EQ(tag.rankingValues, (std::array<int32_t, 5>{}));
}

// Local now is 2026-12-14 18:30:00 (UTC 17:30:00 plus one hour).
constexpr uint64_t kUtcNow = 134417430000000000ull;
// Both constants count units of 100 ns. One hour is 3600 * 10,000,000 = 36,000,000,000 units,
// exactly the difference between them.
constexpr int64_t kLocalNow = 134417466000000000;

TEST(PlayerTag, FromAPlayerSetsBitsAgainstLocalNow) {
  auto clock = InstallFakeClock();
  clock->SetFileTime(kUtcNow, 3600);
  // An end time sets its bit only while it lies strictly after local now: now + 1 counts, now
  // itself does not. A ban time of -1 has no end and sets the bit as well. Bits 1, 2 and 4 for
  // ban, silence and desertion add up, so the last row gives 0x8007. 0x8000 is the male bit.
  const struct {
    int64_t banned;
    int64_t silenced;
    int64_t deserter;
    uint16_t flags;
  } cases[] = {
      {0, 0, 0, 0x8000},
      {-1, 0, 0, 0x8001},
      {kLocalNow + 1, 0, 0, 0x8001},
      {kLocalNow, 0, 0, 0x8000},
      {0, kLocalNow + 1, 0, 0x8002},
      {0, kLocalNow, 0, 0x8000},
      {0, 0, kLocalNow + 1, 0x8004},
      {0, 0, kLocalNow, 0x8000},
      {-1, kLocalNow + 10, kLocalNow + 10, 0x8007},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.banned << " " << c.silenced << " " << c.deserter);
    auto player = MakeIntrusive<Player>(0, "dusk", true);
    // The times are addressed by index: 0 is the ban, 1 the silence and 4 the desertion.
    player->times[0] = c.banned;
    player->times[1] = c.silenced;
    player->times[4] = c.deserter;
    const PlayerTag tag(player, 3);
    EXPECT_EQ(tag.flags, c.flags);
    // The ban and silence times are copied as they are, even when they have run out and set no
    // bit.
    EXPECT_EQ(tag.bannedTill, c.banned);
    EXPECT_EQ(tag.silencedTill, c.silenced);
  }
}

TEST(PlayerTag, FromAPlayerCopiesTheCard) {
  auto player = MakeIntrusive<Player>(0, "Crow", false);
  player->level = 300;  // the low 8 bits
  player->clanId = 12;
  player->clanRole = 3;
  player->flags = 0x0048;
  player->SetAway(1);
  player->SetCountry(44);
  player->statistics[5] = 10;
  player->statistics[6] = 10;
  const PlayerTag tag(player, 2);
  EXPECT_EQ(tag.nick, "Crow");
  // 300 is 256 + 44, so 44 is what remains in 8 bits.
  EXPECT_EQ(tag.level, 44);
  EXPECT_EQ(tag.clanId, 12);
  EXPECT_EQ(tag.clanRole, 3);
  EXPECT_EQ(tag.flags, 0x0048);
  EXPECT_EQ(tag.away, 1);
  EXPECT_EQ(tag.country, 44);
  EXPECT_EQ(tag.rankStage, 1);
  // The state comes from the second constructor argument, not from the player.
  EXPECT_EQ(tag.locationState, 2);
  EXPECT_EQ(tag.placeId, -1);

  // Without a player the tag keeps its defaults, and even the state 2 passed along is not stored.
  const PlayerTag empty(nullptr, 2);
  EXPECT_EQ(empty.nick, "");
  EXPECT_EQ(empty.locationState, 0);
  EXPECT_EQ(empty.placeId, -1);
}

// Tags laid out with the block font (8 px a glyph): a signed-in viewer, a table localiser, local now
// 2026-12-14 18:30:00 with the server 100 s ahead, and a link factory that records each link's text.
class PlayerTagText : public TextFixture {
 protected:
  // The end times of bans and silences are measured against this clock. The 1,000,000,000 units
  // are 100 s and must match hooks->offset in SetUp, or the remaining minutes in the hints would
  // come out differently.
  static constexpr int64_t kServerNow = kLocalNow + 1'000'000'000;

  void SetUp() override {
    TextFixture::SetUp();
    clock->SetFileTime(kUtcNow, 3600);
    hooks = InstallViewerHooks();
    hooks->offset = 1'000'000'000;
    // Makes clan 5 known by name. The hint tests use clan 6 as one that cannot be looked up.
    auto owls = MakeIntrusive<ClanTag>();
    owls->id = 5;
    owls->name = "Owls";
    hooks->clans->Add(owls);
    // Called by the layout for a link; it notes the link's text and returns a small node so that
    // the layout can go on.
    RichTextSettings::SetLinkFactory([this](const TextStyle& style) -> IntrusivePtr<TextObject> {
      links.push_back(style.text);
      auto node = MakeIntrusive<SceneNode>();
      node->SetVisualProperties(VisualProperties(10.0f, 4.0f, -1.0f, -1.0f));
      return MakeIntrusive<TextObject>(node, style.text, true, Vector2f());
    });
  }
  void TearDown() override {
    // The factory holds a pointer to this fixture but is kept in a static setting. Left in place,
    // it would write to a destroyed object when a later test lays out a link.
    RichTextSettings::SetLinkFactory(nullptr);
    TextFixture::TearDown();
  }

  // The texts of the links that laying out the text asked for.
  std::vector<std::u16string> LinksOf(const std::u16string& text) {
    // Cleared first, so the result holds the links of this text alone. The parent only gives the
    // layout a node to fill.
    links.clear();
    auto parent = MakeIntrusive<SceneNode>();
    BuildRichText(text, parent, 0, 0xFFFFFFFFu, 0, 0xFF000000u);
    return links;
  }

  // "dusk", level 12, male, in the location.
  static PlayerTag Dusk() {
    PlayerTag tag;
    tag.nick = "dusk";
    tag.level = 12;
    tag.flags = 0x8000;
    return tag;
  }

  static std::string Nick(const PlayerTag& tag, int32_t colourMode, int32_t iconMode, float maxWidth = 0.0f,
                          int32_t fontSlot = 0) {
    // Starts with old text, so a builder that appended instead of replacing would fail the
    // comparison.
    std::u16string out = u"old";
    tag.BuildNickMarkup(out, fontSlot, maxWidth, colourMode, iconMode);
    return WideToUtf8(out);
  }

  std::shared_ptr<ViewerHooks> hooks;
  std::vector<std::u16string> links;
};

TEST_F(PlayerTagText, NickMarkupByIconMode) {
  // Rank, clan, role and away are all set, so each row shows which of them its icon mode picks.
  PlayerTag tag = Dusk();
  tag.rankStage = 3;
  tag.clanId = 5;
  tag.clanRole = 3;
  tag.away = 1;
  // Mode -1 drops even the away icon, while 6, which has no icon of its own, keeps it. Mode 3
  // shows the role's icon in place of the clan's and puts no space before the nick.
  const struct {
    int32_t iconMode;
    const char* markup;
  } cases[] = {
      {-1, "#{clan5} dusk [12]"},
      {0, "#{~-1}#{r-normal}#{<-18}#{r3}#{~}#{<-18}#{afk}#{clan5} dusk [12]"},
      {1, "#{friend16}#{<-18}#{afk}#{clan5} dusk [12]"},
      {2, "#{ignore16}#{<-18}#{afk}#{clan5} dusk [12]"},
      {3, "#{~-1}#{r-normal}#{<-18}#{r3}#{clandiplomat16}#{~}#{<-18}#{afk}dusk [12]"},
      {4, "#{bp_defence16}#{<-18}#{afk}#{clan5} dusk [12]"},
      {5, "#{bp_attack16}#{<-18}#{afk}#{clan5} dusk [12]"},
      {6, "#{<-18}#{afk}#{clan5} dusk [12]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Nick(tag, 0, c.iconMode), c.markup) << c.iconMode;
}

TEST_F(PlayerTagText, NickMarkupByColourMode) {
  // Colour mode 0 adds no colour and mode 1 touches only the level. Modes 2 to 4 also colour the
  // nick and differ in when they dim it: mode 2 outside the location, mode 3 when offline, mode 4
  // not at all. Outside the location the level gets no colour of its own, so the nick's colour
  // runs on without a closing #{!}.
  const struct {
    uint16_t flags;
    int32_t state;
    int32_t colourMode;
    const char* markup;
  } cases[] = {
      // In the location: the level is white from colour mode 1 on.
      {0x8000, 0, 0, "dusk [12]"},
      {0x8000, 0, 1, "dusk#{!0xFFFFFFFF} [12]#{!}"},
      {0x8000, 0, 2, "#{!0xFFD9D9FB}dusk#{!0xFFFFFFFF} [12]#{!}"},
      {0x8000, 0, 3, "#{!0xFFD9D9FB}dusk#{!0xFFFFFFFF} [12]#{!}"},
      {0x8000, 0, 4, "#{!0xFFD9D9FB}dusk#{!0xFFFFFFFF} [12]#{!}"},
      // In combat: mode 2 dims, mode 3 does not.
      {0x8000, 1, 1, "dusk [12]"},
      {0x8000, 1, 2, "#{!0xFF9393AA}dusk [12]"},
      {0x8000, 1, 3, "#{!0xFFD9D9FB}dusk [12]"},
      // Offline: modes 2 and 3 dim, 4 does not.
      {0x8000, 4, 0, "dusk [12]"},
      {0x8000, 4, 2, "#{!0xFF9393AA}dusk [12]"},
      {0x8000, 4, 3, "#{!0xFF9393AA}dusk [12]"},
      {0x8000, 4, 4, "#{!0xFFD9D9FB}dusk [12]"},
      // Female.
      {0x0000, 4, 2, "#{!0xFFB0889F}dusk [12]"},
      {0x0000, 4, 4, "#{!0xFFFBC3E3}dusk [12]"},
      {0x0000, 0, 3, "#{!0xFFFBC3E3}dusk#{!0xFFFFFFFF} [12]#{!}"},
      // States outside 0..4 count as neither in the location nor offline.
      {0x8000, 5, 2, "#{!0xFF9393AA}dusk [12]"},
      {0x8000, 5, 3, "#{!0xFFD9D9FB}dusk [12]"},
      {0x8000, 255, 2, "#{!0xFF9393AA}dusk [12]"},
  };
  for (const auto& c : cases) {
    PlayerTag tag = Dusk();
    tag.flags = c.flags;
    tag.locationState = c.state;
    // Icon mode -1 keeps icons out, so the rows show nothing but colours.
    EXPECT_EQ(Nick(tag, c.colourMode, -1), c.markup) << c.flags << " " << c.state << " " << c.colourMode;
  }
}

TEST_F(PlayerTagText, NickMarkupForTheViewer) {
  // Bit 0x0400 makes a tag invisible, and its purple shows only to a moderator who ranks no lower
  // than the tag: a 0x40 viewer does not see it on a 0x80 moderator, a 0x80 viewer does. A ban
  // adds the warning icon even in colour mode 0, but its orange needs a colour mode above 0.
  // Orange also wins over purple when a silenced tag is invisible.
  const struct {
    const char* name;
    uint16_t flags;
    uint32_t viewerFlags;
    int32_t colourMode;
    const char* markup;
  } cases[] = {
      {"moderator", 0x8008, 0, 0, "*dusk [12]"},
      {"moderator coloured", 0x8008, 0, 4, "#{!0xFFD9D9FB}*dusk#{!0xFFFFFFFF} [12]#{!}"},
      {"invisible, seen by a moderator", 0x8400, 0x08, 0, "#{!0xFFB464FF}dusk [12]"},
      {"invisible, not seen", 0x8400, 0, 0, "dusk [12]"},
      {"invisible moderator 3, viewer 2", 0x8480, 0x40, 0, "*dusk [12]"},
      {"invisible moderator 3, viewer 3", 0x8480, 0x80, 0, "*#{!0xFFB464FF}dusk [12]"},
      {"banned", 0x8001, 0, 0, "#{warning16}dusk [12]"},
      {"banned coloured", 0x8001, 0, 1, "#{warning16}#{!0xFFFF5500}dusk#{!0xFFFFFFFF} [12]#{!}"},
      {"silenced", 0x8002, 0, 4, "#{!0xFFD9D9FB}#{!0xFFFF5500}dusk#{!0xFFFFFFFF} [12]#{!}"},
      {"silenced beats invisible", 0x8402, 0x80, 1, "#{!0xFFFF5500}dusk#{!0xFFFFFFFF} [12]#{!}"},
  };
  for (const auto& c : cases) {
    hooks->flags = c.viewerFlags;
    PlayerTag tag = Dusk();
    tag.flags = c.flags;
    EXPECT_EQ(Nick(tag, c.colourMode, -1), c.markup) << c.name;
  }
}

TEST_F(PlayerTagText, EnemyClanMark) {
  // The enemy mark needs a viewer from another clan, clan 9 among the enemies, and an icon mode
  // other than friend. In the fourth row the viewer belongs to clan 9 too, so no mark appears
  // although 9 is listed.
  const struct {
    int16_t viewerClan;
    bool enemy;
    int32_t iconMode;
    const char* markup;
  } cases[] = {
      {5, true, 0, "#{~-1}#{r0}#{~}#{<-18}#{~-1}#{r-enemy}#{~}#{clan9} dusk [12]"},
      {5, true, 2, "#{ignore16}#{<-18}#{~-1}#{r-enemy}#{~}#{clan9} dusk [12]"},
      {5, true, 1, "#{friend16}#{clan9} dusk [12]"},
      {9, true, 0, "#{~-1}#{r0}#{~}#{clan9} dusk [12]"},
      {5, false, 0, "#{~-1}#{r0}#{~}#{clan9} dusk [12]"},
  };
  for (const auto& c : cases) {
    hooks->clanId = c.viewerClan;
    // The hooks outlive a row. Without clearing, the 9 inserted earlier would still count in the
    // last row, which expects no enemy.
    hooks->enemies.clear();
    if (c.enemy) hooks->enemies.insert(9);
    PlayerTag tag = Dusk();
    tag.clanId = 9;
    EXPECT_EQ(Nick(tag, 0, c.iconMode), c.markup) << c.viewerClan << " " << c.enemy << " " << c.iconMode;
  }
}

TEST_F(PlayerTagText, RolesOutsideTheTableShowNoRoleIcon) {
  // 8 follows the leader's role 7, and 127 is the largest int8_t. Roles are signed, so -1 needs a
  // lower bound check as well. The rank icon stays; only the role's icon drops out.
  for (int8_t role : {int8_t{8}, int8_t{-1}, int8_t{127}}) {
    PlayerTag tag = Dusk();
    tag.rankStage = 3;
    tag.clanId = 5;
    tag.clanRole = role;
    EXPECT_EQ(Nick(tag, 0, 3), "#{~-1}#{r-normal}#{<-18}#{r3}#{~}dusk [12]") << int32_t{role};
  }
}

TEST_F(PlayerTagText, LongNicksAreShortenedToFit) {
  // " [12]" is 40 px wide; a female without clan or flags: avail = maxWidth - 56, and the nick is cut
  // until its width minus 15 fits.
  const struct {
    // A glyph is 8 px wide. At maxWidth 100 avail is 44: eight letters give 64 - 15 = 49, too
    // wide, and seven give 56 - 15 = 41, so abcdefg stays. The dots are added after the cut and
    // are not measured, which is why the result may be wider than avail.
    float maxWidth;
    int32_t fontSlot;
    const char* nick;
  } cases[] = {
      {0.0f, 0, "abcdefghijklmnop"},      // avail -56: never shortened
      {76.0f, 0, "abcdefghijklmnop"},     // avail 20: never shortened
      {77.0f, 0, "abcd..."},              // avail 21: 32 - 15 fits, 40 - 15 does not
      {100.0f, 0, "abcdefg..."},          // avail 44
      {127.0f, 0, "abcdefghij..."},       // avail 71
      {168.0f, 0, "abcdefghijklmno..."},  // avail 112: one character too many
      {169.0f, 0, "abcdefghijklmnop"},    // avail 113: 128 - 15 fits
      {77.0f, 7, "abcdefghijklmnop"},     // a slot without a font measures 0
  };
  for (const auto& c : cases) {
    PlayerTag tag = Dusk();
    tag.nick = "abcdefghijklmnop";
    // Clears the male bit as well, since flags would take another 16 px from the width.
    tag.flags = 0;
    EXPECT_EQ(Nick(tag, 0, -1, c.maxWidth, c.fontSlot), std::string(c.nick) + " [12]") << c.maxWidth;
  }
  PlayerTag empty = Dusk();
  empty.nick = "";
  EXPECT_EQ(Nick(empty, 0, -1, 77.0f), " [12]");
  // 116 - 56 - 16 leaves 44, the same room as the 100 px row above, so the cut falls at the same
  // letter.
  PlayerTag male = Dusk();
  male.nick = "abcdefghijklmnop";
  EXPECT_EQ(Nick(male, 0, -1, 116.0f), "abcdefg... [12]") << "flags take 16 px more";
}

TEST_F(PlayerTagText, NickLink) {
  // One string passes through all three calls, so each must replace its contents.
  PlayerTag tag = Dusk();
  std::u16string out;
  tag.BuildNickLink(out, true);
  EXPECT_EQ(out, u"#{:nick|dusk|12}");
  tag.BuildNickLink(out, false);
  EXPECT_EQ(out, u"#{:nick|dusk}");
  // Level 0 is left out of the link even when the level is asked for.
  tag.level = 0;
  tag.BuildNickLink(out, true);
  EXPECT_EQ(out, u"#{:nick|dusk}");
}

// The lines added after the rank and the clan begin with their own line break, so a line that does
// not apply leaves no gap. The text for playerhint takes the nick, the level and the rank line, in
// that order; its placeholders must keep to it.
const std::map<std::u16string, std::u16string> kHintTexts = {
    {u"playerhint", u"%s [%d]\n%s"},
    {u"rank.stage3", u"Veteran"},
    {u"rank.stage0", u"Recruit"},
    {u"clan.clanstatus3", u"diplomat"},
    {u"playerhintmoderator1", u"\nModerator 1"},
    {u"playerhintmoderator2", u"\nModerator 2"},
    {u"playerhintmoderator3", u"\nModerator 3"},
    {u"playerhintinvisible", u"\nInvisible"},
    {u"playerlocationstatus.combat", u"\nIn combat"},
    {u"playerlocationstatus.shop", u"\nIn a shop"},
    {u"playerlocationstatus.trade", u"\nTrading"},
    {u"playerlocationstatus.offline", u"\nOffline"},
    {u"playerlocationstatus.afk", u"\nAway"},
    {u"playerlocationstatus.tilltime", u"\nSince %s"},
    {u"playerlocationstatus.combatname", u"\nCombat: %s"},
    {u"playerlocationstatus.areaname", u"\nArea: %s"},
    {u"playerlocationstatus.silencedfor", u"\nSilenced for %d min"},
    {u"playerlocationstatus.bannedforever", u"\nBanned forever"},
    {u"playerlocationstatus.bannedfor", u"\nBanned for %d h %d min"},
};

TEST_F(PlayerTagText, Hints) {
  const ScopedTokenLocalizer localizer(kHintTexts);
  // The "Since" line takes its time from the outfit, so the time is all these outfits need.
  auto outfitAt = [](int64_t time) {
    auto outfit = MakeIntrusive<PlayerOutfit>();
    outfit->time = time;
    return outfit;
  };
  const struct {
    const char* name;
    std::function<void(PlayerTag&, ViewerHooks&)> setUp;
    const char* hint;
  } cases[] = {
      {"plain", [](PlayerTag&, ViewerHooks&) {}, "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran"},
      {"known clan, role 3",
       [](PlayerTag& t, ViewerHooks&) {
         t.clanId = 5;
         t.clanRole = 3;
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran\n#[*0]#{!0xFF33FFFF}#{clan5} Owls#{!} "
       "(diplomat)"},
      {"unknown clan, role 3",
       [](PlayerTag& t, ViewerHooks&) {
         t.clanId = 6;
         t.clanRole = 3;
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran#{!} (diplomat)"},
      {"role 8 adds no status",
       [](PlayerTag& t, ViewerHooks&) {
         t.clanId = 6;
         t.clanRole = 8;
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran"},
      {"a 0x80 viewer sees the country",
       [](PlayerTag& t, ViewerHooks& v) {
         // The country code is shown to a 0x80 viewer only; the next row repeats country 5 with
         // 0x40 and gets none.
         v.flags = 0x80;
         t.country = 5;
         t.flags = 0x0000;
       },
       "#{g-female} dusk #{!0xFF00FF00}AI#{!} [12]\n#{r-normal}#{<-18}#{r3} Veteran"},
      {"a 0x40 viewer does not",
       [](PlayerTag& t, ViewerHooks& v) {
         v.flags = 0x40;
         t.country = 5;
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran"},
      {"countries 249 and 255 have no code",
       [](PlayerTag& t, ViewerHooks& v) {
         v.flags = 0x80;
         t.country = 249;
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran"},
      {"country 255",
       [](PlayerTag& t, ViewerHooks& v) {
         v.flags = 0x80;
         t.country = 255;
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran"},
      {"role -1",
       [](PlayerTag& t, ViewerHooks&) {
         t.clanId = 6;
         t.clanRole = -1;
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran"},
      {"state 5",
       [](PlayerTag& t, ViewerHooks&) {
         // State 5 has no status line, yet the place text still appears: outside the offline
         // state, the place lines do not depend on the tag being in combat.
         t.locationState = 5;
         t.placeId = 0;
         t.placeText = u"Ridge";
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran\nCombat: Ridge"},
      {"offline with an outfit, the same clan",
       [&](PlayerTag& t, ViewerHooks& v) {
         // "Since" is shown to viewers of the same clan. The rows below show that two players
         // without a clan also count as such, that another clan does not, and that a 0x80 viewer
         // sees it regardless.
         v.clanId = 5;
         t.clanId = 5;
         t.locationState = 4;
         t.outfit = outfitAt(134417466000000000);
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran\n#[*0]#{!0xFF33FFFF}#{clan5} Owls\nOffline"
       "\nSince 14/12/2026 18:30:00"},
      {"offline with an outfit at midnight, both without a clan",
       [&](PlayerTag& t, ViewerHooks&) {
         t.locationState = 4;
         // This is 666,000,000,000 units, or 18 h 30 min, before kLocalNow and thus midnight, for
         // which the clock part is left out.
         t.outfit = outfitAt(134416800000000000);
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran\nOffline\nSince 14/12/2026"},
      {"offline with an outfit, another clan",
       [&](PlayerTag& t, ViewerHooks& v) {
         v.clanId = 7;
         t.clanId = 5;
         t.locationState = 4;
         t.outfit = outfitAt(134417466000000000);
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran\n#[*0]#{!0xFF33FFFF}#{clan5} Owls\nOffline"},
      {"offline with an outfit, another clan, a 0x80 viewer",
       [&](PlayerTag& t, ViewerHooks& v) {
         v.clanId = 7;
         v.flags = 0x80;
         t.locationState = 4;
         t.outfit = outfitAt(134417466000000000);
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran\nOffline\nSince 14/12/2026 18:30:00"},
      {"in combat",
       [](PlayerTag& t, ViewerHooks&) {
         t.locationState = 1;
         t.placeId = 0;
         t.placeText = u"Ridge";
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran\nIn combat\nCombat: Ridge"},
      {"invisible in combat, not seen",
       [](PlayerTag& t, ViewerHooks&) {
         // An invisible tag still shows its status to a viewer who may not see it, but not its
         // place. The next row gives the viewer 0x80, and the place comes back along with the
         // "Invisible" line.
         t.flags = 0x8400;
         t.locationState = 1;
         t.placeId = 0;
         t.placeText = u"Ridge";
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran\nIn combat"},
      {"invisible in combat, seen",
       [](PlayerTag& t, ViewerHooks& v) {
         v.flags = 0x80;
         t.flags = 0x8400;
         t.locationState = 1;
         t.placeId = 0;
         t.placeText = u"Ridge";
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran\nInvisible\nIn combat\nCombat: Ridge"},
      {"offline keeps its place to itself",
       [](PlayerTag& t, ViewerHooks&) {
         // The place is stored but withheld while the tag is offline.
         t.locationState = 4;
         t.placeId = 0;
         t.placeText = u"Ridge";
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran\nOffline"},
      {"away in the location", [](PlayerTag& t, ViewerHooks&) { t.away = 1; },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran\nAway"},
      {"states 5 and 255 add no line",
       [](PlayerTag& t, ViewerHooks&) {
         // The away flag is set too and still adds nothing: state 0 above shows it, state 255 does
         // not.
         t.locationState = 255;
         t.away = 1;
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran"},
      {"moderators 1 and 2", [](PlayerTag& t, ViewerHooks&) { t.flags = 0x8048; },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran\nModerator 2"},
      {"silence ending in 3 s",
       [](PlayerTag& t, ViewerHooks&) {
         t.flags = 0x8002;
         // 30,000,000 units are 3 s. So little time left gives no line at all, not one with 0 min.
         t.silencedTill = kServerNow + 30'000'000;
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran"},
      {"silence ending in 10 min",
       [](PlayerTag& t, ViewerHooks&) {
         t.flags = 0x8002;
         // 6,000,000,000 units are 600 s, the 10 min of the hint. Measured from local instead of
         // server time it would be 700 s.
         t.silencedTill = kServerNow + 6'000'000'000;
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran\nSilenced for 10 min"},
      {"banned forever",
       [](PlayerTag& t, ViewerHooks&) {
         t.flags = 0x8001;
         t.bannedTill = -1;
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran\nBanned forever"},
      {"banned for 2 h 5 min",
       [](PlayerTag& t, ViewerHooks&) {
         t.flags = 0x8001;
         // 75,000,000,000 units are 7500 s, which split into 2 h and 5 min.
         t.bannedTill = kServerNow + 75'000'000'000;
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran\nBanned for 2 h 5 min"},
      {"a ban that has ended",
       [](PlayerTag& t, ViewerHooks&) {
         t.flags = 0x8001;
         // The ban bit is still set, but the end lies one unit in the past, so the hint goes by
         // the time and stays silent.
         t.bannedTill = kServerNow - 1;
       },
       "#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows change the shared hooks, so viewer flags and clan go back to zero before each one.
    hooks->flags = 0;
    hooks->clanId = 0;
    PlayerTag tag = Dusk();
    tag.rankStage = 3;
    // Runs after the defaults, so a row states only what differs from a plain dusk with rank stage
    // 3.
    c.setUp(tag, *hooks);
    std::u16string hint;
    tag.BuildHint(hint);
    EXPECT_EQ(WideToUtf8(hint), c.hint);
  }
}

TEST_F(PlayerTagText, HintNamesTheAreaBeforeTheCombat) {
  std::map<std::u16string, std::u16string> texts = kHintTexts;
  // Only area 1 gets a text. Area 2 has none, so the hint shows its key with the $hierarchy.
  // prefix instead.
  texts[u"Screen.Map.area1"] = u"Training Grounds";
  const ScopedTokenLocalizer localizer(texts);
  LocationManager::ResetForTest("data/preset/locations.xml");
  // The two place lines are independent: an area the file lacks loses its own line but not the
  // combat line, and place text shows in state 0 too. Being offline suppresses both.
  const struct {
    int16_t placeId;
    int32_t locationState;
    const char16_t* placeText;
    const char* lines;
  } cases[] = {
      {1, 0, u"", "\nArea: Training Grounds"},
      {1, 1, u"Ridge", "\nIn combat\nArea: Training Grounds\nCombat: Ridge"},
      {2, 0, u"Ridge", "\nArea: $hierarchy.Screen.Map.area2\nCombat: Ridge"},
      {4, 0, u"Ridge", "\nCombat: Ridge"},  // an area the locations file lacks
      {1, 4, u"Ridge", "\nOffline"},
  };
  for (const auto& c : cases) {
    PlayerTag tag = Dusk();
    tag.rankStage = 3;
    tag.placeId = c.placeId;
    tag.locationState = c.locationState;
    tag.placeText = c.placeText;
    std::u16string hint;
    tag.BuildHint(hint);
    EXPECT_EQ(WideToUtf8(hint), std::string("#{g-male} dusk [12]\n#{r-normal}#{<-18}#{r3} Veteran") + c.lines)
        << c.placeId << " " << c.locationState;
  }
}

TEST_F(PlayerTagText, OutsideTextNeverBecomesMarkup) {
  const ScopedTokenLocalizer localizer(kHintTexts);
  // With 0x80 the viewer sees the invisible tag's place, so the hostile place text really reaches
  // the hint.
  hooks->flags = 0x80;
  hooks->clanId = 5;
  // A complete #{...} token disappears whole, nested ones included, while an unfinished one loses
  // only its markup characters: #{:www|x becomes :wwwx. Stray | and } go as well, so a|b}c turns
  // into abc and cannot split or end the link it is put into.
  const struct {
    const char* text;
    const char16_t* cleanedNick;
  } cases[] = {
      {"#{:www|x}", u""},     {"#{:www|x", u":wwwx"}, {"}#{:www|evil}", u""},
      {"#{#[x]:www|y}", u""}, {"a|b}c", u"abc"},      {"dusk", u"dusk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto clan = MakeIntrusive<ClanTag>();
    clan->id = 8;
    clan->name = c.text;
    // Takes out the clan 8 of the previous row, so that its name does not linger.
    hooks->clans->Remove(8);
    hooks->clans->Add(clan);
    PlayerTag tag = Dusk();
    tag.nick = c.text;
    tag.clanId = 8;
    tag.clanRole = 1;
    tag.locationState = 1;
    tag.placeId = 0;
    tag.placeText = Utf8ToWide(c.text);
    // Male, invisible, banned and silenced at once, to send the text through several branches
    // together.
    tag.flags = 0x8403;
    tag.silencedTill = kServerNow + 6'000'000'000;
    tag.bannedTill = -1;
    // Eight icon modes, five colour modes and two widths give 80 markups for each text.
    for (int32_t iconMode = -1; iconMode <= 6; ++iconMode) {
      for (int32_t colourMode = 0; colourMode <= 4; ++colourMode) {
        for (float width : {0.0f, 90.0f}) {
          std::u16string markup;
          tag.BuildNickMarkup(markup, 0, width, colourMode, iconMode);
          // The markup goes through the real layout instead of a string search, so what counts is
          // whether a link would actually come into being.
          EXPECT_TRUE(LinksOf(markup).empty()) << WideToUtf8(markup);
        }
      }
    }
    std::u16string hint;
    tag.BuildHint(hint);
    EXPECT_TRUE(LinksOf(hint).empty()) << WideToUtf8(hint);
    for (bool withLevel : {false, true}) {
      std::u16string link;
      tag.BuildNickLink(link, withLevel);
      const std::u16string level = withLevel ? u"|12" : u"";
      // The nick link itself must be the only link, with the cleaned nick in it.
      EXPECT_EQ(LinksOf(link),
                (std::vector<std::u16string>{u":nick|" + std::u16string(c.cleanedNick) + level}))
          << WideToUtf8(link);
    }
    // Cleaning happens while the text is built; the tag keeps the nick it was given.
    EXPECT_EQ(tag.nick, c.text) << "the stored nick stays raw";
  }
}

TEST_F(PlayerTagText, HintInTheSampleLanguage) {
  // These texts have their own layout and colours: the level stands on a separate line, and the
  // penalties are wrapped in colour markup. Markup from the language must survive, unlike markup
  // that arrives in names.
  UseSampleLanguage();
  PlayerTag tag = Dusk();
  tag.rankStage = 3;
  tag.clanId = 5;
  tag.clanRole = 7;
  // Silence and ban are both set, and the silence is listed first.
  tag.flags = 0x8003;
  tag.locationState = 4;
  tag.silencedTill = kServerNow + 6'000'000'000;
  tag.bannedTill = -1;
  std::u16string hint;
  tag.BuildHint(hint);
  EXPECT_EQ(
      WideToUtf8(hint),
      "#{g-male} dusk\nLevel 12\n#{r-normal}#{<-18}#{r3} Sergeant\n#[*0]#{!0xFF33FFFF}#{clan5} Owls#{!} "
      "(leader)\nOffline\n#{!0xFFFF5500}Silenced for 10 min#{!}\n#{!0xFFE04000}Banned forever#{!}");
}

}  // namespace
}  // namespace qlx::test
