/*
 * Feeds the stream operators of ByteStream with random data in three ways: records that must round
 * trip, records cut short or with flipped bits, and plain random bytes. Encode writes a list of
 * values to a memory file, and Decode reads the same kinds back in the same order, since the bytes
 * carry no type marks. ShortStringsSwitch is a global that sets the width of string length
 * prefixes, so it must be the same for both. The record tests alternate it by round, and TearDown
 * turns it back on.
 */
#include "engine/core/files/ByteStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/files/MemoryFile.h"
#include "tests/fuzz/ByteStreamFuzzBody.h"

namespace {

using Value = std::variant<bool, int8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t, float,
                           qlx::CellPoint, std::string, std::u16string>;

class ByteStreamFuzz : public testing::Test {
 protected:
  void TearDown() override { qlx::ShortStringsSwitch = true; }
  // The fixed seed gives every run the same sequence, so a failing round number can be reproduced.
  // Each test has its own fixture and starts the sequence afresh.
  std::mt19937 random{20261214};

  // Gives 0 to bound - 1; the bound must not be zero.
  uint32_t Next(uint32_t bound) { return static_cast<uint32_t>(random() % bound); }

  // Twelve cases for the twelve kinds in Value, the default being the last. A new kind needs a
  // case here and a larger bound, or it is never produced.
  Value RandomValue() {
    switch (Next(12)) {
      case 0:
        return Next(2) == 1;
      case 1:
        return static_cast<int8_t>(random());
      case 2:
        return static_cast<int16_t>(random());
      case 3:
        return static_cast<uint16_t>(random());
      case 4:
        return static_cast<int32_t>(random());
      case 5:
        return static_cast<uint32_t>(random());
      case 6:
        return static_cast<int64_t>((uint64_t{random()} << 32) | random());
      case 7:
        return (uint64_t{random()} << 32) | random();
      case 8:
        // Built from an integer and not from raw bits, so the float is always finite. A NaN would
        // not equal itself and would fail the round trip although its bytes were right.
        return static_cast<float>(static_cast<int32_t>(random())) / 7.0f;
      case 9:
        return qlx::CellPoint(static_cast<int16_t>(random()), static_cast<int16_t>(random()));
      case 10: {
        std::string text(Next(40), '\0');
        // Any byte may appear, zeros included, so strings must travel by length and not by
        // terminator.
        for (char& c : text) c = static_cast<char>(random());
        return text;
      }
      default: {
        std::u16string text(Next(40), u'\0');
        // Any 16-bit unit may appear, unpaired surrogates too, so the stream must pass units on
        // without checking them.
        for (char16_t& c : text) c = static_cast<char16_t>(random());
        return text;
      }
    }
  }

  std::vector<uint8_t> RandomBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    return bytes;
  }
};

void WriteValue(qlx::BaseFile& file, const Value& value) {
  std::visit([&](const auto& v) { file << v; }, value);
}

// Reads a value of the same kind as the model.
Value ReadLike(qlx::BaseFile& file, const Value& model) {
  return std::visit(
      [&](const auto& v) -> Value {
        // The model only supplies the type; its contents are not used. The result goes back into a
        // Value of the same kind, so == compares like with like.
        std::decay_t<decltype(v)> read{};
        file >> read;
        return read;
      },
      model);
}

std::vector<uint8_t> Encode(const std::vector<Value>& values) {
  qlx::MemoryFile file;
  for (const Value& value : values) WriteValue(file, value);
  // The bytes are copied out because the memory file ends with this function.
  return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

// Reads the kinds of the values back from the bytes; answers how many came back equal and the flag.
std::pair<size_t, bool> Decode(const std::vector<uint8_t>& bytes, const std::vector<Value>& values) {
  qlx::MemoryFile file;
  file.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  // Writing leaves the position at the end, so the file is rewound before reading.
  file.Seek(0, qlx::BaseFile::kSeekBegin);
  size_t equal = 0;
  bool allEqual = true;
  for (const Value& value : values) {
    const Value read = ReadLike(file, value);
    // Once one value differs, allEqual stays false, so only the leading run is counted: equal,
    // equal, different, equal gives 2. Reading still goes on to the end, so the flag covers the
    // whole record.
    allEqual = allEqual && read == value;
    if (allEqual) ++equal;
  }
  return {equal, file.HasReadError()};
}

TEST_F(ByteStreamFuzz, RandomRecordsRoundTripAndTruncationsSetTheFlag) {
  for (int round = 0; round < 2000; ++round) {
    qlx::ShortStringsSwitch = round % 2 == 0;
    std::vector<Value> values(1 + Next(12));
    for (Value& value : values) value = RandomValue();
    const std::vector<uint8_t> bytes = Encode(values);

    const auto [equal, flagged] = Decode(bytes, values);
    ASSERT_EQ(equal, values.size()) << "round " << round;
    ASSERT_FALSE(flagged) << "round " << round;

    if (bytes.empty()) continue;
    // The cut keeps 0 to size - 1 bytes. At least one byte is always missing, so some read must
    // run short and set the flag.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + Next(static_cast<uint32_t>(bytes.size())));
    const auto [equalCut, flaggedCut] = Decode(cut, values);
    ASSERT_TRUE(flaggedCut) << "round " << round << " cut at " << cut.size();
    // Every value wholly before the cut still comes back.
    size_t whole = 0;
    for (size_t end = 0; whole < values.size(); ++whole) {
      // Adds up encoded sizes to find how many values end at or before the cut. A bool and an
      // int32 end at 1 and 5, so a cut at 4 leaves one whole value.
      end += Encode({values[whole]}).size();
      if (end > cut.size()) break;
    }
    // More may match than are whole: the int32 1 cut after its first byte still reads as 1,
    // because missing high bytes become zero.
    ASSERT_GE(equalCut, whole) << "round " << round;
  }
}

TEST_F(ByteStreamFuzz, BitFlippedRecordsNeverCrash) {
  for (int round = 0; round < 2000; ++round) {
    qlx::ShortStringsSwitch = round % 2 == 0;
    std::vector<Value> values(1 + Next(12));
    for (Value& value : values) value = RandomValue();
    std::vector<uint8_t> bytes = Encode(values);
    if (bytes.empty()) continue;
    for (uint32_t flips = 1 + Next(4); flips > 0; --flips) {
      // Flips one to four bits. Two flips may hit the same bit and cancel out.
      bytes[Next(static_cast<uint32_t>(bytes.size()))] ^= static_cast<uint8_t>(1u << Next(8));
    }
    // The result is ignored, as damaged bytes may decode to anything; the test only asks that
    // reading comes to an end.
    Decode(bytes, values);
  }
}

TEST_F(ByteStreamFuzz, HostileBytesThroughEveryReader) {
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = RandomBytes(Next(300));
    // Now and then a huge 32-bit string length.
    if (bytes.size() > 6 && Next(4) == 0) std::memset(bytes.data() + 2, 0xFF, 4);
    // The overwritten length sits at bytes 2 to 5, which is why only inputs longer than six bytes
    // get it.
    qlx::fuzz::ReadByteStream(bytes.data(), bytes.size());
  }
  // The reader body has to leave the global switch on, whatever bytes it was given.
  EXPECT_TRUE(qlx::ShortStringsSwitch);
}

}  // namespace
