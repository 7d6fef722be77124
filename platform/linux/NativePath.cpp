/*
 * Turns backslashes in paths into slashes and decides whether an absolute path lies at or under a
 * known root. The roots are the working folder, the program's folder, HOME, the temporary folder
 * and those registered at run time, which a mutex guards. IsNativePath builds the list anew on
 * each call, so a later registration or change of working folder takes effect at once.
 */
#include "platform/NativePath.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "platform/Environment.h"

namespace qlx::platform {

namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::string> roots;
};

// Never destroyed: singletons that open files from their destructors read it at exit.
Registry& GetRegistry() {
  static Registry* registry = new Registry();
  return *registry;
}

// The non-empty components of a path.
std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> components;
  size_t start = 0;
  // At start == size nothing is added and the step past the end stops the loop. "/usr//lib/" gives
  // "usr" and "lib".
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) components.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

// A leading backslash counts as well, but a drive letter such as "C:" does not.
bool IsAbsolute(std::string_view path) { return !path.empty() && (path[0] == '/' || path[0] == '\\'); }

std::string WorkingFolder() {
  std::string buffer(4096, '\0');
  // A failure, also for a path longer than the buffer, gives an empty text that NativeRoots drops.
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return {};
  buffer.resize(buffer.find('\0'));
  return buffer;
}

std::string ReadProgramFolder() {
  std::string buffer(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  // readlink writes no terminator, so its result alone tells where the text ends.
  buffer.resize(static_cast<size_t>(length));
  const size_t slash = buffer.rfind('/');
  return slash == std::string::npos ? std::string() : buffer.substr(0, slash);
}

// The program does not move while it runs; kept to the end of the process like the registry.
const std::string& ProgramFolder() {
  static const std::string* folder = new std::string(ReadProgramFolder());
  return *folder;
}

}  // namespace

std::string NativePath(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

void RegisterNativeRoot(std::string_view root) {
  // A root without components, such as "/", would make every absolute path native.
  if (!IsAbsolute(root) || Components(root).empty()) return;
  Registry& registry = GetRegistry();
  const std::lock_guard<std::mutex> lock(registry.mutex);
  registry.roots.push_back(NativePath(root));
}

std::vector<std::string> NativeRoots() {
  std::vector<std::string> roots = {WorkingFolder(), ProgramFolder(), GetEnv("HOME").value_or("")};
  const std::string temporary = GetEnv("TMPDIR").value_or("");
  roots.push_back(temporary.empty() ? "/tmp" : temporary);
  {
    Registry& registry = GetRegistry();
    // The inner block releases the lock as soon as the registered roots are copied; the filtering
    // below works on the local list.
    const std::lock_guard<std::mutex> lock(registry.mutex);
    roots.insert(roots.end(), registry.roots.begin(), registry.roots.end());
  }
  std::erase_if(roots, [](const std::string& root) { return !IsAbsolute(root) || Components(root).empty(); });
  return roots;
}

bool IsNativePath(std::string_view path) {
  if (!IsAbsolute(path)) return false;
  const std::vector<std::string_view> components = Components(path);
  for (const std::string& root : NativeRoots()) {
    const std::vector<std::string_view> rootComponents = Components(root);
    // Whole components are compared, so the root "/srv/game" covers "/srv/game/a" but not
    // "/srv/games". The size test keeps std::equal from reading past the end of a shorter path.
    if (rootComponents.size() <= components.size() &&
        std::equal(rootComponents.begin(), rootComponents.end(), components.begin())) {
      return true;
    }
  }
  return false;
}

void ClearNativeRootsForTest() {
  Registry& registry = GetRegistry();
  const std::lock_guard<std::mutex> lock(registry.mutex);
  registry.roots.clear();
}

}  // namespace qlx::platform
