#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"
#include "engine/scene/node/NodeReader.h"
#include "engine/scene/repository/NodeLoadGuard.h"

namespace qlx {

class FrameAnimation;
class GUIPanel;
class Keyframe;
class NodeBuilder;
class NodeCompound;
class NodeDimension;
class NodeElementReader;
class NodeFileGrammar;
class NodePrototype;
class PanelElementReader;
class SceneNode;
class VisualProperties;
class XMLElement;

// The process-wide owner of what node files produce: node sources by file name, the panel and compound
// maps and the cached XML documents. It hands the node-file grammar, the element readers and the
// geometry builders to their own classes.
class SceneRepository : public NodeReader {
 public:
  // Deeper nesting is refused as a cyclic reference is.
  static constexpr int32_t kMaxFileDepth = NodeLoadGuard::kMaxFileDepth;
  static constexpr int32_t kMaxNodeDepth = NodeLoadGuard::kMaxNodeDepth;

  static SceneRepository& Instance() { return Singleton<SceneRepository>::Instance(); }
  static SceneRepository* Peek() { return Singleton<SceneRepository>::Peek(); }
  static void DestroyInstance() { Singleton<SceneRepository>::Destroy(); }

  SceneRepository();
  ~SceneRepository() override;
  SceneRepository(const SceneRepository&) = delete;
  SceneRepository& operator=(const SceneRepository&) = delete;

  // Reads a node file into the existing node (or a new one); null when the file does not load, is not a
  // node file, or refers to itself.
  IntrusivePtr<SceneNode> LoadNode(const std::string& file, const IntrusivePtr<SceneNode>& existing);
  // Reads one node description; `file` is only for messages. Null only when the nesting is refused.
  IntrusivePtr<SceneNode> LoadNode(const IntrusivePtr<XMLElement>& element,
                                   const IntrusivePtr<SceneNode>& existing, const std::string& file) override;
  // The document's first element by resource path, cached by normalised path unless noCache is set.
  IntrusivePtr<XMLElement> GetXML(const std::string& path, bool noCache) override;

  // The shared node source of the file (loaded on first use); callers must not change it.
  IntrusivePtr<SceneNode> GetNodeSource(const std::string& name);
  // A deep copy of the source with its times as the file gave them.
  IntrusivePtr<SceneNode> CloneNode(const std::string& name);
  // A deep copy whose times count from start (0: the copy's clock now); an emitter root is not shifted.
  IntrusivePtr<SceneNode> CreateNode(const std::string& name, int64_t start);
  // Moves a fresh copy onto its start time (the shift of CreateNode).
  static void ShiftToStart(SceneNode& copy, int64_t start);

  // Element readers of the node-file grammar.
  void ParseFrame(const IntrusivePtr<XMLElement>& element, const IntrusivePtr<SceneNode>& parent);
  void ParseDimension(const IntrusivePtr<XMLElement>& element, NodeDimension& dimension);
  void ParseMesh(const IntrusivePtr<XMLElement>& element, VisualProperties& properties);
  void ApplyMeshKey(const std::string& key, const std::string& value, VisualProperties& properties);
  void ParseAnimation(const IntrusivePtr<XMLElement>& element, FrameAnimation& animation);
  // Null when the first child is not "time".
  IntrusivePtr<Keyframe> ParseKeyframe(const IntrusivePtr<XMLElement>& element);
  void ParseScale(const IntrusivePtr<XMLElement>& element, Vector2f& scale);
  void ParseRelativePosition(const IntrusivePtr<XMLElement>& element, Vector2f& point);
  void ParsePosition(const IntrusivePtr<XMLElement>& element, Vector3f& position);
  IntrusivePtr<NodePrototype> ParsePrototype(const IntrusivePtr<XMLElement>& element);
  // The panel of a registered style, placed as the element says; null (with a warning) for an unknown style.
  IntrusivePtr<SceneNode> ParsePanel(const IntrusivePtr<XMLElement>& element);
  // The state of a registered compound, placed as the element says; null for an unknown compound and
  // (with a warning) for a state that builds nothing.
  IntrusivePtr<SceneNode> ParseCompound(const IntrusivePtr<XMLElement>& element);

  // Panel styles and compounds by name; a later one of the same name replaces the earlier.
  void RegisterPanel(const IntrusivePtr<GUIPanel>& panel);
  void RegisterCompound(const IntrusivePtr<NodeCompound>& compound);
  IntrusivePtr<GUIPanel> FindPanel(const std::string& name) const;
  IntrusivePtr<NodeCompound> FindCompound(const std::string& name) const;
  size_t GetPanelCount() const { return panels_.size(); }
  size_t GetCompoundCount() const { return compounds_.size(); }
  // Empties both maps before the style repository is read again.
  void ClearPanelsAndCompounds();

  // Builders.
  void CreateFrame(const IntrusivePtr<SceneNode>& sample, uint32_t bgColor, float bgWidthAdd,
                   float bgHeightAdd, const IntrusivePtr<SceneNode>& parent, float left, float top,
                   float right, float bottom);
  IntrusivePtr<SceneNode> CreateLine(const Vector3f& a, const Vector3f& b, uint32_t color);
  IntrusivePtr<SceneNode> CreatePolyline(const std::vector<Vector2f>& points, uint32_t color, bool closed);
  IntrusivePtr<SceneNode> CreateClosedPolyline(const std::vector<Vector3f>& points, uint32_t color);
  IntrusivePtr<SceneNode> CreateRectOutline(const Vector2f& a, const Vector2f& b, uint32_t color);
  IntrusivePtr<SceneNode> CreateBoxOutline(Vector3f a, Vector3f b, uint32_t color);

  void SetNodeCaching(bool on) { cacheNodes_ = on; }
  void SetLineThickness(float thickness);
  void SetJoints(bool on);
  float GetLineThickness() const;

  const std::map<std::string, IntrusivePtr<SceneNode>>& GetNodeSources() const { return nodeSources_; }
  const std::map<std::string, IntrusivePtr<XMLElement>>& GetDocuments() const { return documents_; }

 private:
  bool cacheNodes_ = true;
  std::map<std::string, IntrusivePtr<SceneNode>> nodeSources_;
  std::map<std::string, IntrusivePtr<GUIPanel>> panels_;
  std::map<std::string, IntrusivePtr<NodeCompound>> compounds_;
  std::map<std::string, IntrusivePtr<XMLElement>> documents_;

  NodeLoadGuard guard_;
  std::unique_ptr<NodeFileGrammar> grammar_;
  std::unique_ptr<NodeElementReader> nodeElements_;
  std::unique_ptr<PanelElementReader> panelElements_;
  std::unique_ptr<NodeBuilder> builder_;
};

}  // namespace qlx
