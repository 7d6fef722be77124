#pragma once

#include <cstdint>

namespace qlx::platform {

// This process's id.
int32_t CurrentProcessId();

// Whether the process belongs to this user and runs this very program (its /proc/<id>/exe is the same
// file as ours).
bool RunsThisProgram(int32_t id);

// Sends SIGUSR1 to the process only when RunsThisProgram; answers whether it was sent.
bool SendActivationSignal(int32_t id);

// Routes SIGUSR1 to a flag; TakeActivationSignal answers whether it came since the last call and clears it.
void InstallActivationHandler();
bool TakeActivationSignal();

}  // namespace qlx::platform
