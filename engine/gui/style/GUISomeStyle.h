#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/Named.h"

namespace qlx {

// The base of the widget styles of the style repository, found by name and widget kind.
class GUISomeStyle : public Counted, public Named {
 public:
  static constexpr int32_t kScrollbar = 6;
  static constexpr int32_t kProgressbar = 7;
  static constexpr int32_t kTabSheets = 9;

  ~GUISomeStyle() override = default;
  // The kind number of the widget the style describes.
  virtual int32_t GetKind() const = 0;
};

}  // namespace qlx
