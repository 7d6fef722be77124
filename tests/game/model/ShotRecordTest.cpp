/*
 * Checks that ReadShotRecord decodes a 34-byte little-endian shot record field by field. It
 * reports a short stream through the stream's own error flag, so a caller has to check
 * HasReadError before using the record.
 */
#include "game/model/ShotRecord.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/files/BaseFile.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx {
namespace {

// The widths add up as 8 + 4 + 4 + 2 + 3 + 2 + 1 + 2 + 8 = 34 bytes.
const std::vector<uint8_t> kShot = {
    0x0A, 0x0B, 0,    0,    0,    0,    0,    0,     // actor 0x0B0A
    0x03, 0x00, 0xFE, 0xFF,                          // from (3, -2)
    0x10, 0x00, 0x20, 0x00,                          // to (16, 32)
    0x51, 0xC3,                                      // weapon 50001
    0x04, 0x0C, 0x17,                                // sureshot, sinister, legendary
    0x41, 0x00,                                      // flags: miss, marauder
    0x01,                                            // killer
    0x9C, 0xFF,                                      // value -100
    0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,  // ammunition item
};

TEST(ShotRecord, FieldByField) {
  ASSERT_EQ(34u, kShot.size());
  std::vector<uint8_t> bytes = kShot;
  // With one byte to spare, reading too far would show as position 35 instead of hiding behind the
  // end of the stream.
  bytes.push_back(0xEE);
  auto file = test::StreamOf(bytes);
  ShotRecord record;
  ReadShotRecord(*file, record);
  EXPECT_FALSE(file->HasReadError());
  EXPECT_EQ(34, file->GetPosition());
  EXPECT_EQ(0x0B0A, record.actorId);
  EXPECT_EQ(CellPoint(3, -2), record.from);
  EXPECT_EQ(CellPoint(16, 32), record.to);
  // The id is unsigned: C351 would be -15535 as a signed value. The cell coordinates and the value
  // are signed, so FFFE gives -2 and FF9C gives -100.
  EXPECT_EQ(50001, record.weaponProtoId);
  EXPECT_EQ(4, record.modifications.GetSlot(0));
  EXPECT_EQ(12, record.modifications.GetSlot(1));
  EXPECT_EQ(23, record.modifications.GetSlot(2));
  EXPECT_EQ(15, record.modifications.GetRank());
  EXPECT_EQ(0x41, record.flags);
  EXPECT_EQ(1, record.killer);
  EXPECT_EQ(-100, record.value);
  EXPECT_EQ(0x1122334455667788, record.ammoItemId);
}

// Runs from an empty stream to one byte short, so a cut inside any field has to set the flag
// without moving the position past the end.
TEST(ShotRecord, CutAtEveryLengthSetsTheFlag) {
  for (size_t length = 0; length < kShot.size(); ++length) {
    auto file = test::StreamOf(std::vector<uint8_t>(kShot.begin(), kShot.begin() + length));
    ShotRecord record;
    ReadShotRecord(*file, record);
    EXPECT_TRUE(file->HasReadError()) << length;
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length)) << length;
  }
}

}  // namespace
}  // namespace qlx
