#include "platform/CrashSignals.h"

#include <execinfo.h>
#include <signal.h>
#include <sys/resource.h>
#include <ucontext.h>

#include <atomic>

#include "platform/SignalSafe.h"

namespace qlx::platform {

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kAlternateStackSize = 256 * 1024;

// The handler can reach nothing else: these are set at install and only read in the handler.
std::atomic<FaultReceiver*> faultReceiver{nullptr};
alignas(16) char alternateStack[kAlternateStackSize];

void SetDefaultActions() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal : kFaultSignals) ::sigaction(signal, &action, nullptr);
}

void FillContext(FaultContext& context, int signal, const siginfo_t* info, const void* raw) {
  context.signal = signal;
  context.code = info != nullptr ? info->si_code : 0;
  context.dataAddress = info != nullptr ? reinterpret_cast<uint64_t>(info->si_addr) : 0;
  // si_code ≤ 0: SI_USER, SI_QUEUE, SI_TKILL — sent, not caused by the instruction.
  context.sentByProcess = info == nullptr || info->si_code <= 0;
  context.threadId = SafeThreadId();
  const auto* user = static_cast<const ucontext_t*>(raw);
  if (user != nullptr) {
    context.instructionAddress = static_cast<uint64_t>(user->uc_mcontext.gregs[REG_RIP]);
    context.registerCount = NGREG < FaultContext::kMaxRegisters ? NGREG : FaultContext::kMaxRegisters;
    for (uint32_t i = 0; i < context.registerCount; ++i)
      context.registers[i] = static_cast<uint64_t>(user->uc_mcontext.gregs[i]);
  }
  void* frames[FaultContext::kMaxFrames];
  const int count = ::backtrace(frames, static_cast<int>(FaultContext::kMaxFrames));
  context.frameCount = count > 0 ? static_cast<uint32_t>(count) : 0;
  for (uint32_t i = 0; i < context.frameCount; ++i) context.frames[i] = reinterpret_cast<uint64_t>(frames[i]);
}

void OnFaultSignal(int signal, siginfo_t* info, void* raw) {
  // A second fault while reporting ends the process at once.
  SetDefaultActions();
  FaultContext context;
  FillContext(context, signal, info, raw);
  if (FaultReceiver* receiver = faultReceiver.load(); receiver != nullptr) receiver->OnFault(context);
  // A fault of the instruction recurs on return and now ends the process; a sent signal is sent again.
  if (context.sentByProcess) SafeRaise(signal);
}

}  // namespace

bool InstallFaultSignals(FaultReceiver* receiver) {
  // The first call loads the unwinder, so nothing is loaded inside the handler.
  void* warm[4];
  ::backtrace(warm, 4);
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof(alternateStack);
  if (::sigaltstack(&stack, nullptr) != 0) return false;
  faultReceiver.store(receiver);
  struct sigaction action {};
  action.sa_sigaction = &OnFaultSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : kFaultSignals) sigaddset(&action.sa_mask, signal);
  bool ok = true;
  for (int signal : kFaultSignals) ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
  return ok;
}

void RestoreDefaultSignals() {
  SetDefaultActions();
  faultReceiver.store(nullptr);
}

void DisableCoreDumps() {
  rlimit limit{};
  ::setrlimit(RLIMIT_CORE, &limit);
}

}  // namespace qlx::platform
