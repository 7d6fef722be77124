/*
 * Checks reading a server list from its byte form and looking servers up by index or slot. The
 * tests share one two-server body, read it whole or cut short, and expect null from lookups that
 * find nothing.
 */
#include "client/net/GameServerList.h"

#include <gtest/gtest.h>

#include "tests/support/MemoryFileOf.h"

namespace {

using namespace qlx;
using qlx::test::StreamOf;

// Two servers: "h1" port 12200 slot 1 value 0 "Local"; "h2" port -25536 (40000) slot 4 value -1 "Far".
const std::vector<uint8_t> kTwoServers = {
    0x02, 0x00,                                    // count
    0x02, 0x00, 'h', '1', 0xA8, 0x2F, 0x01, 0x00,  // host, 12200, slot 1, 0
    0x05, 0x00, 'L', 'o', 'c',  'a',  'l',         // name
    0x02, 0x00, 'h', '2', 0x40, 0x9C, 0x04, 0xFF,  // host, -25536, slot 4, -1
    0x03, 0x00, 'F', 'a', 'r',                     // name
};

TEST(GameServerList, ReadsServersWithUnsignedPorts) {
  GameServerList list;
  ASSERT_TRUE(list.Read(StreamOf(kTwoServers)));
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetAt(0)->host, "h1");
  EXPECT_EQ(list.GetAt(0)->port, 12200);
  EXPECT_EQ(list.GetAt(0)->slot, 1);
  EXPECT_EQ(list.GetAt(0)->name, "Local");
  // The bytes 0x40 0x9C are 0x9C40, low byte first: 40000 unsigned, where a signed 16-bit read
  // would give -25536. The value byte 0xFF, in contrast, is signed and reads as -1.
  EXPECT_EQ(list.GetAt(1)->port, 40000);
  EXPECT_EQ(list.GetAt(1)->value, -1);
  EXPECT_EQ(list.GetAt(1)->name, "Far");
}

TEST(GameServerList, FindsBySlotAndAnswersNullOutsideTheList) {
  GameServerList list;
  ASSERT_TRUE(list.Read(StreamOf(kTwoServers)));
  const struct {
    uint8_t slot;
    const char* host;
  } cases[] = {{1, "h1"}, {4, "h2"}, {0, nullptr}, {2, nullptr}, {255, nullptr}};
  for (const auto& row : cases) {
    // Matches the stored slot, not the position: 4 finds the server at index 1, and 2 finds
    // nothing.
    const auto found = list.FindBySlot(row.slot);
    if (row.host == nullptr) {
      EXPECT_FALSE(found) << int(row.slot);
    } else {
      ASSERT_TRUE(found) << int(row.slot);
      EXPECT_EQ(found->host, row.host);
    }
  }
  for (int32_t index : {-1, 2, 3}) EXPECT_FALSE(list.GetAt(index)) << index;
}

TEST(GameServerList, CutAndHostileBodiesFail) {
  // Each proper prefix must fail, the empty body included.
  for (size_t size = 0; size < kTwoServers.size(); ++size) {
    GameServerList list;
    const std::vector<uint8_t> cut(kTwoServers.begin(),
                                   kTwoServers.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(list.Read(StreamOf(cut))) << size;
  }
  GameServerList list;
  // A count of 65535 with a single byte after it must fail and leave the list empty.
  EXPECT_FALSE(list.Read(StreamOf(std::vector<uint8_t>{0xFF, 0xFF, 0x00})));
  EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace
