/*
 * Checks how DataGram turns a network payload into a message and back. The first two bytes are the
 * signed 16-bit id, low byte first, and what follows is the content.
 */
#include "client/net/DataGram.h"

#include <gtest/gtest.h>

#include "tests/support/MemoryFileOf.h"

namespace {

using namespace qlx;
using qlx::test::BytesOf;
using qlx::test::FileOf;

TEST(DataGram, PayloadsUnderTwoBytesGiveNoMessage) {
  EXPECT_FALSE(DataGram::FromNetDatagram(nullptr));
  EXPECT_FALSE(DataGram::FromNetDatagram(FileOf(std::vector<uint8_t>{})));
  EXPECT_FALSE(DataGram::FromNetDatagram(FileOf(std::vector<uint8_t>{0x0D})));
}

TEST(DataGram, ExactlyTwoBytesGiveAMessageWithoutBody) {
  const auto message = DataGram::FromNetDatagram(FileOf(std::vector<uint8_t>{0x6A, 0x00}));
  ASSERT_TRUE(message);
  EXPECT_EQ(message->id, 106);
  EXPECT_FALSE(message->body);
  EXPECT_EQ(message->BodySize(), 0);
}

TEST(DataGram, TheBodyIsThePayloadPositionedAfterTheId) {
  auto payload = FileOf(std::vector<uint8_t>{0x0F, 0x27, 0xAA, 0xBB});
  // Starting at position 3 shows that parsing does not depend on where the file stands.
  payload->Seek(3, BaseFile::kSeekBegin);
  const auto message = DataGram::FromNetDatagram(payload);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->id, 9999);
  ASSERT_TRUE(message->body);
  EXPECT_EQ(message->body->GetPosition(), 2);
  // The body keeps all four bytes, id included; only UnreadSize, 4 - 2 = 2, counts the content
  // alone.
  EXPECT_EQ(message->BodySize(), 4);
  EXPECT_EQ(message->UnreadSize(), 2);
}

TEST(DataGram, WritePayloadTakesTheWholeBodyWhateverItsPosition) {
  EXPECT_FALSE(DataGram::WritePayload(nullptr));
  auto message = MakeIntrusive<DataGram>(static_cast<int16_t>(13), FileOf(std::vector<uint8_t>{1, 2, 3}));
  message->body->Seek(2, BaseFile::kSeekBegin);
  const auto payload = DataGram::WritePayload(message);
  EXPECT_EQ(BytesOf(*payload), (std::vector<uint8_t>{0x0D, 0x00, 1, 2, 3}));
  EXPECT_EQ(payload->GetPosition(), 0);
  // As 16 bits -2 is 0xFFFE, so the low byte FE comes first, and a message without a body adds
  // nothing.
  const auto empty = DataGram::WritePayload(MakeIntrusive<DataGram>(static_cast<int16_t>(-2)));
  EXPECT_EQ(BytesOf(*empty), (std::vector<uint8_t>{0xFE, 0xFF}));
}

}  // namespace
