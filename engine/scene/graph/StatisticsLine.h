#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// The counters of the scene graph's statistics line.
struct StatisticsValues {
  int32_t fps = 0;
  int32_t draw_calls = 0;
  int32_t draw_set = 0;
  int32_t pending_set = 0;
  int32_t live_nodes = 0;
  int32_t screens_on_stack = 0;
  int32_t live_screens = 0;
  int32_t live_components = 0;
  int32_t tasks = 0;
  int32_t kept_textures = 0;
  int32_t unloadable_textures = 0;
  int32_t unloaded_textures = 0;
  float texture_switch_ratio = 0.0f;
  int64_t clear_ms = 0;
  int64_t render_ms = 0;
  int64_t flush_ms = 0;
};

// "FPS: …, nodes: …" as the statistics line shows it.
std::string BuildStatisticsText(const StatisticsValues& values);

}  // namespace qlx
