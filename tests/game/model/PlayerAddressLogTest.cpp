/*
 * Checks that an address log is read from a fixed block of three 12-byte entries, each a 4-byte
 * address followed by an 8-byte little-endian time. A read either replaces the log or fails and
 * leaves it as it was, and the getters answer a bad index with 0 or an empty string.
 */
#include "game/model/PlayerAddressLog.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/files/BaseFile.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx::test {
namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kAddressLogBytes = {
    0xC0, 0xA8, 0x01, 0x02, 0x00, 0x80, 0x3E, 0xD5, 0xDE, 0xB1, 0x9D, 0x01,  // 192.168.1.2
    0x0A, 0x00, 0x00, 0x07, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 10.0.0.7
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // none
};

TEST(AddressLog, ReadsTheThirtySixBytes) {
  Bytes bytes = kAddressLogBytes;
  // The extra byte shows that Read stops after 3 * 12 = 36 bytes and leaves what follows in the
  // stream.
  bytes.push_back(0xEE);
  auto file = StreamOf(bytes);
  PlayerAddressLog log;
  ASSERT_TRUE(log.Read(file));
  EXPECT_EQ(file->GetPosition(), 36);
  // The address bytes C0 A8 01 02 form a little-endian number, so the first dotted part is the
  // lowest byte.
  EXPECT_EQ(log.GetAddress(0), 0x0201A8C0u);
  EXPECT_EQ(log.GetDottedAddress(0), "192.168.1.2");
  EXPECT_EQ(log.GetDottedAddress(1), "10.0.0.7");
  EXPECT_EQ(log.entries[0].time, 116444736000000000);
  EXPECT_EQ(log.entries[1].time, 1);
  EXPECT_EQ(log.GetAddress(2), 0u);
  EXPECT_EQ(log.GetAddress(-1), 0u);
  EXPECT_EQ(log.GetAddress(3), 0u);
  EXPECT_EQ(log.GetDottedAddress(3), "");
  log.Clear();
  EXPECT_EQ(log.GetAddress(0), 0u);
}

TEST(AddressLog, ShorterPrefixesFailAndKeepTheLog) {
  for (size_t length = 0; length < kAddressLogBytes.size(); ++length) {
    PlayerAddressLog log;
    // A full read comes first so that the failing one has content it could damage.
    ASSERT_TRUE(log.Read(StreamOf(kAddressLogBytes)));
    auto file =
        StreamOf(Bytes(kAddressLogBytes.begin(), kAddressLogBytes.begin() + static_cast<ptrdiff_t>(length)));
    EXPECT_FALSE(log.Read(file)) << length;
    EXPECT_EQ(log.GetAddress(1), 0x0700000Au) << length;
  }
  auto failed = StreamOf(kAddressLogBytes);
  failed->SetReadError();
  PlayerAddressLog log;
  EXPECT_FALSE(log.Read(failed));
  EXPECT_EQ(failed->GetPosition(), 0);
}

}  // namespace
}  // namespace qlx::test
