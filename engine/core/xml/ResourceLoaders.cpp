/*
 * Loads resources by path through the registered pack table and hands them on as a memory file, an
 * XML tree or a list of names. LoadIntoMemory does the lookup and the copying without a log line
 * of its own, so each caller words its own error.
 */
#include "engine/core/xml/ResourceLoaders.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/files/ResourcePackRegistry.h"
#include "engine/core/files/ResourcePackTable.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"

namespace qlx {

namespace {

IntrusivePtr<MemoryFile> LoadIntoMemory(const std::string& path) {
  const auto resource = ResourcePackRegistry::Get().Load(path);
  if (!resource) return nullptr;
  auto file = MakeIntrusive<MemoryFile>(int32_t(resource->size()));
  // A short write counts as a failed load, so no caller gets a partly filled file.
  if (file->Write(resource->data(), int32_t(resource->size())) != int32_t(resource->size())) return nullptr;
  // Reading has to begin at the first byte, not where the write ended.
  file->Seek(0, BaseFile::kSeekBegin);
  return file;
}

}  // namespace

IntrusivePtr<MemoryFile> LoadResourceFile(const std::string& path) {
  auto file = LoadIntoMemory(path);
  if (!file) LogLine(LogLevel::Error) << "Unable to load data from file " << path;
  return file;
}

IntrusivePtr<XMLElement> LoadXMLDocument(const std::string& path) {
  auto file = LoadIntoMemory(path);
  if (!file) {
    LogLine(LogLevel::Error) << "get_xml failed:" << path;
    return nullptr;
  }
  auto loader = MakeIntrusive<XMLLoader>(IntrusivePtr<BaseFile>(file.get()));
  loader->SetSourceName(Utf8ToWide(path));
  return loader->Execute(true, false);
}

// A missing list logs two errors, one from LoadXMLDocument and one here, and leaves names as it
// was.
void LoadFileList(const std::string& path, std::vector<std::string>& names) {
  auto document = LoadXMLDocument(path);
  if (!document || document->GetChildren().empty()) {
    LogLine(LogLevel::Error) << "Unable to load resource list from file: " << path;
    return;
  }
  for (const auto& child : document->GetChildren().front().element->GetChildren()) {
    if (child.name == "file") names.emplace_back(child.element->GetText());
  }
}

}  // namespace qlx
