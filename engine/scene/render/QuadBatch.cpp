/*
 * Collects quads in a fixed array and groups neighbours with equal state into records, each of
 * which becomes one draw call. Append hands out the next slot, Upload sends the used part of the
 * array to the vertex buffer, and DrawRange then draws a run from it. Clear empties the batch for
 * reuse without giving up its memory.
 */
#include "engine/scene/render/QuadBatch.h"

#include <cstdint>

#include "engine/core/window/GlApi.h"
#include "engine/scene/render/QlxTexture.h"

namespace qlx {

QuadBatch::QuadBatch(const GlApi& gl) : gl_(gl), quads_(std::make_unique<QuadVertices[]>(kCapacity)) {
  // Each record holds at least one quad, so the list never outgrows this reserve.
  records_.reserve(kCapacity);
  GLuint buffer = 0;
  gl_.GenBuffers(1, &buffer);
  buffer_ = buffer;
}

// The GL buffer is not deleted here; ReleaseBuffer has to come first.
QuadBatch::~QuadBatch() = default;

void QuadBatch::Add(const QuadVertices& quad, const IntrusivePtr<QlxTexture>& texture, int32_t material,
                    bool smooth, const ClipRect& clip) {
  if (QuadVertices* slot = Append(texture, material, smooth, clip)) *slot = quad;
}

QuadVertices* QuadBatch::Append(const IntrusivePtr<QlxTexture>& texture, int32_t material, bool smooth,
                                const ClipRect& clip) {
  if (IsFull()) return nullptr;
  if (!records_.empty()) {
    DrawRecord& last = records_.back();
    if (last.texture == texture && last.material == material && last.smooth == smooth && last.clip == clip) {
      ++last.quadCount;
      return &quads_[quadCount_++];
    }
  }
  records_.push_back(DrawRecord{quadCount_, 1, texture, material, smooth, clip});
  return &quads_[quadCount_++];
}

void QuadBatch::Clear() {
  records_.clear();
  quadCount_ = 0;
}

void QuadBatch::Upload() {
  gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCount_) * sizeof(QuadVertices), quads_.get(),
                 GL_STREAM_DRAW);
}

void QuadBatch::DrawRange(int32_t first, int32_t count) {
  // Each quad takes six 16-bit indices, so quad 3 starts at byte 36 of the bound index buffer. The
  // 40000 vertices of a full batch still fit 16-bit indices.
  const auto offset = static_cast<uintptr_t>(first) * 6 * sizeof(uint16_t);
  gl_.DrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(offset));
}

void QuadBatch::ReleaseBuffer() {
  if (buffer_ == 0) return;
  GLuint buffer = buffer_;
  gl_.DeleteBuffers(1, &buffer);
  buffer_ = 0;
}

}  // namespace qlx
