/*
 * Reads and replaces layout paths in one shared table; the kind serves directly as the array
 * index, so both functions check its range before touching the table.
 */
#include "engine/gui/screen/PopupLayoutPaths.h"

#include <utility>

#include "engine/core/base/Singleton.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

std::string PopupLayoutPaths::Get(int32_t kind) {
  if (kind < 0 || kind >= kKinds) return {};
  return Singleton<PopupLayoutPaths>::Instance().paths_[static_cast<size_t>(kind)];
}

void PopupLayoutPaths::Set(int32_t kind, std::string path) {
  if (kind < 0 || kind >= kKinds) {
    LogLine(LogLevel::Warning) << "PopupLayoutPaths::Set: no popup kind " << kind;
    return;
  }
  Singleton<PopupLayoutPaths>::Instance().paths_[static_cast<size_t>(kind)] = std::move(path);
}

}  // namespace qlx
