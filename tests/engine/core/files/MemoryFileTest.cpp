/*
 * Checks a growable file held in memory: how its capacity grows, how size, position and capacity
 * differ, and what happens at the ends of the position range. The tests mostly fill files through
 * WriteText, which writes at the current position and moves it, so they seek before reading back
 * or overwriting. Contents looks at the buffer directly and leaves the position alone. The fixture
 * attaches a recording log before each test body, which shows whether a refusal was reported or
 * silent.
 */
#include "engine/core/files/MemoryFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/RecordingLogTarget.h"

namespace {

using qlx::BaseFile;

// A failing ASSERT leaves just this helper, so the calling test goes on after it.
void WriteText(BaseFile& file, const std::string& text) {
  ASSERT_EQ(file.Write(text.data(), static_cast<int32_t>(text.size())), static_cast<int32_t>(text.size()));
}

// The length is passed explicitly, so zero bytes in the content do not end the string early.
std::string Contents(qlx::MemoryFile& file) {
  return std::string(reinterpret_cast<const char*>(file.GetData()), static_cast<size_t>(file.GetSize()));
}

// The fixture has the same name as the class under test, so test bodies have to write
// qlx::MemoryFile; the bare name would mean the fixture.
class MemoryFile : public testing::Test {
 protected:
  std::shared_ptr<qlx::test::RecordingLogTarget> log = qlx::test::AttachRecordingLog();
};

TEST_F(MemoryFile, GrowsByHalfFrom1024) {
  // Capacity starts at 1024 and grows by half until the size fits: 5000 passes 1024, 1536, 2304
  // and 3456 and stops at 5184. Size 0 allocates nothing.
  const struct {
    int32_t size;
    int32_t capacity;
  } cases[] = {{1, 1024}, {1024, 1024}, {1025, 1536}, {5000, 5184}, {0, 0}};
  for (const auto& c : cases) {
    qlx::MemoryFile file;
    file.SetSize(c.size);
    EXPECT_EQ(file.GetCapacity(), c.capacity) << c.size;
    EXPECT_EQ(file.GetSize(), c.size);
  }
}

TEST_F(MemoryFile, ReserveAllocatesButStaysEmpty) {
  qlx::MemoryFile file(5000);
  EXPECT_EQ(file.GetCapacity(), 5184);
  EXPECT_EQ(file.GetSize(), 0);
  EXPECT_EQ(file.GetPosition(), 0);
  EXPECT_TRUE(file.IsOpen());
}

TEST_F(MemoryFile, NegativeSizeIsIgnoredAndCapacityNeverShrinks) {
  qlx::MemoryFile file;
  file.SetSize(3000);
  file.SetSize(-5);
  EXPECT_EQ(file.GetSize(), 3000);
  file.SetSize(10);
  EXPECT_EQ(file.GetSize(), 10);
  // 3456 is the step reached for 3000 bytes; cutting the size to 10 leaves the buffer as it was.
  EXPECT_EQ(file.GetCapacity(), 3456);
}

TEST_F(MemoryFile, ShortReadDeliversTheRestAndSetsTheFlag) {
  qlx::MemoryFile file;
  WriteText(file, "wxyz");
  file.Seek(2, BaseFile::kSeekBegin);
  char buffer[4] = {'.', '.', '.', '.'};
  // From position 2 of 4 bytes just two remain, so a request for 4 returns 2 and leaves the rest
  // of the buffer untouched. The next read starts at the end, returns 0 and logs a second line.
  EXPECT_EQ(file.Read(buffer, 4), 2);
  EXPECT_EQ(std::string(buffer, 4), "yz..");
  EXPECT_TRUE(file.HasReadError());
  EXPECT_EQ(log->CountLinesWith("MemoryFile::Read: reading data out of file bounds"), 1);
  EXPECT_EQ(file.Read(buffer, 4), 0);
  EXPECT_EQ(log->CountLinesWith("MemoryFile::Read: reading data out of file bounds"), 2);
}

TEST_F(MemoryFile, SeekClampsBelowZeroOnlyAndReadsBeyondTheEndFail) {
  qlx::MemoryFile file;
  WriteText(file, "0123456789");
  file.Seek(3, BaseFile::kSeekBegin);
  // 3 - 10 gives -7, which is raised to 0. The upper side has no such clamp: 100 is accepted in a
  // file of 10 bytes.
  EXPECT_EQ(file.Seek(-10, BaseFile::kSeekCurrent), 0);
  EXPECT_EQ(file.Seek(100, BaseFile::kSeekBegin), 100);
  // IsEof does not hold at position 100, past the end, but does at exactly 10.
  EXPECT_FALSE(file.IsEof());
  char byte = 0;
  EXPECT_EQ(file.Read(&byte, 1), 0);
  EXPECT_TRUE(file.HasReadError());
  EXPECT_TRUE(log->HasLineWith("MemoryFile::Read: reading data out of file bounds"));
  // Origin 2 counts back from the end.
  EXPECT_EQ(file.Seek(4, BaseFile::kSeekEnd), 6);
  EXPECT_EQ(file.Seek(0, BaseFile::kSeekEnd), 10);
  EXPECT_TRUE(file.IsEof());
}

TEST_F(MemoryFile, EndsBeyondTheLargestPositionAreRefused) {
  qlx::MemoryFile file;
  WriteText(file, "abc");
  // 2147483647 is the largest int32_t, so one more byte would end at a position that cannot be
  // represented. The write is refused before anything grows, which is why size and capacity stay
  // at 3 and 1024.
  EXPECT_EQ(file.Seek(2147483647, BaseFile::kSeekBegin), 2147483647);
  EXPECT_EQ(file.Write("x", 1), 0);
  EXPECT_TRUE(log->HasLineWith("MemoryFile::Write: position out of range"));
  EXPECT_EQ(file.GetSize(), 3);
  EXPECT_EQ(file.GetCapacity(), 1024);
  // Seeks saturate instead of wrapping.
  EXPECT_EQ(file.Seek(2147483647, BaseFile::kSeekCurrent), 2147483647);
  char byte = 0;
  EXPECT_EQ(file.Read(&byte, 1), 0);
  EXPECT_TRUE(log->HasLineWith("MemoryFile::Read: position out of range"));
  EXPECT_TRUE(file.HasReadError());
}

TEST_F(MemoryFile, GapsAfterAFarWriteAreZeros) {
  qlx::MemoryFile file;
  WriteText(file, std::string(100, '\xff'));
  file.SetSize(2);  // the capacity keeps the old bytes
  // Writing at 5000 opens a gap of 4998 bytes, from 2 to 4999. Bytes 2 to 99 still hold 0xff from
  // before the cut, so clearing just the newly allocated part would let old content reappear.
  file.Seek(5000, BaseFile::kSeekBegin);
  WriteText(file, "c");
  ASSERT_EQ(file.GetSize(), 5001);
  const std::string contents = Contents(file);
  EXPECT_EQ(contents.substr(0, 2), "\xff\xff");
  EXPECT_EQ(contents.substr(2, 4998), std::string(4998, '\0'));
  EXPECT_EQ(contents.back(), 'c');
  EXPECT_EQ(file.GetPosition(), 5001);
}

// A producer writes straight into the buffer: room first, then the count it wrote.
TEST_F(MemoryFile, WritesInPlaceThroughPrepareAndCommit) {
  qlx::MemoryFile file(100);
  uint8_t* room = file.PrepareWrite(3);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(file.GetSize(), 0) << "room is not content";
  std::memcpy(room, "abc", 3);
  file.CommitWrite(3);
  EXPECT_EQ(Contents(file), "abc");
  EXPECT_EQ(file.GetPosition(), 3);
  // The position is 3, so 3 + 2000 = 2003 bytes are needed and the capacity steps to 2304. The
  // pointer is taken anew because growing may move the buffer.
  room = file.PrepareWrite(2000);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(file.GetCapacity(), 2304);
  EXPECT_EQ(Contents(file), "abc") << "growing keeps the contents";
  std::memcpy(room, "de", 2);
  // Committing less than was prepared is allowed: 2 of the 2000 bytes become content.
  file.CommitWrite(2);
  EXPECT_EQ(Contents(file), "abcde");
  // Committing inside the content overwrites without cutting the file, so the size stays 5.
  file.Seek(1, BaseFile::kSeekBegin);
  *file.PrepareWrite(1) = 'X';
  file.CommitWrite(1);
  EXPECT_EQ(Contents(file), "aXcde");
  EXPECT_EQ(file.GetPosition(), 2);
  // Position 8 lies past the 5 bytes of content, so the commit also turns bytes 5 to 7 into zeros
  // and the size becomes 9.
  file.Seek(8, BaseFile::kSeekBegin);
  *file.PrepareWrite(1) = 'z';
  file.CommitWrite(1);
  EXPECT_EQ(Contents(file), std::string("aXcde\0\0\0z", 9));
  // 2147483646 + 2 exceeds the int32_t range, so no room is handed out and the file keeps its
  // size.
  file.Seek(2147483646, BaseFile::kSeekBegin);
  EXPECT_EQ(file.PrepareWrite(2), nullptr);
  EXPECT_EQ(file.GetSize(), 9);
}

TEST_F(MemoryFile, GrowthIsLoggedFromTheFifthAllocation) {
  qlx::MemoryFile file;
  // Each size is one more than the capacity before it, except the first, so every call allocates:
  // 1024, 1536, 2304, 3456. These four stay silent.
  for (int32_t size : {1, 1025, 1537, 2305}) file.SetSize(size);
  EXPECT_FALSE(log->HasLineWith("Allocating"));
  file.SetSize(3457);
  // The count in the line starts at 0, so the fifth allocation is N4. The numbers after it are the
  // size before the call and the new capacity.
  EXPECT_EQ(log->CountLinesWith("MemoryFile::SetSize: Allocating N4: 2305 -> 5184"), 1);
  EXPECT_EQ(log->lines.back().level, 1);
  file.SetSize(5185);
  EXPECT_TRUE(log->HasLineWith("MemoryFile::SetSize: Allocating N5: 3457 -> 7776"));
}

TEST_F(MemoryFile, GrowingKeepsTheContents) {
  qlx::MemoryFile file;
  std::string text;
  for (int i = 0; i < 5000; ++i) text += static_cast<char>('a' + i % 26);
  // Writing single bytes takes the buffer through 1024, 1536, 2304, 3456 and 5184, so the content
  // has to survive four enlargements.
  for (char c : text) WriteText(file, std::string(1, c));
  EXPECT_EQ(Contents(file), text);
}

TEST_F(MemoryFile, WriteToAppendsAtTheTargetsEnd) {
  qlx::MemoryFile source;
  qlx::MemoryFile target;
  EXPECT_EQ(source.WriteTo(target), 0);
  EXPECT_EQ(target.GetSize(), 0);
  WriteText(target, "head");
  target.Seek(1, BaseFile::kSeekBegin);
  // An empty source returns before the target's position is moved to its end.
  EXPECT_EQ(source.WriteTo(target), 0);
  EXPECT_EQ(target.GetPosition(), 1);

  WriteText(source, "tail");
  source.Seek(2, BaseFile::kSeekBegin);
  // Both positions are ignored: the whole source is copied although it stands at 2, and it lands
  // at the target's end although that stands at 1.
  EXPECT_EQ(source.WriteTo(target), 4);
  EXPECT_EQ(Contents(target), "headtail");
  EXPECT_EQ(source.GetPosition(), 2);
  // With the same object on both sides, the amount copied is the size before the call, so 4 bytes
  // become 8.
  EXPECT_EQ(source.WriteTo(source), 4);
  EXPECT_EQ(Contents(source), "tailtail");
}

TEST_F(MemoryFile, ReadFromTakesOnlyWhatArrives) {
  qlx::MemoryFile source;
  WriteText(source, "0123456789");
  // ReadFrom starts at the source's current position; without this rewind nothing would be left to
  // read.
  source.Seek(0, BaseFile::kSeekBegin);
  qlx::MemoryFile target;
  WriteText(target, "ab");
  target.ReadFrom(source, 2000000000);
  EXPECT_EQ(Contents(target), "ab0123456789");
  // The capacity must follow the 12 bytes that arrived, not the two billion requested.
  EXPECT_EQ(target.GetCapacity(), 1024);
  target.ReadFrom(source, 0);
  target.ReadFrom(source, -1);
  EXPECT_EQ(target.GetSize(), 12);
}

TEST_F(MemoryFile, ReadFromCopiesLargeSourcesInChunks) {
  qlx::MemoryFile source;
  std::string text(200000, '\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7);
  WriteText(source, text);
  source.Seek(0, BaseFile::kSeekBegin);
  qlx::MemoryFile target;
  // 150001 is odd, so it is no multiple of an even chunk size and the last chunk is a partial one.
  // The source still has 49999 bytes after it, so no read should touch its end.
  target.ReadFrom(source, 150001);
  EXPECT_EQ(Contents(target), text.substr(0, 150001));
  EXPECT_FALSE(source.HasReadError());
}

TEST_F(MemoryFile, NegativeCountsAnswerZero) {
  qlx::MemoryFile file;
  WriteText(file, "abc");
  char buffer[4] = {};
  EXPECT_EQ(file.Write("x", -1), 0);
  EXPECT_EQ(file.Read(buffer, -1), 0);
  EXPECT_EQ(file.GetSize(), 3);
  EXPECT_EQ(file.GetPosition(), 3);
  // Negative counts are turned away silently, unlike positions out of range, which are logged.
  EXPECT_EQ(log->lines.size(), 0u);
}

TEST_F(MemoryFile, ClosedFilesRefuseWithALogLine) {
  qlx::MemoryFile file;
  WriteText(file, "abc");
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(file.GetData(), nullptr);
  EXPECT_EQ(file.GetCapacity(), 0);
  EXPECT_EQ(file.GetSize(), 0);
  char byte = 0;
  EXPECT_EQ(file.Read(&byte, 1), 0);
  EXPECT_EQ(file.Write("x", 1), 0);
  EXPECT_EQ(file.Seek(1, BaseFile::kSeekBegin), 0);
  EXPECT_FALSE(file.Close());
  EXPECT_TRUE(log->HasLineWith("MemoryFile::Read: memory file is not opened!"));
  EXPECT_TRUE(log->HasLineWith("MemoryFile::Write: file is not opened!"));
  EXPECT_TRUE(log->HasLineWith("MemoryFile::Seek: file is not opened!"));
  EXPECT_TRUE(log->HasLineWith("MemoryFile::Close: memory file is not opened!"));
  // Open makes a closed file usable again, starting empty.
  EXPECT_TRUE(file.Open());
  WriteText(file, "d");
  EXPECT_EQ(Contents(file), "d");
}

TEST_F(MemoryFile, OpenEmptiesTheFile) {
  qlx::MemoryFile file;
  WriteText(file, "abc");
  // Opening a file that is already open succeeds too, and discards what it held.
  EXPECT_TRUE(file.Open());
  EXPECT_EQ(file.GetSize(), 0);
  EXPECT_EQ(file.GetPosition(), 0);
}

}  // namespace
