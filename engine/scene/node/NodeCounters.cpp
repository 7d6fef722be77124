/*
 * Holds the node count, the last serial and the particle quality as file-local globals, shared by
 * all nodes and reached only through these functions.
 */
#include "engine/scene/node/NodeCounters.h"

namespace qlx {

namespace {

int32_t liveNodes = 0;
int32_t lastSerial = 0;
int32_t particleQuality = 10;

}  // namespace

int32_t GetLiveNodeCount() { return liveNodes; }
void AddLiveNode() { ++liveNodes; }
void RemoveLiveNode() { --liveNodes; }

int32_t NextNodeSerial() { return ++lastSerial; }

int32_t GetParticleQuality() { return particleQuality; }
void SetParticleQuality(int32_t level) { particleQuality = level; }

}  // namespace qlx
