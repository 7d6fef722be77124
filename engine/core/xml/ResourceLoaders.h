#pragma once

#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class MemoryFile;
class XMLElement;

// Resources are looked up in the registered pack table (the engine's): the plain file first, then the packs.

// The whole resource (plain file or pack) in a memory file positioned at 0; null when it is missing.
IntrusivePtr<MemoryFile> LoadResourceFile(const std::string& path);

// The parsed resource's document node; null when it is missing or does not parse.
IntrusivePtr<XMLElement> LoadXMLDocument(const std::string& path);

// Appends the text of every "file" child of the document element, in document order.
void LoadFileList(const std::string& path, std::vector<std::string>& names);

}  // namespace qlx
