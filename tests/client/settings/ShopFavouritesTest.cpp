/*
 * Tests the list of favourite ids with their time stamps: adding, reading from XML, writing back
 * and expiry after seven days. A fake clock set to kNow stands behind each test, so ages are exact
 * to the tick. Reading drops old entries at once, while entries that age in memory stay in
 * GetEntries and are only filtered out of RecentIds and WriteXml.
 */
#include "client/settings/ShopFavourites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/xml/XMLElement.h"
#include "tests/support/FakeClock.h"
#include "tests/support/XmlText.h"

namespace {

using qlx::IntrusivePtr;
using qlx::XMLElement;

// 2026-12-14 12:00:00 as a file time.
constexpr uint64_t kNow = 134417232000000000;
// Exactly seven days, six days and 23 hours, and seven days less one tick before kNow.
constexpr int64_t kSevenDaysAgo = 134411184000000000;
// A file time counts 100-nanosecond ticks, so seven days are 6,048,000,000,000 ticks and one hour
// is 36,000,000,000, which is the distance of this stamp from kSevenDaysAgo.
constexpr int64_t kSixDays23HoursAgo = 134411220000000000;
constexpr int64_t kJustInside = 134411184000000001;

// Local time fixed at kNow (offset 0).
class ShopFavourites : public testing::Test {
 protected:
  void SetUp() override { clock_->SetFileTime(kNow, 0); }

  // The favourites read from a "shopfavourite" element of the text.
  static qlx::ShopFavourites ReadBlock(const std::string& block) {
    // The qualified name is needed because the fixture is also called ShopFavourites and hides the
    // tested class here.
    qlx::ShopFavourites favourites;
    // The named pointer keeps the parsed root alive while ReadXml walks the raw pointer.
    const IntrusivePtr<XMLElement> element = qlx::test::RootOfText(block);
    favourites.ReadXml(element.get());
    return favourites;
  }

  // Installed while the fixture is constructed, so it is in place when SetUp sets the time.
  std::shared_ptr<FakeClock> clock_ = qlx::test::InstallFakeClock();
};

// An entry is recent while its age is strictly under seven days: one tick less passes, exactly
// seven days does not. A stamp of 0 is far too old, and a future stamp has a negative age and
// passes.
TEST_F(ShopFavourites, TheSevenDayEdge) {
  const struct {
    int64_t stamp;
    bool recent;
  } cases[] = {
      {kSixDays23HoursAgo, true},
      {kJustInside, true},
      {kSevenDaysAgo, false},
      {0, false},
      {static_cast<int64_t>(kNow) + 10, true},  // a stamp in the future stays
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.stamp);
    const std::string block =
        "<shopfavourite><proto id=\"7\" date=\"" + std::to_string(test.stamp) + "\" /></shopfavourite>";
    const qlx::ShopFavourites read = ReadBlock(block);
    // An expired entry is already gone after reading, not merely hidden from RecentIds.
    EXPECT_EQ(read.GetEntries().size(), test.recent ? 1u : 0u);
    EXPECT_EQ(read.RecentIds(), test.recent ? std::vector<uint16_t>{7} : std::vector<uint16_t>{});
    const std::string line = "      <proto id=\"7\" date=\"" + std::to_string(test.stamp) + "\" />\n";
    // With nothing recent the block is still written, as an opening and a closing tag.
    EXPECT_EQ(read.WriteXml(), test.recent ? "    <shopfavourite>\n" + line + "    </shopfavourite>\n"
                                           : "    <shopfavourite>\n    </shopfavourite>\n");
  }
}

TEST_F(ShopFavourites, AnEntryExpiresInMemoryWithoutBeingWritten) {
  qlx::ShopFavourites favourites;
  favourites.Add(20001);
  clock_->Advance(604'800'000 - 1);  // one millisecond short of seven days
  EXPECT_EQ(favourites.RecentIds(), std::vector<uint16_t>{20001});
  // The age is now exactly 604,800,000 ms, the first value that no longer counts as recent.
  clock_->Advance(1);
  EXPECT_EQ(favourites.RecentIds(), std::vector<uint16_t>{});
  EXPECT_EQ(favourites.WriteXml(), "    <shopfavourite>\n    </shopfavourite>\n");
  // The entry is still held with its old stamp; expiry filters the results without erasing
  // anything.
  EXPECT_EQ(favourites.GetEntries(), (std::map<uint16_t, int64_t>{{20001, 134417232000000000}}));
}

TEST_F(ShopFavourites, AddStampsLocalNowAndIgnoresZero) {
  // The offset is in seconds: 3600 s add 36,000,000,000 ticks, so both first stamps become
  // 134417268000000000.
  clock_->SetFileTime(kNow, 3600);  // local time one hour ahead of UTC
  qlx::ShopFavourites favourites;
  favourites.Add(0);
  EXPECT_TRUE(favourites.GetEntries().empty());
  favourites.Add(50001);
  favourites.Add(20001);
  // 5000 ms are 50,000,000 ticks, which gives 50001 its later stamp of 134417268050000000 and
  // leaves 20001 alone.
  clock_->Advance(5000);
  favourites.Add(50001);  // renews only its stamp
  EXPECT_EQ(favourites.GetEntries(),
            (std::map<uint16_t, int64_t>{{20001, 134417268000000000}, {50001, 134417268050000000}}));
}

// The input is out of order, and 59001 is exactly seven days old, so it is missing from the
// output. The other stamps are written back unchanged.
TEST_F(ShopFavourites, WritesTheBlockInAscendingIds) {
  const qlx::ShopFavourites read = ReadBlock(
      "<shopfavourite>"
      "<proto id=\"50001\" date=\"134417000000000000\"/>"
      "<proto id=\"59001\" date=\"134411184000000000\"/>"
      "<proto id=\"20001\" date=\"134417232000000000\"/>"
      "</shopfavourite>");
  EXPECT_EQ(read.WriteXml(),
            "    <shopfavourite>\n"
            "      <proto id=\"20001\" date=\"134417232000000000\" />\n"
            "      <proto id=\"50001\" date=\"134417000000000000\" />\n"
            "    </shopfavourite>\n");
  EXPECT_EQ(read.RecentIds(), (std::vector<uint16_t>{20001, 50001}));
}

// Tag names must match "proto" exactly, including case. A date that reads 0 makes its entry too
// old, so ids 1 and 2 are dropped, as are a zero and a missing id. 65542 is 65536 + 6 and is kept
// as 6.
TEST_F(ShopFavourites, ReadingKeepsOnlyWellFormedRecentProtos) {
  const qlx::ShopFavourites read = ReadBlock(
      "<shopfavourite>"
      "<proto id=\"1\" date=\"13441723200000000x\"/>"   // a letter: the date reads 0
      "<proto id=\"2\" date=\" 134417232000000000\"/>"  // a blank: the date reads 0
      "<proto id=\"3\" date=\"134417232000000000\"/>"
      "<Proto id=\"4\" date=\"134417232000000000\"/>"
      "<protos id=\"5\" date=\"134417232000000000\"/>"
      "<proto id=\"65542\" date=\"134417232000000000\"/>"  // the low 16 bits: 6
      "<proto id=\"0\" date=\"134417232000000000\"/>"
      "<proto date=\"134417232000000000\"/>"
      "</shopfavourite>");
  EXPECT_EQ(read.GetEntries(),
            (std::map<uint16_t, int64_t>{{3, 134417232000000000}, {6, 134417232000000000}}));
}

TEST_F(ShopFavourites, NoElementKeepsTheEntriesAnElementReplacesThem) {
  qlx::ShopFavourites favourites;
  favourites.Add(20001);
  favourites.ReadXml(nullptr);
  EXPECT_EQ(favourites.RecentIds(), std::vector<uint16_t>{20001});
  const IntrusivePtr<XMLElement> element = qlx::test::RootOfText(
      "<shopfavourite><proto id=\"49000\" date=\"134417232000000000\"/></shopfavourite>");
  // Reading an element starts from an empty list, so 20001 does not survive next to 49000; an
  // element without children therefore clears everything.
  favourites.ReadXml(element.get());
  EXPECT_EQ(favourites.RecentIds(), std::vector<uint16_t>{49000});
  const IntrusivePtr<XMLElement> empty = qlx::test::RootOfText("<shopfavourite/>");
  favourites.ReadXml(empty.get());
  EXPECT_TRUE(favourites.GetEntries().empty());
}

}  // namespace
