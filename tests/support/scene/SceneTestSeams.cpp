// The scene's test seams, registered with the test main; compiled into every test executable that links
// the scene.

#include "engine/scene/graph/SceneGraph.h"
#include "tests/support/TestSeamRegistry.h"

namespace qlx::test {

namespace {

void ResetScene() { SceneGraph::ResetForTest(); }

[[maybe_unused]] const bool sceneResetRegistered =
    TestSeamRegistry::Add(TestSeamRegistry::Stage::kAfterSingletons, &ResetScene);

}  // namespace

}  // namespace qlx::test
