#pragma once

#include <string>

namespace qlx::platform {

// The per-user folder for locks: $XDG_RUNTIME_DIR, else "qlx-<uid>" under $TMPDIR (else /tmp), created 0700.
// Either is refused when it is a link, not a folder, owned by another user or open to group or others.
struct RuntimeFolder {
  std::string path;     // empty when refused
  std::string problem;  // why it was refused, for the caller's log line
};

RuntimeFolder FindRuntimeFolder();

}  // namespace qlx::platform
