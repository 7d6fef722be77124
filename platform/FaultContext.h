#pragma once

#include <cstdint>

namespace qlx::platform {

// What a fault signal tells, copied out of the signal frame on the faulting thread.
struct FaultContext {
  static constexpr uint32_t kMaxRegisters = 32;
  static constexpr uint32_t kMaxFrames = 64;

  int32_t signal = 0;
  int32_t code = 0;  // si_code
  uint64_t dataAddress = 0;
  uint64_t instructionAddress = 0;
  uint32_t threadId = 0;
  bool sentByProcess = false;  // kill/raise/tgkill rather than a fault of the instruction
  uint32_t registerCount = 0;
  uint64_t registers[kMaxRegisters] = {};  // general registers in ucontext order
  uint32_t frameCount = 0;
  uint64_t frames[kMaxFrames] = {};  // return addresses, innermost first
};

}  // namespace qlx::platform
