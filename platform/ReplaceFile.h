#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qlx::platform {

// Replaces a file's contents safely: writes a temporary "<path>.XXXXXX.tmp" of its own (created new, 0600,
// never through a link), flushes it to disk, renames it over `path` and flushes the folder. On any failure
// the old file stays as it was and the temporary is removed. The temporary is locked (flock) until renamed;
// after a successful replace, the file's temporaries that no writer holds (left by a killed one) are
// removed. Answers 0 or the errno of the step that failed.
int32_t ReplaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace qlx::platform
