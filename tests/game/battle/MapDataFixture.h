#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/battle/MapDataRepository.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/support/XmlText.h"

namespace qlx::test {

// Map data read headless: node elements over the recording GL table, a manual clock, a recording log and
// the repository on the sample data (or on a fixture data root).
class MapDataFixture : public NodeFileFixture {
 protected:
  static constexpr const char* kFixtures = "tests/game/battle/fixtures";

  static MapDataRepository& Data() { return MapDataRepository::Instance(); }
  // Points the repository at tests/game/battle/fixtures/<name>.
  static void UseFixture(const std::string& name) {
    Data().SetDataRootForTest(std::string(kFixtures) + "/" + name);
  }

  // The document node of an XML text (its first child is the root element), or null.
  static IntrusivePtr<XMLElement> ParseDocument(std::string_view xml) { return DocumentOfText(xml); }

  // Texts of the warning and error lines.
  std::vector<std::string> Problems() const {
    std::vector<std::string> found;
    for (const auto& line : log->lines) {
      if (line.level >= 2) found.push_back(line.text);
    }
    return found;
  }
  // Texts of the lines that contain the fragment.
  std::vector<std::string> LinesWith(const std::string& fragment) const {
    std::vector<std::string> found;
    for (const auto& line : log->lines) {
      if (line.text.find(fragment) != std::string::npos) found.push_back(line.text);
    }
    return found;
  }
};

}  // namespace qlx::test
