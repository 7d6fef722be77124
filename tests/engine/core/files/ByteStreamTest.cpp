/*
 * Pins down the byte format of the stream operators: little-endian numbers, and strings as a
 * length followed by their units. ExpectRoundTrip checks one value against fixed bytes in both
 * directions, and the other tests cover chained records, input that ends early, and strings too
 * long for their prefix. Short input is not refused: the reader fills in what it can and sets the
 * file's read error flag, with a rule that differs by type. ShortStringsSwitch chooses two- or
 * four-byte lengths, is global, and is turned back on after each test.
 */
#include "engine/core/files/ByteStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files/MemoryFile.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/support/RecordingLogTarget.h"

namespace {

using Bytes = std::vector<uint8_t>;

class ByteStream : public testing::Test {
 protected:
  void TearDown() override { qlx::ShortStringsSwitch = true; }
  // Attached before each test body runs, so lines logged by any operator in the test are caught.
  std::shared_ptr<qlx::test::RecordingLogTarget> log = qlx::test::AttachRecordingLog();
};

// Writes the value and compares the bytes, then reads the bytes into a value that starts as `start`:
// it must equal the written one and use up exactly the bytes.
template <typename T>
void ExpectRoundTrip(const char* name, const T& value, const Bytes& bytes, const T& start = T{}) {
  qlx::MemoryFile written;
  written << value;
  EXPECT_EQ(qlx::test::BytesOf(written), bytes) << name;
  auto source = qlx::test::FileOf(bytes);
  // Starting from other contents shows that reading replaces the old value instead of adding to it
  // or leaving it alone.
  T back = start;
  *source >> back;
  EXPECT_EQ(back, value) << name;
  // End of file without a read error means that exactly the given bytes were used, neither fewer
  // nor more.
  EXPECT_TRUE(source->IsEof()) << name;
  EXPECT_FALSE(source->HasReadError()) << name;
}

TEST_F(ByteStream, EncodesEveryOperandLittleEndianBothWays) {
  ExpectRoundTrip("int8", int8_t{-1}, {0xFF});
  ExpectRoundTrip("uint8", uint8_t{200}, {200});
  ExpectRoundTrip("char", 'a', {0x61});
  // The bools start from the opposite value, so a reader that left them untouched would fail.
  ExpectRoundTrip("true", true, {1}, false);
  ExpectRoundTrip("false", false, {0}, true);
  ExpectRoundTrip("int16", int16_t{-2}, {0xFE, 0xFF});
  ExpectRoundTrip("uint16", uint16_t{0x1234}, {0x34, 0x12});
  ExpectRoundTrip("int32", int32_t{1}, {1, 0, 0, 0});
  ExpectRoundTrip("uint32", uint32_t{0xDEADBEEF}, {0xEF, 0xBE, 0xAD, 0xDE});
  ExpectRoundTrip("int64", int64_t{-1}, Bytes(8, 0xFF));
  ExpectRoundTrip("uint64", uint64_t{0x0102030405060708}, {8, 7, 6, 5, 4, 3, 2, 1});
  ExpectRoundTrip("float", 1.0f, {0x00, 0x00, 0x80, 0x3F});
  // A cell is its x and then its y, two bytes each.
  ExpectRoundTrip("CellPoint", qlx::CellPoint(3, -1), {0x03, 0x00, 0xFF, 0xFF});
  ExpectRoundTrip("narrow", std::string("abc"), {0x03, 0x00, 0x61, 0x62, 0x63}, std::string("old"));
  ExpectRoundTrip("empty narrow", std::string(), {0x00, 0x00}, std::string("old"));
  ExpectRoundTrip("wide", std::u16string(u"ab"), {0x02, 0x00, 0x61, 0x00, 0x62, 0x00},
                  std::u16string(u"old"));
  // The length counts 16-bit units, not characters: U+1F600 is the pair D83D DE00, so the prefix
  // is 2.
  ExpectRoundTrip("wide surrogates", std::u16string(u"\U0001F600"), {0x02, 0x00, 0x3D, 0xD8, 0x00, 0xDE});

  // Write-only operand.
  qlx::MemoryFile pair;
  pair << std::pair<uint8_t, uint8_t>(1, 2);
  EXPECT_EQ(qlx::test::BytesOf(pair), (Bytes{1, 2}));
  EXPECT_EQ(log->lines.size(), 0u);
}

TEST_F(ByteStream, AnyNonZeroByteReadsAsTrue) {
  auto source = qlx::test::FileOf(Bytes{7});
  bool value = false;
  *source >> value;
  EXPECT_TRUE(value);
}

TEST_F(ByteStream, LongPrefixesWhenTheSwitchIsOff) {
  qlx::ShortStringsSwitch = false;
  qlx::MemoryFile file;
  file << std::string("abc") << std::u16string(u"d");
  // Both lengths now take four bytes, but the wide one still counts units: 1 is followed by the
  // two bytes of 'd'.
  EXPECT_EQ(qlx::test::BytesOf(file), (Bytes{3, 0, 0, 0, 0x61, 0x62, 0x63, 1, 0, 0, 0, 0x64, 0}));
  file.Seek(0, qlx::BaseFile::kSeekBegin);
  std::string narrow;
  std::u16string wide;
  file >> narrow >> wide;
  EXPECT_EQ(narrow, "abc");
  EXPECT_EQ(wide, u"d");
  EXPECT_FALSE(file.HasReadError());
}

TEST_F(ByteStream, RecordsChainInOrder) {
  qlx::MemoryFile file;
  file << int32_t{-7} << std::string("id") << 2.5f << true << qlx::CellPoint(-4, 9) << uint64_t{1}
       << std::u16string(u"é");
  file.Seek(0, qlx::BaseFile::kSeekBegin);
  int32_t number = 0;
  std::string id;
  float ratio = 0;
  bool flag = false;
  qlx::CellPoint cell(0, 0);
  uint64_t big = 0;
  std::u16string wide;
  // The reads must repeat the order and types of the writes, as nothing in the bytes would reveal
  // a mismatch.
  file >> number >> id >> ratio >> flag >> cell >> big >> wide;
  EXPECT_EQ(number, -7);
  EXPECT_EQ(id, "id");
  EXPECT_EQ(ratio, 2.5f);
  EXPECT_TRUE(flag);
  EXPECT_EQ(cell.x, -4);
  EXPECT_EQ(cell.y, 9);
  EXPECT_EQ(big, 1u);
  EXPECT_EQ(wide, u"é");
  EXPECT_TRUE(file.IsEof());
  EXPECT_FALSE(file.HasReadError());
}

TEST_F(ByteStream, ShortIntegerReadsKeepZeroHighBytesAndSetTheFlag) {
  auto source = qlx::test::FileOf(Bytes{0x34, 0x12});
  // Starting at -1 sets every bit, so the zero high bytes of 0x1234 can only come from the reader.
  int32_t value = -1;
  *source >> value;
  EXPECT_EQ(value, 0x1234);
  EXPECT_TRUE(source->HasReadError());
  EXPECT_TRUE(log->HasLineWith("MemoryFile::Read: reading data out of file bounds"));

  // With no bytes at all each read still assigns, so the non-zero starting values all turn into
  // zero or false.
  auto empty = qlx::test::FileOf(Bytes{});
  int64_t big = -1;
  uint16_t small = 7;
  bool flag = true;
  qlx::CellPoint cell(5, 5);
  *empty >> big >> small >> flag >> cell;
  EXPECT_EQ(big, 0);
  EXPECT_EQ(small, 0);
  EXPECT_FALSE(flag);
  EXPECT_EQ(cell.x, 0);
  EXPECT_EQ(cell.y, 0);
}

TEST_F(ByteStream, ShortFloatReadKeepsTheOldBytes) {
  float value = 0;
  const uint8_t old[4] = {0x11, 0x22, 0x33, 0x44};
  std::memcpy(&value, old, 4);
  auto source = qlx::test::FileOf(Bytes{0xAA, 0xBB});
  *source >> value;
  uint8_t now[4];
  std::memcpy(now, &value, 4);
  // A float takes only the bytes that arrived: AA BB replace the first two and 33 44 stay, where
  // an integer would get zeros. Comparing bytes avoids relying on float equality.
  EXPECT_EQ(Bytes(now, now + 4), (Bytes{0xAA, 0xBB, 0x33, 0x44}));
  EXPECT_TRUE(source->HasReadError());
}

TEST_F(ByteStream, ShortStringKeepsItsAnnouncedLengthZeroFilled) {
  auto narrowSource = qlx::test::FileOf(Bytes{5, 0, 'a', 'b'});
  std::string narrow = "old";
  *narrowSource >> narrow;
  // Five were announced and two arrived, so three zeros follow. The explicit size is needed
  // because a plain literal would end at the first zero.
  EXPECT_EQ(narrow, std::string("ab\0\0\0", 5));
  EXPECT_TRUE(narrowSource->HasReadError());

  // Three units are announced but three bytes follow: 'a' is whole, 'b' lacks its high byte and
  // gets zero, and the last unit is zero altogether.
  auto wideSource = qlx::test::FileOf(Bytes{3, 0, 'a', 0, 'b'});
  std::u16string wide;
  *wideSource >> wide;
  EXPECT_EQ(wide, (std::u16string{u'a', u'b', u'\0'}));
  EXPECT_TRUE(wideSource->HasReadError());

  // Half a prefix follows the integer rule: 9 with a zero high byte is length 9, and as no text is
  // left the string is nine zeros.
  auto halfPrefix = qlx::test::FileOf(Bytes{9});
  std::string cut = "old";
  *halfPrefix >> cut;
  EXPECT_EQ(cut, std::string(9, '\0'));
  EXPECT_TRUE(halfPrefix->HasReadError());
}

TEST_F(ByteStream, OverlongStringIsCutUnderShortPrefixes) {
  qlx::MemoryFile file;
  const std::string text(70000, 'x');
  file << text << uint8_t{0xEE};
  EXPECT_TRUE(log->HasLineWith("operator<<: string too long: 70000"));
  // The largest two-byte length is 65535, so the text is cut to that: 2 prefix bytes, 65535
  // characters and the one-byte marker.
  ASSERT_EQ(file.GetSize(), 2 + 65535 + 1);
  EXPECT_EQ(file.GetData()[0], 0xFF);
  EXPECT_EQ(file.GetData()[1], 0xFF);
  file.Seek(0, qlx::BaseFile::kSeekBegin);
  std::string back;
  uint8_t marker = 0;
  file >> back >> marker;
  EXPECT_EQ(back, text.substr(0, 65535));
  EXPECT_EQ(marker, 0xEE);  // the stream stays in step

  qlx::MemoryFile wideFile;
  // One unit above the limit. The limit counts units, so 65535 of them remain and take twice as
  // many bytes.
  wideFile << std::u16string(65536, u'y');
  EXPECT_TRUE(log->HasLineWith("operator<<: string too long: 65536"));
  EXPECT_EQ(wideFile.GetSize(), 2 + 2 * 65535);
}

TEST_F(ByteStream, HugeLongPrefixAllocatesOnlyWhatRemains) {
  qlx::ShortStringsSwitch = false;
  // The prefix reads as 4294967295 while only ten bytes follow it.
  Bytes bytes = {0xFF, 0xFF, 0xFF, 0xFF};
  for (int i = 0; i < 10; ++i) bytes.push_back(static_cast<uint8_t>('0' + i));
  auto narrowSource = qlx::test::FileOf(bytes);
  std::string narrow;
  *narrowSource >> narrow;
  EXPECT_EQ(narrow, "0123456789");
  // The small capacity shows that memory was sized by what remained and not by the announced
  // length.
  EXPECT_LT(narrow.capacity(), 64u);
  EXPECT_TRUE(narrowSource->HasReadError());
  EXPECT_TRUE(log->HasLineWith("string length out of range: 4294967295"));

  auto wideSource = qlx::test::FileOf(bytes);
  std::u16string wide;
  *wideSource >> wide;
  // The ten remaining bytes make five units. The first has '0' as its low byte and '1' as its high
  // byte.
  EXPECT_EQ(wide.size(), 5u);
  EXPECT_EQ(wide[0], u'0' | (u'1' << 8));
  EXPECT_LT(wide.capacity(), 64u);
  EXPECT_TRUE(wideSource->HasReadError());
}

}  // namespace
