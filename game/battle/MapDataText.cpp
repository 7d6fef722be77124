#include "game/battle/MapDataText.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"

namespace qlx {

namespace {

constexpr int32_t kMaxGenerationCount = 65535;

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.';
}

}  // namespace

int16_t TextToInt16(std::string_view text) { return static_cast<int16_t>(StringToUShort(text)); }

int32_t TextToInt32(std::string_view text) { return ToInt(text); }

float TextToFloat(std::string_view text) { return static_cast<float>(ToDouble(text)); }

bool TextToBool(std::string_view text) { return StringToBool(text); }

int32_t TextToCount(std::string_view text, std::string_view owner) {
  const int32_t count = ToInt(text);
  if (count <= kMaxGenerationCount) return count;
  LogLine(LogLevel::Warning) << owner << ": maxcount too large: " << count << ", using "
                             << kMaxGenerationCount;
  return kMaxGenerationCount;
}

bool IsPlainDataName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  for (char c : name) {
    if (!IsNameCharacter(c)) return false;
  }
  return true;
}

}  // namespace qlx
