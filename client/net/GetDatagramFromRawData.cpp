/*
 * Cuts the bytes gathered in a receive buffer into datagrams, unpacks them and appends them to a
 * queue. On success the unread tail moves to the buffer's front, so newly received bytes can
 * follow it. A result of 1 to 4 leaves the buffer uncompacted, while datagrams queued before the
 * error stay queued and counted.
 */
#include "client/net/GetDatagramFromRawData.h"

#include <algorithm>
#include <cstring>

#include "client/net/DatagramHeader.h"
#include "client/net/NetDatagram.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

int32_t GetDatagramFromRawData(MemoryFile& buffer, DatagramQueue& queue, int32_t& count,
                               const FramingParams& params, int64_t inflateBudget) {
  count = 0;
  const int32_t size = buffer.GetSize();
  const uint8_t* data = buffer.GetData();
  // The most bytes one datagram can unpack to.
  const int64_t largest = std::max<int64_t>(params.inflateCap, params.maxDatagramSize);
  // A budget of 0 or less means no limit; a smaller one than the largest datagram is raised to it.
  const int64_t budget = inflateBudget > 0 ? std::max(inflateBudget, largest) : 0;
  int64_t unpackedBytes = 0;
  // The read position, kept here and handed to the buffer when the call ends.
  int32_t position = 0;
  while (size - position >= NetDatagram::kHeaderSize) {
    // Stops while the next datagram could still overrun the budget: with budget 100 and largest
    // 60, 30 unpacked bytes allow another, 50 do not. The first is exempt, so a call can always
    // make progress.
    if (budget > 0 && count > 0 && unpackedBytes + largest > budget) break;
    const int32_t start = position;
    const DatagramHeader header = ReadDatagramHeader(data + start);
    position += NetDatagram::kHeaderSize;
    if (header.signature != NetDatagram::kSignature) {
      buffer.Seek(position, BaseFile::kSeekBegin);
      LogLine(LogLevel::Error) << "GetDatagramFromRawData"
                               << ": invalid header sign!";
      return 1;
    }
    // A negative length is as corrupt as one past the limit.
    if (header.length > params.maxDatagramSize || header.length < 0) {
      buffer.Seek(position, BaseFile::kSeekBegin);
      LogLine(LogLevel::Error) << "GetDatagramFromRawData"
                               << ": datagram size is " << header.length
                               << ", max=" << params.maxDatagramSize;
      return 2;
    }
    if (size - position < header.length) {
      // The body has not fully arrived: stepping back to the header keeps it in the tail for the
      // next call.
      position = start;
      break;
    }
    auto datagram = std::make_shared<NetDatagram>();
    datagram->signature = header.signature;
    datagram->flags = header.flags;
    datagram->length = header.length;
    datagram->checksum = header.checksum;
    const int32_t unpacked = datagram->UnpackFrom(data + position, params);
    position += header.length;
    if (unpacked == 3) {
      buffer.Seek(position, BaseFile::kSeekBegin);
      LogLine(LogLevel::Error) << "GetDatagramFromRawData"
                               << ": invalid datagram CRC.";
      return 3;
    }
    if (unpacked != 0) {
      buffer.Seek(position, BaseFile::kSeekBegin);
      LogLine(LogLevel::Error) << "GetDatagramFromRawData"
                               << ": cannot unpack datagram.";
      return 4;
    }
    unpackedBytes += datagram->payload->GetSize();
    // Keep-alives are not queued but do count, so count can exceed the number of datagrams added.
    if ((datagram->flags & NetDatagram::kKeepAlive) == 0) queue.push_back(std::move(datagram));
    ++count;
  }
  const int32_t tail = size - position;
  // Source and target may overlap, which memmove allows and memcpy does not.
  if (tail > 0 && position > 0) std::memmove(buffer.GetData(), buffer.GetData() + position, tail);
  buffer.SetSize(tail);
  buffer.Seek(0, BaseFile::kSeekBegin);
  return 0;
}

}  // namespace qlx
