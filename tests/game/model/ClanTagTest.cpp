/*
 * Checks that clan tags are read from little-endian bytes, found by id and turned into display
 * text. Byte lists go through StreamOf into ClanTag or ClanTagBlock, and the tests compare the
 * stream position as well as the fields, so a read that takes too much or too little shows up. A
 * block whose read fails must keep the tags it had. The last test sends names containing markup
 * through the same text methods and counts the links that layout creates.
 */
#include "game/model/ClanTag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/text/TextConversion.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/RichTextSettings.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"
#include "game/model/ClanTagBlock.h"
#include "tests/engine/scene/text/LinkCountingFixture.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx::test {
namespace {

TEST(ClanTag, ReadsTheFixture) {
  // Two bytes of id, one of flags, two of name length, then the name: 2 + 1 + 2 + 3 = 8, so the
  // trailing 0xEE must stay unread.
  auto file = StreamOf({0x05, 0x00, 0x01, 0x03, 0x00, 0x41, 0x42, 0x43, 0xEE});
  ClanTag tag(file);
  EXPECT_EQ(tag.id, 5);
  EXPECT_EQ(tag.flags, 1);
  EXPECT_EQ(tag.name, "ABC");
  EXPECT_EQ(file->GetPosition(), 8);
  EXPECT_EQ(WideToUtf8(tag.GetIconMarkup()), "#{clan5}");
  EXPECT_EQ(WideToUtf8(tag.GetDisplayName()), "#{clan5} ABC");
}

const std::vector<uint8_t> kTagBlockBytes = {0x02, 0x00,                                      // count 2
                                             0x05, 0x00, 0x01, 0x03, 0x00, 0x41, 0x42, 0x43,  // 5 "ABC"
                                             0x09, 0x01, 0x00, 0x01, 0x00, 0x5A,              // 265 "Z"
                                             0xEE};

TEST(ClanTagBlock, ReadsFindsAndNames) {
  auto file = StreamOf(kTagBlockBytes);
  ClanTagBlock block(file);
  ASSERT_EQ(block.tags.size(), 2u);
  EXPECT_EQ(file->GetPosition(), 16);
  ASSERT_TRUE(block.Find(265));
  EXPECT_EQ(block.Find(265)->name, "Z");
  EXPECT_FALSE(block.Find(0));
  EXPECT_FALSE(block.Find(6));
  EXPECT_EQ(WideToUtf8(block.GetClanText(5, true)), "#{clan5} ABC");
  EXPECT_EQ(WideToUtf8(block.GetClanText(5, false)), "ABC");
  EXPECT_TRUE(block.GetClanText(6, true).empty());
  EXPECT_TRUE(block.Remove(5));
  EXPECT_FALSE(block.Remove(5));
  auto tag = MakeIntrusive<ClanTag>();
  tag->id = 5;
  tag->name = "New";
  block.Add(tag);
  EXPECT_EQ(WideToUtf8(block.GetClanText(5, false)), "New");
}

TEST(ClanTagBlock, CountsBelowOneEmptyTheBlock) {
  // The count is a signed 16-bit value, so 0xFFFF is -1. Both counts succeed and drop the two tags
  // loaded before, after taking just the two count bytes.
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{0x00, 0x00, 0xEE}, {0xFF, 0xFF, 0xEE}}) {
    ClanTagBlock block(StreamOf(kTagBlockBytes));
    ASSERT_EQ(block.tags.size(), 2u);
    auto file = StreamOf(bytes);
    EXPECT_TRUE(block.Read(file));
    EXPECT_TRUE(block.tags.empty());
    EXPECT_EQ(file->GetPosition(), 2);
  }
}

TEST(ClanTagBlock, ShorterPrefixesFailAndKeepTheBlock) {
  // The list is 17 bytes long and ends in the 0xEE sentinel, so lengths 0 to 15 cut the record
  // short; length 16 would be complete and is left out.
  for (size_t length = 0; length + 1 < kTagBlockBytes.size(); ++length) {
    SCOPED_TRACE(length);
    ClanTagBlock block;
    auto kept = MakeIntrusive<ClanTag>();
    kept->id = 77;
    block.Add(kept);
    auto file = StreamOf(std::vector<uint8_t>(kTagBlockBytes.begin(),
                                              kTagBlockBytes.begin() + static_cast<ptrdiff_t>(length)));
    EXPECT_FALSE(block.Read(file));
    ASSERT_EQ(block.tags.size(), 1u);
    EXPECT_EQ(block.tags[0]->id, 77);
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
  }
}

TEST(ClanTagBlock, HugeCountWithFewBytesFails) {
  ClanTagBlock block;
  // The count is 32767, but the bytes end inside the first tag, after its id and flags.
  auto file = StreamOf({0xFF, 0x7F, 0x05, 0x00, 0x01});
  EXPECT_FALSE(block.Read(file));
  EXPECT_TRUE(block.tags.empty());
}

TEST(ClanTagBlock, AFailedStreamReadsNothing) {
  auto file = StreamOf(kTagBlockBytes);
  file->SetReadError();
  ClanTagBlock block;
  EXPECT_FALSE(block.Read(file));
  EXPECT_EQ(file->GetPosition(), 0);
}

// Clan names laid out with the block font: no name plants a link.
using ClanNameInjection = LinkCountingFixture;

TEST_F(ClanNameInjection, NamesNeverReachTheLinkFactory) {
  EXPECT_EQ(CallsFor(u"#{:www|x}"), 1) << "the factory does see a plain link";
  for (const char* name : {"#{:www|x}", "#{:www|x", "a}#{:www|b", "#{#[x]:www|y}", "#[x]#{:www|y}"}) {
    SCOPED_TRACE(name);
    ClanTagBlock block;
    auto tag = MakeIntrusive<ClanTag>();
    tag->id = 5;
    tag->name = name;
    block.Add(tag);
    // The name is stored as given, so it is the text-building methods that must keep its markup
    // from taking effect.
    EXPECT_EQ(tag->name, name);
    for (const std::u16string& text :
         {tag->GetDisplayName(), block.GetClanText(5, true), block.GetClanText(5, false)}) {
      EXPECT_EQ(CallsFor(text), 0) << WideToUtf8(text);
      // Text placed after the name could close markup the name left open, as in "#{:www|x", so a
      // following tag and a lone brace are tried too.
      EXPECT_EQ(CallsFor(text + u"#{!}"), 0) << WideToUtf8(text);
      EXPECT_EQ(CallsFor(text + u"}"), 0) << WideToUtf8(text);
    }
  }
}

}  // namespace
}  // namespace qlx::test
