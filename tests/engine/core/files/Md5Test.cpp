/*
 * Checks MD5 hashing against the RFC 1321 test vectors, then takes the one-shot HashString as the
 * reference for the two other routes, Update with Final and HashFile. If the vector test fails,
 * the results of the other tests say little.
 */
#include "engine/core/files/Md5.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"
#include "tests/support/RecordingLogTarget.h"

namespace {

struct Rfc1321Case {
  const char* text;
  const char* hex;
};

const Rfc1321Case kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, Rfc1321SuiteHexAndRaw) {
  for (const auto& test : kRfc1321) {
    SCOPED_TRACE(test.text);
    EXPECT_EQ(qlx::Md5::HashString(test.text, true), test.hex);
    const std::string raw = qlx::Md5::HashString(test.text, false);
    // This must stop the test on a mismatch, because the copy below writes raw.size() bytes into
    // the digest.
    ASSERT_EQ(raw.size(), 16u);
    qlx::Md5::Digest digest;
    std::copy(raw.begin(), raw.end(), digest.begin());
    EXPECT_EQ(qlx::Md5::ToHex(digest), test.hex);
  }
}

TEST(Md5, UpdateInPiecesEqualsWholeAcrossBlockEdges) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text.push_back(char(i * 7));
  // MD5 consumes 64-byte blocks, so the pieces lie below, on and just above one block, and 1024
  // covers 16 at once. The last piece is cut to what remains: 3000 bytes in steps of 1024 end with
  // 952.
  for (size_t piece : {1u, 55u, 63u, 64u, 65u, 1024u}) {
    qlx::Md5 md5;
    for (size_t at = 0; at < text.size(); at += piece)
      md5.Update(text.data() + at, std::min(piece, text.size() - at));
    EXPECT_EQ(qlx::Md5::ToHex(md5.Final()), qlx::Md5::HashString(text, true)) << piece;
  }
}

TEST(Md5, HashFileEqualsHashOfItsBytesAndMissingFileIsMinusOne) {
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes.push_back(char(i * 13 + 1));
  const std::string path = *qlx::platform::GetEnv("TMPDIR") + "/blob.bin";
  std::ofstream(path, std::ios::binary) << bytes;
  EXPECT_EQ(qlx::Md5::HashFile(qlx::Utf8ToWide(path)), qlx::Md5::HashString(bytes, true));
  auto log = qlx::test::AttachRecordingLog();
  EXPECT_EQ(qlx::Md5::HashFile(qlx::Utf8ToWide(path + ".missing")), "-1");
}

}  // namespace
