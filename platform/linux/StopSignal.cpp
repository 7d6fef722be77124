/*
 * Turns SIGINT and SIGTERM into a flag that callers poll, with the handler doing nothing but one
 * store to it.
 */
#include "platform/StopSignal.h"

#include <signal.h>

namespace qlx::platform {

namespace {

volatile sig_atomic_t stop_requested = 0;

void OnStopSignal(int) { stop_requested = 1; }

void SetStopAction(void (*handler)(int)) {
  // sa_flags stays zero, so without SA_RESTART a blocking call may return with EINTR.
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

void InstallStopSignalHandlers() { SetStopAction(&OnStopSignal); }

bool StopRequested() { return stop_requested != 0; }

void RemoveStopSignalHandlers() {
  // The default actions come back first, because a signal arriving after an earlier clear would
  // set the flag again.
  SetStopAction(SIG_DFL);
  stop_requested = 0;
}

}  // namespace qlx::platform
