#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qlx::platform {

// The system's form of a UTF-8 path: every "\" becomes "/".
std::string NativePath(std::string_view path);

// Native roots: a path whose leading components equal those of a root names a system path, not game data.
// The roots are the working folder, the program folder, HOME, TMPDIR (else /tmp), each read when asked, and
// every registered folder (the storage folder once chosen). "/" is never a root.
void RegisterNativeRoot(std::string_view root);
std::vector<std::string> NativeRoots();
// Whether an absolute path (either separator) lies below a native root, comparing whole components.
bool IsNativePath(std::string_view path);
// Forgets the registered roots.
void ClearNativeRootsForTest();

}  // namespace qlx::platform
