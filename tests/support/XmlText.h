#pragma once

#include <string_view>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"

namespace qlx::test {

// The document node of an XML text (its first child is the root element), or null when it does not parse.
inline IntrusivePtr<XMLElement> DocumentOfText(std::string_view xml) {
  auto file = MakeIntrusive<MemoryFile>();
  if (!xml.empty()) file->Write(xml.data(), static_cast<int32_t>(xml.size()));
  file->Seek(0, BaseFile::kSeekBegin);
  XMLLoader loader{IntrusivePtr<BaseFile>(file.get())};
  return loader.Execute(true, false);
}

// The root element of an XML text, or null when it does not parse or holds none.
inline IntrusivePtr<XMLElement> RootOfText(std::string_view xml) {
  const IntrusivePtr<XMLElement> document = DocumentOfText(xml);
  if (!document || document->GetChildren().empty()) return nullptr;
  return document->GetChildren().front().element;
}

}  // namespace qlx::test
