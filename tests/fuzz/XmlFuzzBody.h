#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"

namespace qlx::fuzz {

// Depth of the deepest element below the node (the node itself is 0).
inline int32_t TreeDepth(const XMLElement& element) {
  int32_t deepest = 0;
  for (const XMLElement::Child& child : element.GetChildren()) {
    deepest = std::max(deepest, 1 + TreeDepth(*child.element));
  }
  return deepest;
}

struct XmlFuzzResult {
  bool parsed = false;
  int32_t depth = 0;
};

// Parses hostile bytes twice (replacing, then merging into a root with a kept partial tree) and walks the
// tree. The first byte picks the flags.
inline XmlFuzzResult ParseXml(const uint8_t* data, size_t size) {
  XmlFuzzResult result;
  if (size == 0) return result;
  const IntrusivePtr<MemoryFile> file = MakeIntrusive<MemoryFile>();
  file->Write(data + 1, static_cast<int32_t>(size - 1));
  file->Seek(0, BaseFile::kSeekBegin);
  const IntrusivePtr<XMLElement> root = MakeIntrusive<XMLElement>();
  root->AddChild("a", MakeIntrusive<XMLElement>());
  XMLLoader loader(file, root);
  result.parsed = static_cast<bool>(loader.Execute((data[0] & 1) != 0, (data[0] & 2) != 0));
  file->Seek(0, BaseFile::kSeekBegin);
  loader.Execute(false, true);
  result.depth = TreeDepth(*root);
  root->FindChildByPath("a.b.c");
  for (const XMLElement::Child& child : root->GetChildren()) child.element->GetAttribute("id");
  return result;
}

}  // namespace qlx::fuzz
