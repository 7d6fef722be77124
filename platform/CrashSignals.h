#pragma once

#include "platform/FaultContext.h"

namespace qlx::platform {

// Receives a fault on the faulting thread, on the alternate signal stack. It may use only
// async-signal-safe calls: no allocation, no lock, no stdio.
class FaultReceiver {
 public:
  virtual ~FaultReceiver() = default;
  virtual void OnFault(const FaultContext& context) noexcept = 0;
};

// Installs the fault handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT on a 256 KiB alternate
// stack of the calling thread (so a stack overflow still reaches it), loads the unwinder once, and hands
// each fault to the receiver. After the receiver returns the process ends by the original signal.
// The receiver must outlive the installation.
bool InstallFaultSignals(FaultReceiver* receiver);
// Gives the five signals their default action again.
void RestoreDefaultSignals();
// No core file for this process.
void DisableCoreDumps();

}  // namespace qlx::platform
