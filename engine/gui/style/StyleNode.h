#pragma once

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class SceneNode;
class XMLElement;

// The node a style element describes (the scene repository's node reader, no file name).
IntrusivePtr<SceneNode> StyleNode(const IntrusivePtr<XMLElement>& element);

}  // namespace qlx
