#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qlx::platform {

// Replaces a file's contents safely: writes "<path>.tmp" (0600, never through a link), flushes it to disk
// and renames it over `path`. On any failure the old file stays as it was and no ".tmp" file of ours is
// left. Answers 0 or the errno of the step that failed.
int32_t ReplaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace qlx::platform
