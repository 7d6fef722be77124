/*
 * Starts the scene graph in a child process under several configured window sizes and checks that
 * a failed engine start ends in an orderly Core shutdown. The size is written to the configuration
 * before the graph is created, and a recording log target then shows which steps ran. Each size
 * gets its own process, so the singletons of one run cannot affect the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log/Log.h"
#include "engine/core/log/LogHolder.h"
#include "engine/core/log/LogTargetDebug.h"
#include "engine/core/system/Config.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/window/ScreenResolution.h"
#include "engine/scene/graph/SceneGraph.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx::test {
namespace {

// Under the dummy video driver the engine cannot start: the fatal line, and Core shut down with 0. Each
// configured size that is not an accepted mode goes through the detection path first. Runs in a child
// process.
TEST(SceneGraphConstruct, EngineStartFailureShutsCoreDown) {
  // Covers a common size, zero, negative, oversized and non-numeric input; std::atoi turns "abc"
  // into 0.
  const char* sizes[][2] = {{"1024", "768"}, {"0", "0"}, {"-1", "-1"}, {"100000", "100000"}, {"abc", ""}};
  for (const auto& size : sizes) {
    // An EXPECT in the child would not reach the parent's results, so the checks are gathered in
    // ok and reported as exit code 7 or 8. The final size must be supported exactly when the mode
    // list is not empty, since an empty list can support nothing. _Exit ends the child without
    // running static destructors.
    EXPECT_EXIT(
        {
          WriteGraphConfig(size[0], size[1]);
          auto log = AttachRecordingLog();
          LogHolder::Instance().GetLog()->AddTarget(MakeSharedLogTargetDebug());
          Core::Instance().SetQuitHandler(nullptr);
          SceneGraph& graph = SceneGraph::Instance();
          bool ok = !graph.IsEngineStarted();
          const bool supported =
              ScreenResolution::Instance().IsSupported(std::atoi(size[0]), std::atoi(size[1]));
          ok = ok && (supported || log->HasLine("Detecting appropriate screen resolution..."));
          ok = ok && ScreenResolution::Instance().IsSupported(Config::Instance().windowwidth,
                                                              Config::Instance().windowheight) ==
                         !ScreenResolution::Instance().GetModes().empty();
          ok = ok && Config::Instance().resolutiondetected;
          bool fatal = false;
          for (const auto& line : log->lines)
            fatal = fatal || line.text.rfind("Failed to initialize engine: ", 0) == 0;
          ok = ok && fatal && log->HasLine("* Core shutdown") && Core::Instance().GetExitCode() == 0;
          ok = ok && !log->HasLine("SceneGraph is constructed.");
          std::_Exit(ok ? 7 : 8);
        },
        testing::ExitedWithCode(7), "")
        << size[0] << "x" << size[1];
  }
}

}  // namespace
}  // namespace qlx::test
