#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/scene/repository/SceneRepository.h"
#include "tests/support/XmlText.h"

namespace qlx::fuzz {

// Reads hostile bytes as a layout: a screen layout into a screen, anything else as a component element
// into the screen's root. Node sources are not cached and the singletons are reset after each input, so
// that memory does not grow with the inputs. Answers whether the bytes held a document.
inline bool LoadLayout(const uint8_t* data, size_t size) {
  const IntrusivePtr<XMLElement> document = test::DocumentOfText({reinterpret_cast<const char*>(data), size});
  if (!document || document->GetChildren().empty()) return false;
  const IntrusivePtr<XMLElement> root = document->GetChildren().front().element;
  SceneRepository::Instance().SetNodeCaching(false);
  {
    const IntrusivePtr<GUIScreen> screen = MakeIntrusive<GUIScreen>();
    if (!screen->LoadDocument("fuzz.xml", root)) screen->GetRoot()->Load(root);
  }
  ResetSingletonsForTest();
  return true;
}

}  // namespace qlx::fuzz
