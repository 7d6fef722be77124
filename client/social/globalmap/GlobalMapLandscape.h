#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/social/globalmap/GlobalMapVariants.h"
#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class SceneNode;
class XMLElement;

// One shore or sea tile kind of the global map: the cell pattern it is drawn for, the mirroring it
// allows and its node variants.
class GlobalMapLandscape : public Counted {
 public:
  GlobalMapLandscape() = default;
  // Reads the "landscape" element's children; other names are ignored.
  explicit GlobalMapLandscape(const IntrusivePtr<XMLElement>& element);
  ~GlobalMapLandscape() override;

  // Same length, and every pattern character is the signature's or "*".
  bool Matches(std::string_view signature) const;
  // A copy of variant r mod n, mirrored horizontally when allowed and r mod 3 = 2, vertically when
  // allowed and r mod 5 > 2 (r signed, so a negative r never mirrors); null without variants.
  IntrusivePtr<SceneNode> PickNode(int32_t r) const;

  std::string pattern;
  bool flipHorizontally = false;
  bool flipVertically = false;
  GlobalMapVariants variants;
};

}  // namespace qlx
