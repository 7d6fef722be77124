#include "engine/scene/repository/SceneRepository.h"

#include <limits>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/files/Paths.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/core/window/ResourceLoaders.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/panel/GUIPanel.h"
#include "engine/scene/panel/NodeCompound.h"

namespace qlx {

namespace {

// The document's first element with its name; a null element when the bytes do not parse.
XMLElement::Child ParseFirstElement(const IntrusivePtr<MemoryFile>& file) {
  auto loader = MakeIntrusive<XMLLoader>(IntrusivePtr<BaseFile>(file.get()));
  IntrusivePtr<XMLElement> document = loader->Execute(true, false);
  if (!document || document->GetChildren().empty()) return {};
  return document->GetChildren().front();
}

IntrusivePtr<MemoryFile> ToMemoryFile(std::vector<uint8_t>& bytes) {
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return nullptr;
  const auto size = static_cast<int32_t>(bytes.size());
  auto file = MakeIntrusive<MemoryFile>(size);
  if (size > 0 && file->Write(bytes.data(), size) != size) return nullptr;
  file->Seek(0, BaseFile::kSeekBegin);
  return file;
}

}  // namespace

SceneRepository::SceneRepository() { LogLine(LogLevel::Info) << "SceneRepository::SceneRepository"; }

SceneRepository::~SceneRepository() {
  nodeSources_.clear();
  panels_.clear();
  compounds_.clear();
  documents_.clear();
  LogLine(LogLevel::Info) << "SceneRepository::~SceneRepository";
}

IntrusivePtr<SceneNode> SceneRepository::LoadNode(const std::string& file,
                                                  const IntrusivePtr<SceneNode>& existing) {
  const std::string key = NormalizeResourcePath(file);
  if (loading_.count(key) != 0 || static_cast<int32_t>(loading_.size()) >= kMaxFileDepth) {
    LogLine(LogLevel::Error) << (loading_.count(key) != 0 ? "SceneRepository::LoadNode: cyclic reference: "
                                                          : "SceneRepository::LoadNode: nesting too deep: ")
                             << file;
    refused_ = true;
    return nullptr;
  }
  auto bytes = QlxEngine::Instance(true)->Resource_Load(file);
  if (!bytes) {
    LogLine(LogLevel::Error) << "SceneRepository::LoadNode"
                             << " failed: " << file;
    return nullptr;
  }
  IntrusivePtr<MemoryFile> memory = ToMemoryFile(*bytes);
  QlxEngine::FreeResource(bytes);
  const XMLElement::Child root = memory ? ParseFirstElement(memory) : XMLElement::Child{};
  if (!root.element || root.name != "node") {
    LogLine(LogLevel::Error) << "Error loading file \"" << file << "\" - root item must be <node>";
    return nullptr;
  }
  loading_.insert(key);
  IntrusivePtr<SceneNode> node = LoadNode(root.element, existing, file);
  loading_.erase(key);
  return FinishGuardedLoad(node);
}

IntrusivePtr<SceneNode> SceneRepository::FinishGuardedLoad(const IntrusivePtr<SceneNode>& node) {
  const bool refused = refused_;
  if (loading_.empty() && nodeDepth_ == 0) refused_ = false;
  return refused ? nullptr : node;
}

IntrusivePtr<XMLElement> SceneRepository::GetXML(const std::string& path, bool noCache) {
  const std::string key = NormalizeResourcePath(path);
  if (!noCache) {
    auto found = documents_.find(key);
    if (found != documents_.end()) return found->second;
  }
  IntrusivePtr<MemoryFile> file = LoadResourceFile(path);
  if (!file) return nullptr;
  IntrusivePtr<XMLElement> root = ParseFirstElement(file).element;
  if (!root) {
    LogLine(LogLevel::Error) << "SceneRepository::GetXML"
                             << ": not found or invalid: " << path;
    return nullptr;
  }
  if (!noCache) documents_[key] = root;
  LogLine(LogLevel::Info) << "* loaded: " << path;
  return root;
}

IntrusivePtr<SceneNode> SceneRepository::GetNodeSource(const std::string& name) {
  auto found = nodeSources_.find(name);
  if (found != nodeSources_.end()) return found->second;
  IntrusivePtr<SceneNode> node = LoadNode(name, nullptr);
  if (!node) {
    LogLine(LogLevel::Error) << "SceneRepository::GetNodeSource"
                             << "failed: " << name;
    return nullptr;
  }
  if (cacheNodes_) nodeSources_[name] = node;
  return node;
}

IntrusivePtr<SceneNode> SceneRepository::CloneNode(const std::string& name) {
  IntrusivePtr<SceneNode> source = GetNodeSource(name);
  if (!source) return nullptr;
  return StaticPointerCast<SceneNode>(source->CloneTree(true));
}

IntrusivePtr<SceneNode> SceneRepository::CreateNode(const std::string& name, int64_t start) {
  IntrusivePtr<SceneNode> copy = CloneNode(name);
  if (copy) ShiftToStart(*copy, start);
  return copy;
}

void SceneRepository::ShiftToStart(SceneNode& copy, int64_t start) {
  if (copy.IsEmitter()) return;
  copy.ShiftTime(start != 0 ? start : copy.Now(), true);
}

}  // namespace qlx
