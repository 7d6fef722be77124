#pragma once

#include <cstdint>

namespace qlx {

// The client program: start-up, the main loop and shut-down. Answers the process exit code: -1 when the
// launcher stays, the engine does not start, no authorization server can be found or an exception
// escapes; 0 after activating another copy, after starting the loader and after a failed loader update;
// otherwise Core's exit code. The password argument is wiped in argv.
int32_t RunClient(int argc, char** argv);

}  // namespace qlx
