#pragma once

#include <cstdint>

namespace qlx {

// Scene nodes alive now (the scene graph's statistics and leak count).
int32_t GetLiveNodeCount();
void AddLiveNode();
void RemoveLiveNode();

// The next node serial: 1 for the first node.
int32_t NextNodeSerial();

// The particle quality level 0 to 10 (default 10) that thins optional particles.
int32_t GetParticleQuality();
void SetParticleQuality(int32_t level);

}  // namespace qlx
