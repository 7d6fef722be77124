#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "tests/support/XmlText.h"

namespace qlx::fuzz {

// Reads hostile bytes as a style repository document and parses its root. Node sources are not cached and
// the singletons are reset after each input, so that memory does not grow with the inputs. Answers whether
// the bytes held a document.
inline bool ParseStyleRepository(const uint8_t* data, size_t size) {
  const IntrusivePtr<XMLElement> document = test::DocumentOfText({reinterpret_cast<const char*>(data), size});
  if (!document || document->GetChildren().empty()) return false;
  SceneRepository::Instance().SetNodeCaching(false);
  GUIStyleManager::Instance().ParseElement(document->GetChildren().front().element, false);
  ResetSingletonsForTest();
  return true;
}

}  // namespace qlx::fuzz
