/*
 * Connects fault signals and caught exceptions to the crash reporter. A signal arrives at
 * CrashSignalReceiver, is filtered by TopLevelExceptionFilter and goes on to
 * CrashReporter::HandleFault, which calls back into WriteMiniDump for the dump. A crash known just
 * by its text takes the other branch of CrashHandler, which may log and allocate because it does
 * not run in a signal handler. InstallCrashHandler has to run first for signals to be caught.
 */
#include "engine/core/crash/CrashHandler.h"

#include <csignal>

#include "engine/core/crash/CrashReporter.h"
#include "engine/core/crash/FinishCrashReport.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "platform/CrashDumpWriter.h"
#include "platform/CrashSignals.h"
#include "platform/FaultContext.h"
#include "platform/SafeText.h"
#include "platform/SignalSafe.h"

namespace qlx {

namespace {

// Compile date and time of this source file, stored in the dump to tell which build wrote it.
constexpr char kBuildStamp[] = __DATE__ " " __TIME__;
// si_code of an integer division by zero (FPE_INTDIV).
constexpr int32_t kIntegerDivideByZero = 1;

class CrashSignalReceiver : public platform::FaultReceiver {
 public:
  void OnFault(const platform::FaultContext& context) noexcept override { TopLevelExceptionFilter(context); }
};

CrashSignalReceiver& Receiver() {
  // Static, so the pointer given to InstallFaultSignals stays valid after InstallCrashHandler
  // returns.
  static CrashSignalReceiver receiver;
  return receiver;
}

bool IsReported(const platform::FaultContext& context) {
  switch (context.signal) {
    case SIGSEGV:
    case SIGBUS:
    case SIGILL:
    case SIGABRT:
      return true;
    case SIGFPE:
      // SIGFPE also covers floating-point faults and overflow; the code picks out the integer
      // division.
      return context.code == kIntegerDivideByZero;
    default:
      return false;
  }
}

}  // namespace

void InstallCrashHandler(int32_t mode) {
  CrashReporter& reporter = CrashReporter::Instance();
  reporter.SetMode(mode);
  if (mode == CrashReporter::kModeOff) {
    platform::RestoreDefaultSignals();
    return;
  }
  // Must come before the signals are installed: without buffers HandleFault returns 0 and reports
  // nothing.
  reporter.PrepareHandler();
  if (!platform::InstallFaultSignals(&Receiver()))
    LogLine(LogLevel::Error) << "InstallCrashHandler: the fault handler could not be installed";
}

int32_t TopLevelExceptionFilter(const platform::FaultContext& context) noexcept {
  if (!IsReported(context)) return 1;
  // The reporter may not exist at this point, and a missing one is treated like mode off.
  CrashReporter* reporter = CrashReporter::Peek();
  if (reporter == nullptr || reporter->GetMode() == CrashReporter::kModeOff) return 1;
  // "0x", 16 hex digits and the terminating null take 19 of the 32 bytes.
  char text[32];
  platform::SafeText(text, sizeof(text)).Append("0x").AppendHex(context.instructionAddress, 16);
  return reporter->HandleFault(text, context);
}

int32_t CrashHandler(const std::string& text, const platform::FaultContext* context) {
  CrashReporter& reporter = CrashReporter::Instance();
  if (context != nullptr) return reporter.HandleFault(text.c_str(), *context);
  LogLine(LogLevel::Fatal) << "##ExeCrashAt[" << text << "]";
  const Core* core = Core::Peek();
  // No dump is written on this branch; PackReport still needs the path to name the archive and to
  // find the folder of the extra files.
  const std::u16string dump_path = reporter.MakeDumpPath(
      core != nullptr ? core->GetStorageFolder() : std::u16string(), platform::SafeFileTimeNow());
  return CompleteCrashReport(text, dump_path, reporter.GetMode(), reporter.GetCallback());
}

int32_t ReportCrashText(const std::string& text) { return CrashHandler(text, nullptr); }

bool WriteMiniDump(const platform::FaultContext& context, int32_t fd) noexcept {
  return platform::WriteCrashDump(fd, context, kBuildStamp);
}

}  // namespace qlx
