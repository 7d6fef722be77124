#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string_view>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Named.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class SceneNode;
class XMLElement;
template <typename Target>
class XMLKeyTable;

// A panel style: corner, side, centre-decoration and background pieces from which panels of any size
// are built.
class GUIPanel : public Counted, public Named {
 public:
  enum PartIndex : int32_t {
    kCornerLt = 0,
    kCornerRt,
    kCornerLb,
    kCornerRb,
    kSideL,
    kSideR,
    kSideT,
    kSideB,
    kCenterL,
    kCenterR,
    kCenterT,
    kCenterB,
    kCenter,
    kPartCount
  };

  // How much of each side the two corners cover, and where the middle of the uncovered stretch lies.
  struct Extents {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    float leftOffset = 0.0f, rightOffset = 0.0f, topOffset = 0.0f, bottomOffset = 0.0f;
  };

  // The per-side overlaps, in the order of their style keys.
  struct Overlaps {
    float left1 = 0.0f, left2 = 0.0f, right1 = 0.0f, right2 = 0.0f;
    float top1 = 0.0f, top2 = 0.0f, bottom1 = 0.0f, bottom2 = 0.0f;
  };

  GUIPanel() = default;
  // Reads a "panel" style element; missing parts are mirrored from the ones given.
  explicit GUIPanel(const IntrusivePtr<XMLElement>& element);
  ~GUIPanel() override;

  // The index of the part named exactly `tag`, −1 when none.
  static int32_t GetPartIndex(std::string_view tag);
  // Fills a missing target with a mirrored copy of the source's root node; false when the source is missing.
  bool MirrorPart(int32_t target, int32_t source, bool flipX, bool flipY);

  // A new node holding the pieces of a width × height panel; never null. Parts in `hidden` are skipped.
  IntrusivePtr<SceneNode> CreateNode(float width, float height, uint32_t bgColor, uint32_t frameColor,
                                     const std::set<int32_t>& hidden, const Vector2f& bgOffsetLt,
                                     const Vector2f& bgOffsetRb) const;

  const IntrusivePtr<SceneNode>& GetPart(int32_t index) const;
  float GetDefaultWidth() const { return defaultWidth_; }
  float GetDefaultHeight() const { return defaultHeight_; }
  float GetLineOverlapping() const { return lineOverlapping_; }
  const Overlaps& GetOverlaps() const { return overlaps_; }
  const Extents& GetExtents() const { return extents_; }
  int32_t GetCenterFillType() const { return centerFill_; }
  int32_t GetTopBottomFillType() const { return topBottomFill_; }
  int32_t GetLeftRightFillType() const { return leftRightFill_; }

 private:
  static const XMLKeyTable<GUIPanel>& Keys();
  void ReadPart(int32_t index, const IntrusivePtr<XMLElement>& child);
  void MirrorMissingParts();
  void DeriveExtents();

  float defaultWidth_ = 0.0f;
  float defaultHeight_ = 0.0f;
  std::array<IntrusivePtr<SceneNode>, kPartCount> parts_;
  float lineOverlapping_ = 0.0f;
  Extents extents_;
  int32_t centerFill_ = 0;
  int32_t topBottomFill_ = 1;
  int32_t leftRightFill_ = 1;
  Overlaps overlaps_;
};

}  // namespace qlx
