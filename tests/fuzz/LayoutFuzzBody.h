#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx::fuzz {

// Reads hostile bytes as a layout: a screen layout into a screen, anything else as a component element
// into the screen's root. Node sources are not cached and the singletons are reset after each input, so
// that memory does not grow with the inputs. Answers whether the bytes held a document.
inline bool LoadLayout(const uint8_t* data, size_t size) {
  const IntrusivePtr<MemoryFile> file = MakeIntrusive<MemoryFile>();
  file->Write(data, static_cast<int32_t>(size));
  file->Seek(0, BaseFile::kSeekBegin);
  auto loader = MakeIntrusive<XMLLoader>(IntrusivePtr<BaseFile>(file.get()));
  const IntrusivePtr<XMLElement> document = loader->Execute(true, false);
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
