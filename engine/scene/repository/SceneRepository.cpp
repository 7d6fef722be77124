/*
 * Loads node files into scene trees, keeps the results for reuse and hands out copies of them. A
 * file goes from resource bytes through a memory file and the XML loader to the grammar, while a
 * guard shared with the grammar watches for cycles and depth. The source of a node is cached as
 * loaded; clones are made from it and, if wanted, shifted to a start time. Most of the remaining
 * methods pass their arguments on to the element readers and the builder, which keeps this class
 * the single entry point for them.
 */
#include "engine/scene/repository/SceneRepository.h"

#include <limits>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/files/Paths.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/core/xml/ResourceLoaders.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"
#include "engine/scene/node/NodePrototype.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/panel/GUIPanel.h"
#include "engine/scene/panel/NodeCompound.h"
#include "engine/scene/repository/NodeBuilder.h"
#include "engine/scene/repository/NodeElementReader.h"
#include "engine/scene/repository/NodeFileGrammar.h"
#include "engine/scene/repository/PanelElementReader.h"

namespace qlx {

namespace {

// The document's first element with its name; a null element when the bytes do not parse.
XMLElement::Child ParseFirstElement(const IntrusivePtr<MemoryFile>& file) {
  // The count lives in the object itself, so a second pointer made from the raw one shares
  // ownership with the caller's.
  auto loader = MakeIntrusive<XMLLoader>(IntrusivePtr<BaseFile>(file.get()));
  IntrusivePtr<XMLElement> document = loader->Execute(true, false);
  // A document without children gives the same null element as a failed parse, so callers need to
  // test only the element.
  if (!document || document->GetChildren().empty()) return {};
  return document->GetChildren().front();
}

IntrusivePtr<MemoryFile> ToMemoryFile(std::vector<uint8_t>& bytes) {
  // The file API counts in int32_t; a larger size would not survive the cast below.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return nullptr;
  const auto size = static_cast<int32_t>(bytes.size());
  auto file = MakeIntrusive<MemoryFile>(size);
  // An empty vector skips the write and gives an empty file; a short write counts as failure.
  if (size > 0 && file->Write(bytes.data(), size) != size) return nullptr;
  // Writing moved the position to the end, and the parser has to read from the start.
  file->Seek(0, BaseFile::kSeekBegin);
  return file;
}

}  // namespace

// The helpers get a reference to this object and the grammar also one to the guard. The guard is
// declared before the grammar, so it is built earlier and destroyed later; keep that order in the
// class.
SceneRepository::SceneRepository()
    : grammar_(std::make_unique<NodeFileGrammar>(*this, guard_)),
      nodeElements_(std::make_unique<NodeElementReader>(*this)),
      panelElements_(std::make_unique<PanelElementReader>(*this)),
      builder_(std::make_unique<NodeBuilder>()) {
  // Registered last, when all helpers exist, so a reader found through the registry can be used at
  // once.
  NodeReaderRegistry::Set(this);
  LogLine(LogLevel::Info) << "SceneRepository::SceneRepository";
}

SceneRepository::~SceneRepository() {
  // Unregistered first, so that nobody finds this reader through the registry while its maps are
  // being emptied.
  NodeReaderRegistry::Clear(this);
  nodeSources_.clear();
  panels_.clear();
  compounds_.clear();
  documents_.clear();
  LogLine(LogLevel::Info) << "SceneRepository::~SceneRepository";
}

IntrusivePtr<SceneNode> SceneRepository::LoadNode(const std::string& file,
                                                  const IntrusivePtr<SceneNode>& existing) {
  // The guard compares normalised paths, so two spellings of one file count as the same file in
  // the cycle check.
  const std::string key = NormalizeResourcePath(file);
  // If a refers to b and b refers back to a, the key of a is still entered when it is asked for
  // again, and that inner load is refused. A chain of different files is stopped by the depth test
  // instead.
  if (guard_.IsLoading(key) || guard_.FilesTooDeep()) {
    LogLine(LogLevel::Error) << (guard_.IsLoading(key) ? "SceneRepository::LoadNode: cyclic reference: "
                                                       : "SceneRepository::LoadNode: nesting too deep: ")
                             << file;
    // Recorded in the guard, not just returned, because the enclosing loads pass their own result
    // through Finish.
    guard_.Refuse();
    return nullptr;
  }
  auto bytes = QlxEngine::Instance(true)->Resource_Load(file);
  if (!bytes) {
    LogLine(LogLevel::Error) << "SceneRepository::LoadNode"
                             << " failed: " << file;
    return nullptr;
  }
  IntrusivePtr<MemoryFile> memory = ToMemoryFile(*bytes);
  // The memory file has its own copy by now, so the resource is given back before parsing and on
  // the failure paths below alike.
  QlxEngine::FreeResource(bytes);
  // A failed copy and a failed parse both end as an empty root, so one check and one message cover
  // them and a wrong root name.
  const XMLElement::Child root = memory ? ParseFirstElement(memory) : XMLElement::Child{};
  if (!root.element || root.name != "node") {
    LogLine(LogLevel::Error) << "Error loading file \"" << file << "\" - root item must be <node>";
    return nullptr;
  }
  // Entered only after the last early return, so a failed load leaves no key behind. EnterFile and
  // LeaveFile must stay paired around the grammar call, or later loads of this file would be taken
  // for cycles.
  guard_.EnterFile(key);
  IntrusivePtr<SceneNode> node = LoadNode(root.element, existing, file);
  guard_.LeaveFile(key);
  // The guard has the last word: the caller gets what Finish returns, not necessarily the node
  // just read.
  return guard_.Finish(node);
}

// Neither the cache nor the root name is checked here; nested descriptions take this way too,
// under the same guard.
IntrusivePtr<SceneNode> SceneRepository::LoadNode(const IntrusivePtr<XMLElement>& element,
                                                  const IntrusivePtr<SceneNode>& existing,
                                                  const std::string& file) {
  return grammar_->LoadNode(element, existing, file);
}

IntrusivePtr<XMLElement> SceneRepository::GetXML(const std::string& path, bool noCache) {
  const std::string key = NormalizeResourcePath(path);
  // With noCache the map is neither read nor written, so the caller gets a freshly parsed document
  // and a cached one stays as it is.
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
  // Stored only after the null check, so a failed path is tried again on the next call. The cached
  // element is shared, and a change made by one caller is seen by the others.
  if (!noCache) documents_[key] = root;
  LogLine(LogLevel::Info) << "* loaded: " << path;
  return root;
}

IntrusivePtr<SceneNode> SceneRepository::GetNodeSource(const std::string& name) {
  // The key is the name exactly as given, not normalised as in GetXML, so two spellings of a path
  // have separate sources.
  auto found = nodeSources_.find(name);
  if (found != nodeSources_.end()) return found->second;
  IntrusivePtr<SceneNode> node = LoadNode(name, nullptr);
  if (!node) {
    LogLine(LogLevel::Error) << "SceneRepository::GetNodeSource"
                             << "failed: " << name;
    return nullptr;
  }
  // Switching caching off stops new entries only; sources already in the map are still found
  // above. An uncached source belongs to the caller alone.
  if (cacheNodes_) nodeSources_[name] = node;
  return node;
}

IntrusivePtr<SceneNode> SceneRepository::CloneNode(const std::string& name) {
  IntrusivePtr<SceneNode> source = GetNodeSource(name);
  if (!source) return nullptr;
  // The copy is made from the source, so moving or changing it leaves the cached tree as loaded.
  return StaticPointerCast<SceneNode>(source->CloneTree(true));
}

IntrusivePtr<SceneNode> SceneRepository::CreateNode(const std::string& name, int64_t start) {
  IntrusivePtr<SceneNode> copy = CloneNode(name);
  // A failed load is passed on as null, without a shift.
  if (copy) ShiftToStart(*copy, start);
  return copy;
}

void SceneRepository::ShiftToStart(SceneNode& copy, int64_t start) {
  if (copy.IsEmitter()) return;
  // Zero stands for "now": start 5000 shifts by 5000, while start 0 with a clock at 1200 shifts by
  // 1200. A start of exactly zero can therefore not be asked for.
  copy.ShiftTime(start != 0 ? start : copy.Now(), true);
}

void SceneRepository::RegisterPanel(const IntrusivePtr<GUIPanel>& panel) {
  // The key is the panel's own name at this moment; a null panel is ignored. A replaced panel
  // lives on as long as someone else holds a pointer to it.
  if (panel) panels_[panel->GetName()] = panel;
}

void SceneRepository::RegisterCompound(const IntrusivePtr<NodeCompound>& compound) {
  if (compound) compounds_[compound->GetName()] = compound;
}

IntrusivePtr<GUIPanel> SceneRepository::FindPanel(const std::string& name) const {
  auto found = panels_.find(name);
  // A missing name gives null without a message, so reporting it is left to the caller.
  return found != panels_.end() ? found->second : nullptr;
}

IntrusivePtr<NodeCompound> SceneRepository::FindCompound(const std::string& name) const {
  auto found = compounds_.find(name);
  return found != compounds_.end() ? found->second : nullptr;
}

void SceneRepository::ClearPanelsAndCompounds() {
  // Pointers handed out earlier by FindPanel or FindCompound stay valid, since each holds its own
  // reference.
  panels_.clear();
  compounds_.clear();
}

// This and the following readers up to ParsePrototype go unchanged to nodeElements_, so other
// readers need to know only the repository.
void SceneRepository::ParseFrame(const IntrusivePtr<XMLElement>& element,
                                 const IntrusivePtr<SceneNode>& parent) {
  nodeElements_->ParseFrame(element, parent);
}

void SceneRepository::ParseDimension(const IntrusivePtr<XMLElement>& element, NodeDimension& dimension) {
  nodeElements_->ParseDimension(element, dimension);
}

void SceneRepository::ParseMesh(const IntrusivePtr<XMLElement>& element, VisualProperties& properties) {
  nodeElements_->ParseMesh(element, properties);
}

void SceneRepository::ApplyMeshKey(const std::string& key, const std::string& value,
                                   VisualProperties& properties) {
  nodeElements_->ApplyMeshKey(key, value, properties);
}

void SceneRepository::ParseAnimation(const IntrusivePtr<XMLElement>& element, FrameAnimation& animation) {
  nodeElements_->ParseAnimation(element, animation);
}

IntrusivePtr<Keyframe> SceneRepository::ParseKeyframe(const IntrusivePtr<XMLElement>& element) {
  return nodeElements_->ParseKeyframe(element);
}

void SceneRepository::ParseScale(const IntrusivePtr<XMLElement>& element, Vector2f& scale) {
  nodeElements_->ParseScale(element, scale);
}

// PanelElementReader comes back through here for the background offsets of a panel.
void SceneRepository::ParseRelativePosition(const IntrusivePtr<XMLElement>& element, Vector2f& point) {
  nodeElements_->ParseRelativePosition(element, point);
}

// Also used by PanelElementReader, for the "position" child and the corners of panels and
// compounds.
void SceneRepository::ParsePosition(const IntrusivePtr<XMLElement>& element, Vector3f& position) {
  nodeElements_->ParsePosition(element, position);
}

IntrusivePtr<NodePrototype> SceneRepository::ParsePrototype(const IntrusivePtr<XMLElement>& element) {
  return nodeElements_->ParsePrototype(element);
}

// The reader calls back into FindPanel and the position readers of this object, so the style has
// to be registered before the element is read.
IntrusivePtr<SceneNode> SceneRepository::ParsePanel(const IntrusivePtr<XMLElement>& element) {
  return panelElements_->ParsePanel(element);
}

IntrusivePtr<SceneNode> SceneRepository::ParseCompound(const IntrusivePtr<XMLElement>& element) {
  return panelElements_->ParseCompound(element);
}

// From here on the work is done by the one builder of this repository.
void SceneRepository::CreateFrame(const IntrusivePtr<SceneNode>& sample, uint32_t bgColor, float bgWidthAdd,
                                  float bgHeightAdd, const IntrusivePtr<SceneNode>& parent, float left,
                                  float top, float right, float bottom) {
  builder_->CreateFrame(sample, bgColor, bgWidthAdd, bgHeightAdd, parent, left, top, right, bottom);
}

IntrusivePtr<SceneNode> SceneRepository::CreateLine(const Vector3f& a, const Vector3f& b, uint32_t color) {
  return builder_->CreateLine(a, b, color);
}

IntrusivePtr<SceneNode> SceneRepository::CreatePolyline(const std::vector<Vector2f>& points, uint32_t color,
                                                        bool closed) {
  return builder_->CreatePolyline(points, color, closed);
}

IntrusivePtr<SceneNode> SceneRepository::CreateClosedPolyline(const std::vector<Vector3f>& points,
                                                              uint32_t color) {
  return builder_->CreateClosedPolyline(points, color);
}

IntrusivePtr<SceneNode> SceneRepository::CreateRectOutline(const Vector2f& a, const Vector2f& b,
                                                           uint32_t color) {
  return builder_->CreateRectOutline(a, b, color);
}

// The corners are taken by value, so the caller's vectors stay as they are.
IntrusivePtr<SceneNode> SceneRepository::CreateBoxOutline(Vector3f a, Vector3f b, uint32_t color) {
  return builder_->CreateBoxOutline(a, b, color);
}

// The setting belongs to the shared builder, not to one call, so a caller that needs it only for a
// while should read the old value with GetLineThickness and set it back.
void SceneRepository::SetLineThickness(float thickness) { builder_->SetLineThickness(thickness); }

void SceneRepository::SetJoints(bool on) { builder_->SetJoints(on); }

float SceneRepository::GetLineThickness() const { return builder_->GetLineThickness(); }

}  // namespace qlx
