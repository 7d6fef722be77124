#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/NonCopyable.h"
#include "engine/scene/render/ClipRect.h"
#include "engine/scene/render/DrawRecord.h"
#include "engine/scene/render/QuadVertices.h"

namespace qlx {

struct GlApi;
class QlxTexture;

// One chunk of the renderer: up to 10000 quads with their draw records and a GL vertex buffer.
class QuadBatch : NonCopyable {
 public:
  static constexpr int32_t kCapacity = 10000;

  explicit QuadBatch(const GlApi& gl);
  ~QuadBatch();

  // Appends a quad, growing the last record when texture, material, smooth and clip all match.
  void Add(const QuadVertices& quad, const IntrusivePtr<QlxTexture>& texture, int32_t material, bool smooth,
           const ClipRect& clip);
  // The same for a quad the caller writes in place: the slot to fill, or null when the batch is full.
  QuadVertices* Append(const IntrusivePtr<QlxTexture>& texture, int32_t material, bool smooth,
                       const ClipRect& clip);
  bool IsFull() const { return quadCount_ >= kCapacity; }
  // Drops every record (and its texture reference) and every quad.
  void Clear();

  // Sends the quads in use to the vertex buffer.
  void Upload();
  // One glDrawElements over `count` quads from `first`.
  void DrawRange(int32_t first, int32_t count);
  // Deletes the vertex buffer.
  void ReleaseBuffer();

  const std::vector<DrawRecord>& GetRecords() const { return records_; }
  const QuadVertices& GetQuad(int32_t index) const { return quads_[index]; }
  int32_t GetQuadCount() const { return quadCount_; }
  uint32_t GetBuffer() const { return buffer_; }

 private:
  const GlApi& gl_;
  std::vector<DrawRecord> records_;
  std::unique_ptr<QuadVertices[]> quads_;
  int32_t quadCount_ = 0;
  uint32_t buffer_ = 0;
};

}  // namespace qlx
