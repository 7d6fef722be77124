#pragma once

#include <cstdint>

#include "client/net/FramingParams.h"
#include "tools/testpeer/FrameBuilder.h"

namespace qlx::testpeer {

// The header of one frame as it stands on the wire.
struct FrameHeader {
  uint8_t signature = 0;
  uint8_t flags = 0;
  int32_t length = 0;
  uint16_t checksum = 0;
};

// Reads the kFrameHeaderSize bytes at data (little-endian fields).
FrameHeader ReadFrameHeader(const uint8_t* data);
// Checks, inflates and unscrambles the payload of a frame in place: 0, 3 when the checksum does not
// match, 4 when the payload does not inflate within params.inflateCap bytes.
int32_t UnpackFrame(const FrameHeader& header, Bytes& payload, const FramingParams& params);

}  // namespace qlx::testpeer
