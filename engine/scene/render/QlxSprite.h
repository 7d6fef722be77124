#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/HugePageHeap.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/render/QuadVertices.h"

namespace qlx {

class QlxTexture;

// The textured quad of a visual node: a rectangle of a texture split into frames, with pivot, flips,
// corner colours, material and smoothing.
class alignas(64) QlxSprite : public Counted, public HugePageObject {
 public:
  QlxSprite(const IntrusivePtr<QlxTexture>& texture, float x, float y, float width, float height);
  QlxSprite(const QlxSprite& other);
  QlxSprite& operator=(const QlxSprite&) = delete;

  void SetTextureRect(float x, float y, float width, float height);
  // Keeps the rectangle in texture pixels when the texture size changes.
  void SetTexture(const IntrusivePtr<QlxTexture>& texture);
  void SetFrame(int32_t frame);
  void SetFrameCount(int32_t count) { frameCount_ = count; }
  void SetPivot(float x, float y);
  void SetMaterial(int32_t material) { material_ = material; }
  void SetSmooth(bool smooth) { smooth_ = smooth; }
  void SetFlip(bool horizontal, bool vertical);
  // ARGB colour of corner 0 to 3, or of all four with −1.
  void SetCornerColor(uint32_t argb, int32_t corner);

  // Places the quad at (x, y) around the pivot, scaled and turned, and submits it.
  void Draw(float x, float y, float rotation, float scaleX, float scaleY);
  // Places the four corners as given and submits the quad.
  void DrawQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
  // Appends the quad to the renderer's batch.
  void Submit() const;
  // As Draw and DrawQuad, but the corners are written only into the renderer's batch: the sprite is read,
  // never written, so a walk over many sprites keeps their memory clean.
  void Emit(float x, float y, float rotation, float scaleX, float scaleY) const;
  void EmitQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) const;

  const QuadVertices& GetQuad() const { return quad_; }
  const IntrusivePtr<QlxTexture>& GetTexture() const { return texture_; }
  int32_t GetMaterial() const { return material_; }
  bool IsSmooth() const { return smooth_; }
  int32_t GetFrameCount() const { return frameCount_; }
  float GetRectX() const { return rectX_; }
  float GetRectY() const { return rectY_; }
  float GetRectWidth() const { return rectWidth_; }
  float GetRectHeight() const { return rectHeight_; }
  bool IsFlippedHorizontally() const { return flipHorizontal_; }
  bool IsFlippedVertically() const { return flipVertical_; }

 private:
  // Texture coordinates of the rectangle at (x, y) with the flips applied.
  void SetCoordinates(float x, float y);
  void SwapHorizontal();
  void SwapVertical();
  // The corners Draw places, in the quad's vertex order.
  void PlaceCorners(float x, float y, float rotation, float scaleX, float scaleY, float out[4][2]) const;
  // The corners with the sprite's texture coordinates and colours.
  void FillQuad(const float corners[4][2], QuadVertices& out) const;
  // The renderer's slot for this sprite's next quad, or null.
  QuadVertices* AppendToRenderer() const;

  // What drawing reads fills the first two cache lines of the aligned sprite, the quad last; the fields
  // only frame changes and texture changes read follow.
  int32_t material_ = 2;
  IntrusivePtr<QlxTexture> texture_;
  float pivotX_ = 0.0f;
  float pivotY_ = 0.0f;
  float rectWidth_ = 0.0f;
  float rectHeight_ = 0.0f;
  bool smooth_ = true;
  bool flipHorizontal_ = false;
  bool flipVertical_ = false;
  int32_t frameCount_ = 1;
  QuadVertices quad_;
  float rectX_ = 0.0f;
  float rectY_ = 0.0f;
  float textureWidth_ = 1.0f;
  float textureHeight_ = 1.0f;
};

}  // namespace qlx
