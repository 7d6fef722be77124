// The program the crash tests fault: crash_child <fault> <mode> [settings...].
// Faults: null, divide, recurse, trap, abort, breakpoint. Modes -1 and 0 arm the engine's handler alone;
// 1 and 2 the client's crash reporting (with the settings given).
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/app/CrashReportSettings.h"
#include "client/app/InstallClientCrashReporting.h"
#include "engine/core/crash/CrashHandler.h"
#include "engine/core/crash/CrashReporter.h"
#include "engine/core/log/Log.h"
#include "engine/core/log/LogHolder.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/log/LogTargetFile.h"
#include "engine/core/system/StorageFolder.h"
#include "engine/core/tasks/Core.h"
#include "platform/CrashSignals.h"

namespace {

// Bytes that must never reach a dump or a report.
constexpr char kMarker[] = "QLX-SECRET-MARKER-5e2c91";

// Volatile forces the pointer to be loaded at run time, so the compiler can't see that the store
// goes to null and drop or reshape it. The divisor and limit below are volatile for the same
// reason.
int* volatile nullTarget = nullptr;
volatile int divisor = 0;
// At 512 bytes or more a frame, 2^40 levels would need at least 2^49 bytes, so the stack runs out
// long before this limit ends the recursion.
volatile long recursionLimit = 1L << 40;

// Kept out of line so that the fault has a frame of its own, and uninstrumented so that a
// sanitizer check doesn't step in before the real fault.
__attribute__((noinline, no_sanitize("address", "undefined"))) void FaultNullDereference() {
  *nullTarget = 42;
}

volatile int quotient = 0;

__attribute__((noinline, no_sanitize("address", "undefined"))) void FaultDivideByZero() {
  volatile int dividend = 7;
  quotient = dividend / divisor;
}

__attribute__((noinline, no_sanitize("address", "undefined"))) long FaultRecursion(long depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  // Adding frame[0] after the call returns keeps this from being a tail call, which could become a
  // loop that never grows the stack.
  if (depth < recursionLimit) return FaultRecursion(depth + 1) + frame[0];
  return frame[0];
}

__attribute__((noinline, no_sanitize("address", "undefined"))) void FaultTrap() { __builtin_trap(); }

__attribute__((noinline, no_sanitize("address", "undefined"))) void FaultAbort() { std::abort(); }

__attribute__((noinline, no_sanitize("address", "undefined"))) void FaultBreakpoint() {
  __asm__ volatile("int3");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string fault = argv[1];
  // Text that isn't a number gives 0 and so takes the engine-only branch below.
  const int32_t mode = std::atoi(argv[2]);

  // Volatile writes put the marker on the stack for real; the copy after it does the same for the
  // heap. Both must be in place before the fault.
  volatile char stack_marker[sizeof(kMarker)];
  for (size_t i = 0; i < sizeof(kMarker); ++i) stack_marker[i] = kMarker[i];
  auto heap_marker = std::make_unique<char[]>(sizeof(kMarker));
  std::memcpy(heap_marker.get(), kMarker, sizeof(kMarker));

  const std::u16string storage = qlx::StoragePath("Pelwin", "Marlek");
  qlx::Core::Instance().SetStorageFolder(storage);
  qlx::LogHolder::Instance().GetLog()->AddTarget(
      std::make_shared<qlx::LogTargetFile>(storage + u"log.txt", false));
  qlx::LogLine(qlx::LogLevel::Info) << "crash_child: " << fault << " in mode " << mode;

  if (mode >= 1) {
    qlx::CrashReportSettings settings;
    settings.ApplyArguments(std::vector<std::string>(argv + 3, argv + argc));
    qlx::InstallClientCrashReporting(settings);
    if (mode == 2) qlx::InstallCrashHandler(mode);
  } else {
    qlx::CrashReporter::Instance().SetTag("crash-marlek");
    qlx::InstallCrashHandler(mode);
  }
  qlx::platform::DisableCoreDumps();

  if (fault == "null") FaultNullDereference();
  if (fault == "divide") FaultDivideByZero();
  if (fault == "recurse") FaultRecursion(0);
  if (fault == "trap") FaultTrap();
  if (fault == "abort") FaultAbort();
  if (fault == "breakpoint") FaultBreakpoint();
  // Reached when the fault name matches nothing or the process carries on after the fault. Reading
  // both copies here keeps them in use until then.
  return stack_marker[0] == 'Q' && heap_marker[0] == 'Q' ? 3 : 4;
}
