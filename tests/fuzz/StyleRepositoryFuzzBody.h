#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx::fuzz {

// Reads hostile bytes as a style repository document and parses its root. Node sources are not cached and
// the singletons are reset after each input, so that memory does not grow with the inputs. Answers whether
// the bytes held a document.
inline bool ParseStyleRepository(const uint8_t* data, size_t size) {
  const IntrusivePtr<MemoryFile> file = MakeIntrusive<MemoryFile>();
  file->Write(data, static_cast<int32_t>(size));
  file->Seek(0, BaseFile::kSeekBegin);
  auto loader = MakeIntrusive<XMLLoader>(IntrusivePtr<BaseFile>(file.get()));
  const IntrusivePtr<XMLElement> document = loader->Execute(true, false);
  if (!document || document->GetChildren().empty()) return false;
  SceneRepository::Instance().SetNodeCaching(false);
  GUIStyleManager::Instance().ParseElement(document->GetChildren().front().element, false);
  ResetSingletonsForTest();
  return true;
}

}  // namespace qlx::fuzz
