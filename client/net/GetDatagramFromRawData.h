#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "client/net/FramingParams.h"

namespace qlx {

class MemoryFile;
class NetDatagram;

using DatagramQueue = std::deque<std::shared_ptr<NetDatagram>>;

// Cuts every complete datagram out of the buffer, unpacks it and queues it (keep-alives are counted but
// not queued); the unparsed tail moves to the buffer's start. 0 all well, 1 bad signature, 2 bad length,
// 3 checksum mismatch, 4 cannot inflate; on an error the buffer is left as it was and the datagrams
// before the bad one stay queued. With an inflate budget (0: none) the call stops before a datagram that
// could take the unpacked bytes past it (the first one is always unpacked; the budget is taken as at
// least the largest datagram's worth) and leaves the rest in the buffer for the next call.
int32_t GetDatagramFromRawData(MemoryFile& buffer, DatagramQueue& queue, int32_t& count,
                               const FramingParams& params = CurrentFramingParams(),
                               int64_t inflateBudget = 0);

}  // namespace qlx
