/*
 * Checks the GL calls that IndexBuffer makes, using a recording table that keeps each call's name,
 * arguments and uploaded bytes. The later tests check that table and GlApi itself: the order of
 * its entries and what Load reports for functions it can't find.
 */
#include "engine/core/window/IndexBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/RecordingGl.h"

namespace qlx {
namespace {

// 10000 quads with 6 indices of 2 bytes make 120000 bytes. With 4 vertices per quad the highest
// index is 39999, which still fits in 16 bits.
TEST(IndexBuffer, UploadsOneDynamicElementBufferOfTenThousandQuads) {
  test::RecordingGl gl;
  IndexBuffer buffer;
  buffer.Create(gl.Api());

  ASSERT_EQ(gl.CallNames(), (std::vector<std::string>{"glGenBuffers", "glBindBuffer", "glBufferData"}));
  // The recorded arguments are the count followed by the generated name.
  const GLuint name = GLuint(gl.calls[0].args.at(1));
  EXPECT_NE(name, 0u);
  EXPECT_EQ(buffer.GetBuffer(), name);
  EXPECT_EQ(gl.calls[1].args, (std::vector<double>{GL_ELEMENT_ARRAY_BUFFER, double(name)}));
  const auto& upload = gl.calls[2];
  EXPECT_EQ(upload.args, (std::vector<double>{GL_ELEMENT_ARRAY_BUFFER, 120000, GL_DYNAMIC_DRAW}));
  ASSERT_EQ(upload.data.size(), 120000u);

  std::vector<uint16_t> indices(60000);
  // Copies the raw bytes into real 16-bit values, which avoids reading them through a pointer of
  // another type.
  std::memcpy(indices.data(), upload.data.data(), upload.data.size());
  for (size_t quad = 0; quad < 10000; ++quad) {
    // Each quad is two triangles sharing the edge from v to v + 2. Quad 1 starts at vertex 4 and
    // expects 4, 5, 6, 6, 7, 4.
    const uint16_t v = uint16_t(quad * 4);
    const std::vector<uint16_t> expected = {
        v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 2), uint16_t(v + 3), v};
    const std::vector<uint16_t> actual(indices.begin() + quad * 6, indices.begin() + quad * 6 + 6);
    // Stops at the first wrong quad, as one mistake could otherwise print thousands of failures.
    ASSERT_EQ(actual, expected) << "quad " << quad;
  }
}

// Release does nothing without a buffer, and it resets the name to 0, so a second call deletes
// nothing.
TEST(IndexBuffer, ReleaseDeletesTheBufferOnce) {
  test::RecordingGl gl;
  IndexBuffer buffer;
  buffer.Release(gl.Api());
  EXPECT_TRUE(gl.calls.empty());
  buffer.Create(gl.Api());
  // The name must be read before Release clears it.
  const double name = buffer.GetBuffer();
  buffer.Release(gl.Api());
  buffer.Release(gl.Api());
  const auto deletes = gl.CallsNamed("glDeleteBuffers");
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0]->args, (std::vector<double>{1, name}));
  EXPECT_EQ(buffer.GetBuffer(), 0u);
}

// Load reports absent functions in this same order, so positions are checked at both ends and at
// three places between.
TEST(RecordingGl, EveryEntryOfTheTableIsSetInLookupOrder) {
  test::RecordingGl gl;
  EXPECT_EQ(gl.Api().CountSet(), GlApi::kEntryCount);
  std::vector<std::string> names;
  gl.Api().ForEachEntry([&names](const char* name, auto) { names.push_back(name); });
  ASSERT_EQ(names.size(), 43u);
  EXPECT_EQ(names.front(), "glGenTextures");
  EXPECT_EQ(names[7], "glGetString");
  EXPECT_EQ(names[20], "glGetUniformLocation");
  EXPECT_EQ(names[41], "glReadPixels");
  EXPECT_EQ(names.back(), "glViewport");
  EXPECT_EQ(GlApi().CountSet(), 0u);
}

// Only the address is used. Its signature doesn't match the GL functions, so it must not be called
// through the table.
void NeverCalled() {}

// Finds every entry point except two.
void* LookupAllButTwo(const char* name) {
  // Wrapping the name compares its characters, whereas == on two char pointers would compare
  // addresses.
  const std::string_view wanted(name);
  if (wanted == "glReadPixels" || wanted == "glBlendFunc") return nullptr;
  return reinterpret_cast<void*>(&NeverCalled);
}

// The answer follows the table's order, not the order of the comparisons in the lookup. Entries
// that weren't found stay null, and the others are set all the same.
TEST(GlApiLoad, AnswersTheEntriesItCouldNotFindInLookupOrder) {
  GlApi gl;
  EXPECT_EQ(gl.Load(&LookupAllButTwo), (std::vector<std::string>{"glBlendFunc", "glReadPixels"}));
  EXPECT_EQ(gl.CountSet(), GlApi::kEntryCount - 2);
  EXPECT_EQ(gl.ReadPixels, nullptr);
  EXPECT_NE(gl.GenTextures, nullptr);
}

}  // namespace
}  // namespace qlx
