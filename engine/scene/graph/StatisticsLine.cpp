/*
 * Formats one set of counters as a single line of text.
 */
#include "engine/scene/graph/StatisticsLine.h"

#include "engine/core/text/FormatText.h"

namespace qlx {

std::string BuildStatisticsText(const StatisticsValues& v) {
  // The values must follow the order of the format: 4 kept, 5 unloadable and 2 unloaded textures
  // print as 4+3(-2).
  return FormatText(
      "FPS: %d, nodes: %d (%d+%d/%d), scr: %d/%d, gui: %d, tasks: %d, tx: %d+%d(-%d), txswitch: %.01f%%, "
      "render: %d/%d/%d ms",
      {v.fps, v.draw_calls, v.draw_set, v.pending_set, v.live_nodes, v.screens_on_stack, v.live_screens,
       v.live_components, v.tasks, v.kept_textures, v.unloadable_textures - v.unloaded_textures,
       v.unloaded_textures, v.texture_switch_ratio * 100.0f, v.clear_ms, v.render_ms, v.flush_ms});
}

}  // namespace qlx
