/*
 * Turns a rectangle of a texture into a four-corner quad and hands it to the current QuadRenderer.
 * The sprite's own quad always holds ready texture coordinates and colours, which the setters
 * maintain; drawing only works out the corner positions and joins the two. Draw and DrawQuad store
 * the placed corners in the sprite before submitting it, whereas Emit and EmitQuad write straight
 * into the renderer's batch. Without a current renderer nothing is submitted.
 */
#include "engine/scene/render/QlxSprite.h"

#include <cmath>
#include <utility>

#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/render/QuadRenderer.h"

namespace qlx {

namespace {

// A texture's size for texture coordinates; 1 × 1 without texture or without pixels.
void TextureSize(const IntrusivePtr<QlxTexture>& texture, float& width, float& height) {
  width = 1.0f;
  height = 1.0f;
  if (texture == nullptr) return;
  if (texture->GetWidth() >= 1) width = static_cast<float>(texture->GetWidth());
  if (texture->GetHeight() >= 1) height = static_cast<float>(texture->GetHeight());
}

}  // namespace

QlxSprite::QlxSprite(const IntrusivePtr<QlxTexture>& texture, float x, float y, float width, float height)
    : texture_(texture), rectWidth_(width), rectHeight_(height), rectX_(x), rectY_(y) {
  // The texture size must be known before SetCoordinates divides by it.
  TextureSize(texture_, textureWidth_, textureHeight_);
  SetCoordinates(x, y);
}

QlxSprite::QlxSprite(const QlxSprite& other)
    : Counted(other),
      material_(other.material_),
      texture_(other.texture_),
      pivotX_(other.pivotX_),
      pivotY_(other.pivotY_),
      rectWidth_(other.rectWidth_),
      rectHeight_(other.rectHeight_),
      smooth_(other.smooth_),
      flipHorizontal_(other.flipHorizontal_),
      flipVertical_(other.flipVertical_),
      frameCount_(other.frameCount_),
      quad_(other.quad_),
      rectX_(other.rectX_),
      rectY_(other.rectY_),
      textureWidth_(other.textureWidth_),
      textureHeight_(other.textureHeight_) {}

void QlxSprite::SwapHorizontal() {
  Vertex* v = quad_.vertices;
  std::swap(v[0].u, v[1].u);
  std::swap(v[3].u, v[2].u);
}

void QlxSprite::SwapVertical() {
  Vertex* v = quad_.vertices;
  std::swap(v[0].v, v[3].v);
  std::swap(v[1].v, v[2].v);
}

// Vertices run top left, top right, bottom right, bottom left. The plain coordinates overwrite
// flipped ones, so the flips have to be applied again at the end.
void QlxSprite::SetCoordinates(float x, float y) {
  const float left = x / textureWidth_;
  const float right = (x + rectWidth_) / textureWidth_;
  const float top = y / textureHeight_;
  const float bottom = (y + rectHeight_) / textureHeight_;
  Vertex* v = quad_.vertices;
  v[0].u = left;
  v[0].v = top;
  v[1].u = right;
  v[1].v = top;
  v[2].u = right;
  v[2].v = bottom;
  v[3].u = left;
  v[3].v = bottom;
  if (flipHorizontal_) SwapHorizontal();
  if (flipVertical_) SwapVertical();
}

void QlxSprite::SetTextureRect(float x, float y, float width, float height) {
  rectX_ = x;
  rectY_ = y;
  rectWidth_ = width;
  rectHeight_ = height;
  SetCoordinates(x, y);
}

void QlxSprite::SetTexture(const IntrusivePtr<QlxTexture>& texture) {
  texture_ = texture;
  float width = 1.0f;
  float height = 1.0f;
  TextureSize(texture_, width, height);
  if (width == textureWidth_ && height == textureHeight_) return;
  // Scaling by old size over new keeps the same texel: going from 64 to 128 wide, u = 0.5 becomes
  // 0.25, still pixel 32. It also preserves the current frame and the flips, which a fresh
  // SetCoordinates from the rectangle's origin would not do for the frame.
  const float scaleU = textureWidth_ / width;
  const float scaleV = textureHeight_ / height;
  for (Vertex& vertex : quad_.vertices) {
    vertex.u *= scaleU;
    vertex.v *= scaleV;
  }
  textureWidth_ = width;
  textureHeight_ = height;
}

void QlxSprite::SetFrame(int32_t frame) {
  const int32_t count = frameCount_ < 1 ? 1 : frameCount_;
  int32_t n = frame % count;
  // The remainder of a negative number is negative in C++: frame -1 of 4 becomes 3, the last one.
  if (n < 0) n += count;
  float x = static_cast<float>(n) * rectWidth_ + rectX_;
  float y = rectY_;
  // A frame past the right edge wraps to the rows below, which start at x = 0 and not at rectX_.
  // With a 128 wide texture and 32 × 32 frames from (64, 0), two frames fit in the first row;
  // frame 3 has rest 1 and lands at (32, 32).
  if (x > textureWidth_ - rectWidth_) {
    const int32_t frameWidth = static_cast<int32_t>(rectWidth_);
    const int32_t perRow = frameWidth >= 1 ? static_cast<int32_t>(textureWidth_) / frameWidth : 0;
    if (perRow >= 1) {
      const int32_t firstRow = static_cast<int32_t>(textureWidth_ - rectX_) / frameWidth;
      const int32_t rest = n - firstRow;
      x = static_cast<float>(rest % perRow) * rectWidth_;
      y = rectY_ + static_cast<float>(rest / perRow + 1) * rectHeight_;
    } else {
      // Frames narrower than a pixel or wider than the texture cannot wrap: keep the rectangle.
      x = rectX_;
    }
  }
  SetCoordinates(x, y);
}

void QlxSprite::SetPivot(float x, float y) {
  pivotX_ = x;
  pivotY_ = y;
}

void QlxSprite::SetFlip(bool horizontal, bool vertical) {
  // A swap undoes itself, so it runs only when the flag changes; repeating the same call leaves
  // the quad alone.
  if (horizontal != flipHorizontal_) {
    SwapHorizontal();
    flipHorizontal_ = horizontal;
  }
  if (vertical != flipVertical_) {
    SwapVertical();
    flipVertical_ = vertical;
  }
}

void QlxSprite::SetCornerColor(uint32_t argb, int32_t corner) {
  // Vertex colours are stored with red and blue exchanged from ARGB. Corner numbers outside -1 to
  // 3 are ignored.
  const uint32_t color = SwapRedBlue(argb);
  if (corner == -1) {
    for (Vertex& vertex : quad_.vertices) vertex.color = color;
  } else if (corner >= 0 && corner < 4) {
    quad_.vertices[corner].color = color;
  }
}

void QlxSprite::PlaceCorners(float x, float y, float rotation, float scaleX, float scaleY,
                             float out[4][2]) const {
  // A vertical scale of 0 stands for uniform scaling, not for a flat quad.
  if (scaleY == 0.0f) scaleY = scaleX;
  // The pivot lies at the origin before scaling and turning: width 32, pivot 16 and scale 2 give
  // -32 to 32, so at x = 100 the quad spans 68 to 132.
  const float left = -pivotX_ * scaleX;
  const float right = (rectWidth_ - pivotX_) * scaleX;
  const float top = -pivotY_ * scaleY;
  const float bottom = (rectHeight_ - pivotY_) * scaleY;
  const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  if (rotation == 0.0f) {
    for (int i = 0; i < 4; ++i) {
      out[i][0] = x + corners[i][0];
      out[i][1] = y + corners[i][1];
    }
  } else {
    // The angle is in radians; with y pointing down a positive one turns clockwise.
    const float c = std::cos(rotation);
    const float s = std::sin(rotation);
    for (int i = 0; i < 4; ++i) {
      out[i][0] = x + corners[i][0] * c - corners[i][1] * s;
      out[i][1] = y + corners[i][0] * s + corners[i][1] * c;
    }
  }
}

void QlxSprite::FillQuad(const float corners[4][2], QuadVertices& out) const {
  for (int i = 0; i < 4; ++i) {
    const Vertex& from = quad_.vertices[i];
    // Draw passes quad_ as the target too, so source and target may be the same vertex: the new
    // one is built completely before it is assigned.
    out.vertices[i] = Vertex{corners[i][0], corners[i][1], from.u, from.v, from.color};
  }
}

// The slot already counts as a quad of the batch, so a caller that gets one must fill it.
QuadVertices* QlxSprite::AppendToRenderer() const {
  QuadRenderer* renderer = QuadRenderer::Get();
  return renderer != nullptr ? renderer->AppendQuad(texture_, material_, smooth_) : nullptr;
}

void QlxSprite::Draw(float x, float y, float rotation, float scaleX, float scaleY) {
  float corners[4][2];
  PlaceCorners(x, y, rotation, scaleX, scaleY, corners);
  // The placed corners stay in quad_, so GetQuad and a later Submit see this position.
  FillQuad(corners, quad_);
  Submit();
}

void QlxSprite::DrawQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
  const float corners[4][2] = {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
  FillQuad(corners, quad_);
  Submit();
}

void QlxSprite::Emit(float x, float y, float rotation, float scaleX, float scaleY) const {
  float corners[4][2];
  PlaceCorners(x, y, rotation, scaleX, scaleY, corners);
  if (QuadVertices* slot = AppendToRenderer()) FillQuad(corners, *slot);
}

void QlxSprite::EmitQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                         float y3) const {
  const float corners[4][2] = {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
  if (QuadVertices* slot = AppendToRenderer()) FillQuad(corners, *slot);
}

void QlxSprite::Submit() const {
  if (QuadRenderer* renderer = QuadRenderer::Get()) renderer->AddQuad(quad_, texture_, material_, smooth_);
}

}  // namespace qlx
