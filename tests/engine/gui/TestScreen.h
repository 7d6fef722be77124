#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"
#include "engine/gui/screen/GUIScreen.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/support/XmlText.h"

namespace qlx::test {

// A GUI screen that loads its layout from a file or from a text, and records the scripts it is handed.
class TestScreen : public GUIScreen {
 public:
  // The document element of an XML text; null when it does not parse.
  static IntrusivePtr<XMLElement> ParseLayout(std::string_view xml) { return RootOfText(xml); }

  bool LoadText(std::string_view xml, const std::string& path = "inline.xml") {
    return LoadDocument(path, ParseLayout(xml));
  }

  void OnScript(const std::string& script) override { scripts.push_back(script); }

  std::vector<std::string> scripts;
};

}  // namespace qlx::test
