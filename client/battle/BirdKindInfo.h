#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qlx {

// The flight traits of one bird kind.
struct BirdKindInfo {
  float speed;         // px/s
  float height;        // px above the shadow; negative is up the screen
  int32_t glideTime;   // ms
  int32_t wanderTime;  // ms
  int32_t scareLevel;  // the smallest disturbance that scares the bird
  bool attracted;      // gathers around wounded units
  std::string_view sound;
};

// By kind, in the order of BirdKindNames.
inline constexpr std::array<BirdKindInfo, 6> BirdKindInfos = {{
    {80.0f, -150.0f, 1000, 4000, 1, false, "/sound/bird_parrot.xml"},
    {70.0f, -170.0f, 4000, 15000, 2, true, "/sound/bird_raven.xml"},
    {90.0f, -210.0f, 2000, 6000, 3, false, "/sound/bird_gull.xml"},
    {50.0f, -230.0f, 8000, 20000, 4, true, "/sound/bird_eagle.xml"},
    {100.0f, -100.0f, 1000, 2000, 4, false, "/sound/bird_cricket.xml"},
    {70.0f, -150.0f, 2000, 10000, 1, false, "/sound/bird_owl.xml"},
}};

}  // namespace qlx
