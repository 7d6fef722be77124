#pragma once

#include <cstdint>
#include <vector>

namespace qlx {

struct GlApi;

// The element buffer every quad batch draws from: quad q uses vertices 4q..4q+3 as two triangles.
class IndexBuffer {
 public:
  static constexpr int32_t kQuadCount = 10000;
  static constexpr int32_t kIndicesPerQuad = 6;

  IndexBuffer();

  // Creates the GL buffer, binds it as the element array buffer and uploads the indices (dynamic draw).
  void Create(const GlApi& gl);
  // Deletes the GL buffer when there is one.
  void Release(const GlApi& gl);

  uint32_t GetBuffer() const { return buffer_; }
  const std::vector<uint16_t>& GetIndices() const { return indices_; }

 private:
  std::vector<uint16_t> indices_;
  uint32_t buffer_ = 0;
};

}  // namespace qlx
