/*
 * Reads the framing limits from the process-wide settings and bounds them.
 */
#include "client/net/FramingParams.h"

#include <algorithm>

namespace qlx {

FramingParams CurrentFramingParams() {
  FramingParams params;
  params.maxDatagramSize = GetMaxDatagramSize();
  params.inflateCap = std::max<int64_t>(0, Settings::Instance().GetInt(builtin::kInflateCapKey));
  return params;
}

int32_t GetMaxDatagramSize() {
  const int64_t size = Settings::Instance().GetInt(builtin::kMaxDatagramSizeKey);
  // A negative setting becomes 0 and one above INT32_MAX is cut to it, so the narrowing cast keeps
  // the value.
  return static_cast<int32_t>(std::clamp<int64_t>(size, 0, INT32_MAX));
}

void SetMaxDatagramSize(int32_t size) { Settings::Instance().SetInt(builtin::kMaxDatagramSizeKey, size); }

}  // namespace qlx
