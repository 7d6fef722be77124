/*
 * Checks how submitted quads become GL calls. AddQuad appends to the current batch and either
 * grows its last record or opens a new one; FlushBatches then uploads each used batch, draws its
 * records and presents, and ResetBatches empties everything for the next frame. The GL functions
 * are recorded in order with their arguments, so many tests clear that list just before the flush
 * to leave out the calls made by texture uploads. The last tests cover clearing, screen capture
 * and shutting the renderer down.
 */
#include "engine/scene/render/QuadBatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "tests/engine/scene/render/RendererFixture.h"

namespace qlx::test {
namespace {

// Source and destination factor, in the order of glBlendFunc's arguments. They are doubles because
// the recorded arguments are.
constexpr double kAlphaBlend[] = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
constexpr double kAdditive[] = {GL_SRC_ALPHA, GL_ONE};

class QuadBatchTest : public RendererFixture {
 protected:
  // The quad's contents do not matter to most tests here, since only texture, material, smoothing
  // and clip decide about records.
  void Add(const IntrusivePtr<QlxTexture>& texture, int32_t material = 2, bool smooth = true) {
    renderer->AddQuad(QuadVertices{}, texture, material, smooth);
  }
  uint32_t ProgramOf(int32_t key) const { return renderer->GetProgram(key)->GetProgram(); }
  // The program and blend function of the only record of a frame.
  std::pair<uint32_t, std::vector<double>> DrawState(const IntrusivePtr<QlxTexture>& texture,
                                                     int32_t material) {
    renderer->ResetBatches();
    Add(texture, material);
    // Drops the calls made so far, so that the counts below see only those of the flush.
    gl.calls.clear();
    renderer->FlushBatches();
    const auto programs = Calls("glUseProgram");
    const auto blends = Calls("glBlendFunc");
    // Exactly one program and one blend call are expected for a single record; otherwise the
    // answer is program 0 with an empty list.
    if (programs.size() != 1 || blends.size() != 1) return {0, {}};
    return {static_cast<uint32_t>(programs[0]->args[0]), blends[0]->args};
  }
};

struct Submission {
  int32_t texture;  // 0: none, else one of two textures
  int32_t material;
  bool smooth;
  ClipRect clip;
};

struct MergeCase {
  const char* what;
  std::vector<Submission> submissions;
  std::vector<std::pair<int32_t, int32_t>> records;  // first quad, quad count
};

// Only the newest record can grow. In the last case, the fourth quad equals the first two, but a
// record with another texture lies between, so it opens a third record at quad 3. Joining it to
// the first would change the drawing order.
TEST_F(QuadBatchTest, ConsecutiveSubmissionsMergeWhenTextureMaterialSmoothAndClipMatch) {
  const ClipRect none{};
  const ClipRect box{10, 20, 30, 40};
  const std::vector<MergeCase> cases = {
      {"two equal sprites", {{1, 2, true, none}, {1, 2, true, none}}, {{0, 2}}},
      {"clip change between them", {{1, 2, true, none}, {1, 2, true, box}}, {{0, 1}, {1, 1}}},
      {"other texture", {{1, 2, true, none}, {2, 2, true, none}}, {{0, 1}, {1, 1}}},
      {"untextured after textured", {{1, 2, true, none}, {0, 2, true, none}}, {{0, 1}, {1, 1}}},
      {"two untextured", {{0, 7, true, none}, {0, 7, true, none}}, {{0, 2}}},
      {"other material", {{1, 2, true, none}, {1, 0, true, none}}, {{0, 1}, {1, 1}}},
      {"other smoothing", {{1, 2, true, none}, {1, 2, false, none}}, {{0, 1}, {1, 1}}},
      {"only the last record grows",
       {{1, 2, true, box}, {1, 2, true, box}, {2, 2, true, box}, {1, 2, true, box}},
       {{0, 2}, {2, 1}, {3, 1}}},
  };
  const IntrusivePtr<QlxTexture> textures[] = {nullptr, FileTexture("a.png"), FileTexture("b.png")};
  for (const MergeCase& test : cases) {
    SCOPED_TRACE(test.what);
    renderer->ResetBatches();
    for (const Submission& submission : test.submissions) {
      // The clip is renderer state taken over at submission, so it has to be set before each Add.
      renderer->SetClipRect(submission.clip.x, submission.clip.y, submission.clip.width,
                            submission.clip.height);
      Add(textures[submission.texture], submission.material, submission.smooth);
    }
    std::vector<std::pair<int32_t, int32_t>> records;
    for (const DrawRecord& record : renderer->GetBatches()[0]->GetRecords()) {
      records.emplace_back(record.firstQuad, record.quadCount);
    }
    EXPECT_EQ(records, test.records);
  }
}

// A full batch holds 10000 quads, which makes 40000 vertices and so fits 16-bit indices. At 80
// bytes and 6 indices per quad, that gives an upload of 800000 bytes and a draw of 60000 indices.
// The quad left over gets its own upload and draw, although it would otherwise match the last
// record.
TEST_F(QuadBatchTest, TheQuadAfterTenThousandOpensASecondBatchDrawnAfterTheFirst) {
  const IntrusivePtr<QlxTexture> texture = FileTexture("a.png");
  for (int32_t i = 0; i < QuadBatch::kCapacity + 1; ++i) Add(texture);
  ASSERT_EQ(renderer->GetBatches().size(), 2u);
  EXPECT_EQ(renderer->GetBatches()[0]->GetQuadCount(), 10000);
  EXPECT_EQ(renderer->GetBatches()[1]->GetQuadCount(), 1);
  gl.calls.clear();
  renderer->FlushBatches();
  std::vector<std::pair<std::string, double>> uploadsAndDraws;
  for (const auto& call : gl.calls) {
    if (call.name == "glBufferData") uploadsAndDraws.emplace_back(call.name, call.args[1]);
    if (call.name == "glDrawElements") uploadsAndDraws.emplace_back(call.name, call.args[1]);
  }
  const std::vector<std::pair<std::string, double>> expected = {
      {"glBufferData", 800000}, {"glDrawElements", 60000}, {"glBufferData", 80}, {"glDrawElements", 6}};
  EXPECT_EQ(uploadsAndDraws, expected);
  EXPECT_EQ(renderer->GetRenderStats().drawRecords, 2);
}

// Filling the last place must not open a new batch; only the next quad does. After a reset the
// full batch is used again, so the number of batches stays at 1.
TEST_F(QuadBatchTest, ExactlyFullBatchIsDrawnWithoutTouchingTheNextOne) {
  for (int32_t i = 0; i < QuadBatch::kCapacity; ++i) Add(nullptr);
  EXPECT_EQ(renderer->GetBatches().size(), 1u);
  EXPECT_EQ(renderer->GetBatchInUse(), 1u);
  renderer->FlushBatches();
  EXPECT_EQ(Calls("glDrawElements").size(), 1u);
  renderer->ResetBatches();
  Add(nullptr);
  EXPECT_EQ(renderer->GetBatches().size(), 1u);
}

TEST_F(QuadBatchTest, DrawElementsTakesSixIndicesPerQuadFromTwelveBytesPerQuad) {
  const IntrusivePtr<QlxTexture> texture = FileTexture("a.png");
  Add(texture);
  Add(texture);
  Add(nullptr);
  Add(nullptr);
  Add(nullptr);
  renderer->FlushBatches();
  const auto draws = Calls("glDrawElements");
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0]->args, (std::vector<double>{GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, 0}));
  // The second record starts after two quads. Each has 6 indices of 2 bytes, so the offset is 2 ×
  // 12 = 24 bytes, and its three quads take 18 indices.
  EXPECT_EQ(draws[1]->args, (std::vector<double>{GL_TRIANGLES, 18, GL_UNSIGNED_SHORT, 24}));
  const auto elementBinds = Calls("glBindBuffer");
  ASSERT_FALSE(elementBinds.empty());
  EXPECT_EQ(elementBinds[0]->args, (std::vector<double>{GL_ELEMENT_ARRAY_BUFFER, kIndexBuffer}));
}

TEST_F(QuadBatchTest, UploadSendsTheQuadBytesForStreamDraw) {
  QuadVertices quad;
  quad.vertices[2].x = 12.5f;
  quad.vertices[3].color = 0x11223344u;
  renderer->AddQuad(quad, nullptr, 2, true);
  renderer->FlushBatches();
  const auto uploads = Calls("glBufferData");
  ASSERT_EQ(uploads.size(), 1u);
  // One quad is 4 vertices of 20 bytes. Only the quads in use are sent, not the batch's full
  // capacity.
  EXPECT_EQ(uploads[0]->args, (std::vector<double>{GL_ARRAY_BUFFER, 80, GL_STREAM_DRAW}));
  ASSERT_EQ(uploads[0]->data.size(), 80u);
  // Copying the bytes back into a quad shows that the vertices reach GL unchanged, including the
  // white default colour of the corners left alone.
  QuadVertices sent;
  std::memcpy(&sent, uploads[0]->data.data(), sizeof(sent));
  EXPECT_EQ(sent.vertices[2].x, 12.5f);
  EXPECT_EQ(sent.vertices[3].color, 0x11223344u);
  EXPECT_EQ(sent.vertices[0].color, 0xFFFFFFFFu);
}

TEST_F(QuadBatchTest, EmptyFrameDrawsNothingReportsRatioZeroAndPresentsOnce) {
  renderer->ResetBatches();
  renderer->ClearFrame();
  renderer->FlushBatches();
  EXPECT_TRUE(Calls("glDrawElements").empty());
  EXPECT_EQ(renderer->GetRenderStats().drawRecords, 0);
  // With no records there is nothing to divide by, so the ratio has to be 0 and not the result of
  // 0 / 0.
  EXPECT_EQ(renderer->GetRenderStats().textureSwitchRatio, 0.0f);
  EXPECT_EQ(presents, 1);
}

TEST_F(QuadBatchTest, BeforePresentHookRunsAfterTheLastDrawAndBeforeThePresent) {
  std::vector<std::string> order;
  // The hook notes the latest GL call and whether the frame has been presented. It runs inside
  // FlushBatches, so the list it refers to has to live until then.
  renderer->SetBeforePresentHook([&] {
    order.push_back(gl.calls.empty() ? "" : gl.calls.back().name);
    order.push_back(presents == 0 ? "not presented" : "presented");
  });
  Add(nullptr);
  renderer->FlushBatches();
  EXPECT_EQ(order, (std::vector<std::string>{"glDrawElements", "not presented"}));
  EXPECT_EQ(presents, 1);
}

TEST_F(QuadBatchTest, ResetReleasesTheRecordsTextureReferences) {
  IntrusivePtr<QlxTexture> texture = MakeIntrusive<QlxTexture>(4, 4);
  Add(texture);
  // One reference is held by the test and one by the record, which keeps a texture alive until its
  // quads are drawn. The reset gives the record's reference back.
  EXPECT_EQ(texture->RefCount(), 2);
  renderer->ResetBatches();
  EXPECT_EQ(texture->RefCount(), 1);
  EXPECT_TRUE(renderer->GetBatches()[0]->GetRecords().empty());
}

// Three records but two textures: the clip change splits the first texture's quads without sending
// its state again. Each switch costs one bind, two filter calls, one blend function and one
// program. The third record has the same clip as the second, so one scissor call is enough.
TEST_F(QuadBatchTest, TextureSwitchResendsFilterBlendAndProgram) {
  const IntrusivePtr<QlxTexture> first = FileTexture("a.png");
  const IntrusivePtr<QlxTexture> second = FileTexture("b.png");
  Add(first);
  renderer->SetClipRect(0, 0, 100, 100);
  Add(first);  // same texture, other clip: only the scissor changes
  Add(second);
  gl.calls.clear();
  renderer->FlushBatches();
  EXPECT_EQ(Calls("glBindTexture").size(), 2u);
  EXPECT_EQ(Calls("glTexParameteri").size(), 4u);
  EXPECT_EQ(Calls("glBlendFunc").size(), 2u);
  EXPECT_EQ(Calls("glUseProgram").size(), 2u);
  EXPECT_EQ(Calls("glScissor").size(), 1u);
  const auto binds = Calls("glBindTexture");
  EXPECT_EQ(binds[0]->args, (std::vector<double>{GL_TEXTURE_2D, static_cast<double>(first->GetGLTexture())}));
  EXPECT_EQ(binds[1]->args,
            (std::vector<double>{GL_TEXTURE_2D, static_cast<double>(second->GetGLTexture())}));
  const auto filters = Calls("glTexParameteri");
  EXPECT_EQ(filters[0]->args, (std::vector<double>{GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR}));
  EXPECT_EQ(filters[1]->args, (std::vector<double>{GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR}));
}

TEST_F(QuadBatchTest, SmoothOffSelectsNearestFiltering) {
  Add(FileTexture("a.png"), 2, false);
  gl.calls.clear();
  renderer->FlushBatches();
  const auto filters = Calls("glTexParameteri");
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0]->args[2], GL_NEAREST);
  EXPECT_EQ(filters[1]->args[2], GL_NEAREST);
}

// Without a texture the program is the one with key 5, whatever the material; the material only
// picks the blend, alpha for 2 and additive for 0.
TEST_F(QuadBatchTest, UntexturedQuadsUseTheColourProgramWithTheMaterialsBlend) {
  const auto alpha = DrawState(nullptr, 2);
  EXPECT_EQ(alpha.first, ProgramOf(5));
  EXPECT_EQ(alpha.second, (std::vector<double>(std::begin(kAlphaBlend), std::end(kAlphaBlend))));
  const auto additive = DrawState(nullptr, 0);
  EXPECT_EQ(additive.first, ProgramOf(5));
  EXPECT_EQ(additive.second, (std::vector<double>(std::begin(kAdditive), std::end(kAdditive))));
}

// The bit with value 2 selects alpha blending and is left out of the program key. Material 7 thus
// uses program 5 with alpha, and material 4 uses program 4 with additive blending. Eight materials
// share four programs in this way.
TEST_F(QuadBatchTest, MaterialsChooseProgramByTheirBitsBesideBitOne) {
  const IntrusivePtr<QlxTexture> texture = FileTexture("a.png");
  const struct {
    int32_t material;
    int32_t key;
    bool alpha;
  } cases[] = {{0, 0, false}, {1, 1, false}, {2, 0, true}, {3, 1, true},
               {4, 4, false}, {5, 5, false}, {6, 4, true}, {7, 5, true}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.material);
    const auto state = DrawState(texture, test.material);
    EXPECT_EQ(state.first, ProgramOf(test.key));
    EXPECT_EQ(state.second[1], test.alpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
  }
  EXPECT_FALSE(Logged("no program for material"));
}

// An unknown material falls back to the program with key 0 but keeps its own blend: -1 has the bit
// with value 2 set and gets alpha, while 8 and 9 do not. The repeated -1 and 9 check that a value
// already reported is not logged again.
TEST_F(QuadBatchTest, MaterialWithoutProgramDrawsWithProgramZeroAndWarnsOncePerValue) {
  const IntrusivePtr<QlxTexture> texture = FileTexture("a.png");
  const struct {
    int32_t material;
    bool alpha;
  } cases[] = {{-1, true}, {9, false}, {8, false}, {-1, true}, {9, false}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.material);
    const auto state = DrawState(texture, test.material);
    EXPECT_EQ(state.first, ProgramOf(0));
    EXPECT_EQ(state.second[1], test.alpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
  }
  EXPECT_EQ(LoggedCount("no program for material -1"), 1);
  EXPECT_EQ(LoggedCount("no program for material 9"), 1);
  EXPECT_EQ(LoggedCount("no program for material 8"), 1);
  // Untextured quads never need the fallback.
  DrawState(nullptr, 9);
  EXPECT_EQ(LoggedCount("no program for material"), 3);
}

TEST_F(QuadBatchTest, ClipBecomesAScissorFromTheBottomAndZeroDisablesIt) {
  renderer->SetClipRect(30, 0, 200, 50);
  Add(nullptr);
  renderer->SetClipRect(5, 10, 0, 20);
  // A width of 0 switches clipping off, and the whole rectangle is then stored as the empty
  // default, so that the other values cannot tell two unclipped quads apart.
  EXPECT_EQ(renderer->GetClipRect(), ClipRect{});
  Add(nullptr);
  renderer->FlushBatches();
  const auto scissors = Calls("glScissor");
  ASSERT_EQ(scissors.size(), 1u);
  // GL counts y from the bottom edge: a clip at the top with height 50 starts at 600 - 0 - 50 =
  // 550 in a window 600 high.
  EXPECT_EQ(scissors[0]->args, (std::vector<double>{30, 600 - 50, 200, 50}));
  std::vector<std::string> toggles;
  for (const auto& call : gl.calls) {
    if (call.name == "glEnable" || call.name == "glDisable") toggles.push_back(call.name);
  }
  EXPECT_EQ(toggles, (std::vector<std::string>{"glEnable", "glDisable"}));
}

TEST_F(QuadBatchTest, ScissorFollowsTheWindowHeightOfTheFrame) {
  size = WindowSize{1024, 768};
  renderer->SetClipRect(0, 100, 10, 20);
  Add(nullptr);
  renderer->FlushBatches();
  const auto scissors = Calls("glScissor");
  ASSERT_EQ(scissors.size(), 1u);
  // The new window height is used, giving 768 - 100 - 20 = 648.
  EXPECT_EQ(scissors[0]->args, (std::vector<double>{0, 768 - 100 - 20, 10, 20}));
}

// Each record differs from the one before, but the texture changes only twice, counting the first
// bind: 2 / 4 = 0.5.
TEST_F(QuadBatchTest, RatioIsTextureSwitchesPerRecord) {
  const IntrusivePtr<QlxTexture> first = FileTexture("a.png");
  const IntrusivePtr<QlxTexture> second = FileTexture("b.png");
  Add(first, 2);
  Add(first, 0);
  Add(second, 0);
  Add(second, 2);
  renderer->FlushBatches();
  EXPECT_EQ(renderer->GetRenderStats().drawRecords, 4);
  EXPECT_FLOAT_EQ(renderer->GetRenderStats().textureSwitchRatio, 0.5f);
}

TEST_F(QuadBatchTest, ViewportIsSetOnTheFirstFrameAndAfterASizeChangeOnly) {
  std::vector<std::vector<double>> viewports;
  // The recorded calls are cleared for each frame, so a viewport set once is collected once.
  const auto frame = [&] {
    gl.calls.clear();
    renderer->ClearFrame();
    for (const auto* call : Calls("glViewport")) viewports.push_back(call->args);
  };
  frame();
  frame();
  size = WindowSize{1280, 1024};
  frame();
  frame();
  const std::vector<std::vector<double>> expected = {{0, 0, 800, 600}, {0, 0, 1280, 1024}};
  EXPECT_EQ(viewports, expected);
}

TEST_F(QuadBatchTest, ClearFrameDisablesTheScissorAndClearsColourAndDepth) {
  renderer->ClearFrame();
  ASSERT_EQ(Calls("glDisable").size(), 1u);
  // glClear obeys the scissor test, so a clip left over from the previous frame would leave the
  // rest of the window uncleared.
  EXPECT_EQ(Calls("glDisable")[0]->args[0], GL_SCISSOR_TEST);
  ASSERT_EQ(Calls("glClear").size(), 1u);
  EXPECT_EQ(Calls("glClear")[0]->args[0], GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

TEST_F(QuadBatchTest, CaptureOfAnEmptyRegionIsNull) {
  EXPECT_EQ(renderer->CaptureScreenRegion(10, 10, 0, 20), nullptr);
  EXPECT_EQ(renderer->CaptureScreenRegion(10, 10, 20, -1), nullptr);
  // The empty size is turned down before any pixels are read.
  EXPECT_TRUE(Calls("glReadPixels").empty());
}

TEST_F(QuadBatchTest, CaptureReadsThePowerOfTwoSizeAndTurnsTheRowsOver) {
  gl.read_pattern = true;
  // The width of 30 is rounded up to 32 and that larger area is what gets read; the height of 2 is
  // a power of two already.
  const IntrusivePtr<QlxTexture> texture = renderer->CaptureScreenRegion(3, 5, 30, 2);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetWidth(), 32);
  EXPECT_EQ(texture->GetHeight(), 2);
  const auto reads = Calls("glReadPixels");
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0]->args, (std::vector<double>{3, 5, 32, 2, GL_RGBA, GL_UNSIGNED_BYTE}));
  // The pattern puts each pixel's row in its second byte: GL's bottom row ends up last.
  const auto* pixels = static_cast<const uint8_t*>(texture->GetSurface()->pixels);
  // GL delivers the bottom row first and the surface keeps the top row first. The first surface
  // row therefore has to come from GL's row 1 and the second from row 0.
  EXPECT_EQ(pixels[1], 1);
  EXPECT_EQ(pixels[texture->GetSurface()->pitch + 1], 0);
  EXPECT_NE(texture->GetGLTexture(), 0u);
  EXPECT_EQ(Calls("glTexImage2D").size(), 1u);
}

TEST_F(QuadBatchTest, StopDeletesBatchBuffersAndProgramsAndFreesTextures) {
  const IntrusivePtr<QlxTexture> texture = FileTexture("a.png");
  // The names have to be noted before Stop, which sets the texture's name to 0 and removes the
  // batches.
  const uint32_t name = texture->GetGLTexture();
  const uint32_t buffer = renderer->GetBatches()[0]->GetBuffer();
  renderer->Stop();
  // The test still holds the texture object; Stop takes away only its GL side.
  EXPECT_EQ(texture->GetGLTexture(), 0u);
  ASSERT_EQ(Calls("glDeleteTextures").size(), 1u);
  EXPECT_EQ(Calls("glDeleteTextures")[0]->args, (std::vector<double>{1, static_cast<double>(name)}));
  ASSERT_EQ(Calls("glDeleteBuffers").size(), 1u);
  EXPECT_EQ(Calls("glDeleteBuffers")[0]->args, (std::vector<double>{1, static_cast<double>(buffer)}));
  // One for each program key that the materials use: 0, 1, 4 and 5.
  EXPECT_EQ(Calls("glDeleteProgram").size(), 4u);
  EXPECT_TRUE(renderer->GetBatches().empty());
}

TEST_F(QuadBatchTest, GetReachesTheLiveRendererOnly) {
  EXPECT_EQ(QuadRenderer::Get(), renderer.get());
  // Destroying the renderer has to clear the pointer behind Get, or sprites and textures used
  // afterwards would reach a dead object.
  renderer.reset();
  EXPECT_EQ(QuadRenderer::Get(), nullptr);
}

}  // namespace
}  // namespace qlx::test
