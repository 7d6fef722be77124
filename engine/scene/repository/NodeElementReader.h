#pragma once

#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"

namespace qlx {

class FrameAnimation;
class Keyframe;
class NodeDimension;
class NodePrototype;
class SceneNode;
class SceneRepository;
class VisualProperties;
class XMLElement;

// The readers of the node-file elements that fill a value: positions, scales, meshes, animations,
// keyframes, emitter prototypes, dimensions and frames.
class NodeElementReader {
 public:
  // The repository builds the frames that "frame" elements describe.
  explicit NodeElementReader(SceneRepository& repository) : repository_(repository) {}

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

 private:
  SceneRepository& repository_;
};

}  // namespace qlx
