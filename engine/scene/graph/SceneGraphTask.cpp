/*
 * Runs one graph frame per update, or none while Peek returns null.
 */
#include "engine/scene/graph/SceneGraphTask.h"

#include "engine/scene/graph/SceneGraph.h"

namespace qlx {

void SceneGraphTask::Update() {
  if (SceneGraph* graph = SceneGraph::Peek()) graph->Frame();
}

}  // namespace qlx
