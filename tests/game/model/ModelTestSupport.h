#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/XmlText.h"

namespace qlx::test {

// The root element of an XML text.
inline IntrusivePtr<XMLElement> ParseElement(const std::string& text) { return RootOfText(text); }

// The byte that byte fixtures end with, to show a reader stops at its record's end.
inline constexpr uint8_t kSentinel = 0xEE;

// The record followed by the sentinel byte.
inline std::vector<uint8_t> WithSentinel(std::vector<uint8_t> bytes) {
  bytes.push_back(kSentinel);
  return bytes;
}

// Texts of the recorded lines that contain the fragment.
inline std::vector<std::string> LinesWith(const RecordingLogTarget& log, const std::string& fragment) {
  std::vector<std::string> found;
  for (const auto& line : log.lines) {
    if (line.text.find(fragment) != std::string::npos) found.push_back(line.text);
  }
  return found;
}

// Texts of the warning and error lines.
inline std::vector<std::string> Problems(const RecordingLogTarget& log) {
  std::vector<std::string> found;
  for (const auto& line : log.lines) {
    if (line.level >= 2) found.push_back(line.text);
  }
  return found;
}

inline constexpr const char* kFixtures = "tests/game/model/fixtures";

}  // namespace qlx::test
