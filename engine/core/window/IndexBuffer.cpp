/*
 * Builds the quad index list once, at construction, and uploads it on request to a GL element
 * buffer whose name reads 0 before Create and after Release.
 */
#include "engine/core/window/IndexBuffer.h"

#include "engine/core/window/GlApi.h"

namespace qlx {

IndexBuffer::IndexBuffer() {
  indices_.reserve(static_cast<size_t>(kQuadCount) * kIndicesPerQuad);
  for (int32_t quad = 0; quad < kQuadCount; ++quad) {
    // The last quad starts at vertex 9999 * 4 = 39996, so the highest index, 39999, still fits in
    // 16 bits.
    const auto v = static_cast<uint16_t>(quad * 4);
    for (uint16_t index : {v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 2), uint16_t(v + 3), v}) {
      indices_.push_back(index);
    }
  }
}

void IndexBuffer::Create(const GlApi& gl) {
  GLuint buffer = 0;
  gl.GenBuffers(1, &buffer);
  buffer_ = buffer;
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)),
                indices_.data(), GL_DYNAMIC_DRAW);
}

void IndexBuffer::Release(const GlApi& gl) {
  if (buffer_ == 0) return;
  const GLuint buffer = buffer_;
  gl.DeleteBuffers(1, &buffer);
  buffer_ = 0;
}

}  // namespace qlx
